#include "LaunchdJobsFixture.h"

#include "TestPaths.h"
#include "fcp/FWAppleEvents.h"
#include "platform/desktop/SystemTools.h"
#include "support/FWTask.h"

namespace fs = std::filesystem;
using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;
using reelkeep::JobNames::kAutosave;
using reelkeep::JobNames::kProjectWatcher;
using reelkeep::JobNames::kWatcher;

namespace {

const std::string& launchctl() { return platform::systemToolPath(platform::SystemTool::Launchctl); }

} // namespace

using LaunchdJobsTest = LaunchdJobsFixture;

TEST_F(LaunchdJobsTest, TheWatcherWatchesOnlyProjectsThatExist)
{
    const std::string kept = makeProject("Movies/Kept.fcp");
    const std::string deleted = makeProject("Movies/Deleted.fcp");
    fs::remove(deleted);
    // The third entry is the first one spelled as an absolute path. Three entries must shrink to
    // one watched path: the tilde is expanded, the duplicate is dropped and the deleted file is
    // left out.
    writeSettings({{"filelist", PlistArray{entry("~/Movies/Kept.fcp"), entry("~/Movies/Deleted.fcp"), entry(kept)}}});

    jobs().generateLaunchdPlist();

    EXPECT_EQ(readJob(kWatcher), PlistValue(reelkeep::watcherJob(kProgram, {kept})));
}

TEST_F(LaunchdJobsTest, WindowModeWatchesTheWindowsList)
{
    const std::string inFile = makeProject("InFile.fcp");
    const std::string inWindow = makeProject("InWindow.fcp");
    writeSettings({{"filelist", PlistArray{entry(inFile)}}});
    useWindowMode();
    m_list.addFileToList("~/InWindow.fcp");
    writeSettings({{"filelist", PlistArray{entry(inFile)}}}); // the file now disagrees with the window

    jobs().generateLaunchdPlist();

    EXPECT_EQ(readJob(kWatcher), PlistValue(reelkeep::watcherJob(kProgram, {inFile, inWindow})));
}

TEST_F(LaunchdJobsTest, EveryJobStartsTheProgramByName)
{
    makeProject("A.fcp");
    // With autosave enabled, generateLaunchdPlist writes the autosave job along with the watcher;
    // the project watcher needs its own call.
    writeSettings({{"filelist", PlistArray{entry("~/A.fcp")}}, {"autosaveEnabled", 1}});

    jobs().generateLaunchdPlist();
    jobs().generateProjectWatcherPlist();

    for (const char* name : {kWatcher, kAutosave, kProjectWatcher}) {
        const auto job = readJob(name);
        // Stops before the lookups below, which would otherwise dereference an empty result.
        ASSERT_TRUE(job) << name;
        EXPECT_EQ(job->find("Program")->stringValue(), kProgram) << name;
        EXPECT_EQ(job->find("ProgramArguments")->asArray()->front(), PlistValue("Reelkeep")) << name;
    }
}

TEST_F(LaunchdJobsTest, AutoBackupOffRemovesTheWatcherAndKeepsTheProjectWatcher)
{
    makeProject("A.fcp");
    writeSettings({{"filelist", PlistArray{entry("~/A.fcp")}}});
    // The settings have no autoBackup key here, and its absence counts as on, so this call creates
    // both jobs.
    jobs().toggleAutoBackup();
    ASSERT_TRUE(fs::exists(jobPath(kWatcher)));
    ASSERT_TRUE(fs::exists(jobPath(kProjectWatcher)));

    writeSettings({{"filelist", PlistArray{entry("~/A.fcp")}}, {"autoBackup", 0}});
    // Forgets the calls made while creating the jobs, so that the unload and remove found below
    // belong to switching off.
    m_tools.calls.clear();
    jobs().toggleAutoBackup();

    EXPECT_FALSE(fs::exists(jobPath(kWatcher)));
    EXPECT_TRUE(fs::exists(jobPath(kProjectWatcher)));
    // The job is unloaded by its file path and removed by its name. The searches accept these
    // calls in any position, so their order is not checked here.
    const ToolCall unload{launchctl(), {"unload", jobPath(kWatcher)}};
    const ToolCall remove{launchctl(), {"remove", kWatcher}};
    EXPECT_NE(std::find(m_tools.calls.begin(), m_tools.calls.end(), unload), m_tools.calls.end());
    EXPECT_NE(std::find(m_tools.calls.begin(), m_tools.calls.end(), remove), m_tools.calls.end());
}

