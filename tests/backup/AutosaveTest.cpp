#include "BackupFixture.h"

#include "backup/Autosave.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

namespace backup_test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

class AutosaveTest : public BackupTest {
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        m_interview = writeProjectAt("Edits/Interview.fcp");
        m_trailer = writeProjectAt("Edits/Trailer.fcp");
        m_notOpen = writeProjectAt("Edits/Not Open.fcp");
        for (const std::string& project : {m_interview, m_trailer, m_notOpen})
            fs::last_write_time(project, m_longAgo);
    }

    // The projects whose file Final Cut Pro wrote since the test began.
    std::vector<std::string> savedProjects() const
    {
        // Names come out in the order of the fixed list below, not in the order of saving; the
        // sequence shows in the log lines.
        std::vector<std::string> saved;
        for (const std::string& project : {m_interview, m_trailer, m_notOpen})
            if (fs::last_write_time(project) != m_longAgo)
                saved.push_back(fs::path(project).filename().string());
        return saved;
    }

    std::vector<std::string> autosaveLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& message : logMessages())
            if (message.rfind("Autosaving ", 0) == 0)
                lines.push_back(message);
        return lines;
    }

    const fs::file_time_type m_longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 30);
    std::string m_interview;
    std::string m_trailer;
    std::string m_notOpen;
    // Hides the base fixture's member of the same name; m_autosave below is bound to this one.
    reelkeep::AppleEventsBridge m_finalCutPro;
    reelkeep::Autosave m_autosave{m_settingsFile, m_finalCutPro};
};

TEST_F(AutosaveTest, SavesTheWatchedProjectsThatAreOpen)
{
    // One entry in the old format, one abbreviated with "~".
    setSettings({{"filelist", platform::PlistArray{
                                  platform::PlistDictionary{{"path", "~/Edits/Interview.fcp"}, {"selectedUUID", ""}},
                                  m_notOpen, platform::PlistDictionary{{"path", m_trailer}}}}});
    serve({m_trailer, m_interview});

    m_autosave.autosave();

    EXPECT_THAT(savedProjects(), ElementsAre("Interview.fcp", "Trailer.fcp"));
    EXPECT_THAT(autosaveLines(), ElementsAre("Autosaving " + m_interview + "...", "Autosaving " + m_trailer + "..."));
}

TEST_F(AutosaveTest, EmptyWatchListSendsNothing)
{
    setSettings({{"filelist", platform::PlistArray{}}});
    serve({m_interview});

    m_autosave.autosave();

    EXPECT_THAT(savedProjects(), IsEmpty());
    EXPECT_THAT(autosaveLines(), IsEmpty());
}

TEST_F(AutosaveTest, ClosedFinalCutProSendsNothing)
{
    setSettings({{"filelist", platform::PlistArray{platform::PlistDictionary{{"path", m_interview}}}}});

    // serve() is not called in this test, so no Final Cut Pro is there to receive a save.
    m_autosave.autosave();

    EXPECT_THAT(savedProjects(), IsEmpty());
    EXPECT_THAT(autosaveLines(), IsEmpty());
}

TEST_F(AutosaveTest, AnExportFileIsNeverSaved)
{
    // The editor has the file open, but the watch list holds it as another editor's export.
    setSettings({{"filelist", platform::PlistArray{platform::PlistDictionary{{"path", m_trailer}, {"exportFile", true}},
                                                   platform::PlistDictionary{{"path", m_interview}}}}});
    serve({m_trailer, m_interview});

    m_autosave.autosave();

    EXPECT_THAT(savedProjects(), ElementsAre("Interview.fcp"));
}

TEST_F(AutosaveTest, AListOfExportFilesAloneAsksNoEditor)
{
    setSettings(
        {{"filelist", platform::PlistArray{platform::PlistDictionary{{"path", m_trailer}, {"exportFile", true}}}}});
    // With the editor closed, a question would be logged as its absence.
    ConsoleCapture console;

    m_autosave.autosave();

    EXPECT_EQ(console.text(), "");
}

TEST_F(AutosaveTest, AProjectWithANameAtTheLimitReachedThroughALinkedFolderIsSaved)
{
    // 251 letters and the four characters of ".fcp" make 255, the usual longest file name.
    const std::string name = std::string(251, 'L') + ".fcp";
    const std::string project = writeProjectAt("Edits/" + name);
    fs::last_write_time(project, m_longAgo);
    fs::create_directory_symlink(m_home.path() / "Edits", m_home.path() / "Linked");
    setSettings({{"filelist", platform::PlistArray{platform::PlistDictionary{{"path", "~/Linked/" + name}}}}});
    serve({project});

    m_autosave.autosave();

    EXPECT_NE(fs::last_write_time(project), m_longAgo);
    EXPECT_EQ(autosaveLines().size(), 1u);
}

} // namespace
} // namespace backup_test
