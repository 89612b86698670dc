/*
 * Checks that loaded jobs outlive a login session and that the runner is registered to start with
 * later ones. The environment is arranged so that registration files land in the fixture's
 * temporary home, where the tests read them back. A session is imitated by a private bus that ends
 * with its command; the next one uses the same home and starts the runner from the registered
 * command line. Saves to one watched project file are the trigger, and the recorded starts are the
 * result.
 */
#include "LaunchAgentsFixture.h"

#include <cstdlib>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the children the test starts, and puts it back afterwards.
class ScopedEnvironment {
public:
    // An empty optional removes the variable, which is not the same as setting it to an empty
    // text.
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : m_name(name)
    {
        // Copied before the change below, since setenv and unsetenv may invalidate the pointer.
        if (const char* previous = std::getenv(name))
            m_previous = previous;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (m_previous)
            ::setenv(m_name, m_previous->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    // A copy would put the old value back a second time, at the wrong moment.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // The pointer alone is kept, so the name must outlive the object; string literals do.
    const char* m_name;
    std::optional<std::string> m_previous;
};

class SessionTest : public LaunchAgentsFixture {
protected:
    // Creates the watched file before the job that names it. A second call writes the file again,
    // which is a change for jobs already watching it.
    std::string watchedJob(const std::string& label)
    {
        std::ofstream(path("Projects/Film.fcp")) << "v1";
        return writeJob(label, {{"Program", recordingProgram()}, {"WatchPaths", strings({path("Projects/Film.fcp")})}});
    }
    void save() const { std::ofstream(path("Projects/Film.fcp")) << "saved"; }

    // Runs the command on a session bus of its own, which ends with the command, as a login ends.
    static int inOwnSession(const std::vector<std::string>& command)
    {
        // Ends the options of dbus-run-session, so that what follows is taken as the command even
        // if it begins with a dash.
        std::vector<std::string> arguments{"--"};
        arguments.insert(arguments.end(), command.begin(), command.end());
        platform::ChildProcess session("/usr/bin/dbus-run-session", arguments);
        if (!session.start())
            return -1;
        // The status is that of the command itself, which dbus-run-session passes on; -1 above
        // means it could not be started.
        return session.waitUntilExit();
    }

    // Empty when the entry or its Exec line is missing, which a test must check before running the
    // result in a shell.
    std::string autostartExec() const
    {
        std::ifstream in(m_home.path() / ".config/autostart/reelkeep-launchd-agent.desktop");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("Exec=", 0) == 0)
                return line.substr(5);
        return {};
    }

    // Without a runtime folder no user manager is found, and registration falls back to the
    // autostart entry. Both members are built after the base class, so m_home is ready for the
    // second.
    ScopedEnvironment m_noUserManager{"XDG_RUNTIME_DIR", std::nullopt};
    ScopedEnvironment m_config{"XDG_CONFIG_HOME", (m_home.path() / ".config").string()};
};

} // namespace

TEST_F(SessionTest, TheFirstLoadStartsTheRunnerWithEverySessionAfterwards)
{
    load(watchedJob("com.example.session"));
    const std::string runner = (testpaths::toolsDir() / "launchd-agent").string();
    EXPECT_EQ(autostartExec(), "\"" + runner + "\" --login");
    EXPECT_FALSE(fs::exists(m_home.path() / ".config/systemd"));

    // Where a user manager runs, a user unit enabled for the default target does it instead.
    const fs::path runtime = m_home.file("run/systemd/private");
    // An empty file at this place is enough for a user manager to be taken as present.
    std::ofstream(runtime) << "";
    const ScopedEnvironment userManager("XDG_RUNTIME_DIR", m_home.path() / "run");
    load(watchedJob("com.example.second"));
    const fs::path units = m_home.path() / ".config/systemd/user";
    std::ifstream unit(units / "reelkeep-launchd-agent.service");
    const std::string text((std::istreambuf_iterator<char>(unit)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("ExecStart=\"" + runner + "\" --login\n"), std::string::npos) << text;
    EXPECT_EQ(fs::read_symlink(units / "default.target.wants/reelkeep-launchd-agent.service"),
              fs::path("../reelkeep-launchd-agent.service"));
}

TEST_F(SessionTest, AJobLoadedInOneSessionRunsInTheNextSessionOfTheSameHome)
{
    const std::string job = watchedJob("com.example.nextsession");
    const std::string launchctl = (testpaths::toolsDir() / "launchctl").string();
    ASSERT_EQ(inOwnSession({launchctl, "load", job}), 0);
    // The first runner has to be gone before the next session begins, or a start could not be
    // credited to the new one.
    ASSERT_TRUE(waitUntil([&] { return runnerLog().find("stopping: the session bus went away") != std::string::npos; }))
        << runnerLog();

    // The next login starts the runner as its autostart entry says; a save then runs the job.
    const std::string exec = autostartExec();
    ASSERT_FALSE(exec.empty());
    // The runner goes to the background and gets a second to start before the save. The last sleep
    // keeps the bus up while the job runs.
    ASSERT_EQ(
        inOwnSession({"/bin/sh", "-c", exec + " & sleep 1; echo saved > '" + path("Projects/Film.fcp") + "'; sleep 2"}),
        0);
    EXPECT_EQ(starts(), 1u) << runnerLog();
}

TEST_F(SessionTest, ASaveWhileTheJobIsReloadedStartsItOnceItIsBack)
{
    const std::string job = watchedJob("com.example.reload");
    load(job);

    ASSERT_EQ(launchctl({"unload", job}).status, 0);
    save();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(starts(), 0u);
    // Nobody was watching when the save was made, so the load itself has to find that the file has
    // changed since the unload.
    load(job);

    EXPECT_TRUE(waitUntil([&] { return starts() == 1; })) << runnerLog();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(starts(), 1u);
}
