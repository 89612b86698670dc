/*
 * Makes a change picture from two XML exports, given as files or as parsed documents. The file
 * route loads both sides at once, stops at the first side that failed, and hands the documents to
 * the document route. That route runs the comparison with a PicturePairing listening and passes
 * the lines and the pairing on to the builder.
 */
#include "changes/picture/PictureOfFiles.h"

#include "changes/changelist/DocumentComparison.h"
#include "changes/changelist/VersionFileAccess.h"
#include "changes/nodes/NodeQueries.h"
#include "changes/picture/PictureBuilder.h"
#include "platform/process/SideBySide.h"
#include "platform/xml/XmlSubtreeDigest.h"
#include "support/LoggingWindowBridge.h"

namespace reelkeep {
namespace {

// Holds either a document or the reason there is none.
struct LoadedFile {
    std::optional<platform::XmlDocument> document;
    std::string error;
};

// Parsed as the pair changelist parses a version, so that the comparison finds the same lines.
LoadedFile load(const std::string& path)
{
    LoadedFile loaded;
    platform::Result<SequentialFile> file = SequentialFile::open(path);
    if (!file) {
        loaded.error = file.failure().text();
        return loaded;
    }
    platform::XmlParseError parseError;
    loaded.document =
        platform::XmlDocument::parseFile(file->fd(), {.dropBlankText = true, .readOnly = true}, parseError);
    if (loaded.document)
        platform::recordSubtreeDigests(*loaded.document);
    else
        loaded.error = "it is not well-formed XML";
    return loaded;
}

} // namespace

std::optional<ChangePicture> changePictureForDocuments(const platform::XmlDocument& newDoc,
                                                       const platform::XmlDocument& oldDoc, Progress& progress)
{
    LoggingWindowBridge window;
    DocumentComparison comparison(window);
    PicturePairing pairing;
    // Must come before the comparison runs, since the pairing is told of matches only while they
    // are being made.
    pairing.listenTo(comparison);
    const IdentityValues newValues = uuidAndIDValues(newDoc);
    const IdentityValues oldValues = uuidAndIDValues(oldDoc);
    // The documents go in new before old, but their identity values old before new.
    std::optional<std::vector<std::string>> lines = comparison.changeListForXMLDoc(
        &newDoc, &oldDoc, IndexedStringList(oldValues.uuids), IndexedStringList(oldValues.ids),
        IndexedStringList(newValues.uuids), IndexedStringList(newValues.ids), progress);
    if (!lines)
        return std::nullopt;
    return buildChangePicture(newDoc, oldDoc, std::move(*lines), pairing);
}

PictureResult changePictureForFiles(const std::string& newFile, const std::string& oldFile, Progress& progress)
{
    LoadedFile newer;
    LoadedFile older;
    // Each task writes only its own variable, and both are read as soon as this returns. If both
    // fail, only the newer file's error is reported.
    platform::runSideBySide([&] { newer = load(newFile); }, [&] { older = load(oldFile); });
    if (!newer.document)
        return {std::nullopt, newFile + ": " + newer.error};
    if (!older.document)
        return {std::nullopt, oldFile + ": " + older.error};

    std::optional<ChangePicture> picture = changePictureForDocuments(*newer.document, *older.document, progress);
    if (!picture)
        return {std::nullopt, "the comparison was cancelled"};
    return {std::move(picture), {}};
}

} // namespace reelkeep
