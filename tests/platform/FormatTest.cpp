/*
 * Checks a formatter that follows printf for numbers, inserts text through %@ and %s, and accepts
 * formats that ask for more than they are given.
 */
#include "platform/text/Format.h"

#include <gtest/gtest.h>

using platform::stringWithFormat;

TEST(Format, NumericConversionsFollowPrintf)
{
    EXPECT_EQ(stringWithFormat("%0.2i", -1), "-01");
    EXPECT_EQ(stringWithFormat("%0.2i:%0.2i", 1, 30), "01:30");
    EXPECT_EQ(stringWithFormat("%i CPU(s), %0.2f GB RAM", 16, 23.5), "16 CPU(s), 23.50 GB RAM");
    EXPECT_EQ(stringWithFormat("%llu bytes", 18446744073709551615ULL), "18446744073709551615 bytes");
    EXPECT_EQ(stringWithFormat("%d%%", 50), "50%");
    EXPECT_EQ(stringWithFormat("(%@%i)", "+", 30), "(+30)");
}

TEST(Format, TextArgumentsAreNeverInterpreted)
{
    EXPECT_EQ(stringWithFormat("%@", "100%@ %i done"), "100%@ %i done");
    EXPECT_EQ(stringWithFormat("Exception in %s. %@ - %@.", "-[AppController autosave]", "NSRangeException",
                               "index out of range"),
              "Exception in -[AppController autosave]. NSRangeException - index out of range.");
}

TEST(Format, MissingArgumentsAndTrailingPercent)
{
    // A missing text reads as nothing, a missing number as 0.
    EXPECT_EQ(stringWithFormat("%@ and %i"), " and 0");
    EXPECT_EQ(stringWithFormat("50%"), "50%");
    // 0.125 is exact in binary, so this is a true tie and goes to the even digit.
    EXPECT_EQ(stringWithFormat("%0.2f", 0.125), "0.12");
}
