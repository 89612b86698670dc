#pragma once

#include "changes/picture/ChangePicture.h"
#include "changes/picture/PicturePairing.h"
#include "platform/xml/XmlDocument.h"

#include <string>
#include <vector>

namespace reelkeep {

// The picture of newDoc against oldDoc, given the lines the aligned comparison made of them and
// what it told of its pairing while it made them.
ChangePicture buildChangePicture(const platform::XmlDocument& newDoc, const platform::XmlDocument& oldDoc,
                                 std::vector<std::string> lines, const PicturePairing& pairing);

} // namespace reelkeep
