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
    platform::readWholeFile("/proc/sys/kernel/random/boot_id", boot);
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
                                  platform::integerForKey(*job, "startPending", 0) != 0});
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
        jobs.emplace_back(PlistDictionary{
            {"path", job.path}, {"label", job.label}, {"startPending", static_cast<long long>(job.startPending)}});
    PlistArray runs;
    for (const RunnerState::Run& run : state.runs)
        runs.emplace_back(
            PlistDictionary{{"label", run.label}, {"pid", static_cast<long long>(run.pid)}, {"process", run.process}});
    fs::create_directories(fs::path(m_path).parent_path(), error);
    platform::PropertyList::writeFile(m_path, PlistDictionary{{"jobs", std::move(jobs)}, {"runs", std::move(runs)}});
}

void RunnerStateFile::remove() const
{
    std::error_code ignored;
    fs::remove(m_path, ignored);
}

std::string RunnerStateFile::processIdentity(pid_t pid)
{
    std::string stat;
    if (pid <= 0 || !platform::readWholeFile("/proc/" + std::to_string(pid) + "/stat", stat))
        return {};
    // The name in parentheses may hold blanks; the fields after it are the state (3) to the start
    // time (22).
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return {};
    std::istringstream fields(stat.substr(close + 1));
    std::string field, state, start;
    fields >> state;
    if (state == "Z" || state == "X")
        return {};
    for (int index = 4; index <= 22 && fields >> field; ++index)
        if (index == 22)
            start = field;
    return start.empty() ? std::string() : bootIdentity() + ":" + start;
}

} // namespace launchd
