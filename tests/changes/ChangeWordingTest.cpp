/*
 * Checks how a single changed leaf becomes a sentence, or no sentence, and what happens when a
 * comparison is cancelled. The wording object is given a progress and a window: it gives no line
 * once the progress is cancelled, and it ends that progress through the window. The recording
 * versions of both write into one list, so the order of their calls can be compared. LeafArguments
 * supplies the remaining arguments for a leaf of the timeline fixture. The last test feeds leaves
 * of real exports through the same call to cover names that no fixture has.
 */
#include "WordingHarness.h"

#include "support/FWLog.h"

#include <array>
#include <filesystem>
#include <fstream>

namespace changestest {
namespace {

const std::string kRotationOfStill = "//clipitem[@id='clipitem-3']/rotation";

// Records what the wording asks of the window, and whether the end of progress ran on the main
// thread while the caller waited.
class RecordingWindowBridge final : public reelkeep::LoggingWindowBridge {
public:
    std::vector<std::string> calls;
    bool onMainThread = false;

    // The call is noted before the work runs, so whatever the work records comes after it. The
    // work runs at once on the calling thread, and the flag is up just for that time, which lets
    // endProgress tell where it was called from.
    void performOnMainThread(std::function<void()> work, bool wait) override
    {
        calls.push_back(wait ? "performOnMainThread(wait)" : "performOnMainThread");
        onMainThread = true;
        work();
        onMainThread = false;
    }
    int showAlert(const reelkeep::AlertRequest&) override { return -1; }
};

// A comparison's progress, recording its end beside the window's calls.
class RecordingProgress final : public reelkeep::QuietProgress {
public:
    // Keeps a reference, so the window has to outlive the progress; the tests declare the window
    // first.
    explicit RecordingProgress(RecordingWindowBridge& window) : m_window(window) {}
    void endProgress() override
    {
        m_window.calls.push_back(m_window.onMainThread ? "endProgress on main thread" : "endProgress");
    }

private:
    RecordingWindowBridge& m_window;
};

// Both documents are parsed from the same fixture, so the change exists only in the values "90"
// and "0" handed to the call. The lists are built from the older document, which therefore must
// stay declared before them.
struct LeafArguments {
    platform::XmlDocument older = parsed(fixtureText("timeline.xml"));
    platform::XmlDocument newer = parsed(fixtureText("timeline.xml"));
    reelkeep::IndexedStringList uuids{reelkeep::stringValueArrayForXPath("//uuid", older)};
    reelkeep::IndexedStringList ids{reelkeep::stringValueArrayForXPath("//@id", older)};

