/*
 * Runs the installer against a disk image and an Applications folder that are plain directories in
 * a temporary home. The fixture injects the answer about the removable volume and records which
 * application is opened, while the window bridge gives prepared answers and keeps the alerts. Each
 * test sets the answers, calls checkForDiskImage, and then compares its result with the alerts and
 * the files left on disk.
 */
#include "app/ApplicationInstaller.h"

#include "AnsweringWindowBridge.h"
#include "TempHome.h"
#include "platform/privileges/AdminPrivileges.h"
#include "support/FWAuthorization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using reelkeep::ApplicationInstaller;
namespace fs = std::filesystem;

namespace {

// The administrator dialog, dismissed: nothing privileged is ever run.
class RefusedPrivileges final : public platform::AdminPrivileges {
public:
    bool requestAdminRight() override { return false; }
    bool requestAdminRightAs(const std::string&, const std::string&) override { return false; }
    void giveUpAdminRight() override {}
    platform::CredentialCheck checkAdminCredentials(const std::string&, const std::string&) override { return {}; }
    // Records the tool and reports failure with a non-zero status. A test can therefore tell from
    // an empty list that a refused right stopped the work before any tool was started.
    int runPrivileged(const std::string& tool, const std::vector<std::string>&, bool) override
    {
        runs.push_back(tool);
        return 1;
    }
    std::vector<std::string> runs;
};

class ApplicationInstallerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The word in Info.plist marks which copy a bundle is: "new" on the image, "old" for one
        // installed earlier.
        std::ofstream(m_home.file("Volumes/Reelkeep/Reelkeep.app/Contents/Info.plist")) << "new\n";
        fs::create_directories(applications());
    }
    fs::path image() const { return m_home.path() / "Volumes/Reelkeep/Reelkeep.app"; }
    fs::path applications() const { return m_home.path() / "Applications"; }
    fs::path installed() const { return applications() / "Reelkeep.app"; }

    ApplicationInstaller installer(bool removable)
    {
        // The image plays the running program's own bundle. The open callback writes into the
        // fixture, which outlives the installer, and a wait of zero keeps the privileged path from
        // slowing the tests.
        return ApplicationInstaller(m_window,
                                    {.bundlePath = image().string(),
                                     .applicationsFolder = applications().string(),
                                     .isOnRemovableVolume = [removable](const std::string&) { return removable; },
                                     .openApplication =
                                         [this](const std::string& path) {
                                             m_opened.push_back(path);
                                             return true;
                                         },
                                     .privilegedWait = std::chrono::milliseconds(0)});
    }

    TempHome m_home;
    AnsweringWindowBridge m_window;
    std::vector<std::string> m_opened;
};

} // namespace

TEST_F(ApplicationInstallerTest, AFixedDiskAsksNothing)
{
    EXPECT_FALSE(installer(false).checkForDiskImage());
    EXPECT_TRUE(m_window.alerts.empty());
    EXPECT_FALSE(fs::exists(installed()));
}

TEST_F(ApplicationInstallerTest, IgnoreRunsOnFromTheImageAndAsksAgainNextTime)
{
    // Each round builds a new installer, so the second question shows that the first "Ignore" was
    // not remembered on disk either. The answer 0 picks the alternate button.
    for (int start = 0; start < 2; ++start) {
        m_window.answers = {0};
        EXPECT_FALSE(installer(true).checkForDiskImage());
    }
    ASSERT_EQ(m_window.alerts.size(), 2u);
    const reelkeep::AlertRequest& question = m_window.alerts[0];
    EXPECT_EQ(question.messageText, "Reelkeep works best when installed on your system hard disk. Would you like to "
                                    "install it to your Applications folder now?");
    EXPECT_EQ(question.defaultButton, "Install");
    EXPECT_EQ(question.alternateButton, "Ignore");
    EXPECT_EQ(question.informativeText, "In order to function correctly, Reelkeep needs to run on demand and if you "
                                        "unmount or remove the disk image it will be unable to do so.");
    EXPECT_FALSE(fs::exists(installed()));
    EXPECT_TRUE(m_opened.empty());
}

TEST_F(ApplicationInstallerTest, InstallingReplacesAnOlderCopyAndStartsTheNewOne)
{
    // An older copy has to be in place first, so that the test can follow it into the trash.
    std::ofstream(m_home.file("Applications/Reelkeep.app/Contents/Info.plist")) << "old\n";
    m_window.answers = {1};
    EXPECT_TRUE(installer(true).checkForDiskImage());

    std::ifstream installedInfo(installed() / "Contents/Info.plist");
    std::string text;
    installedInfo >> text;
    EXPECT_EQ(text, "new");
    std::ifstream trashedInfo(m_home.path() / ".local/share/Trash/files/Reelkeep.app/Contents/Info.plist");
    // The string still holds "new" here. If the trashed file were missing, the extraction would
    // leave it unchanged and the next comparison would fail.
    trashedInfo >> text;
    EXPECT_EQ(text, "old");
    EXPECT_EQ(m_opened, std::vector<std::string>{installed().string()});
    // One alert means that only the question was asked and no copy failure was shown.
    EXPECT_EQ(m_window.alerts.size(), 1u);
}

TEST_F(ApplicationInstallerTest, ACopyThatFailsEvenWithPrivilegesLeavesTheProgramRunning)
{
    // The authorization controller is shared by the whole process, so the refusing privileges have
    // to be installed before the installer asks for any.
    auto privileges = std::make_shared<RefusedPrivileges>();
    reelkeep::FWAuthorization::sharedController().setPrivileges(privileges);
    // The Applications folder is a file: no copy can go into it.
    fs::remove_all(applications());
    // SetUp made a directory of this name, which must be gone before a plain file can take its
    // place.
    std::ofstream(applications()) << "not a folder\n";
    m_window.answers = {1};

    EXPECT_FALSE(installer(true).checkForDiskImage());
    ASSERT_EQ(m_window.alerts.size(), 2u);
    EXPECT_EQ(m_window.alerts[1].messageText, "Unable to copy file");
    EXPECT_EQ(m_window.alerts[1].informativeText, "Please copy the application manually to your Applications folder.");
    // The right was refused, so no tool may have been started with privileges; the image must also
    // be intact, because the program goes on running from it.
    EXPECT_TRUE(privileges->runs.empty());
    EXPECT_TRUE(m_opened.empty());
    EXPECT_TRUE(fs::exists(image()));
    // Puts Polkit privileges back, as the refusing object would otherwise stay in the shared
    // controller for later tests.
    reelkeep::FWAuthorization::sharedController().setPrivileges(std::make_shared<platform::PolkitAdminPrivileges>());
}
