#include "TempHome.h"
#include "history/ChangelistPrintDocument.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

using namespace reelkeep;
namespace fs = std::filesystem;

namespace {

class ChangelistPrintDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Dates print in local time; fix it so that the document can be compared whole.
        setenv("TZ", "UTC", 1);
        tzset();
        m_resources = m_home.path() / "Reelkeep Resources";
        fs::create_directories(m_resources);
        std::ofstream(m_resources / "clip.png") << "png";
        m_icons.resourcesFolder = m_resources.string();
        // Names an icon for every line; only clip.png exists.
        m_icons.fileNameForLine = [](std::string_view line) -> std::optional<std::string> {
            if (line.find("clip") != std::string_view::npos)
                return "clip.png";
            return "marker.png";
        };
    }

    static VersionRecord version(const std::string& number, std::vector<std::string> lines, int64_t seconds)
    {
        VersionRecord record;
        record.version = number;
        record.changelist = std::move(lines);
        record.date = platform::PlistDate(std::chrono::seconds(seconds));
        record.type = "xml";
        return record;
    }

    TempHome m_home;
    fs::path m_resources;
    PrintIcons m_icons;
};

TEST_F(ChangelistPrintDocumentTest, PrintsEveryVersionAsGivenWithItsLinesAsText)
{
    const std::vector<VersionRecord> versions = {
        version("00002", {"New clip added: A<B & C>D", "Marker Cue 1 added"}, 1273669402),
        version("00001", {}, 1273583002),
    };
    const std::string icon = "<img src=\"file://" + m_home.path().string() + "/Reelkeep%20Resources/clip.png\" />";
    EXPECT_EQ(generateHTMLForPrinting(std::string("Inter<view>"), versions, m_icons, false),
              "<h1>Inter&lt;view&gt; Changelist</h1>"
              "<h2>Version 00002</h2><h3>2010-05-12 13:03:22 +0000</h3><table>"
              "<tr><td>" +
                  icon +
                  "</td><td>New clip added: A&lt;B &amp; C&gt;D</td></tr>"
                  // marker.png is not among the resources: the first cell stays empty.
                  "<tr><td></td><td>Marker Cue 1 added</td></tr>"
                  "</table>"
                  "<h2>Version 00001</h2><h3>2010-05-11 13:03:22 +0000</h3><table></table>"
                  "<h5>Generated with Reelkeep by Fernwick</h5>");
}

TEST_F(ChangelistPrintDocumentTest, AVersionsPicturePrintsAboveItsLines)
{
    m_icons.fileNameForLine = [](std::string_view) { return std::optional<std::string>(); };
    m_icons.pictureForVersion = [](const VersionRecord& record) -> std::optional<PrintIcons::Picture> {
        if (record.version != "00002")
            return std::nullopt;
        return PrintIcons::Picture{"picture:00002", 680, 240};
    };
    const std::vector<VersionRecord> versions = {version("00002", {"Clip A disabled"}, 1273669402),
                                                 version("00001", {"(Base version)"}, 1273583002)};
    EXPECT_EQ(generateHTMLForPrinting(std::string("Interview"), versions, m_icons, false),
              "<h1>Interview Changelist</h1>"
              "<h2>Version 00002</h2><h3>2010-05-12 13:03:22 +0000</h3>"
              "<p><img src=\"picture:00002\" width=\"680\" height=\"240\"></p>"
              "<table><tr><td></td><td>Clip A disabled</td></tr></table>"
              "<h2>Version 00001</h2><h3>2010-05-11 13:03:22 +0000</h3>"
              "<table><tr><td></td><td>(Base version)</td></tr></table>"
              "<h5>Generated with Reelkeep by Fernwick</h5>");
}

TEST_F(ChangelistPrintDocumentTest, FullDocumentWrapsTheBodyInHtml401)
{
    const std::vector<VersionRecord> versions = {version("00001", {"(Base version)"}, 0)};
    const std::string body = generateHTMLForPrinting(std::nullopt, versions, m_icons, false);
    EXPECT_EQ(generateHTMLForPrinting(std::nullopt, versions, m_icons),
              "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">"
              "<html><head><style>body {margin: 0 0 0 0; padding: 0; font: 14px 'Lucida Grande', Geneva, Arial, "
              "Verdana, sans-serif; color: #000;} table {width:100%;} th {text-align:left;} td {padding:7px;}"
              "</style></head><body>" +
                  body + "</body></html>");
    EXPECT_TRUE(body.starts_with("<h1>Untitled Changelist</h1><h2>Version 00001</h2>"));
}

TEST_F(ChangelistPrintDocumentTest, WithoutAnIconLookupNoLineHasAnImage)
{
    const std::string html =
        generateHTMLForPrinting(std::string("Film"), {version("00001", {"New clip added: X"}, 0)}, {}, false);
    EXPECT_NE(html.find("<tr><td></td><td>New clip added: X</td></tr>"), std::string::npos);
}

TEST(ChangelistPrintTitle, NamesTheChosenProjectOrSaysUntitled)
{
    struct Row {
        platform::PlistDictionary settings;
        std::optional<std::string> name;
        const char* title;
    };
    const Row rows[] = {
        {{{"lastProject", "/home/ed/Versions/Interview.fcp"}}, "Interview", "Interview Changelist"},
        {{{"lastProject", "/home/ed/Versions/Interview.fcp/"}}, "Interview", "Interview Changelist"},
        {{{"lastProject", "~/Versions/My Film.v2.fcp"}}, "My Film.v2", "My Film.v2 Changelist"},
        {{{"lastProject", ""}}, std::nullopt, "Untitled Changelist"},
        {{}, std::nullopt, "Untitled Changelist"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(printedProjectName(row.settings), row.name);
        EXPECT_EQ(printJobTitle(printedProjectName(row.settings)), row.title);
    }
}

} // namespace
