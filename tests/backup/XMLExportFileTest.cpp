/*
 * Checks writeXMLExport, which takes raw bytes, parses them and writes an indented XML file,
 * returning whether that worked. Each test passes a small document and compares the resulting file
 * byte for byte; the failing cases also read the last message from the log. Both the exports and
 * the helpers work with bytes, so encodings are seen as they are on disk.
 */
#include "backup/XMLExportFile.h"

#include "TempHome.h"
#include "platform/files/AtomicFile.h"
#include "support/FWLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using reelkeep::writeXMLExport;
using testing::StartsWith;

std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string fileText(const std::filesystem::path& path)
{
    std::string text;
    platform::readWholeFile(path.string(), text);
    return text;
}

// The log has to be flushed first, or its last line may not be in the file yet. The text after the
// first " - " of a line is the message; lines without that mark are passed over.
std::string lastLogMessage()
{
    reelkeep::FWLog::finishWriting();
    std::ifstream in(reelkeep::FWLog::sharedController().currentLogPath());
    std::string last;
    for (std::string line; std::getline(in, line);)
        if (auto dash = line.find(" - "); dash != std::string::npos)
            last = line.substr(dash + 3);
    return last;
}

class XMLExportFileTest : public testing::Test {
protected:
    void SetUp() override { reelkeep::FWLog::createNewLog(std::string("BackupTest")); }
    void TearDown() override { reelkeep::FWLog::finishWriting(); }

    TempHome m_home;
    std::filesystem::path m_path = m_home.path() / "Interview.00001.xml";
};

TEST_F(XMLExportFileTest, KeepsTheEncodingTheDocumentDeclares)
{
    // \xE9 is é in ISO-8859-1 and would be invalid on its own in UTF-8, so the file shows that the
    // text was not converted.
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<xmeml><name>Caf\xE9</name></xmeml>";

    ASSERT_TRUE(writeXMLExport(bytes(latin1), m_path.string()));

    EXPECT_EQ(fileText(m_path),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<xmeml>\n  <name>Caf\xE9</name>\n</xmeml>\n");
}

// Blanks between elements give way to the new indentation, but a blank that is an element's whole
// text is content and stays.
TEST_F(XMLExportFileTest, KeepsTextThatIsOnlySpaceInsideAnElement)
{
    ASSERT_TRUE(writeXMLExport(bytes("<xmeml>\n <clip>\n  <name> </name>\n </clip>\n</xmeml>"), m_path.string()));

    EXPECT_EQ(fileText(m_path),
              "<?xml version=\"1.0\"?>\n<xmeml>\n  <clip>\n    <name> </name>\n  </clip>\n</xmeml>\n");
}

// The lone ampersand is dropped, which leaves its two blanks side by side, and the unclosed name
// element is closed before its parent.
TEST_F(XMLExportFileTest, MalformedMarkupIsRepaired)
{
    ASSERT_TRUE(writeXMLExport(bytes("<xmeml>\n<clip><name>A & B</clip>\n</xmeml>"), m_path.string()));

    EXPECT_EQ(fileText(m_path),
              "<?xml version=\"1.0\"?>\n<xmeml>\n  <clip>\n    <name>A  B</name>\n  </clip>\n</xmeml>\n");
}

TEST_F(XMLExportFileTest, DataThatCannotBeReadLeavesTheEarlierFile)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Final Cut Pro is busy", "Error initializing XML document: Document is empty"},
        {"<?xml version=\"1.0\" encoding=\"X-NO-SUCH\"?><xmeml/>",
         "Error initializing XML document: Unsupported encoding X-NO-SUCH (line 1)"},
    };
    // The earlier file must survive both failures, so the target may not be opened for writing
    // until the data has been parsed.
    std::ofstream(m_path) << "earlier export";
    for (const auto& [data, message] : cases) {
        EXPECT_FALSE(writeXMLExport(bytes(data), m_path.string()));
        EXPECT_EQ(lastLogMessage(), message);
        EXPECT_EQ(fileText(m_path), "earlier export");
    }
}

TEST_F(XMLExportFileTest, UnwritableFolderIsAWriteError)
{
    // The parent folder does not exist, and the function reports this instead of creating it.
    const auto path = m_home.path() / "missing folder" / "Interview.00001.xml";

    EXPECT_FALSE(writeXMLExport(bytes("<xmeml/>"), path.string()));

    EXPECT_THAT(lastLogMessage(), StartsWith("Error writing XML file: "));
}

} // namespace
