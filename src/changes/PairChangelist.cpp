/*
 * Makes the version record for one stored version, compared with the version before it. Project
 * copies are judged by their bytes alone; XML versions are read, parsed and handed to the document
 * comparison. The newer document of each comparison goes into the memo with its UUID and id lists,
 * so when versions are taken in order, it can serve as the older one of the next pair without
 * being read again. Failures on the XML path are logged, told to the failure observer and end in
 * an empty result.
 */
#include "changes/PairChangelist.h"

#include "foundation/ControllerState.h"
#include "foundation/Progress.h"
#include "foundation/WindowBridge.h"
#include "changes/LastDocumentMemo.h"
#include "changes/NodeQueries.h"
#include "changes/VersionFileAccess.h"
#include "platform/AsciiCase.h"
#include "platform/Format.h"
#include "platform/PathNames.h"
#include "support/FWException.h"
#include "support/FWFileManager.h"
#include "support/FWLog.h"
#include "foundation/ProjectFileSearch.h"

#include <algorithm>
#include <chrono>

namespace reelkeep {
namespace {

using Lines = std::vector<std::string>;

constexpr const char* kTooLarge =
    "Project file size exceeds 80 MB and will not be processed. To reduce file sizes, go to the Projects tab and "
    "change Backup from \"Entire Project\" to a specific sequence.";

// The version number as the file name carries it: "Film.00012.xml" gives "00012".
std::string versionNumber(const std::string& file)
{
    return platform::pathExtension(platform::deletingPathExtension(platform::lastPathComponent(file)));
}

// The comparison expects the whitespace between elements to be gone.
std::shared_ptr<const platform::XmlDocument> parsedDocument(const std::string& data)
{
    std::optional<platform::XmlDocument> document = platform::XmlDocument::parse(data, {.dropBlankText = true});
    if (!document)
        return nullptr;
    return std::make_shared<const platform::XmlDocument>(std::move(*document));
}

// The lists travel with the document so that a remembered version needs neither parsing nor these
// XPath searches again. They must be made before the pointer is moved into the entry.
LastDocumentMemo::Entry withLists(std::shared_ptr<const platform::XmlDocument> document)
{
    auto uuids = std::make_shared<const IndexedStringList>(stringValueArrayForXPath("//uuid", *document));
    auto ids = std::make_shared<const IndexedStringList>(stringValueArrayForXPath("//@id", *document));
    return {std::move(document), std::move(uuids), std::move(ids)};
}

// Holds a reference to the caller's path, so it must not outlive the call it was made in.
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

PairChangelist::PairChangelist(const ControllerState& state, WindowBridge& window, LastDocumentMemo& memo)
    : m_state(state), m_window(window), m_memo(memo), m_comparison(window)
{
}

std::optional<VersionRecord> PairChangelist::changelistForFile(const std::string& file,
                                                               const std::optional<std::string>& oldFile,
                                                               Progress& progress)
{
    // Assigned from inside the guarded call, so it stays empty unless recordForFile returns a
    // record.
    std::optional<VersionRecord> record;
    FWException::guard("-[AppController changelistForFile:withOldFile:]",
                       [&] { record = recordForFile(file, oldFile.value_or(std::string()), progress); });
    return record;
}

std::string PairChangelist::comparisonInUse() const { return std::string(comparisonMethodName(currentMethod())); }

ComparisonMethod PairChangelist::currentMethod() const
{
    // The source, when set, is asked at each call, so a changed choice applies from the next
    // comparison on; without one the comparison keeps the method it has.
    return m_methodSource ? m_methodSource() : m_comparison.method();
}

void PairChangelist::forgetLastDocument() { m_memo.forgetDocument(); }

void PairChangelist::forgetLastDocumentMemo() { m_memo.forgetAll(); }

std::optional<VersionRecord> PairChangelist::recordForFile(const std::string& file, const std::string& oldFile,
                                                           Progress& progress)
{
    FWLog::appendLog("Getting changelist for file %@ with old file %@", file, oldFile);
    // Size 0 and the current time stand in when the attributes cannot be read; that alone does not
    // end the work.
    RecordFacts facts{file, versionNumber(file), {0, std::chrono::system_clock::now()}};
    const std::string extension = platform::asciiLowercased(platform::pathExtension(file));
    std::string error;
    if (std::optional<VersionFileAttributes> attributes = versionFileAttributes(file, error)) {
        facts.attributes = *attributes;
        FWLog::appendLog("Project file size is %llu bytes", facts.attributes.size);
    } else {
        FWLog::appendLog("Unable to get attributes for file %@: %@", file, error);
    }
    // The older file's attributes are looked up only to log a failure; the comparison goes on
    // either way.
    const bool hasOldFile = !oldFile.empty();
    if (hasOldFile && !versionFileAttributes(oldFile, error))
        FWLog::appendLog("Unable to get attributes for file %@: %@", oldFile, error);

    if (isProjectFile(file)) {
        // False also when one of the files cannot be read, so the record then says that the XML
        // copy was not generated.
        const bool unchanged = hasOldFile && filesHaveSameContents(file, oldFile);
        return versionRecord(facts,
                             {unchanged ? std::string("No change")
                                        : platform::stringWithFormat("XML copy %@ not generated", facts.version)},
                             "fcp");
    }
    // Another extension is no failure: there is no record, and the observer is not told.
    if (extension != "xml")
        return std::nullopt;
    // A project copy holds no XML to compare with. If version 00006 has only its project copy, the
    // XML of 00007 is therefore a base version.
    if (!hasOldFile || isProjectFile(oldFile))
        return versionRecord(facts, {"(Base version)"}, "xml");
    // Checked before anything is read, and for the newer file only. The record still appears in
    // the list, with the reason as its one line.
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
    std::string error;
    std::optional<std::string> data = readFileUncached(file, error);
    if (!data) {
        fail(platform::stringWithFormat("Unable to load data: %@", error));
        // Progress ends before the sheet is shown. Failures of the older file further down end it
        // too, but show no sheet.
        endProgressAndWait(progress);
        if (m_state.hasGUI)
            showSheet("Unable to load data", error);
        return std::nullopt;
    }
    std::shared_ptr<const platform::XmlDocument> newDocument = parsedDocument(*data);
    // The bytes of a large version are as much again as its tree; they are not needed once parsed.
    data.reset();
    if (!newDocument) {
        fail("Unable to load XML document");
        endProgressAndWait(progress);
        if (m_state.hasGUI)
            showSheet("Unable to XML document", "The file may be corrupt.");
        return std::nullopt;
    }

    // Fetched before the memo is given the newer document. The entry shares ownership of its
    // document and lists, so they stay valid through the comparison whatever the memo then drops.
    std::optional<LastDocumentMemo::Entry> older = m_memo.entryForPath(oldFile);
    if (!older) {
        std::optional<std::string> oldData = readFileUncached(oldFile, error);
        if (!oldData) {
            fail(platform::stringWithFormat("Unable to load prev data: %@", error));
            endProgressAndWait(progress);
            return std::nullopt;
        }
        std::shared_ptr<const platform::XmlDocument> oldDocument = parsedDocument(*oldData);
        if (!oldDocument) {
            fail("Unable to load prev XML document");
            endProgressAndWait(progress);
            return std::nullopt;
        }
        older = withLists(std::move(oldDocument));
    }
    const LastDocumentMemo::Entry newer = withLists(std::move(newDocument));
    // Stored before comparing, so that a comparison without a result still leaves this document
    // for the next pair.
    m_memo.replace(file, newer);

    m_comparison.setMethod(currentMethod());
    // The older lists go before the newer ones, although the newer document goes first. All four
    // have the same type, so the compiler would not notice a swap.
    std::optional<Lines> changelist = m_comparison.changeListForXMLDoc(
        newer.document.get(), older->document.get(), *older->uuids, *older->ids, *newer.uuids, *newer.ids, progress);
    if (!changelist)
        fail("Unable to create change list");
    return changelist;
}

// Only reports; the caller must still return the empty result itself.
void PairChangelist::fail(const std::string& message)
{
    FWLog::appendLog("%@", message);
    if (m_failureObserver)
        m_failureObserver(message);
}

void PairChangelist::endProgressAndWait(Progress& progress)
{
    // The call must wait: the lambda refers to the caller's progress, which may be gone once the
    // caller has returned.
    m_window.performOnMainThread([&progress] { progress.endProgress(); }, true);
}

void PairChangelist::showSheet(const std::string& message, const std::string& informativeText)
{
    AlertRequest alert;
    alert.messageText = message;
    alert.informativeText = informativeText;
    m_window.showAlert(alert);
}

} // namespace reelkeep
