#pragma once

#include "platform/codes/FourCharCode.h"

// What the stand-in answers: Final Cut Pro's own event class, events and parameters, and the
// private events of the stand-in for tests and demonstrations.
namespace standin {

using platform::fourCharCode;

inline constexpr const char* kBundleIdentifier = "com.apple.FinalCutPro";
inline constexpr const char* kBundleName = "Final Cut Pro";
inline constexpr const char* kDefaultVersion = "7.0.3";

inline constexpr platform::FourCharCode kEventClass = fourCharCode("KeyG");
inline constexpr platform::FourCharCode kListProjects = fourCharCode("fcLP");
inline constexpr platform::FourCharCode kSaveProject = fourCharCode("sfcP");
inline constexpr platform::FourCharCode kCloseProject = fourCharCode("cfcP");
inline constexpr platform::FourCharCode kExportXML = fourCharCode("eXML");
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
inline constexpr platform::FourCharCode keyProjectModified = fourCharCode("fcMd");

// Tests shape the stand-in's next reply with this event: 'mode' names how, 'secs' how long a slow
// reply waits. The edit event puts new content ('xmlD') into an open project ('fcpP') as the
// editor's own unsaved edits.
inline constexpr platform::FourCharCode kStandInClass = fourCharCode("Stnd");
inline constexpr platform::FourCharCode kShapeNextReply = fourCharCode("nxRp");
inline constexpr platform::FourCharCode kEditProject = fourCharCode("edPr");
inline constexpr platform::FourCharCode keyReplyMode = fourCharCode("mode");
inline constexpr platform::FourCharCode keyDelaySeconds = fourCharCode("secs");

} // namespace standin
