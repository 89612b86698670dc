#pragma once

#include "foundation/VersionRecord.h"

#include <memory>
#include <optional>
#include <string>

namespace reelkeep {

class Progress;

// The changelist of one stored version against the XML of the version before it, as the cache
// needs it: the version record, and the remembered last parsed document that makes a run over
// consecutive versions parse each file once.
class VersionRecordSource {
public:
    virtual ~VersionRecordSource() = default;

    // The version record of file, compared with oldXmlFile (none: a base version); none when the
    // version has no record or progress was cancelled.
    virtual std::optional<VersionRecord>
    changelistForFile(const std::string& file, const std::optional<std::string>& oldXmlFile, Progress& progress) = 0;
    // The name of the comparison that makes changelists now ("aligned" or "designed"), which the cache
    // records so that it is rebuilt when another one is chosen.
    virtual std::string comparisonInUse() const = 0;
    // Forgets the remembered document and its path.
    virtual void forgetLastDocument() = 0;
    // Forgets the remembered document, its path and its UUID and ID lists.
    virtual void forgetLastDocumentMemo() = 0;
    // A source for another thread of the same refresh: the comparison in use now, with a remembered
    // document of its own. None when the source cannot be shared out; the refresh then runs on one
    // thread.
    virtual std::unique_ptr<VersionRecordSource> workerSource() const { return nullptr; }
};

} // namespace reelkeep
