#include "FixedClock.h"
#include "PrivilegeFixture.h"

namespace fs = std::filesystem;
using Outcome = platform::CredentialCheck::Outcome;

namespace {

class FWAuthorizationTest : public PrivilegeFixture {};

// Trashing at this local time gives the suffix 20100315143009: year, month, day, hour, minute,
// second.
const auto kMarch15At143009 = FixedClock::localTime(2010, 3, 15, 14, 30, 9);

} // namespace

TEST_F(FWAuthorizationTest, ProtectedFoldersAreRefusedEvenForTheSuperUser)
{
    // Acting as the super user rules out missing rights as the cause, so a refusal must come from
    // the path itself.
    asSuperUser();
    const std::string home = m_home.path().string();
    const std::string documents = makeFolder("Documents");
    const std::string library = makeFolder("Library");
    const std::string desktop = makeFolder("Desktop");
    makeFile("Documents/keep.txt");
    makeFile("Library/keep.txt");
    makeFile("Desktop/keep.txt");
    const std::string elsewhere = makeFolder("elsewhere");

    struct Case {
        std::function<bool()> operation;
        std::string message;
    };
    // The operations are kept as lambdas so that they run in the loop below, while stderr is
    // captured. They hold the local paths by reference and must not outlive this test.
    const std::vector<Case> cases = {
        {[&] { return authorization().authRemoveFile("/Applications/"); },
         "Unable to delete path /Applications/ because it is a system directory."},
        {[&] { return authorization().authMoveFile(home, elsewhere + "/home"); },
         "Unable to move path " + home + " because it is a system directory."},
        {[&] { return authorization().authTrashFile(documents, true); },
         "Unable to trash path " + documents + " because it is a system directory."},
        {[&] { return authorization().authTrashFolderContents(library, true); },
         "Unable to trash folder contents of path " + library + " because it is a system directory."},
        {[&] { return authorization().authMoveFolderContents(desktop, elsewhere); },
         "Unable to move contents of path " + desktop + " because it is a system directory."},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(c.operation());
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.message), std::string::npos) << c.message;
    }
    // Work that should not happen cannot be waited for. The pause gives a wrongly started
    // operation time to do its damage before the files are checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (const char* kept : {"Documents/keep.txt", "Library/keep.txt", "Desktop/keep.txt"})
        EXPECT_TRUE(exists(path(kept))) << kept;
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_TRUE(privileges().runs.empty());
}

TEST_F(FWAuthorizationTest, ItemsInsideProtectedFoldersAreNotProtected)
{
    asSuperUser();
    const std::string oldApp = makeFolder("Applications/Old.app/Contents");
    const std::string older = makeFolder("Applications/Older.app");
    // One item is deleted and the other trashed, which is why the trash must end up with Older.app
    // alone.
    EXPECT_TRUE(authorization().authRemoveFile(path("Applications/Old.app")));
    EXPECT_TRUE(authorization().authTrashFile(older));
    EXPECT_TRUE(waitUntil([&] { return !exists(path("Applications/Old.app")) && !exists(older); }));
    EXPECT_EQ(trashNames(), std::vector<std::string>{"Older.app"});
}

TEST_F(FWAuthorizationTest, TrashingATakenNameAddsTheLocalTime)
{
    asSuperUser();
    makeFile(".local/share/Trash/files/Cut.fcp", "older");
    makeFolder(".local/share/Trash/files/Media");
    const std::string cut = makeFile("Project/Cut.fcp", "newer");
    const std::string media = makeFolder("Project/Media");

    const FixedClock clock(kMarch15At143009);
    authorization().setClock(clock);
    EXPECT_TRUE(authorization().authTrashFile(cut));
    EXPECT_TRUE(authorization().authTrashFile(media));
    ASSERT_TRUE(waitUntil([&] { return !exists(cut) && !exists(media); }));
    authorization().setClock(reelkeep::systemClock());

    const std::vector<std::string> names = trashNames();
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[1], "Cut_20100315143009.fcp");
    EXPECT_EQ(names[3], "Media_20100315143009.");
    EXPECT_EQ(names[0], "Cut.fcp");
    EXPECT_EQ(names[2], "Media");
}