TEST_F(LaunchdJobsTest, TheAutosaveJobFollowsTheSettingsAndTheFinalCutProVersion)
{
    // The interval setting is in minutes and the job's in seconds: 15 gives 15 * 60 = 900. Zero
    // and -5 are raised to one minute, 60, and a missing interval counts as 15 minutes. A missing
    // switch means no job and stays missing, while a version below 7 turns a switch that was on to
    // 0.
    const struct {
        int fcpMajorVersion;
        std::optional<int> enabled;
        std::optional<int> interval;
        std::optional<int> startInterval; // none: no job
        std::optional<int> enabledAfterwards;
    } cases[] = {
        {7, 1, 15, 900, 1},          {7, 1, 0, 60, 1},
        {7, 1, -5, 60, 1},           {7, 1, std::nullopt, 900, 1},
        {7, 0, 15, std::nullopt, 0}, {7, std::nullopt, 15, std::nullopt, std::nullopt},
        {6, 1, 15, std::nullopt, 0}, {5, 1, 15, std::nullopt, 0},
    };
    makeProject("A.fcp");
    // The cases share one home, so order matters: the fifth follows one that wrote a job, and
    // expecting no file there proves that the old job is removed, not just that none is written.
    for (const auto& c : cases) {
        // The unrelated xmlLimit key shows whether switching autosave off preserves the rest of
        // the settings.
        PlistDictionary settings{{"filelist", PlistArray{entry("~/A.fcp")}}, {"xmlLimit", 2}};
        if (c.enabled)
            settings["autosaveEnabled"] = *c.enabled;
        if (c.interval)
            settings["autosaveInterval"] = *c.interval;
        writeSettings(settings);
        m_fcpMajorVersion = c.fcpMajorVersion;

        jobs().generateAutosavePlist();

        // In the label, -1 stands for a value that was not set.
        const std::string label = "FCP " + std::to_string(c.fcpMajorVersion) + ", enabled " +
                                  std::to_string(c.enabled.value_or(-1)) + ", interval " +
                                  std::to_string(c.interval.value_or(-1));
        if (c.startInterval)
            EXPECT_EQ(readJob(kAutosave), PlistValue(reelkeep::autosaveJob(kProgram, *c.startInterval))) << label;
        else
            EXPECT_FALSE(fs::exists(jobPath(kAutosave))) << label;
        const auto enabled = setting("autosaveEnabled");
        // Comparing optionals keeps an absent key apart from a stored 0, which the sixth case
        // depends on.
        EXPECT_EQ(enabled ? std::optional<int>(enabled->integerValue()) : std::nullopt, c.enabledAfterwards) << label;
        EXPECT_EQ(setting("xmlLimit")->integerValue(), 2) << label;
    }
}

TEST_F(LaunchdJobsTest, NoWatchListRemovesTheWatcherAndTheAutosaveJob)
{
    const struct {
        const char* what;
        std::optional<PlistDictionary> settings; // none: a damaged file
    } cases[] = {
        {"empty list", PlistDictionary{{"filelist", PlistArray{}}, {"autosaveEnabled", 1}}},
        {"no list", PlistDictionary{{"autosaveEnabled", 1}}},
        {"damaged settings", std::nullopt},
    };
    makeProject("A.fcp");
    for (const auto& c : cases) {
        // Each case starts again from a valid list with both jobs present, so the checks at the
        // end can only pass through removal.
        writeSettings({{"filelist", PlistArray{entry("~/A.fcp")}}, {"autosaveEnabled", 1}});
        jobs().generateLaunchdPlist();
        ASSERT_TRUE(fs::exists(jobPath(kWatcher)) && fs::exists(jobPath(kAutosave))) << c.what;

        if (c.settings)
            writeSettings(*c.settings);
        else
            std::ofstream(settingsPath()) << "<plist><dict><key>filelist";
        // A settings file that cannot be parsed is treated like an empty list here: both jobs go.
        jobs().generateLaunchdPlist();

        EXPECT_FALSE(fs::exists(jobPath(kWatcher))) << c.what;
        EXPECT_FALSE(fs::exists(jobPath(kAutosave))) << c.what;
    }
}

