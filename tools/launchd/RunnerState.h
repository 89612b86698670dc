#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace launchd {

// What a runner had in hand, kept on disk so that a runner started after one was killed takes it
// over: the jobs loaded (and whether a start was due), and the runs still going, each with the
// identity of its process so that a pid used again by another process is not mistaken for it.
// What the watched paths held when each job last started tells the next runner which changes it
// missed while no runner watched.
struct RunnerState {
    struct Job {
        std::string path;
        std::string label;
        bool startPending = false;
        std::string seen; // watchedPathsState when the job last started
    };
    struct Run {
        std::string label;
        pid_t pid = 0;
        std::string process; // processIdentity of the run when it was started
    };
    std::vector<Job> jobs;
    std::vector<Run> runs;
};

// "~/Library/Application Support/launchd-agent/state.plist", written whole and atomically.
class RunnerStateFile {
public:
    explicit RunnerStateFile(const std::string& home);

    std::optional<RunnerState> read() const;
    void write(const RunnerState& state) const;
    // An orderly stop leaves nothing to take over.
    void remove() const;

    // The boot and start time of a live process; empty when there is no such process (or only its
    // zombie).
    static std::string processIdentity(pid_t pid);
    // The parent of a live process; 0 when there is no such process.
    static pid_t parentOf(pid_t pid);

private:
    std::string m_home;
    std::string m_path;
};

} // namespace launchd