TEST_F(FWAuthorizationTest, OrdinaryUserRunsEachToolWithTheRightOnceGranted)
{
    const std::string source = makeFile("a/Cut.fcp");
    const std::string copy = path("b/Cut.fcp");
    const std::string moved = path("b/Moved.fcp");
    const std::string folder = path("c/d");
    struct Case {
        std::function<bool()> operation;
        PrivilegedRun expected;
    };
    // The order of the cases matters, since they work on real files: the first makes the copy, the
    // second renames it and the third deletes the renamed file. The "--" ends the options, so a
    // path that begins with a dash is not read as one.
    const std::vector<Case> cases = {
        {[&] { return authorization().authCopyFile(source, copy); },
         {"/bin/cp", {"-f", "-p", "-R", "--", source, copy}}},
        {[&] { return authorization().authMoveFile(copy, moved); }, {"/bin/mv", {"-f", "--", copy, moved}}},
        {[&] { return authorization().authRemoveFile(moved); }, {"/bin/rm", {"-Rdf", "--", moved}}},
        {[&] { return authorization().authCreateDir(folder); }, {"/bin/mkdir", {"-p", "--", folder}}},
    };
    for (const Case& c : cases) {
        // Clearing the record lets the comparison below demand exactly one run with exactly these
        // arguments.
        privileges().runs.clear();
        EXPECT_TRUE(c.operation());
        EXPECT_EQ(privileges().runs, std::vector<PrivilegedRun>{c.expected}) << c.expected.tool;
    }
    EXPECT_EQ(privileges().rightRequests, 1) << "asked once for the whole run";
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(exists(moved));
    EXPECT_TRUE(exists(source));
}

TEST_F(FWAuthorizationTest, MissingToolIsRefusedWithoutAskingForAPassword)
{
    testing::internal::CaptureStderr();
    // The missing tool is noticed before the right is requested, so the user gets no dialog for a
    // task that could not run.
    EXPECT_EQ(authorization().authExecTask("/no/such/tool", {"x"}, false), FWAuthorization::kStatusToolMissing);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Unable to execute task: path /no/such/tool doesn't exist"),
              std::string::npos);
    EXPECT_EQ(privileges().rightRequests, 0);
}

TEST_F(FWAuthorizationTest, CancelledDialogFailsAndTheNextPrivilegedCallAsksAgain)
{
    const std::string source = makeFile("a/Cut.fcp");
    // Stands for a user who cancels the dialog.
    privileges().grantRight = false;
    EXPECT_FALSE(authorization().authCopyFile(source, path("b/Cut.fcp")));
    EXPECT_EQ(authorization().authExecTask("/bin/true", {}), FWAuthorization::kStatusNotAuthorized);
    // A refusal is not remembered: the copy and the task each asked, which makes two requests. The
    // granted copy below adds the third.
    EXPECT_EQ(privileges().rightRequests, 2);
    EXPECT_FALSE(authorization().isAuthorized());
    EXPECT_TRUE(privileges().runs.empty());

    privileges().grantRight = true;
    EXPECT_TRUE(authorization().authCopyFile(source, path("b/Cut.fcp")));
    EXPECT_EQ(authorization().authRef(), FWAuthorization::AuthorizationRef::AdminDialog);
    EXPECT_EQ(privileges().rightRequests, 3);
}

TEST_F(FWAuthorizationTest, WithoutAWindowOnlyTheSuperUserIsAuthorized)
{
    // Without a window no dialog can be shown, so authorizing fails at once and the request count
    // stays at zero.
    authorization().setHasGUI(false);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(authorization().authStart());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Unable to authorize"), std::string::npos);
    EXPECT_FALSE(authorization().canAuthorize());
    EXPECT_EQ(privileges().rightRequests, 0);

    asSuperUser();
    EXPECT_TRUE(authorization().canAuthorize());
    EXPECT_TRUE(authorization().authStart());
    EXPECT_TRUE(authorization().isAuthorized());
    // Set back so that the setting does not outlast this test.
    authorization().setHasGUI(true);
}

