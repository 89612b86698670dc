#pragma once

#include "changes/changelist/DocumentComparison.h"
#include "changes/changelist/LastDocumentMemo.h"
#include "history/VersionRecordSource.h"
#include "platform/xml/XmlDocument.h"
#include "platform/codes/Failure.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace reelkeep {

class Progress;
class WindowBridge;

// A logged failure that leaves a version without a record.
struct ChangelistFailure {
    // What failed, with the file it failed on.
    platform::Failure failure;
    // Why a version's XML could not be parsed, where that was the failure.
    std::optional<platform::XmlParseFailure> parseFailure;
};

// The version record of one stored version file: its changelist against the XML of the version
// before it, with its number, date, size, path and kind.
class PairChangelist final : public VersionRecordSource {
public:
    // An XML file of this size or more is not compared.
    static constexpr std::uint64_t kSizeLimit = 80ull * 1024 * 1024;

    // memo: the controller's last-document memo, which the end of the progress display also clears.
    PairChangelist(WindowBridge& window, LastDocumentMemo& memo);

    // The record of file against oldFile, the previous version's XML (none or empty: a base
    // version); none when the file is neither a project file nor XML, or could not be compared.
    std::optional<VersionRecord> changelistForFile(const std::string& file, const std::optional<std::string>& oldFile,
                                                   Progress& progress) override;
    std::string comparisonInUse() const override;
    void forgetLastDocument() override;
    void forgetLastDocumentMemo() override;
    std::unique_ptr<VersionRecordSource> workerSource() const override;

    // Asked before every comparison which one to run, so that a changed setting counts at once; without
    // it the comparison's own method (the aligned one unless set) is run.
    void setComparisonMethodSource(std::function<ComparisonMethod()> source) { m_methodSource = std::move(source); }
    DocumentComparison& comparison() { return m_comparison; }

    // Given the trees a comparison no longer needs, once its changelist is made; without it they are
    // freed at once. A tool that exits after one comparison keeps them for the exit, which frees
    // them faster than taking them apart.
    void setDocumentDisposal(std::function<void(LastDocumentMemo::Entry)> disposal)
    {
        m_disposal = std::move(disposal);
    }

    // Told every logged failure that leaves a version without a record, with the file that failed.
    void setFailureObserver(std::function<void(const ChangelistFailure&)> observer)
    {
        m_failureObserver = std::move(observer);
    }

private:
    // A worker's: it keeps its own memo.
    PairChangelist(WindowBridge& window, std::unique_ptr<LastDocumentMemo> memo);

    std::optional<VersionRecord> recordForFile(const std::string& file, const std::string& oldFile, Progress& progress);
    std::optional<std::vector<std::string>> compareXMLFiles(const std::string& file, const std::string& oldFile,
                                                            Progress& progress);
    void fail(const platform::Failure& failure, std::optional<platform::XmlParseFailure> parseFailure = std::nullopt);
    void endProgressAndWait(Progress& progress);
    ComparisonMethod currentMethod() const;

    WindowBridge& m_window;
    std::unique_ptr<LastDocumentMemo> m_ownMemo;
    LastDocumentMemo& m_memo;
    DocumentComparison m_comparison;
    std::function<void(const ChangelistFailure&)> m_failureObserver;
    std::function<ComparisonMethod()> m_methodSource;
    std::function<void(LastDocumentMemo::Entry)> m_disposal;
};

} // namespace reelkeep
