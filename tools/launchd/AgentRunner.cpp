#include "AgentRunner.h"

#include "JobProcess.h"
#include "WatchedState.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace launchd {
namespace {

using namespace std::chrono_literals;

// A save comes as a burst of events (temporary file, rename, attributes): start once it is quiet,
// but never later than the longest wait after the first event.
constexpr auto kQuietTime = 50ms;
constexpr auto kLongestWait = 1s;
constexpr auto kRearmInterval = 1s;
// Granted once after SIGTERM and again after SIGKILL, so a shutdown can wait about 6 s in all.
constexpr auto kStopGrace = 3s;
// Long enough for a job that unloads and reloads itself ("-reload") to be back.
constexpr auto kReloadGrace = 30s;
constexpr const char* kRunnerLabel = "launchd-agent";

// A run that has not reached its setsid yet has no session of its own to signal.
void signalRun(pid_t pid, int signal)
{
    // A negative pid addresses the process group of that number, which exists once the run has
    // called setsid.
    if (::kill(-pid, signal) != 0)
        ::kill(pid, signal);
}

std::string describeExit(pid_t pid, int status)
{
    const std::string process = "pid " + std::to_string(pid);
    // Signals are carried as negative numbers: -15 reads "ended by signal 15", while 3 reads
    // "exited with status 3".
    if (status < 0)
        return process + " ended by signal " + std::to_string(-status);
    return process + " exited with status " + std::to_string(status);
}

} // namespace

AgentRunner::AgentRunner(std::string home, std::chrono::milliseconds idleTime)
    : m_home(std::move(home)), m_log(m_home), m_idleTime(idleTime), m_stateFile(m_home), m_idleSince(Clock::now())
{
}

void AgentRunner::restore()
{
    const std::optional<RunnerState> state = m_stateFile.read();
    if (!state)
        return;
    // The runs first, so that a job loaded again does not start a second instance at its load.
    for (const RunnerState::Run& run : state->runs) {
        if (run.process.empty())
            continue;
        if (RunnerStateFile::processIdentity(run.pid) != run.process) {
            // Its end was seen by no runner: said here, so that every start has its end in the log.
            m_log.write(run.label, "pid " + std::to_string(run.pid) + " of an earlier runner ended while none ran");
            continue;
        }
        m_running[run.pid] = run.label;
        m_processes[run.pid] = run.process;
        m_adopted[run.pid] = run.process;
        m_log.write(run.label, "pid " + std::to_string(run.pid) + " of an earlier runner still runs; taken over");
    }
    for (const RunnerState::Job& recorded : state->jobs) {
        if (!recorded.seen.empty())
            m_seen[recorded.label] = recorded.seen;
        try {
            const std::string label = load(recorded.path);
            m_log.write(label, "loaded again after a restart");
            if (recorded.startPending) {
                LoadedJob& job = m_jobs.at(label);
                if (runningPid(label))
                    job.startAgainWhenDone = true;
                else
                    trigger(job, "a start was due when the earlier runner stopped", false);
            }
        } catch (const JobError& refused) {
            m_log.write(kRunnerLabel, recorded.path + ": " + refused.what());
        }
    }
    recordState();
}

void AgentRunner::recordState(const std::string& heldLabel) const
{
    RunnerState state;
    for (const auto& [label, job] : m_jobs)
        state.jobs.push_back({job.path, label,
                              job.changeStart.has_value() || job.startAgainWhenDone || label == heldLabel,
                              m_seen.contains(label) ? m_seen.at(label) : std::string()});
    for (const auto& [pid, label] : m_running) {
        const auto process = m_processes.find(pid);
        state.runs.push_back({label, pid, process == m_processes.end() ? std::string() : process->second});
    }
    m_stateFile.write(state);
}