TEST_F(LaunchdJobsTest, DamagedSettingsAreNotOverwrittenByTheVersionCheck)
{
    const std::string damaged = "<plist><dict><key>filelist";
    fs::create_directories(fs::path(settingsPath()).parent_path());
    std::ofstream(settingsPath()) << damaged;
    // Version 6 would normally make the job code store autosaveEnabled as 0. Doing that after a
    // failed read would replace the user's file with almost empty settings.
    m_fcpMajorVersion = 6;

    jobs().generateLaunchdPlist();

    std::ifstream in(settingsPath());
    // Compares raw characters, because a property list reader could not read this file at all.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), damaged);
}

TEST_F(LaunchdJobsTest, WritingAJobReplacesTheLoadedOneAndLoadsTheNewFile)
{
    const std::string file = jobPath(kProjectWatcher);
    jobs().generateProjectWatcherPlist();
    EXPECT_EQ(m_tools.calls, (std::vector<ToolCall>{
                                 {launchctl(), {"unload", file}, 10},
                                 {launchctl(), {"load", file}, 10},
                             }));

    m_tools.calls.clear();
    jobs().generateProjectWatcherPlist();
    EXPECT_EQ(m_tools.calls, (std::vector<ToolCall>{
                                 {launchctl(), {"unload", file}},
                                 {launchctl(), {"remove", kProjectWatcher}},
                                 {launchctl(), {"unload", file}, 10},
                                 {launchctl(), {"load", file}, 10},
                             }));
    EXPECT_EQ(readJob(kProjectWatcher), PlistValue(reelkeep::projectWatcherJob(kProgram)));
}

TEST_F(LaunchdJobsTest, ReloadingUnloadsSetsTheModeAndLoadsBothJobs)
{
    jobs().reloadLaunchDPlist();

    const std::string autosave = jobPath(kAutosave);
    const std::string watcher = jobPath(kWatcher);
    EXPECT_EQ(m_tools.calls, (std::vector<ToolCall>{
                                 {launchctl(), {"unload", autosave}},
                                 {launchctl(), {"load", autosave}},
                                 {launchctl(), {"unload", watcher}},
                                 {launchctl(), {"load", watcher}},
                             }));
    EXPECT_FALSE(fs::exists(watcher)); // reloading never writes
}

TEST_F(LaunchdJobsTest, ReloadingGivesJobFilesTheirModeButNeverThroughALink)
{
    // The super-user runs this too: a job file that is a link must leave what it points at alone.
    const fs::path pointedAt = m_home.path() / "someone-elses-file";
    std::ofstream(pointedAt) << "not a job";
    fs::permissions(pointedAt, fs::perms(0666));
    const fs::path watcher = jobPath(kWatcher);
    const fs::path autosave = jobPath(kAutosave);
    fs::create_directories(watcher.parent_path());
    fs::create_symlink(pointedAt, watcher);
    ASSERT_TRUE(platform::PropertyList::writeFile(autosave, reelkeep::watcherJob(kProgram, {})));
    fs::permissions(autosave, fs::perms(0600));

    jobs().reloadLaunchDPlist();

    EXPECT_EQ(fs::status(pointedAt).permissions(), fs::perms(0666));
    EXPECT_EQ(fs::status(autosave).permissions(), fs::perms(0644));
}

