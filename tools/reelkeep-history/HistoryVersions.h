#pragma once

#include "foundation/VersionRecord.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace reelkeep {

class Progress;
class VersionRecordSource;
class WindowBridge;

// A version folder's version list, newest first, as the version window gets it: through the
// project's changelist cache (refreshed and written as the window does, stamped with the version of
// the bundle beside the tools), or compared afresh without touching any cache.
class HistoryVersions {
public:
    // errors: where a failure is told, one line naming the folder.
    HistoryVersions(WindowBridge& window, VersionRecordSource& records, Progress& progress, std::ostream& errors);

    // None after saying why, or silently when progress was cancelled.
    std::optional<std::vector<VersionRecord>> versions(const std::string& folder, bool useCache);

private:
    std::optional<std::vector<VersionRecord>> cachedVersions(const std::string& folder);
    std::optional<std::vector<VersionRecord>> uncachedVersions(const std::string& folder);
    void fail(const std::string& message);

    WindowBridge& m_window;
    VersionRecordSource& m_records;
    Progress& m_progress;
    std::ostream& m_errors;
};

} // namespace reelkeep
