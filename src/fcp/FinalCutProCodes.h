#pragma once

#include "platform/codes/FourCharCode.h"

// Final Cut Pro's private Apple events: the wire format of the bridge.
namespace reelkeep::fcp {

using platform::fourCharCode;

inline constexpr const char* kBundleIdentifier = "com.apple.FinalCutPro";
// The application signature addresses the events; it is also the class of every event.
inline constexpr platform::FourCharCode kSignature = fourCharCode("KeyG");
// Equal to the signature but used in another place: FinalCutProEvent::create() passes this one as
// the class, while target() puts the signature into the address.
inline constexpr platform::FourCharCode kEventClass = fourCharCode("KeyG");

// Event IDs: the one given to FinalCutProEvent::create() selects the request.
inline constexpr platform::FourCharCode kListProjects = fourCharCode("fcLP");
inline constexpr platform::FourCharCode kSaveProject = fourCharCode("sfcP");
inline constexpr platform::FourCharCode kCloseProject = fourCharCode("cfcP");
inline constexpr platform::FourCharCode kExportProjectXML = fourCharCode("eXML");
inline constexpr platform::FourCharCode kExportItemXML = fourCharCode("gXML");
inline constexpr platform::FourCharCode kExportTableOfContents = fourCharCode("eTCX");
inline constexpr platform::FourCharCode kOpenItem = fourCharCode("fcOI");
inline constexpr platform::FourCharCode kImportXML = fourCharCode("iXML");

inline constexpr platform::FourCharCode keyProjectFile = fourCharCode("fcpP");
inline constexpr platform::FourCharCode keyProjectURL = fourCharCode("fcpU");
inline constexpr platform::FourCharCode keyOverwrite = fourCharCode("fsOF");
inline constexpr platform::FourCharCode keyDiscardChanges = fourCharCode("fcCF");
inline constexpr platform::FourCharCode keyItemUUID = fourCharCode("fcIU");
inline constexpr platform::FourCharCode keyXMLData = fourCharCode("xmlD");
inline constexpr platform::FourCharCode keyOpenProjects = fourCharCode("fcOP");
inline constexpr platform::FourCharCode keyProjectReference = fourCharCode("fcPf");
// In an open project's record: whether it has unsaved edits.
inline constexpr platform::FourCharCode keyProjectModified = fourCharCode("fcMd");

} // namespace reelkeep::fcp
