#include "StandInFixture.h"
#include "ConsoleCapture.h"

#include "fcp/FWAppleEvents.h"
#include "fcp/FinalCutProCodes.h"
#include "fcp/FinalCutProEvent.h"

#include "platform/events/AppleEventTransport.h"
#include "platform/files/AtomicFile.h"
#include "platform/xml/XmlDocument.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>

using reelkeep::FWAppleEvents;
using standin_test::runStandIn;
using standin_test::Sequence;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

namespace fs = std::filesystem;

// The names go into the project files as XML text, hence "&amp;"; once parsed they read "Fine cut
// & titles", which is what the tests expect.
const std::vector<Sequence> kInterviewSequences{
    {"seq-1", "11111111-AAAA-4AAA-8AAA-111111111111", "Rough cut"},
    {"seq-2", "22222222-BBBB-4BBB-8BBB-222222222222", "Fine cut &amp; titles"},
};
const std::vector<Sequence> kTrailerSequences{{"seq-t", "33333333-CCCC-4CCC-8CCC-333333333333", "Trailer"}};

// Built from the whole range, so zero bytes are kept and show up in a comparison.
std::string textOf(const FWAppleEvents::Data& data) { return std::string(data.begin(), data.end()); }

std::string fileText(const std::string& path)
{
    std::string text;
    platform::readWholeFile(path, text);
    return text;
}

// The sequences (uuid, name) of an XMEML text, in document order.
std::vector<std::pair<std::string, std::string>> sequencesOf(const std::string& xml)
{
    // Text that does not parse gives an empty list, which fails the caller's ElementsAre or size
    // check.
    std::vector<std::pair<std::string, std::string>> found;
    auto document = platform::XmlDocument::parse(xml, {});
    if (!document)
        return found;
    for (const auto& sequence : document->node().nodesForXPath("//sequence").nodes)
        found.emplace_back(sequence.firstChildNamed("uuid").stringValue(),
                           sequence.firstChildNamed("name").stringValue());
    return found;
}

// Makes the default time-out short for one test.
class ShortTimeout {
public:
    // The time-out is shared by the whole process. The old value is taken before the body replaces
    // it, and the destructor puts it back even when an ASSERT leaves the test early.
    explicit ShortTimeout(std::chrono::milliseconds timeout)
        : m_previous(platform::AppleEventTransport::defaultTimeout())
    {
        platform::AppleEventTransport::setDefaultTimeout(timeout);
    }
    ~ShortTimeout() { platform::AppleEventTransport::setDefaultTimeout(m_previous); }

private:
    std::chrono::milliseconds m_previous;
};

class FWAppleEventsTest : public standin_test::StandInTest {
protected:
    void SetUp() override
    {
        StandInTest::SetUp();
        m_interview = writeProject("Interview.fcp", kInterviewSequences);
        m_trailer = writeProject("Trailer.fcp", kTrailerSequences);
    }

    std::string m_interview;
    std::string m_trailer;
};

TEST_F(FWAppleEventsTest, ListsTheOpenProjectsInOrder)
{
    serve({m_interview, m_trailer});
    auto open = FWAppleEvents::listOfOpenFCPProjects();
    ASSERT_TRUE(open);
    EXPECT_THAT(*open, ElementsAre(m_interview, m_trailer));
}

TEST_F(FWAppleEventsTest, SavingMovesTheModificationDate)
{
    serve({m_interview});
    // Set back 8760 hours, so that a save made now lies far beyond the 24-hour margin below.
    // Against a file written a moment ago, the outcome would hang on the resolution of the file
    // system's time stamps.
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
    fs::last_write_time(m_interview, longAgo);

    EXPECT_TRUE(FWAppleEvents::saveProject(m_interview));
    EXPECT_GT(fs::last_write_time(m_interview), longAgo + std::chrono::hours(24));
    EXPECT_EQ(fileText(m_interview), standin_test::xmemlProject("Interview.fcp", kInterviewSequences));
}