std::string AgentRunner::load(const std::string& path)
{
    JobFileResult file = readJobFile(path);
    if (!file.job)
        throw JobError(file.error);
    const std::string label = file.job->label;
    if (m_jobs.contains(label))
        throw JobError(label + ": Already loaded");

    // Changes already reported for the unloaded job count for it before its watch changes hands.
    pathsChanged();
    bool changedWhileUnloaded = false;
    if (auto unloaded = m_unloaded.find(label); unloaded != m_unloaded.end()) {
        changedWhileUnloaded = unloaded->second.changed;
        m_unloaded.erase(unloaded);
    }
    LoadedJob& job = m_jobs[label];
    job.definition = std::move(*file.job);
    job.path = path;
    m_idleSince.reset();
    m_log.write(label, "loaded from " + path);
    for (const std::string& warning : file.warnings)
        m_log.write(label, warning);
    m_watcher.replace(label, job.definition.watchPaths);
    const bool changedUnseen = changedSinceLastSeen(label, job.definition.watchPaths);
    if (job.definition.startInterval > 0)
        job.nextInterval = Clock::now() + std::chrono::seconds(job.definition.startInterval);
    const bool wasRunning = runningPid(label) != 0;
    if (job.definition.runAtLoad)
        trigger(job, "at load", false);
    if (!job.definition.runAtLoad || wasRunning) {
        if (changedWhileUnloaded)
            trigger(job, "a watched path changed while it was reloaded", true);
        else if (changedUnseen)
            trigger(job, "a watched path changed since its last run", true);
    }
    recordState();
    return label;
}

bool AgentRunner::changedSinceLastSeen(const std::string& label, const std::vector<std::string>& watchPaths)
{
    if (watchPaths.empty())
        return false;
    const std::string now = watchedPathsState(watchPaths);
    const auto [seen, first] = m_seen.try_emplace(label, now);
    return !first && seen->second != now;
}

std::vector<std::string> AgentRunner::loadLaunchAgents()
{
    std::vector<std::string> files;
    std::error_code error;
    // A missing or unreadable folder sets the error and gives no entries, so the result is an
    // empty list, not a failure.
    for (std::filesystem::directory_iterator entry(m_home + "/Library/LaunchAgents", error), end;
         !error && entry != end; entry.increment(error)) {
        if (entry->path().extension() == ".plist")
            files.push_back(entry->path().string());
    }
    // Directory order is unspecified. Sorting makes the outcome repeatable: of two files with the
    // same label, the first by name is loaded and the second is refused.
    std::sort(files.begin(), files.end());
    std::vector<std::string> labels;
    for (const std::string& file : files) {
        try {
            labels.push_back(load(file));
        } catch (const JobError& refused) {
            m_log.write(kRunnerLabel, file + ": " + refused.what());
        }
    }
    return labels;
}

void AgentRunner::unload(const std::string& path, pid_t caller)
{
    const platform::Result<std::string> label = readJobLabel(path);
    if (!label)
        throw JobError(label.failure().text());
    auto job = m_jobs.find(*label);
    if (job == m_jobs.end())
        throw JobError("Error unloading: " + *label + " is not loaded");
    unloadJob(job, caller);
}

void AgentRunner::remove(const std::string& label, pid_t caller)
{
    auto job = m_jobs.find(label);
    if (job == m_jobs.end())
        throw JobError("Error removing: " + label + " is not loaded");
    unloadJob(job, caller);
}

void AgentRunner::unloadJob(std::map<std::string, LoadedJob>::iterator job, pid_t caller)
{
    // A change still waiting for its quiet moment, or for the run in progress to end, is kept for
    // the job's return.
    UnloadedJob& unloaded = m_unloaded[job->first];
    unloaded = {};
    unloaded.forgetAt = Clock::now() + kReloadGrace;
    unloaded.changed = job->second.changeStart.has_value() || job->second.startAgainWhenDone;
    unloaded.path = job->second.path;
    if (const pid_t owner = caller > 0 ? RunnerStateFile::parentOf(caller) : 0; owner > 1) {
        unloaded.owner = owner;
        unloaded.ownerProcess = RunnerStateFile::processIdentity(owner);
    }
    m_log.write(job->first, runningPid(job->first) ? "unloaded; the run in progress goes on to its end" : "unloaded");
    m_jobs.erase(job);
    recordState();
}

