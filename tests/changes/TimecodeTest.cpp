/*
 * Checks the conversion of frame counts to timecode text and the choice of a clip's start time.
 * Each table row is parsed into a small document whose leaf element is the context, so the rate
 * and timecode settings are found from its position in the tree. The start-time test instead walks
 * the clips of one document and compares the results in document order.
 */
#include "WordingHarness.h"

#include "changes/wording/Timecode.h"

namespace changestest {
namespace {

struct TimecodeCase {
    std::string description;
    std::string frames;
    // A document; the context is its element named "leaf".
    std::string context;
    // Where the timebase is zero or not a number, this is the frames text unchanged.
    std::string expected;
};

std::string sequenceWith(const std::string& inside)
{
    return "<xmeml><sequence>" + inside + "<leaf/></sequence></xmeml>";
}

class Timecode : public testing::TestWithParam<TimecodeCase> {};

TEST_P(Timecode, convertsFrames)
{
    const platform::XmlDocument document = parsed(GetParam().context);
    const platform::XmlNode leaf = document.rootElement().firstDescendantNamed("leaf");
    ASSERT_TRUE(leaf);
    EXPECT_EQ(reelkeep::timecodeFromFrames(GetParam().frames, leaf), GetParam().expected);
}

// Without NDF this rate counts drop-frame, written with a semicolon: two numbers are skipped each
// minute except every tenth. Frame 1799 is 00:00:59;29 and 1800 is 00:01:00;02, while 17982, which
// is 18000 less nine times two, is 00:10:00;00.
const std::string kRate30 = "<rate><timebase>30</timebase></rate>";

// A sequence that gives no start frame begins at one hour. A given frame is added to the count:
// 90000 at 25 per second is one hour, and 25 more make 01:00:01:00. Hours wrap, so 25 * 86400
// frames, a full day, read as zero.
INSTANTIATE_TEST_SUITE_P(
    Table, Timecode,
    testing::Values(
        TimecodeCase{"sequenceWithoutTimecode", "0", sequenceWith(kRate30), "01:00:00;00"},
        TimecodeCase{"dropFrameDisplay", "0",
                     sequenceWith(kRate30 + "<timecode><displayformat>DF</displayformat></timecode>"), "01:00:00;00"},
        TimecodeCase{"nonDropFrame25", "25",
                     sequenceWith("<rate><timebase>25</timebase></rate><timecode><frame>90000</frame>"
                                  "<displayformat>NDF</displayformat></timecode>"),
                     "01:00:01:00"},
        TimecodeCase{"outsideAnySequence", "1800", "<x>" + kRate30 + "<leaf>" + kRate30 + "</leaf></x>", "00:01:00;02"},
        TimecodeCase{"tenthMinuteDropsNothing", "17982",
                     sequenceWith(kRate30 + "<timecode><frame>0</frame></timecode>"), "00:10:00;00"},
        TimecodeCase{"lastFrameOfFirstMinute", "1799", sequenceWith(kRate30 + "<timecode><frame>0</frame></timecode>"),
                     "00:00:59;29"},
        TimecodeCase{"nonDropFrame30", "100",
                     sequenceWith(kRate30 + "<timecode><frame>0</frame><displayformat>NDF</displayformat></timecode>"),
                     "00:00:03:10"},
        TimecodeCase{"negativeKeepsItsSign", "-1", "<x><leaf>" + kRate30 + "</leaf></x>", "00:00:00;-01"},
        TimecodeCase{"hoursWrapAt24", std::to_string(25 * 86400),
                     sequenceWith("<rate><timebase>25</timebase></rate><timecode><frame>0</frame>"
                                  "<displayformat>NDF</displayformat></timecode>"),
                     "00:00:00:00"},
        TimecodeCase{"withoutRateTimebaseIs30", "30", "<x><leaf/></x>", "00:00:01;00"},
        TimecodeCase{"zeroTimebaseIsNotConverted", "1234", sequenceWith("<rate><timebase>0</timebase></rate>"), "1234"},
        TimecodeCase{"textTimebaseIsNotConverted", "-5", "<x><leaf><rate><timebase>fast</timebase></rate></leaf></x>",
                     "-5"}),
    [](const testing::TestParamInfo<TimecodeCase>& info) { return info.param.description; });

TEST(StartTime, itemsOwnStartComesFirst)
{
    // The clips cover the order of choice: start 60 wins over in 30, the clip's own in 30 wins
    // over a nested start 90, a nested in 120 is used when nothing else is there, and a clip with
    // neither gives no value.
    const platform::XmlDocument document = parsed(R"(<x><rate><timebase>30</timebase></rate>
        <clipitem><in>30</in><start>60</start></clipitem>
        <clipitem><in>30</in><media><start>90</start></media></clipitem>
        <clipitem><media><in>120</in></media></clipitem>
        <clipitem><name>none</name></clipitem></x>)");
    std::vector<std::optional<std::string>> starts;
    for (platform::XmlNode clip : document.rootElement().children()) {
        if (clip.hasName("clipitem"))
            starts.push_back(reelkeep::startTimeForNode(clip));
    }
    // Outside a sequence the clip is its own context: no rate of its own, so 30 frames drop-frame.
    EXPECT_EQ(starts,
              (std::vector<std::optional<std::string>>{"00:00:02;00", "00:00:01;00", "00:00:04;00", std::nullopt}));
}

} // namespace
} // namespace changestest
