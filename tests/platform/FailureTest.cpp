/*
 * Pins how a failure reads as one line: message, colon, then the errno wording or a given detail,
 * with the colon left out when either side is missing.
 */
#include "platform/codes/Failure.h"

#include <gtest/gtest.h>

#include <cerrno>

using platform::Failure;

TEST(Failure, IsWordedOnceWithWhicheverReasonItHas)
{
    const struct {
        Failure failure;
        std::string text;
    } cases[] = {
        {{"cannot write /a", "/a", ENOSPC}, "cannot write /a: No space left on device"},
        {{"/a", "/a", 0, "read error"}, "/a: read error"},
        {{"Unable to load XML document", "/a"}, "Unable to load XML document"},
        {{{}, "/a", EACCES}, "Permission denied"},
    };
    for (const auto& [failure, text] : cases)
        EXPECT_EQ(failure.text(), text);
}
