/*
 * Puts an AgentRunner on the session bus. The constructor registers one bus method per request,
 * and each handler runs its work through answer(), which first checks the caller and then turns a
 * JobError into a bus error. Labels, paths and error texts are escaped to one line before they go
 * out, while incoming ones reach the runner as given. The service keeps only a reference to the
 * runner, so the runner must outlive it.
 */
#include "AgentService.h"

#include "LaunchdBus.h"
#include "platform/text/LineEscaping.h"

#include <unistd.h>

namespace launchd {
namespace {

using JobListEntry = sdbus::Struct<std::string, std::int32_t, std::int32_t>;
using platform::escapedForOneLine;

// The bus carries only valid UTF-8, and a job file may hold any bytes: one odd label or path
// must not make the whole answer fail.
std::vector<std::string> escaped(const std::vector<std::string>& values)
{
    std::vector<std::string> result;
    result.reserve(values.size());
    for (const std::string& value : values)
        result.push_back(escapedForOneLine(value));
    return result;
}

// Dereferences status.definition without a check, so the status must come with one. PID,
// WatchPaths and StartInterval are left out when zero or empty, so a client reads a missing key as
// "not running" or "none".
std::map<std::string, sdbus::Variant> describe(const JobStatus& status)
{
    const JobDefinition& job = *status.definition;
    std::map<std::string, sdbus::Variant> result{
        {"Label", sdbus::Variant(escapedForOneLine(job.label))},
        {"Program", sdbus::Variant(escapedForOneLine(job.program))},
        {"ProgramArguments", sdbus::Variant(escaped(job.arguments))},
        {"LastExitStatus", sdbus::Variant(std::int32_t{status.lastExitStatus})},
        {"RunAtLoad", sdbus::Variant(job.runAtLoad)},
        {"StartOnMount", sdbus::Variant(job.startOnMount)},
        {"LowPriorityIO", sdbus::Variant(job.lowPriorityIO)},
    };
    if (status.pid)
        result.emplace("PID", sdbus::Variant(std::int32_t{status.pid}));
    if (!job.watchPaths.empty())
        result.emplace("WatchPaths", sdbus::Variant(escaped(job.watchPaths)));
    if (job.startInterval)
        result.emplace("StartInterval", sdbus::Variant(std::int32_t{job.startInterval}));
    // Tests whether the optional is set, not its number, so a Nice of 0 given by the job is still
    // reported.
    if (job.nice)
        result.emplace("Nice", sdbus::Variant(std::int32_t{*job.nice}));
    return result;
}

} // namespace

// Refuses by throwing. A call with no current message is refused too, since its sender can't be
// established.
void AgentService::checkCaller() const
{
    // The session bus may be reachable by others; the jobs run as this user, so only this user
    // may change them.
    const sdbus::Message* call = m_object->getCurrentlyProcessedMessage();
    if (!call || call->getCredsUid() != ::getuid())
        throw sdbus::Error(kAccessDeniedError, "Only the owner of these agents may control them");
}

// Has a sender to report only while a bus call is being handled. The 0 it gives otherwise is the
// runner's value for an unknown caller.
pid_t AgentService::callerPid() const
{
    const sdbus::Message* call = m_object->getCurrentlyProcessedMessage();
    return call ? call->getCredsPid() : 0;
}

// The check comes before the work, so a refused caller never reaches the runner. Only JobError is
// translated here; other exceptions pass through unchanged. The deduced return type lets work that
// returns nothing use the same path.
template <class Work> auto AgentService::answer(Work&& work) const
{
    checkCaller();
    try {
        return work();
    } catch (const JobError& error) {
        throw sdbus::Error(kFailedError, escapedForOneLine(error.what()));
    }
}

AgentService::AgentService(sdbus::IConnection& bus, AgentRunner& runner)
    : m_runner(runner), m_object(sdbus::createObject(bus, kObjectPath))
{
    m_object->registerMethod("Load")
        .onInterface(kInterface)
        .withInputParamNames("path")
        .withOutputParamNames("label")
        .implementedAs(
            [this](const std::string& path) { return answer([&] { return escapedForOneLine(m_runner.load(path)); }); });
    m_object->registerMethod("Unload")
        .onInterface(kInterface)
        .withInputParamNames("path")
        .implementedAs([this](const std::string& path) { answer([&] { m_runner.unload(path, callerPid()); }); });
    m_object->registerMethod("Remove")
        .onInterface(kInterface)
        .withInputParamNames("label")
        .implementedAs([this](const std::string& label) { answer([&] { m_runner.remove(label, callerPid()); }); });
    m_object->registerMethod("List").onInterface(kInterface).withOutputParamNames("jobs").implementedAs([this] {
        return answer([&] {
            std::vector<JobListEntry> jobs;
            for (const JobStatus& status : m_runner.list())
                jobs.emplace_back(escapedForOneLine(status.label), std::int32_t{status.pid},
                                  std::int32_t{status.lastExitStatus});
            return jobs;
        });
    });
    m_object->registerMethod("Job")
        .onInterface(kInterface)
        .withInputParamNames("label")
        .withOutputParamNames("job")
        .implementedAs(
            [this](const std::string& label) { return answer([&] { return describe(m_runner.status(label)); }); });
    // Comes last because it completes the registration of the methods above. Their handlers
    // capture this, so the service must stay at its address while m_object exists.
    m_object->finishRegistration();
}

} // namespace launchd