TEST_F(FWAppleEventsTest, ClosingRemovesTheProjectFromTheList)
{
    serve({m_interview, m_trailer});
    FWAppleEvents::closeProject(m_interview, false);
    // A failed listing becomes {"none"}, which can't match, so it shows as a plain mismatch
    // instead of an access to an empty optional.
    EXPECT_THAT(FWAppleEvents::listOfOpenFCPProjects().value_or(std::vector<std::string>{"none"}),
                ElementsAre(m_trailer));
}

TEST_F(FWAppleEventsTest, FetchesTheWholeProjectOneSequenceAndTheTableOfContents)
{
    serve({m_interview, m_trailer});

    auto whole = FWAppleEvents::getProjectXMLData(m_interview, false);
    ASSERT_TRUE(whole);
    EXPECT_EQ(textOf(*whole), fileText(m_interview));

    auto item = FWAppleEvents::getItemXML(kInterviewSequences[1].uuid, m_interview);
    ASSERT_TRUE(item);
    // Exactly one pair is expected, so an export of the whole project in place of the second
    // sequence would fail here.
    EXPECT_THAT(sequencesOf(*item),
                ElementsAre(std::pair(kInterviewSequences[1].uuid, std::string("Fine cut & titles"))));
    EXPECT_THAT(*item, HasSubstr("<xmeml version=\"5\">"));

    auto contents = FWAppleEvents::getTOC(m_interview);
    ASSERT_TRUE(contents);
    EXPECT_THAT(sequencesOf(*contents),
                ElementsAre(std::pair(kInterviewSequences[0].uuid, std::string("Rough cut")),
                            std::pair(kInterviewSequences[1].uuid, std::string("Fine cut & titles"))));
}

// There is no serve(), so nothing is running, and the calls pass false to forbid a launch. All
// three must then return none and stay silent, unlike the calls in the next test.
TEST_F(FWAppleEventsTest, NotRunningWithoutLaunchingGivesNoneWithoutAMessage)
{
    ConsoleCapture console;
    EXPECT_FALSE(FWAppleEvents::getProjectXMLData(m_interview, false));
    EXPECT_FALSE(FWAppleEvents::getItemXMLData(kInterviewSequences[0].uuid, m_interview, false));
    EXPECT_FALSE(FWAppleEvents::getTOCData(m_interview, false));
    EXPECT_EQ(console.text(), "");
}

TEST_F(FWAppleEventsTest, NotRunningIsReportedByListSaveAndClose)
{
    ConsoleCapture console;
    EXPECT_FALSE(FWAppleEvents::listOfOpenFCPProjects());
    EXPECT_FALSE(FWAppleEvents::saveProject(m_interview));
    FWAppleEvents::closeProject(m_interview, true);
    const std::string text = console.text();
    std::size_t count = 0;
    // Stepping on by one after a match keeps find() from returning the same place again. One
    // message from each of the three calls makes 3.
    for (std::size_t at = 0; (at = text.find("Error: Final Cut Pro is not running.", at)) != std::string::npos; ++at)
        ++count;
    EXPECT_EQ(count, 3u) << text;
}

TEST_F(FWAppleEventsTest, AProjectThatIsNotOpenIsReportedExceptForTheTableOfContents)
{
    serve({m_trailer});
    {
        // Each call has a capture in its own scope, so the message of the first can't be taken for
        // output of the second.
        ConsoleCapture console;
        EXPECT_FALSE(FWAppleEvents::getProjectXMLData(m_interview, false));
        EXPECT_THAT(console.text(), HasSubstr("Error: project is not open."));
    }
    {
        ConsoleCapture console;
        EXPECT_FALSE(FWAppleEvents::getTOCData(m_interview, false));
        EXPECT_EQ(console.text(), "");
    }
}

TEST_F(FWAppleEventsTest, LaunchingStartsFinalCutProThroughItsDesktopEntry)
{
    install();
    // Makes sure that the answer below can only come from a program this call launched.
    ASSERT_FALSE(standin_test::isRunning());

    auto xml = FWAppleEvents::getProjectXML(m_interview, true);
    ASSERT_TRUE(xml);
    EXPECT_EQ(*xml, fileText(m_interview));
    EXPECT_THAT(FWAppleEvents::listOfOpenFCPProjects().value_or(std::vector<std::string>{}), ElementsAre(m_interview));
}

