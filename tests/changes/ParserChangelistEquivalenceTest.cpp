#include "ComparisonHarness.h"
#include "TempHome.h"

#include "changes/changelist/LastDocumentMemo.h"
#include "changes/changelist/PairChangelist.h"

#include <cstdlib>
#include <filesystem>

namespace changestest {
namespace {

namespace fs = std::filesystem;

class ParserChangelists : public testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_SAMPLE(testpaths::xmemlSamplesDir());
        if (const char* parser = std::getenv("REELKEEP_XML_PARSER"))
            m_parserSetting = parser;
    }
    void TearDown() override
    {
        if (m_parserSetting)
            ::setenv("REELKEEP_XML_PARSER", m_parserSetting->c_str(), 1);
        else
            ::unsetenv("REELKEEP_XML_PARSER");
    }

    // The lines of newer against older, read by pugixml where it may, or by libxml2 alone.
    std::vector<std::string> linesOf(const fs::path& newer, const fs::path& older, reelkeep::ComparisonMethod method,
                                     bool libxml2Only)
    {
        if (libxml2Only)
            ::setenv("REELKEEP_XML_PARSER", "libxml2", 1);
        else
            ::unsetenv("REELKEEP_XML_PARSER");
        m_changelists.setComparisonMethodSource([method] { return method; });
        m_changelists.forgetLastDocument();
        const std::optional<reelkeep::VersionRecord> record =
            m_changelists.changelistForFile(newer.string(), older.string(), m_progress);
        return record ? record->changelist : std::vector<std::string>{"(no record)"};
    }

    void expectSameLines(const fs::path& newer, const fs::path& older)
    {
        for (const reelkeep::ComparisonMethod method : kBothMethods) {
            EXPECT_EQ(linesOf(newer, older, method, false), linesOf(newer, older, method, true))
                << newer.filename() << " against " << older.filename();
        }
    }

    std::optional<std::string> m_parserSetting;
    TempHome m_home;
    reelkeep::LoggingWindowBridge m_window;
    reelkeep::QuietProgress m_progress;
    reelkeep::LastDocumentMemo m_memo;
    reelkeep::PairChangelist m_changelists{m_window, m_memo};
};

// Neighbours in name order are the exports of one project saved apart (the "tomat", "Fade" and
// "klipp" families) or of unrelated ones, which gives the comparison much to say.
TEST_F(ParserChangelists, everyPairOfNeighbouringSamplesGetsTheSameLinesFromEitherParser)
{
    const std::vector<fs::path> all = testpaths::xmemlSampleFiles();
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        expectSameLines(all[i + 1], all[i]);
        expectSameLines(all[i], all[i + 1]);
    }
}

} // namespace
} // namespace changestest
