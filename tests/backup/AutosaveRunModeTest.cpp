#include "BackupFixture.h"

#include "support/FWTask.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

namespace backup_test {
namespace {

using testing::HasSubstr;

// The "-autosave" job as launchd starts it: the program itself, in its own process.
class AutosaveRunModeTest : public BackupTest {
protected:
    static std::string program() { return (testpaths::bundleDir() / "Contents/MacOS/Reelkeep").string(); }

    std::string taskLog(int number) const
    {
        std::ifstream in(m_home.path() / ("Library/Logs/Fernwick/Reelkeep.task." + std::to_string(number) + ".log"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(AutosaveRunModeTest, SavesTheOpenWatchedProjectsThenReloads)
{
    ASSERT_TRUE(fs::exists(program())) << "build Reelkeep first";
    const std::string interview = writeProjectAt("Edits/Interview.fcp");
    const std::string closed = writeProjectAt("Edits/Closed.fcp");
    // A date a month back makes a write visible as a changed time, however coarse the file
    // system's stamps are.
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 30);
    fs::last_write_time(interview, longAgo);
    fs::last_write_time(closed, longAgo);
    setSettings({{"filelist", platform::PlistArray{platform::PlistDictionary{{"path", "~/Edits/Interview.fcp"}},
                                                   platform::PlistDictionary{{"path", "~/Edits/Closed.fcp"}}}}});
    serve({interview});

    ASSERT_EQ(reelkeep::FWTask::terminationCodeFromTask(program(), std::vector<std::string>{"-autosave"}), 0);

    EXPECT_NE(fs::last_write_time(interview), longAgo);
    EXPECT_EQ(fs::last_write_time(closed), longAgo);
    // The relaunched "-reload" run has the newest log; the autosave run's was rotated to .2.
    EXPECT_THAT(taskLog(2), HasSubstr(" - Autosaving " + interview + "...\n"));
    // The closed project is skipped without a message: its name is nowhere in the log.
    EXPECT_THAT(taskLog(2), testing::Not(HasSubstr("Closed.fcp")));
    EXPECT_THAT(taskLog(1), HasSubstr(" - Reloading launchd plist...\n"));
}

} // namespace
} // namespace backup_test