void AgentRunner::reloadAbandonedJobs()
{
    std::vector<std::pair<std::string, std::string>> abandoned; // label, job file
    for (auto& [label, unloaded] : m_unloaded) {
        if (unloaded.owner == 0 || RunnerStateFile::processIdentity(unloaded.owner) == unloaded.ownerProcess)
            continue;
        unloaded.owner = 0;
        abandoned.emplace_back(label, unloaded.path);
    }
    for (const auto& [label, path] : abandoned) {
        try {
            load(path);
            m_log.write(label, "loaded again: what unloaded it ended without loading it again");
        } catch (const JobError& refused) {
            m_log.write(label, std::string("not loaded again: ") + refused.what());
        }
    }
}

void AgentRunner::forgetUnloaded(Clock::time_point now)
{
    for (auto unloaded = m_unloaded.begin(); unloaded != m_unloaded.end();) {
        if (unloaded->second.forgetAt > now) {
            ++unloaded;
            continue;
        }
        m_watcher.removeAll(unloaded->first);
        unloaded = m_unloaded.erase(unloaded);
    }
}

std::vector<JobStatus> AgentRunner::list() const
{
    std::vector<JobStatus> jobs;
    // The definition pointers lead into m_jobs and hold only until that job is unloaded, so
    // callers should use them at once.
    for (const auto& [label, job] : m_jobs)
        jobs.push_back({label, runningPid(label), job.lastExitStatus, &job.definition});
    return jobs;
}

JobStatus AgentRunner::status(const std::string& label) const
{
    auto job = m_jobs.find(label);
    if (job == m_jobs.end())
        throw JobError("Could not find service \"" + label + "\"");
    return {label, runningPid(label), job->second.lastExitStatus, &job->second.definition};
}

pid_t AgentRunner::runningPid(const std::string& label) const
{
    for (const auto& [pid, running] : m_running)
        if (running == label)
            return pid;
    return 0;
}

void AgentRunner::trigger(LoadedJob& job, const std::string& reason, bool startAgainIfRunning)
{
    if (!runningPid(job.definition.label)) {
        start(job, reason);
    } else if (startAgainIfRunning && !job.startAgainWhenDone) {
        // One flag stands for any number of changes: five saves during a run lead to one further
        // start.
        job.startAgainWhenDone = true;
        m_log.write(job.definition.label, "a watched path changed while it runs; starting again when it ends");
    }
}

void AgentRunner::start(LoadedJob& job, const std::string& reason)
{
    const std::string& label = job.definition.label;
    // What this run will find; a change after this point is the next run's.
    m_seen[label] = watchedPathsState(job.definition.watchPaths);
    // The run is on record, its start still owed, before its program runs: a runner killed in between
    // leaves the next one a start to make, never a run it knows nothing of.
    const SpawnResult spawned = spawnJob(job.definition, [&](pid_t pid) {
        m_running[pid] = label;
        m_processes[pid] = RunnerStateFile::processIdentity(pid);
        recordState(label);
    });
    if (spawned.pid < 0) {
        m_log.write(label, spawned.error);
        return;
    }
    recordState();
    m_log.write(label,
                "started " + job.definition.program + " (pid " + std::to_string(spawned.pid) + ", " + reason + ")");
    if (!spawned.error.empty())
        m_log.write(label, spawned.error);
}

void AgentRunner::pathsChanged()
{
    const auto now = Clock::now();
    for (const std::string& label : m_watcher.takeChanges()) {
        auto job = m_jobs.find(label);
        if (job == m_jobs.end()) {
            if (auto unloaded = m_unloaded.find(label); unloaded != m_unloaded.end())
                unloaded->second.changed = true;
            continue;
        }
        LoadedJob& loaded = job->second;
        if (!loaded.changeCap)
            loaded.changeCap = now + kLongestWait;
        // Each event moves the start back, up to the cap set by the first. Events seen at 0, 150
        // and 300 ms give starts at 200, 350 and 500 ms; one at 900 ms gives 1000, not 1100.
        loaded.changeStart = std::min(now + kQuietTime, *loaded.changeCap);
    }
    recordState();
}

void AgentRunner::mountTableChanged()
{
    if (!m_mounts.takeNewMounts())
        return;
    for (auto& [label, job] : m_jobs)
        if (job.definition.startOnMount)
            trigger(job, "a file system was mounted", false);
}