TEST_F(FWAppleEventsTest, ARunningFinalCutProOpensTheProjectAndClosesItAgainWhenAsked)
{
    install();
    serve({m_trailer});

    // The last argument asks for the project to be closed again after the export. The list
    // afterwards must therefore hold only the trailer, which was open before.
    auto xml = FWAppleEvents::getProjectXMLData(m_interview, true, true);
    ASSERT_TRUE(xml);
    EXPECT_EQ(textOf(*xml), fileText(m_interview));
    EXPECT_THAT(FWAppleEvents::listOfOpenFCPProjects().value_or(std::vector<std::string>{}), ElementsAre(m_trailer));
}

TEST_F(FWAppleEventsTest, AMissingProjectIsRefusedRatherThanAnsweredForTheFrontmostOne)
{
    // Without a project parameter the stand-in would answer for its frontmost project.
    serve({m_interview, m_trailer});
    const std::string missing = (m_home.path() / "Gone.fcp").string();
    ConsoleCapture console;

    EXPECT_FALSE(FWAppleEvents::getProjectXML(missing, true));
    // This sequence belongs to the trailer, which is open. Getting none shows that the missing
    // project isn't dropped from the request and the item looked up elsewhere.
    EXPECT_FALSE(FWAppleEvents::getItemXMLData(kTrailerSequences[0].uuid, missing, true));

    EXPECT_THAT(console.text(), HasSubstr("Error: project is not open."));
}

TEST_F(FWAppleEventsTest, OpeningAnItemBringsItsProjectToTheFront)
{
    serve({m_interview, m_trailer});
    FWAppleEvents::openItem(kInterviewSequences[0].uuid, m_interview, false);

    // An export that names no project is answered for the frontmost one.
    auto reply = reelkeep::FinalCutProEvent::create(reelkeep::fcp::kExportProjectXML)->send();
    ASSERT_TRUE(reply);
    const auto* xml = reply->param(reelkeep::fcp::keyXMLData);
    ASSERT_TRUE(xml);
    EXPECT_EQ(std::string(xml->data().begin(), xml->data().end()), fileText(m_interview));
}

TEST_F(FWAppleEventsTest, OneTrailingZeroByteIsRemoved)
{
    serve({m_interview});
    shapeNextReply("zero-terminated");
    auto xml = FWAppleEvents::getProjectXMLData(m_interview, false);
    ASSERT_TRUE(xml);
    // textOf() would keep a trailing zero byte, so equality with the file proves that it was
    // removed.
    EXPECT_EQ(textOf(*xml), fileText(m_interview));
}

TEST_F(FWAppleEventsTest, AnEmptyReplyIsEmptyDataNotNone)
{
    serve({m_interview});
    shapeNextReply("empty");
    ConsoleCapture console;
    auto xml = FWAppleEvents::getProjectXMLData(m_interview, false);
    // Checks that the optional holds a value; the next line checks that the value is empty.
    // Callers can thus tell an empty answer from a failed request.
    ASSERT_TRUE(xml);
    EXPECT_THAT(*xml, IsEmpty());
    EXPECT_EQ(console.text(), "");
}

TEST_F(FWAppleEventsTest, AListWhoseSecondItemIsNotARecordYieldsTheFirstPathOnly)
{
    serve({m_interview, m_trailer});
    shapeNextReply("second-item-not-a-record");
    // Two projects are open but the second entry is unusable: the list stops there and keeps what
    // it had, rather than failing as a whole.
    EXPECT_THAT(FWAppleEvents::listOfOpenFCPProjects().value_or(std::vector<std::string>{}), ElementsAre(m_interview));
}

TEST_F(FWAppleEventsTest, AHungFinalCutProDoesNotBlockPastTheTimeOut)
{
    serve({m_interview});
    shapeNextReply("slow", 30);
    ShortTimeout timeout(std::chrono::milliseconds(1000));
    ConsoleCapture console;

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(FWAppleEvents::saveProject(m_interview));
    const auto waited = std::chrono::steady_clock::now() - start;

    // The lower bound shows that the call did wait for its 1000 ms, with 100 ms of slack. The
    // upper one leaves room for a busy machine while still catching a call that ignores the
    // time-out.
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, std::chrono::seconds(10));
    EXPECT_THAT(console.text(), HasSubstr("Error sending AppleEvent"));
    m_server->terminate();
}