    // The node name is passed apart from the node, so a test can present one and the same leaf
    // under any element name.
    std::optional<std::string> word(const reelkeep::ChangeWording& wording, std::string_view xpath,
                                    std::string_view nodeName)
    {
        const platform::XmlNode node = single(newer, xpath);
        const platform::XmlNode oldNode = single(older, xpath);
        return wording.changeStringFromNode(node, nodeName, "90", node.parent(), node.parent().name(), oldNode, "0",
                                            uuids, ids);
    }
};

std::string logContents()
{
    // Completes pending writes first; otherwise the newest entry might not be in the file when it
    // is read.
    reelkeep::FWLog::finishWriting();
    std::ifstream in(reelkeep::FWLog::sharedController().currentLogPath());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ChangeWording, unknownChangeIsWordedAndLoggedWithItsXPath)
{
    // A new log keeps entries of other tests out of the search below.
    reelkeep::FWLog::createNewLog(std::string("ReelkeepChangesTests"));
    WordingHarness harness;
    const WordingCase rotation{"rotation", "timeline.xml", kRotationOfStill, "0", "90", std::nullopt};

    EXPECT_EQ(harness.word(rotation), "Rotation changed to 90");
    // The XPath in the log gives positions, not ids: the item picked by id "clipitem-3" appears as
    // clipitem[3]. The leading " - " and the newline at the end make sure the entry holds this
    // text and nothing more.
    EXPECT_NE(logContents().find(" - Unknown change: Rotation changed to 90. XPath: "
                                 "/xmeml[1]/sequence[1]/media[1]/video[1]/track[1]/clipitem[3]/rotation[1]\n"),
              std::string::npos);
}

TEST(ChangeWording, ignoredElementsNeverGiveALine)
{
    reelkeep::QuietProgress progress;
    reelkeep::LoggingWindowBridge window;
    const reelkeep::ChangeWording wording(progress, window);
    LeafArguments leaf;

    constexpr std::array<std::string_view, 15> ignored{"children",
                                                       "project",
                                                       "video",
                                                       "audio",
                                                       "media",
                                                       "track",
                                                       "filter",
                                                       "effectid",
                                                       "effectcategory",
                                                       "effecttype",
                                                       "masterclipid",
                                                       "ismasterclip",
                                                       "privatestate",
                                                       "outputchannelindex",
                                                       "data"};
    for (std::string_view name : ignored)
        EXPECT_EQ(leaf.word(wording, kRotationOfStill, name), std::nullopt) << name;
    // The counterpart to the loop: the same node and values give a line under their own name, so
    // the missing lines above are due to the names alone.
    EXPECT_EQ(leaf.word(wording, kRotationOfStill, "rotation"), "Rotation changed to 90");
}

TEST(ChangeWording, cancelEndsTheProgressOnTheMainThreadAndGivesNoLine)
{
    RecordingWindowBridge window;
    RecordingProgress progress(window);
    // Cancelled before the wording is asked for, so the leaf that otherwise gives "Rotation
    // changed to 90" must give nothing.
    progress.cancel();
    const reelkeep::ChangeWording wording(progress, window);
    LeafArguments leaf;

    EXPECT_EQ(leaf.word(wording, kRotationOfStill, "rotation"), std::nullopt);
    // Exactly two entries in this order: the caller waits for the main thread, and the progress
    // ends inside that call, once.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"performOnMainThread(wait)", "endProgress on main thread"}));
}

// Two comparisons at once each have their own progress: cancelling one leaves the other running.
TEST(ChangeWording, cancellingOneComparisonLeavesAnotherRunning)
{
    // Both progresses report to the same window, so an end of the running one would show up as a
    // further entry in its calls.
    RecordingWindowBridge window;
    RecordingProgress cancelled(window);
    RecordingProgress running(window);
    cancelled.cancel();
    const reelkeep::ChangeWording stopped(cancelled, window);
    const reelkeep::ChangeWording going(running, window);
    LeafArguments leaf;

    EXPECT_EQ(leaf.word(stopped, kRotationOfStill, "rotation"), std::nullopt);
    // Asked after the cancelled one has stopped, so a cancel state shared between wordings would
    // leave this line empty.
    EXPECT_EQ(leaf.word(going, kRotationOfStill, "rotation"), "Rotation changed to 90");
    EXPECT_EQ(window.calls, (std::vector<std::string>{"performOnMainThread(wait)", "endProgress on main thread"}));
}

// Every leaf of the real exports, changed, must be worded or skipped without a fault.
TEST(ChangeWording, wordsEveryLeafOfRealSamples)
{
    const std::filesystem::path samples = testpaths::xmemlSamplesDir();
    REQUIRE_SAMPLE(samples);
    reelkeep::QuietProgress progress;
    reelkeep::LoggingWindowBridge window;
    const reelkeep::ChangeWording wording(progress, window);
    std::size_t worded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(samples)) {
        // Files above 300,000 bytes are passed over, which bounds the work of the walk below.
        if (entry.path().extension() != ".xml" || entry.file_size() > 300'000)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const platform::XmlDocument document = parsed(xml);
        const reelkeep::IndexedStringList uuids(reelkeep::stringValueArrayForXPath("//uuid", document));
        const reelkeep::IndexedStringList ids(reelkeep::stringValueArrayForXPath("//@id", document));
        const reelkeep::IndexedStringList markers(reelkeep::stringValueArrayForXPath("//marker/name[1]", document));
        for (platform::XmlNode node = document.rootElement(); node; node = node.nextNode()) {
            // A leaf here has exactly one child and that child is not an element, so containers
            // and empty elements are skipped.
            if (!node.isElement() || node.childCount() != 1 || node.firstChild().isElement())
                continue;
            const std::string oldValue = node.stringValue();
            // The node serves as its own older version, and the new value "-1" is what makes it a
            // change. The marker names are passed as well, an argument that LeafArguments leaves
            // out.
            const std::optional<std::string> line = wording.changeStringFromNode(
                node, node.name(), "-1", node.parent(), node.parent().name(), node, oldValue, uuids, ids, &markers);
            // Having no line is allowed, since some elements are ignored on purpose, but a line
            // that is given must have text.
            if (line) {
                EXPECT_FALSE(line->empty()) << node.xpath();
                ++worded;
            }
        }
    }
    // Guards against a run that passes because nearly everything was skipped: at least 1001 leaves
    // must have been worded.
    EXPECT_GT(worded, 1000u);
}

} // namespace
} // namespace changestest
