#include "RunnerState.h"

#include "platform/files/AtomicFile.h"
#include "platform/plist/PropertyList.h"

#include <filesystem>
#include <sstream>

namespace launchd {
namespace {

namespace fs = std::filesystem;
using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;

std::string bootIdentity()
{
    std::string boot;
    // Without the boot's identity every run counts as of this boot: nothing is taken for stale.
    (void)platform::readWholeFile("/proc/sys/kernel/random/boot_id", boot);
    while (!boot.empty() && (boot.back() == '\n' || boot.back() == ' '))
        boot.pop_back();
    return boot;
}

} // namespace

RunnerStateFile::RunnerStateFile(const std::string& home)
    : m_home(home), m_path(home + "/Library/Application Support/launchd-agent/state.plist")
{
}

std::optional<RunnerState> RunnerStateFile::read() const
{
    const auto dict = platform::PropertyList::readDictionaryFile(m_path);
    if (!dict)
        return std::nullopt;
    RunnerState state;
    if (const PlistValue* jobs = platform::valueForKey(*dict, "jobs"); jobs && jobs->isArray()) {
        for (const PlistValue& entry : *jobs->asArray()) {
            const PlistDictionary* job = entry.asDictionary();
            if (!job)
                continue;
            state.jobs.push_back({platform::stringForKey(*job, "path", ""), platform::stringForKey(*job, "label", ""),
                                  platform::integerForKey(*job, "startPending", 0) != 0,
                                  platform::stringForKey(*job, "seen", "")});
        }
    }
    if (const PlistValue* runs = platform::valueForKey(*dict, "runs"); runs && runs->isArray()) {
        for (const PlistValue& entry : *runs->asArray()) {
            const PlistDictionary* run = entry.asDictionary();
            if (!run)
                continue;
            state.runs.push_back({platform::stringForKey(*run, "label", ""),
                                  static_cast<pid_t>(platform::integerForKey(*run, "pid", 0)),
                                  platform::stringForKey(*run, "process", "")});
        }
    }
    return state;
}

void RunnerStateFile::write(const RunnerState& state) const
{
    std::error_code error;
    // Never bring a deleted home folder back to life.
    if (!fs::is_directory(m_home, error))
        return;
    PlistArray jobs;
    for (const RunnerState::Job& job : state.jobs)
        jobs.emplace_back(PlistDictionary{{"path", job.path},
                                          {"label", job.label},
                                          {"startPending", static_cast<long long>(job.startPending)},
                                          {"seen", job.seen}});
    PlistArray runs;
    for (const RunnerState::Run& run : state.runs)
        runs.emplace_back(
            PlistDictionary{{"label", run.label}, {"pid", static_cast<long long>(run.pid)}, {"process", run.process}});
    fs::create_directories(fs::path(m_path).parent_path(), error);
    // A state that cannot be written is rebuilt by the next run from the jobs it finds.
    (void)platform::PropertyList::writeFile(m_path,
                                            PlistDictionary{{"jobs", std::move(jobs)}, {"runs", std::move(runs)}});
}

void RunnerStateFile::remove() const
{
    // A file that is already gone is no failure, and other errors are ignored too.
    std::error_code ignored;
    fs::remove(m_path, ignored);
}

namespace {

// The fields of /proc/PID/stat after the name, which is in parentheses and may hold blanks: the
// state (field 3) first.
std::vector<std::string> statFields(pid_t pid)
{
    std::string stat;
    if (pid <= 0 || !platform::readWholeFile("/proc/" + std::to_string(pid) + "/stat", stat))
        return {};
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return {};
    std::istringstream in(stat.substr(close + 1));
    std::vector<std::string> fields;
    for (std::string field; in >> field;)
        fields.push_back(field);
    if (fields.empty() || fields.front() == "Z" || fields.front() == "X")
        return {};
    return fields;
}

constexpr std::size_t kParentField = 4 - 3;
constexpr std::size_t kStartTimeField = 22 - 3;

} // namespace

std::string RunnerStateFile::processIdentity(pid_t pid)
{
    const std::vector<std::string> fields = statFields(pid);
    return fields.size() > kStartTimeField ? bootIdentity() + ":" + fields[kStartTimeField] : std::string();
}

pid_t RunnerStateFile::parentOf(pid_t pid)
{
    const std::vector<std::string> fields = statFields(pid);
    return fields.size() > kParentField ? static_cast<pid_t>(std::stol(fields[kParentField])) : 0;
}

} // namespace launchd