TEST_F(FWAppleEventsTest, SequencesComeFromTheTableOfContents)
{
    serve({m_interview});
    auto sequences = FWAppleEvents::sequencesInProject(m_interview);
    ASSERT_TRUE(sequences);
    std::vector<std::string> names;
    for (const auto& element : sequences->elements)
        names.push_back(element.firstChildNamed("name").stringValue());
    // The second name comes back with a plain "&", as these are parsed nodes and not raw XML text.
    EXPECT_THAT(names, ElementsAre("Rough cut", "Fine cut & titles"));
}

TEST_F(FWAppleEventsTest, SequencesOfMalformedXMLAreNoneWithTheParserError)
{
    serve({m_interview});
    shapeNextReply("malformed");
    ConsoleCapture console;
    EXPECT_FALSE(FWAppleEvents::sequencesInProject(m_interview));
    // Only the prefix is checked, which leaves the wording of the parser's message free.
    EXPECT_THAT(console.text(), HasSubstr("Error: "));
}

TEST_F(FWAppleEventsTest, ImportedXMLArrivesEscapedAndDecodedInTheProject)
{
    serve({m_interview});
    // The name holds a two-byte UTF-8 letter and a carriage return. XML parsers turn a literal
    // carriage return into a line feed, so it reaches the comparison below unchanged only if it
    // was written as a character reference on the way.
    const std::string imported = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><xmeml version=\"5\"><sequence id=\"new\">"
                                 "<uuid>44444444-DDDD-4DDD-8DDD-444444444444</uuid><name>Caf\xC3\xA9\r</name>"
                                 "</sequence></xmeml>";
    EXPECT_TRUE(FWAppleEvents::sendXMLToFCP(imported, m_interview));

    auto xml = FWAppleEvents::getProjectXML(m_interview);
    ASSERT_TRUE(xml);
    auto sequences = sequencesOf(*xml);
    // The two sequences of the fixture plus the imported one, which is expected last.
    ASSERT_EQ(sequences.size(), 3u);
    EXPECT_EQ(sequences.back(),
              std::pair(std::string("44444444-DDDD-4DDD-8DDD-444444444444"), std::string("Caf\xC3\xA9\r")));
}

TEST_F(FWAppleEventsTest, ImportIntoAMissingProjectFailsWithTheFileError)
{
    serve({m_interview});
    ConsoleCapture console;
    EXPECT_FALSE(FWAppleEvents::sendXMLToFCP("<xmeml/>", (m_home.path() / "Gone.fcp").string()));
    EXPECT_THAT(console.text(), HasSubstr("Error creating project FSRef: -43"));
}

TEST_F(FWAppleEventsTest, ImportWithoutFinalCutProFailsToSend)
{
    ConsoleCapture console;
    // The reverse of the test before: the project file exists but nothing is running, so the
    // import gets past the file and fails when the event is sent.
    EXPECT_FALSE(FWAppleEvents::sendXMLToFCP("<xmeml/>", m_interview));
    EXPECT_THAT(console.text(), HasSubstr("Error sending AppleEvent: -600"));
}

TEST_F(FWAppleEventsTest, TheCommandLineListsAProjectOpenedByARelativePath)
{
    CurrentFolder inHome(m_home.path());
    ASSERT_EQ(runStandIn({"install"}).status, 0);
    // Starts with no project open, so the one line listed at the end must come from the "open"
    // command.
    serve({});
    ASSERT_EQ(runStandIn({"open", "Interview.fcp"}).status, 0);
    const auto listed = runStandIn({"list"});
    EXPECT_EQ(listed.status, 0);
    // The project was opened by its bare file name, yet the list must give the same path that
    // writeProject() returned.
    EXPECT_EQ(listed.output, m_interview + "\n");
}

} // namespace
