#pragma once

namespace reelkeep {

// The watch list in the settings: `filelist`, one dictionary per project.
namespace WatchListKeys {
inline constexpr const char* kFileList = "filelist";
inline constexpr const char* kPath = "path";
inline constexpr const char* kSequences = "sequences";
inline constexpr const char* kSelectedUUID = "selectedUUID";
// True for an XMEML file that an editor exports; entries without it are the editor's projects.
inline constexpr const char* kExportFile = "exportFile";
} // namespace WatchListKeys

} // namespace reelkeep
