#pragma once

#include "changes/picture/ChangePicture.h"
#include "platform/xml/XmlDocument.h"

#include <optional>
#include <string>

namespace reelkeep {

class Progress;

// The picture of one version's XML export against the one before it, or why there is none.
struct PictureResult {
    std::optional<ChangePicture> picture;
    std::string error;
};

// Compares the documents with the aligned comparison; none when the user cancelled.
std::optional<ChangePicture> changePictureForDocuments(const platform::XmlDocument& newDoc,
                                                       const platform::XmlDocument& oldDoc, Progress& progress);

// Reads both files and compares them with the aligned comparison, the one that pairs clips.
PictureResult changePictureForFiles(const std::string& newFile, const std::string& oldFile, Progress& progress);

} // namespace reelkeep
