/*
 * Compares the HTML made for printing a changelist with expected text, mostly whole, so that
 * order, escaping and empty cells are fixed. generateHTMLForPrinting turns a project name and
 * version records into headings and tables, and asks the PrintSources callbacks for line icons,
 * version pictures and date wording; a callback may be unset. With false as its last argument it
 * returns the body without the surrounding document. The last test covers the project name and job
 * title taken from the settings.
 */
#include "history/ChangelistPrintDocument.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace reelkeep;

namespace {

class ChangelistPrintDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the window's wording, dates print in the platform's description in local time;
        // fix it so that the document can be compared whole.
        setenv("TZ", "UTC", 1);
        // Makes the C library's time functions take up the changed TZ. The setting holds for the
        // whole process, not for one test.
        tzset();
        // Names an icon for the clip lines only.
        m_sources.iconForLine = [](std::string_view line) -> std::optional<PrintSources::Image> {
            // The search is case-sensitive, so "Clip A disabled" would get no icon.
            if (line.find("clip") == std::string_view::npos)
                return std::nullopt;
            return PrintSources::Image{"icon:clip", 16, 16};
        };
    }

    // Seconds count from 1970 in UTC: 1273669402 prints as 2010-05-12 13:03:22, and 86400 less is
    // the same time a day earlier.
    static VersionRecord version(const std::string& number, std::vector<std::string> lines, int64_t seconds)
    {
        VersionRecord record;
        record.version = number;
        record.changelist = std::move(lines);
        record.date = platform::PlistDate(std::chrono::seconds(seconds));
        record.type = "xml";
        return record;
    }

    PrintSources m_sources;
};

TEST_F(ChangelistPrintDocumentTest, PrintsEveryVersionAsGivenWithItsLinesAsText)
{
    const std::vector<VersionRecord> versions = {
        version("00002", {"New clip added: A<B & C>D", "Marker Cue 1 added"}, 1273669402),
        version("00001", {}, 1273583002),
    };
    // The name and the lines are escaped, the tags around them are not. A version with no lines
    // still gets its headings and an empty table.
    EXPECT_EQ(generateHTMLForPrinting(std::string("Inter<view>"), versions, m_sources, false),
              "<h1>Inter&lt;view&gt; Changelist</h1>"
              "<h2>Version 00002</h2><h3>2010-05-12 13:03:22 +0000</h3><table>"
              "<tr><td><img src=\"icon:clip\" width=\"16\" height=\"16\"></td>"
              "<td>New clip added: A&lt;B &amp; C&gt;D</td></tr>"
              // No icon for the marker line: its first cell stays empty.
              "<tr><td></td><td>Marker Cue 1 added</td></tr>"
              "</table>"
              "<h2>Version 00001</h2><h3>2010-05-11 13:03:22 +0000</h3><table></table>"
              "<h5>Generated with Reelkeep by Fernwick</h5>");
}

TEST_F(ChangelistPrintDocumentTest, AVersionsPicturePrintsAboveItsLines)
{
    m_sources.iconForLine = nullptr;
    // Version 00001 gets no picture and then has no paragraph at all, unlike a missing icon, whose
    // cell stays.
    m_sources.pictureForVersion = [](const VersionRecord& record) -> std::optional<PrintSources::Image> {
        if (record.version != "00002")
            return std::nullopt;
        return PrintSources::Image{"picture:00002", 680, 240};
    };
    const std::vector<VersionRecord> versions = {version("00002", {"Clip A disabled"}, 1273669402),
                                                 version("00001", {"(Base version)"}, 1273583002)};
    EXPECT_EQ(generateHTMLForPrinting(std::string("Interview"), versions, m_sources, false),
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
    // The body comes from the same function and is set into the expected frame, so the comparison
    // below tests the frame alone; the last check covers the missing name.
    const std::string body = generateHTMLForPrinting(std::nullopt, versions, m_sources, false);
    EXPECT_EQ(generateHTMLForPrinting(std::nullopt, versions, m_sources),
              "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">"
              "<html><head><style>body {margin: 0 0 0 0; padding: 0; font: 14px 'Lucida Grande', Geneva, Arial, "
              "Verdana, sans-serif; color: #000;} table {width:100%;} th {text-align:left;} td {padding:7px;}"
              "</style></head><body>" +
                  body + "</body></html>");
    EXPECT_TRUE(body.starts_with("<h1>Untitled Changelist</h1><h2>Version 00001</h2>"));
}

TEST_F(ChangelistPrintDocumentTest, DatesPrintInTheWordsTheyAreGiven)
{
    // The callback's text is escaped like the rest, so wording that holds < or > cannot break the
    // heading.
    m_sources.dateText = [](platform::PlistDate date) {
        return std::to_string(std::chrono::system_clock::to_time_t(date)) + " <local>";
    };
    const std::string html =
        generateHTMLForPrinting(std::string("Film"), {version("00001", {}, 1273669402)}, m_sources, false);
    EXPECT_NE(html.find("<h3>1273669402 &lt;local&gt;</h3>"), std::string::npos) << html;
}

TEST_F(ChangelistPrintDocumentTest, WithoutAnIconLookupNoLineHasAnImage)
{
    // The line does hold "clip", but the sources here are default-made, so an unset lookup has to
    // be noticed before it is called.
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
    // The name is the last path component without its final extension: a trailing slash is ignored
    // and "My Film.v2.fcp" loses just ".fcp". An empty setting counts like a missing one, and both
    // give no name rather than an empty one.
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