TEST_F(LaunchdJobsTest, AWatcherOfAnotherProgramIsRewritten)
{
    makeProject("A.fcp");
    writeSettings({{"filelist", PlistArray{entry("~/A.fcp")}}});

    // The recorded calls serve as the sign of a rewrite, since writing a job runs chmod and
    // launchctl.
    jobs().checkLaunchdExePath(); // no watcher: nothing to repair
    EXPECT_TRUE(m_tools.calls.empty());

    fs::create_directories(fs::path(jobPath(kWatcher)).parent_path());
    // The old watcher names another program and has no watch paths. The repair regenerates it from
    // the settings and writes the project watcher too, although that file was missing.
    ASSERT_TRUE(platform::PropertyList::writeFile(jobPath(kWatcher), reelkeep::watcherJob("/Old/Reelkeep", {})));
    jobs().checkLaunchdExePath();
    EXPECT_EQ(readJob(kWatcher)->find("Program")->stringValue(), kProgram);
    EXPECT_EQ(readJob(kProjectWatcher)->find("Program")->stringValue(), kProgram);

    m_tools.calls.clear();
    // The watcher now names this program, so a second check must do nothing; otherwise jobs would
    // be reloaded at each check.
    jobs().checkLaunchdExePath();
    EXPECT_TRUE(m_tools.calls.empty());
}

TEST_F(LaunchdJobsTest, TheAutosaveSwitchExplainsThatItNeedsFinalCutPro7)
{
    makeProject("A.fcp");
    writeSettings({{"filelist", PlistArray{entry("~/A.fcp")}}, {"autosaveEnabled", 1}});

    // The fixture's default version is 7, so the switch takes effect without an alert.
    jobs().prefsAutosaveChanged();
    EXPECT_TRUE(m_window.alerts.empty());
    EXPECT_TRUE(fs::exists(jobPath(kAutosave)));

    // The jobs object already exists, and the new version still counts because it is asked for
    // again at each call.
    m_fcpMajorVersion = 6;
    jobs().prefsAutosaveChanged();
    ASSERT_EQ(m_window.alerts.size(), 1u);
    EXPECT_EQ(m_window.alerts[0].messageText, "Final Cut Pro 7 and above is required");
    EXPECT_EQ(m_window.alerts[0].informativeText, "You need a minimum of Final Cut Pro 7.0 to use this function.");
    EXPECT_FALSE(fs::exists(jobPath(kAutosave)));
    // The stored switch is turned off too, so the setting agrees with the missing job.
    EXPECT_EQ(setting("autosaveEnabled")->integerValue(), 0);
}

TEST_F(LaunchdJobsTest, TheInstalledFinalCutProDecidesWhetherAutosaveIsOffered)
{
    const std::string standIn = (testpaths::toolsDir() / "fcp-standin").string();
    if (!fs::exists(standIn))
        GTEST_SKIP() << "needs build/bin/fcp-standin";
    // Only the major part of the version counts: "7.0.3" allows the autosave job, with 15 minutes
    // giving 900 seconds, and "6.0" refuses it.
    const struct {
        const char* version;
        std::optional<int> startInterval;
        int enabledAfterwards;
    } cases[] = {{"7.0.3", 900, 1}, {"6.0", std::nullopt, 0}};

    makeProject("A.fcp");
    // A separate object replaces the fixture's jobs() because its version comes from the installed
    // application instead of m_fcpMajorVersion.
    reelkeep::LaunchdJobs jobs({m_file, m_window, m_state, m_list, m_launchd, m_tools,
                                [] { return reelkeep::FWAppleEvents::finalCutProMajorVersion(); }, kProgram});
    for (const auto& c : cases) {
        // The object outlives both installs, so the second case passes only if the version is
        // looked up anew. That case also finds the job file of the first and must remove it.
        ASSERT_EQ(reelkeep::FWTask::terminationCodeFromTask(
                      standIn, std::vector<std::string>{"install", "--version", c.version}),
                  0)
            << c.version;
        writeSettings({{"filelist", PlistArray{entry("~/A.fcp")}}, {"autosaveEnabled", 1}, {"autosaveInterval", 15}});

        jobs.generateAutosavePlist();

        if (c.startInterval)
            EXPECT_EQ(readJob(kAutosave), PlistValue(reelkeep::autosaveJob(kProgram, *c.startInterval))) << c.version;
        else
            EXPECT_FALSE(fs::exists(jobPath(kAutosave))) << c.version;
        EXPECT_EQ(setting("autosaveEnabled")->integerValue(), c.enabledAfterwards) << c.version;
    }
}
