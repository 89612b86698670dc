#pragma once

#include "platform/plist/PlistValue.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace reelkeep {

class Progress;
class SerialisedProgress;
class VersionRecordSource;
class WindowBridge;

// The version records of every name of a version folder, each file compared with the last usable
// XML before it (none after an XML too large to compare, which makes the next XML a base version).
// The names are split into contiguous runs, one thread each with a record source of its own, so
// that each file is parsed once except where a run begins; the records are those one thread makes.
class FolderRecords {
public:
    // threadLimit: at most this many threads; 0 for one per CPU the process may use.
    FolderRecords(WindowBridge& window, VersionRecordSource& records, std::size_t threadLimit);

    // The records keyed by name; none when progress was cancelled. Each name advances the bar once.
    std::optional<platform::PlistDictionary> compute(const std::string& folder, const std::vector<std::string>& names,
                                                     Progress& progress);

private:
    struct Run {
        std::size_t begin = 0;
        std::size_t end = 0;
        // The XML the run's first comparison is made against, as the runs before it are expected to leave it.
        std::optional<std::string> startXml;
    };
    struct RunResult {
        platform::PlistDictionary records;
        std::optional<std::string> endXml;
        bool cancelled = false;
    };

    static std::vector<Run> runsFor(const std::string& folder, const std::vector<std::string>& names,
                                    std::size_t count);
    // One run in order on the calling thread; advance, when given, is told of each name done.
    RunResult computeRun(VersionRecordSource& source, const std::string& folder, const std::vector<std::string>& names,
                         const Run& run, Progress& progress, SerialisedProgress* advance) const;

    WindowBridge& m_window;
    VersionRecordSource& m_records;
    std::size_t m_threadLimit;
};

} // namespace reelkeep
