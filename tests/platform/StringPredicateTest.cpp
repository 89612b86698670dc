/*
 * Checks a small predicate language over one string, which its formats call SELF. A format is
 * parsed into a predicate or refused with a reason and a character position. The predicate then
 * accepts or rejects a subject, or filters a list of them. Well-formed formats come from a table
 * that runs as one parameterised test per row, malformed ones from a loop inside a single test. A
 * predicate can also be built directly from a comparison and a text, without any parsing.
 */
#include "platform/text/StringPredicate.h"

#include <gtest/gtest.h>

using platform::StringPredicate;

namespace {

// One row of the table: a format, the string it is applied to and the expected answer.
struct Evaluation {
    const char* format;
    const char* subject;
    bool accepted;
};

class StringPredicateEvaluation : public ::testing::TestWithParam<Evaluation> {};

TEST_P(StringPredicateEvaluation, AcceptsExactlyWhatTheFormatSays)
{
    const Evaluation& row = GetParam();
    const auto predicate = StringPredicate::predicateWithFormat(row.format);
    // Separates a format that fails to parse from one that parses and answers wrongly, and keeps
    // the next line from using a missing predicate.
    ASSERT_TRUE(predicate) << predicate.failure().text();
    EXPECT_EQ(predicate->evaluateWithObject(row.subject), row.accepted) << row.format << " on " << row.subject;
}

// Several rows tell groupings apart. On "a", "a OR b AND c" is true as a OR (b AND c), while (a OR
// b) AND c is false for want of a c. On "ab", "NOT a OR b" is true as (NOT a) OR b, where NOT (a
// OR b) would be false. Backslashes pass through two levels: four in the source are two in the
// format and match one in the subject. An empty text is rejected even on an empty subject, unlike
// std::string::find, which finds it everywhere.
INSTANTIATE_TEST_SUITE_P(
    Table, StringPredicateEvaluation,
    ::testing::Values(
        // The three comparisons, with and without case.
        Evaluation{"SELF contains 'Point'", "In Point of clip A removed", true},
        Evaluation{"SELF contains 'point'", "In Point of clip A removed", false},
        Evaluation{"SELF contains[c] 'point'", "In Point of clip A removed", true},
        Evaluation{"SELF beginswith[c] 'clip '", "Clip codec changed to H.264", true},
        Evaluation{"SELF beginswith[c] 'clip '", "Subclip Interview width changed", false},
        Evaluation{"SELF endswith[c] ' bin'", "Added to the Selects BIN", true},
        Evaluation{"SELF endswith[c] ' bin'", "Added to the Selects bins", false},
        Evaluation{"SELF ENDSWITH[c] '.fcp'", "Interview.00012.FCP", true},
        Evaluation{"SELF BEGINSWITH 'In'", "in point", false},
        // Case over the whole of Unicode, not only ASCII.
        Evaluation{"SELF contains[c] 'über'", "Marker ÜBER added", true},
        Evaluation{"SELF contains[c] 'ΣΚΗΝΉ'", "clip σκηνή removed", true},
        Evaluation{"SELF contains 'über'", "Marker ÜBER added", false},
        // NOT binds tightest, then AND, then OR; parentheses regroup.
        Evaluation{"NOT SELF contains[c] 'marker'", "Marker A added", false},
        Evaluation{"NOT SELF contains[c] 'marker'", "In Point changed", true},
        Evaluation{"!SELF BEGINSWITH[c] '.'", ".DS_Store", false}, Evaluation{"NOT NOT SELF contains 'a'", "a", true},
        Evaluation{"SELF contains 'a' AND SELF contains 'b'", "ab", true},
        Evaluation{"SELF contains 'a' AND SELF contains 'b'", "a", false},
        Evaluation{"SELF contains 'a' && SELF contains 'b'", "b", false},
        Evaluation{"SELF contains 'a' OR SELF contains 'b'", "b", true},
        Evaluation{"SELF contains 'a' || SELF contains 'b'", "c", false},
        Evaluation{"SELF contains 'a' OR SELF contains 'b' AND SELF contains 'c'", "a", true},
        Evaluation{"(SELF contains 'a' OR SELF contains 'b') AND SELF contains 'c'", "a", false},
        Evaluation{"NOT (SELF contains 'a' OR SELF contains 'b')", "b", false},
        Evaluation{"NOT SELF contains 'a' OR SELF contains 'b'", "ab", true},
        // Keywords in any case, blanks around them optional.
        Evaluation{"not self CONTAINS[C] 'x'and(self contains 'y')", "Y y", true},
        // Quoting: either quote, a backslash takes the next character, the other quote is plain.
        Evaluation{"SELF contains \"it's\"", "it's a clip", true},
        Evaluation{"SELF contains 'it\\'s'", "it's a clip", true}, Evaluation{"SELF contains 'a\\\\b'", "a\\b", true},
        Evaluation{"SELF contains 'AND NOT'", "x AND NOT y", true},
        Evaluation{"SELF contains ' clip '", "New video clip added", true},
        // An empty text matches nothing.
        Evaluation{"SELF contains ''", "anything", false}, Evaluation{"SELF beginswith ''", "", false}));

TEST(StringPredicate, MalformedFormatsAreRefusedWithTheReason)
{
    struct Row {
        const char* format;
        const char* reason;
    };
    // Positions count from 1, and input that ends too early is reported one past its end: "SELF"
    // has four characters, so the missing comparison is at 5. An unterminated text is reported
    // where its quote opens, at 15, not where the input stops. NOT needs a break after it, so
    // "NOTSELF" fails at its first character.
    const Row rows[] = {
        {"", "(expected SELF, NOT or \"(\" at character 1)"},
        {"SELF", "(expected CONTAINS, BEGINSWITH or ENDSWITH at character 5)"},
        {"SELF contains", "(expected a quoted text at character 14)"},
        {"SELF contains 'open", "(unterminated quoted text at character 15)"},
        {"SELF contains[d] 'x'", "(unknown option [d] at character 14)"},
        {"SELF contains[c 'x'", "(expected \"]\" at character 14)"},
        {"SELF like 'x'", "(expected CONTAINS, BEGINSWITH or ENDSWITH at character 6)"},
        {"SELF contains 'x' AND", "(expected SELF, NOT or \"(\" at character 22)"},
        {"(SELF contains 'x'", "(expected \")\" at character 19)"},
        {"SELF contains 'x' SELF contains 'y'", "(unexpected text at character 19)"},
        {"NOTSELF contains 'x'", "(expected SELF, NOT or \"(\" at character 1)"},
    };
    for (const Row& row : rows) {
        const auto predicate = StringPredicate::predicateWithFormat(row.format);
        ASSERT_FALSE(predicate) << row.format;
        // The message repeats the format as given, so the reason's position can be counted in it.
        EXPECT_EQ(predicate.failure().text(),
                  std::string("Unable to parse the format string \"") + row.format + "\" " + row.reason);
    }
}

TEST(StringPredicate, LiteralComparisonTakesTheTextAsItIs)
{
    // Text from outside is never read as a format: quotes and keywords in it are plain characters.
    const StringPredicate predicate(StringPredicate::Comparison::Contains, "' OR SELF contains '", true);
    // The last constructor argument was true, so case is ignored and the lower-case "or self" in
    // the subject still matches.
    EXPECT_TRUE(predicate.evaluateWithObject("clip ' or self CONTAINS ' x"));
    EXPECT_FALSE(predicate.evaluateWithObject("anything"));
    // These two predicates differ only in the case flag, which decides the answer.
    EXPECT_TRUE(StringPredicate(StringPredicate::Comparison::EndsWith, "CLIP", true).evaluateWithObject("a clip"));
    EXPECT_FALSE(StringPredicate(StringPredicate::Comparison::EndsWith, "CLIP", false).evaluateWithObject("a clip"));
}

TEST(StringPredicate, FilteredArrayKeepsTheOrderOfWhatItAccepts)
{
    const auto predicate = StringPredicate::predicateWithFormat(
        "SELF ENDSWITH[c] '.fcp' OR SELF ENDSWITH[c] '.xml' OR SELF ENDSWITH[c] '.motn'");
    ASSERT_TRUE(predicate) << predicate.failure().text();
    // b.XML stays ahead of a.fcp, so the result follows the input and is not sorted.
    EXPECT_EQ(predicate->filteredArray({"b.XML", ".cache", "a.fcp", "notes.txt", "c.motn"}),
              (std::vector<std::string>{"b.XML", "a.fcp", "c.motn"}));
}

} // namespace
