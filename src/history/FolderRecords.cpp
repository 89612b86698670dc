#include "history/FolderRecords.h"

#include "foundation/VersionRecord.h"
#include "history/SerialisedProgress.h"
#include "history/VersionRecordSource.h"
#include "foundation/FWLocalPaths.h"
#include "platform/process/UsableCpus.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace reelkeep {
namespace {

using platform::PlistDictionary;

// Fewer XML files than this per run, and the extra parse where a run begins costs more than the
// thread saves.
constexpr std::size_t kXmlFilesPerRun = 4;
// A parsed XMEML tree takes about this many bytes per byte of its file; a worker holds two.
constexpr std::uint64_t kTreeBytesPerFileByte = 12;

bool isXmlName(const std::string& name) { return name.ends_with(".xml"); }

// What the system can still give without swapping; the free pages when it does not say.
std::uint64_t availableMemory()
{
    std::ifstream meminfo("/proc/meminfo");
    for (std::string key; meminfo >> key;) {
        std::uint64_t kilobytes = 0;
        if (key == "MemAvailable:" && meminfo >> kilobytes)
            return kilobytes * 1024;
        meminfo.ignore(256, '\n');
    }
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) : 0;
}

// As many threads as the CPUs the process may use (or the limit), as the XML files fill runs, and as half the available
// memory holds the two trees of the folder's largest XML per thread.
std::size_t threadCount(std::size_t limit, const std::string& folder, const std::vector<std::string>& names)
{
    std::size_t threads = limit != 0 ? limit : platform::usableCpuCount();
    std::size_t xmlFiles = 0;
    std::uint64_t largest = 1;
    for (const std::string& name : names) {
        if (!isXmlName(name))
            continue;
        ++xmlFiles;
        struct stat info {};
        if (::stat(appendingPathComponent(folder, name).c_str(), &info) == 0)
            largest = std::max(largest, static_cast<std::uint64_t>(info.st_size));
    }
    threads = std::min(threads, std::max<std::size_t>(1, xmlFiles / kXmlFilesPerRun));
    const std::uint64_t perThread = 2 * kTreeBytesPerFileByte * largest;
    return std::min<std::size_t>(threads, std::max<std::uint64_t>(1, availableMemory() / 2 / perThread));
}

} // namespace

FolderRecords::FolderRecords(WindowBridge& window, VersionRecordSource& records, std::size_t threadLimit)
    : m_window(window), m_records(records), m_threadLimit(threadLimit)
{
}

std::optional<PlistDictionary> FolderRecords::compute(const std::string& folder, const std::vector<std::string>& names,
                                                      Progress& progress)
{
    SerialisedProgress shared(m_window, progress);
    std::vector<std::unique_ptr<VersionRecordSource>> sources;
    const std::size_t threads = threadCount(m_threadLimit, folder, names);
    for (std::size_t thread = 1; thread < threads; ++thread) {
        std::unique_ptr<VersionRecordSource> source = m_records.workerSource();
        if (!source)
            break;
        sources.push_back(std::move(source));
    }
    const std::vector<Run> runs = runsFor(folder, names, sources.size() + 1);

    std::vector<RunResult> results(runs.size());
    std::vector<std::exception_ptr> failures(runs.size());
    {
        std::vector<std::jthread> workers;
        for (std::size_t run = 1; run < runs.size(); ++run) {
            workers.emplace_back([&, run] {
                try {
                    results[run] = computeRun(*sources[run - 1], folder, names, runs[run], shared, &shared);
                } catch (...) {
                    failures[run] = std::current_exception();
                }
            });
        }
        results[0] = computeRun(m_records, folder, names, runs[0], shared, &shared);
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }

    PlistDictionary records;
    for (std::size_t run = 0; run < runs.size(); ++run) {
        // An XML too large to compare just before a run means the run starts from no XML at all:
        // then it is made again from what the runs before it really left.
        if (run > 0 && results[run - 1].endXml != runs[run].startXml) {
            Run actual = runs[run];
            actual.startXml = results[run - 1].endXml;
            results[run] = computeRun(m_records, folder, names, actual, shared, nullptr);
        }
        if (results[run].cancelled)
            return std::nullopt;
        records.merge(results[run].records);
    }
    return records;
}

// Runs of about the same length; the last may be shorter, and there are fewer when the names run out.
std::vector<FolderRecords::Run> FolderRecords::runsFor(const std::string& folder, const std::vector<std::string>& names,
                                                       std::size_t count)
{
    const std::size_t length = std::max<std::size_t>(1, (names.size() + count - 1) / count);
    std::vector<Run> runs;
    std::optional<std::string> lastXml;
    std::size_t begin = 0;
    do {
        const std::size_t end = std::min(names.size(), begin + length);
        runs.push_back(Run{begin, end, lastXml});
        for (std::size_t i = begin; i < end; ++i) {
            if (isXmlName(names[i]))
                lastXml = appendingPathComponent(folder, names[i]);
        }
        begin = end;
    } while (begin < names.size());
    return runs;
}

FolderRecords::RunResult FolderRecords::computeRun(VersionRecordSource& source, const std::string& folder,
                                                   const std::vector<std::string>& names, const Run& run,
                                                   Progress& progress, SerialisedProgress* advance) const
{
    RunResult result;
    result.endXml = run.startXml;
    for (std::size_t i = run.begin; i < run.end; ++i) {
        if (progress.progressCancelled()) {
            result.cancelled = true;
            return result;
        }
        const std::string& name = names[i];
        const std::string path = appendingPathComponent(folder, name);
        std::optional<VersionRecord> record = source.changelistForFile(path, result.endXml, progress);
        if (advance)
            advance->advance();
        if (isXmlName(name)) {
            if (record && record->noProcess)
                result.endXml.reset();
            else
                result.endXml = path;
        }
        if (record)
            result.records[name] = record->toPlist();
    }
    return result;
}

} // namespace reelkeep