void AgentRunner::childrenExited()
{
    int raw = 0;
    pid_t pid = 0;
    // Several exits can merge into one SIGCHLD, so this collects children until none is waiting.
    // WNOHANG keeps it from blocking on those still running.
    while ((pid = ::waitpid(-1, &raw, WNOHANG)) > 0) {
        auto running = m_running.find(pid);
        if (running == m_running.end())
            continue;
        const int status = WIFSIGNALED(raw) ? -WTERMSIG(raw) : WEXITSTATUS(raw);
        // A copy, because runEnded erases the map entry that holds this label before it uses the
        // label.
        const std::string label = running->second;
        runEnded(pid, label, describeExit(pid, status), status);
    }
}

void AgentRunner::checkAdoptedRuns()
{
    for (auto adopted = m_adopted.begin(); adopted != m_adopted.end();) {
        const pid_t pid = adopted->first;
        // A different identity means the run is gone, even if its pid is in use again.
        if (RunnerStateFile::processIdentity(pid) == adopted->second) {
            ++adopted;
            continue;
        }
        adopted = m_adopted.erase(adopted);
        if (auto running = m_running.find(pid); running != m_running.end()) {
            const std::string label = running->second;
            runEnded(pid, label, "pid " + std::to_string(pid) + " ended", std::nullopt);
        }
    }
}

void AgentRunner::runEnded(pid_t pid, const std::string& label, const std::string& how, std::optional<int> status)
{
    m_running.erase(pid);
    m_processes.erase(pid);
    m_log.write(label, how);
    auto job = m_jobs.find(label);
    if (job != m_jobs.end()) {
        // The exit status of a run taken over from an earlier runner is not known.
        if (status)
            job->second.lastExitStatus = *status;
        if (job->second.startAgainWhenDone) {
            // Cleared before the start, or the job would start again after every run.
            job->second.startAgainWhenDone = false;
            start(job->second, "a watched path changed while it ran");
        }
    }
    recordState();
}

AgentRunner::Clock::time_point AgentRunner::runDueWork(Clock::time_point now)
{
    if (now >= m_nextRearm) {
        m_watcher.rearm();
        m_nextRearm = now + kRearmInterval;
    }
    reloadAbandonedJobs();
    forgetUnloaded(now);
    checkAdoptedRuns();
    Clock::time_point next = m_nextRearm;
    for (auto& [label, job] : m_jobs) {
        if (job.changeStart && *job.changeStart <= now) {
            job.changeStart.reset();
            job.changeCap.reset();
            trigger(job, "a watched path changed", true);
        }
        if (job.nextInterval && *job.nextInterval <= now) {
            const auto interval = std::chrono::seconds(job.definition.startInterval);
            while (*job.nextInterval <= now)
                *job.nextInterval += interval;
            trigger(job, "every " + std::to_string(job.definition.startInterval) + " seconds", false);
        }
        for (const auto& due : {job.changeStart, job.nextInterval})
            if (due)
                next = std::min(next, *due);
    }
    return next;
}

std::optional<std::string> AgentRunner::reasonToStop(Clock::time_point now)
{
    if (::access(m_home.c_str(), F_OK) != 0)
        return "the home folder " + m_home + " is gone";
    // A run whose job was unloaded also keeps the runner alive, and the idle time begins only
    // after it ends.
    if (!m_jobs.empty() || !m_running.empty()) {
        m_idleSince.reset();
        return std::nullopt;
    }
    if (!m_idleSince)
        m_idleSince = now;
    if (now - *m_idleSince >= m_idleTime)
        return "no jobs loaded";
    return std::nullopt;
}

void AgentRunner::shutdown(const std::string& reason)
{
    m_log.write(kRunnerLabel, "stopping: " + reason);
    while (!m_jobs.empty())
        unloadJob(m_jobs.begin(), 0);
    m_unloaded.clear();
    // Each run is a session of its own: end everything it started too.
    for (int signal : {SIGTERM, SIGKILL}) {
        for (const auto& [pid, label] : m_running)
            signalRun(pid, signal);
        const auto deadline = Clock::now() + kStopGrace;
        while (!m_running.empty() && Clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
            childrenExited();
            checkAdoptedRuns();
        }
    }
    m_stateFile.remove();
}

} // namespace launchd