TEST_F(FWAuthorizationTest, NameAndPasswordAreCheckedOnceAndNeverKept)
{
    // An unusual text, so that finding it in the console or the log can mean just one thing: the
    // password was written there.
    const std::string password = "pw-8f3a-never-logged";
    struct Case {
        std::optional<std::string> user;
        std::optional<std::string> password;
        platform::CredentialCheck answer;
        bool accepted;
        int checks;
        std::string consoleText;
    };
    // The first two cases lack the password or the name. Their answer would be Accepted, yet no
    // check may be made and the result is still a refusal. The accepted case has to stay last,
    // because the lines after the loop use the authorization it leaves behind.
    const std::vector<Case> cases = {
        {"admin", std::nullopt, {Outcome::Accepted, 0}, false, 0, ""},
        {std::nullopt, password, {Outcome::Accepted, 0}, false, 0, ""},
        {"admin", password, {Outcome::Refused, 7}, false, 1, "Authorization failed. Invalid username or password"},
        {"admin", password, {Outcome::ServiceUnavailable, 4}, false, 1, "Unable to create authRef - error 4"},
        {"admin", password, {Outcome::Accepted, 0}, true, 1, ""},
    };
    for (const Case& c : cases) {
        // Drops what an earlier case may have left, so isAuthorized below speaks for this case
        // alone.
        authorization().authEnd();
        privileges().credentialChecks = 0;
        privileges().credentialAnswer = c.answer;
        testing::internal::CaptureStderr();
        EXPECT_EQ(authorization().authStartWithUser(c.user, c.password), c.accepted);
        const std::string console = testing::internal::GetCapturedStderr();
        EXPECT_EQ(privileges().credentialChecks, c.checks);
        EXPECT_EQ(authorization().isAuthorized(), c.accepted);
        if (!c.consoleText.empty()) {
            EXPECT_NE(console.find(c.consoleText), std::string::npos) << console;
        }
        // Holds for accepted and refused attempts alike.
        EXPECT_EQ(console.find(password), std::string::npos);
    }
    EXPECT_EQ(authorization().authRef(), FWAuthorization::AuthorizationRef::NameAndPassword);
    EXPECT_TRUE(authorization().authRemoveFile(makeFile("gone.txt")));
    EXPECT_EQ(privileges().rightRequests, 0) << "the checked name and password stand for the dialog";

    const std::string log = logText();
    EXPECT_NE(log.find("Authorization failed. Invalid username or password"), std::string::npos);
    EXPECT_EQ(log.find(password), std::string::npos);
}

TEST_F(FWAuthorizationTest, PamRefusesAnUnknownUser)
{
    const platform::CredentialCheck check =
        platform::PolkitAdminPrivileges().checkAdminCredentials("reelkeep-no-such-user", "wrong");
    EXPECT_EQ(check.outcome, Outcome::Refused) << "code " << check.code;
}

TEST_F(FWAuthorizationTest, FolderContentsAreAllAttemptedEvenAfterAFailure)
{
    makeFile("Old/a.txt");
    makeFile("Old/b.txt");
    makeFile("Old/c.txt");
    // The first run fails, so a.txt stays while b.txt and c.txt are still trashed. Three runs were
    // made, yet the call as a whole reports failure.
    privileges().failingRuns = 1;
    EXPECT_FALSE(authorization().authTrashFolderContents(path("Old")));
    EXPECT_EQ(privileges().runs.size(), 3u);
    EXPECT_EQ(trashNames(), (std::vector<std::string>{"b.txt", "c.txt"}));

    asSuperUser();
    // Just a.txt is left by now. With true as the second argument it is deleted outright, so the
    // trash keeps the two names from before.
    EXPECT_TRUE(authorization().authTrashFolderContents(path("Old"), true));
    EXPECT_TRUE(fs::is_empty(path("Old")));
    EXPECT_EQ(trashNames(), (std::vector<std::string>{"b.txt", "c.txt"})) << "deleted, not trashed";

    asSuperUser();
    makeFile("From/x.txt");
    makeFile("From/y.txt");
    const std::string to = makeFolder("To");
    EXPECT_TRUE(authorization().authMoveFolderContents(path("From"), to));
    EXPECT_TRUE(waitUntil([&] { return exists(to + "/x.txt") && exists(to + "/y.txt"); }));
}
