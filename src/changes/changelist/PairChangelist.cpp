/*
 * Turns a pair of stored version files into the record of the newer one. recordForFile settles the
 * cases that need no XML comparison first: project files, other kinds, base versions and files at
 * the size limit. What is left goes to compareXMLFiles, which takes the older document from the
 * memo or parses it beside the newer one, puts the newer one in the memo and then runs the
 * comparison. Over consecutive versions the newer document of one call is thus the older one of
 * the next. Workers made by workerSource have a memo of their own, so threads don't replace each
 * other's entry.
 */
#include "changes/changelist/PairChangelist.h"

#include "foundation/ControllerState.h"
#include "foundation/Progress.h"
#include "foundation/WindowBridge.h"
#include "changes/changelist/LastDocumentMemo.h"
#include "changes/nodes/NodeQueries.h"
#include "changes/changelist/VersionFileAccess.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Format.h"
#include "platform/files/PathNames.h"
#include "platform/process/SideBySide.h"
#include "platform/xml/XmlSubtreeDigest.h"
#include "support/FWException.h"
#include "support/FWFileManager.h"
#include "support/FWLog.h"
#include "foundation/ProjectFileSearch.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <utility>

namespace reelkeep {
namespace {

using Lines = std::vector<std::string>;

// The figure in this text is written out by hand, so it has to change together with kSizeLimit.
constexpr const char* kTooLarge =
    "Project file size exceeds 80 MB and will not be processed. To reduce file sizes, go to the Projects tab and "
    "change Backup from \"Entire Project\" to a specific sequence.";

// The version number as the file name carries it: "Film.00012.xml" gives "00012".
std::string versionNumber(const std::string& file)
{
    return platform::pathExtension(platform::deletingPathExtension(platform::lastPathComponent(file)));
}

LastDocumentMemo::Entry withLists(std::shared_ptr<const platform::XmlDocument> document)
{
    IdentityValues values = uuidAndIDValues(*document);
    auto uuids = std::make_shared<const IndexedStringList>(std::move(values.uuids));
    auto ids = std::make_shared<const IndexedStringList>(std::move(values.ids));
    return {std::move(document), std::move(uuids), std::move(ids)};
}

// What reading and parsing one version's XML gave: its document with its lists, or why not.
struct LoadedVersion {
    // Three outcomes: opened false leaves the reason in readError, opened true without an entry
    // leaves it in parseError, and an entry means both steps worked.
    std::optional<LastDocumentMemo::Entry> entry;
    bool opened = false;
    // Why the file could not be opened.
    std::string readError;
    // Why the opened file could not be parsed.
    platform::XmlParseError parseError;
};

// The comparison expects the whitespace between elements to be gone. The lists are made on the
// thread that parsed the document, while the tree is still in its caches.
LoadedVersion loadVersion(const std::string& path)
{
    LoadedVersion loaded;
    platform::Result<SequentialFile> file = SequentialFile::open(path);
    if (!file) {
        loaded.readError = file.failure().text();
        return loaded;
    }
    loaded.opened = true;
    std::optional<platform::XmlDocument> document =
        platform::XmlDocument::parseFile(file->fd(), {.dropBlankText = true, .readOnly = true}, loaded.parseError);
    if (document) {
        // Has to come before the next line, which moves the tree into a shared pointer to const,
        // through which it can no longer be changed.
        platform::recordSubtreeDigests(*document);
        loaded.entry = withLists(std::make_shared<const platform::XmlDocument>(std::move(*document)));
    }
    return loaded;
}

// Both versions at the same time, each parse on a thread of its own (the library keeps each to its
// own context) unless the files are too small to be worth it; the older one only when the memo does
// not already hold it.
std::pair<LoadedVersion, std::optional<LoadedVersion>> loadVersions(const std::string& file, const std::string& oldFile,
                                                                    bool olderNeeded)
{
    if (!olderNeeded)
        return {loadVersion(file), std::nullopt};
    constexpr std::uintmax_t kBytesWorthAThread = 128 * 1024;
    std::error_code unknownSize;
    std::optional<LoadedVersion> older;
    LoadedVersion newer;
    // Each task writes a variable of its own, so they need no lock. The newer file's size alone
    // decides: 131072 bytes or more earns the thread. When the size can't be read, file_size gives
    // the largest value, so the thread is used and the failure shows up when the file is opened.
    platform::runSideBySide([&] { older = loadVersion(oldFile); }, [&] { newer = loadVersion(file); },
                            std::filesystem::file_size(file, unknownSize) >= kBytesWorthAThread);
    return {std::move(newer), std::move(older)};
}

// Holds the path by reference, so it must not outlive the string given to recordForFile.
struct RecordFacts {
    const std::string& file;
    std::string version;
    VersionFileAttributes attributes;
};

VersionRecord versionRecord(const RecordFacts& facts, Lines changelist, const char* type)
{
    return VersionRecord{
        .changelist = std::move(changelist),
        .version = facts.version,
        .date = facts.attributes.modificationDate,
        .size = FWFileManager::formatFileSize(static_cast<double>(facts.attributes.size)),
        .file = facts.file,
        .type = type,
    };
}

} // namespace

PairChangelist::PairChangelist(WindowBridge& window, LastDocumentMemo& memo)
    : m_window(window), m_memo(memo), m_comparison(window)
{
}

// Relies on m_ownMemo being declared before m_memo: members are set up in declaration order, and
// the reference is taken from the pointer already stored.
PairChangelist::PairChangelist(WindowBridge& window, std::unique_ptr<LastDocumentMemo> memo)
    : m_window(window), m_ownMemo(std::move(memo)), m_memo(*m_ownMemo), m_comparison(window)
{
}

// The comparison is fixed for the worker, so that every thread of a refresh runs the one the cache
// is stamped with, and the settings are not read from several threads.
std::unique_ptr<VersionRecordSource> PairChangelist::workerSource() const
{
    std::unique_ptr<PairChangelist> worker(new PairChangelist(m_window, std::make_unique<LastDocumentMemo>()));
    // The worker gets no method source, so its currentMethod falls back to the method set here,
    // whatever the setting becomes later.
    worker->m_comparison.setMethod(currentMethod());
    return worker;
}

std::optional<VersionRecord> PairChangelist::changelistForFile(const std::string& file,
                                                               const std::optional<std::string>& oldFile,
                                                               Progress& progress)
{
    std::optional<VersionRecord> record;
    // The record is assigned when recordForFile returns, so an exception on the way leaves it
    // empty. A missing old file becomes an empty path, which recordForFile takes as a base
    // version.
    FWException::guard("-[AppController changelistForFile:withOldFile:]",
                       [&] { record = recordForFile(file, oldFile.value_or(std::string()), progress); });
    return record;
}

std::string PairChangelist::comparisonInUse() const { return std::string(comparisonMethodName(currentMethod())); }

ComparisonMethod PairChangelist::currentMethod() const
{
    return m_methodSource ? m_methodSource() : m_comparison.method();
}

void PairChangelist::forgetLastDocument() { m_memo.forgetDocument(); }

void PairChangelist::forgetLastDocumentMemo() { m_memo.forgetAll(); }

std::optional<VersionRecord> PairChangelist::recordForFile(const std::string& file, const std::string& oldFile,
                                                           Progress& progress)
{
    FWLog::appendLog("Getting changelist for file %@ with old file %@", file, oldFile);
    // Size 0 and the current time stand in until the attributes are read. If that fails they stay,
    // and a size of 0 passes the limit check below.
    RecordFacts facts{file, versionNumber(file), {0, std::chrono::system_clock::now()}};
    const std::string extension = platform::asciiLowercased(platform::pathExtension(file));
    if (platform::Result<VersionFileAttributes> attributes = versionFileAttributes(file)) {
        facts.attributes = *attributes;
        FWLog::appendLog("Project file size is %llu bytes", facts.attributes.size);
    } else {
        FWLog::appendLog("Unable to get attributes for file %@: %@", file, attributes.failure().text());
    }
    const bool hasOldFile = !oldFile.empty();
    if (hasOldFile) {
        if (platform::Result<VersionFileAttributes> older = versionFileAttributes(oldFile); !older)
            FWLog::appendLog("Unable to get attributes for file %@: %@", oldFile, older.failure().text());
    }

    if (isProjectFile(file)) {
        // Project files are compared byte by byte, not as XML. Without an old file there is
        // nothing to equal, so version 00012 gets "XML copy 00012 not generated".
        const bool unchanged = hasOldFile && filesHaveSameContents(file, oldFile);
        return versionRecord(facts,
                             {unchanged ? std::string("No change")
                                        : platform::stringWithFormat("XML copy %@ not generated", facts.version)},
                             "fcp");
    }
    if (extension != "xml")
        return std::nullopt;
    // An older project file offers no XML to compare with, so the version starts a new base. This
    // comes before the size check, so a large base version still gets its normal record.
    if (!hasOldFile || isProjectFile(oldFile))
        return versionRecord(facts, {"(Base version)"}, "xml");
    // The limit is 83886080 bytes, and a file of exactly that size is already refused. The version
    // keeps a record, marked noProcess, instead of being left out.
    if (facts.attributes.size >= kSizeLimit) {
        VersionRecord record = versionRecord(facts, {kTooLarge}, "xml");
        record.noProcess = true;
        return record;
    }
    std::optional<Lines> changelist = compareXMLFiles(file, oldFile, progress);
    if (!changelist)
        return std::nullopt;
    return versionRecord(facts, std::move(*changelist), "xml");
}

std::optional<Lines> PairChangelist::compareXMLFiles(const std::string& file, const std::string& oldFile,
                                                     Progress& progress)
{
    // The entry shares ownership of the document and lists, so they stay alive here even if the
    // memo is cleared during the comparison.
    std::optional<LastDocumentMemo::Entry> older = m_memo.entryForPath(oldFile);
    auto [newer, olderLoaded] = loadVersions(file, oldFile, !older);
    // Failures are told in the order of reading one file after the other: the newer file's first.
    if (!newer.opened) {
        // A failure up to this point returns before the memo is replaced, so its earlier entry
        // stays. Problems with the newer file are also reported to the window, while those with
        // the older one are just logged and passed to the observer.
        fail({platform::stringWithFormat("Unable to load data: %@", newer.readError), file});
        endProgressAndWait(progress);
        m_window.reportFailure({"Unable to load data", newer.readError});
        return std::nullopt;
    }
    if (!newer.entry) {
        fail({"Unable to load XML document", file}, newer.parseError.kind);
        endProgressAndWait(progress);
        m_window.reportFailure({"Unable to XML document", "The file may be corrupt."});
        return std::nullopt;
    }
    if (olderLoaded) {
        if (!olderLoaded->opened) {
            fail({platform::stringWithFormat("Unable to load prev data: %@", olderLoaded->readError), oldFile});
            endProgressAndWait(progress);
            return std::nullopt;
        }
        if (!olderLoaded->entry) {
            fail({"Unable to load prev XML document", oldFile}, olderLoaded->parseError.kind);
            endProgressAndWait(progress);
            return std::nullopt;
        }
        older = std::move(olderLoaded->entry);
    }
    // Copies the shared pointers, so newer.entry stays usable below. Storing it before the
    // comparison lets the next version find this document even when the comparison gives no
    // changelist.
    LastDocumentMemo::Entry replaced = m_memo.replace(file, *newer.entry);

    m_comparison.setMethod(currentMethod());
    std::optional<Lines> changelist =
        m_comparison.changeListForXMLDoc(newer.entry->document.get(), older->document.get(), *older->uuids, *older->ids,
                                         *newer.entry->uuids, *newer.entry->ids, progress);
    // Must follow the comparison, which reads the trees through plain pointers. After a memo hit,
    // replaced and older usually share one tree, so the disposal gets two shares of it, and the
    // tree is freed when the last one goes.
    if (m_disposal) {
        m_disposal(std::move(replaced));
        m_disposal(std::move(*older));
    }
    if (!changelist)
        fail({"Unable to create change list", file});
    return changelist;
}

// Logs and tells the observer, nothing more: ending the progress display and returning none is
// left to the caller.
void PairChangelist::fail(const platform::Failure& failure, std::optional<platform::XmlParseFailure> parseFailure)
{
    FWLog::appendLog("%@", failure.text());
    if (m_failureObserver)
        m_failureObserver({failure, parseFailure});
}

void PairChangelist::endProgressAndWait(Progress& progress)
{
    // The task holds progress by reference, so waiting for it also keeps that reference valid.
    m_window.performOnMainThread([&progress] { progress.endProgress(); }, true);
}

} // namespace reelkeep
