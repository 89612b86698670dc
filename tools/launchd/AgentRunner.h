#pragma once

#include "AgentLog.h"
#include "JobDefinition.h"
#include "MountWatcher.h"
#include "PathWatcher.h"
#include "RunnerState.h"

#include <chrono>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

namespace launchd {

// A request the runner refuses; the message is for the person at launchctl.
class JobError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct JobStatus {
    std::string label;
    pid_t pid = 0;          // 0 when not running
    int lastExitStatus = 0; // the exit code, or minus the signal number
    const JobDefinition* definition = nullptr;
};

// The loaded jobs of one user and the processes they run. Starts a job at load (RunAtLoad), every
// StartInterval seconds, when one of its WatchPaths changes and when a file system is mounted
// (StartOnMount). One job never runs twice at once: a change seen while it runs starts it once
// more when it ends; other starts that fall due while it runs are skipped. Unloading a job does not
// stop a run in progress, which goes on to its end and still counts as the job's run when the job
// is loaded again (a job may well unload and reload itself). What it has loaded and started is kept
// on disk, so that a runner started after this one was killed carries on with it. A job's paths stay watched for a
// moment after it is unloaded, so that a change seen while it is being reloaded under its label, and a start it still
// owed, start it once it is back; a load also compares the watched paths with what they held when the job last
// started, for the changes no watch saw. A job unloaded by a process that ends within that moment without loading it
// again (a reload cut short) is loaded again from its file.
class AgentRunner {
public:
    using Clock = std::chrono::steady_clock;

    AgentRunner(std::string home, std::chrono::milliseconds idleTime);

    // Takes over what a runner that was killed had in hand: its jobs are loaded again and its runs
    // still going count as their jobs' runs, so that none is lost and none runs twice.
    void restore();
    std::string load(const std::string& path);
    // Loads every job file of the user's LaunchAgents folder, as a login does; the labels loaded.
    std::vector<std::string> loadLaunchAgents();
    // caller: the process that asks (launchctl), whose parent owns the unload; 0 when unknown.
    void unload(const std::string& path, pid_t caller = 0);
    void remove(const std::string& label, pid_t caller = 0);
    std::vector<JobStatus> list() const;
    JobStatus status(const std::string& label) const;

    int watchFd() const { return m_watcher.fd(); }
    int mountFd() const { return m_mounts.fd(); }
    void pathsChanged();
    void mountTableChanged();
    void childrenExited();
    // Starts what has fallen due; the time of the next thing to do.
    Clock::time_point runDueWork(Clock::time_point now);
    // Why the runner should stop now: idle for the idle time, or the home folder gone.
    std::optional<std::string> reasonToStop(Clock::time_point now);
    // Ends the runs still going (the whole session of each), then forgets every job.
    void shutdown(const std::string& reason);

    const AgentLog& log() const { return m_log; }

private:
    struct LoadedJob {
        JobDefinition definition;
        std::string path;
        std::optional<Clock::time_point> nextInterval;
        // A change was seen: start once the path has been quiet a moment, but not later than the cap.
        std::optional<Clock::time_point> changeStart;
        std::optional<Clock::time_point> changeCap;
        bool startAgainWhenDone = false;
        int lastExitStatus = 0;
    };

    // Starts the job unless it runs; a change seen while it runs starts it again when it ends.
    void trigger(LoadedJob& job, const std::string& reason, bool startAgainIfRunning);
    void start(LoadedJob& job, const std::string& reason);
    void unloadJob(std::map<std::string, LoadedJob>::iterator job, pid_t caller);
    // Whether the job should start for changes made while it was not loaded or not watched.
    bool changedSinceLastSeen(const std::string& label, const std::vector<std::string>& watchPaths);
    // Loads again the jobs whose unload's owner has ended without loading them.
    void reloadAbandonedJobs();
    // Stops watching the paths of jobs unloaded longer ago than the reload grace.
    void forgetUnloaded(Clock::time_point now);
    pid_t runningPid(const std::string& label) const;
    void runEnded(pid_t pid, const std::string& label, const std::string& how, std::optional<int> status);
    // Runs taken over from an earlier runner are no children of this one: look whether they are gone.
    void checkAdoptedRuns();
    // heldLabel: a job whose run is made but not let go yet; its start still counts as owed.
    void recordState(const std::string& heldLabel = {}) const;

    std::string m_home;
    AgentLog m_log;
    std::chrono::milliseconds m_idleTime;
    PathWatcher m_watcher;
    MountWatcher m_mounts;
    std::map<std::string, LoadedJob> m_jobs; // by label
    struct UnloadedJob {
        Clock::time_point forgetAt;
        bool changed = false; // a watched path changed since (or just before) the unload
        std::string path;
        pid_t owner = 0; // the process that had it unloaded, while that one lives
        std::string ownerProcess;
    };
    std::map<std::string, UnloadedJob> m_unloaded; // by label, while their paths are still watched
    std::map<pid_t, std::string> m_running;        // pid to label, also for jobs unloaded since
    std::map<pid_t, std::string> m_processes;      // pid to the process identity of the run
    std::map<pid_t, std::string> m_adopted;        // runs of an earlier runner: pid to process identity
    std::map<std::string, std::string> m_seen;     // by label: watchedPathsState at the job's last start
    RunnerStateFile m_stateFile;
    std::optional<Clock::time_point> m_idleSince;
    Clock::time_point m_nextRearm;
};

} // namespace launchd
