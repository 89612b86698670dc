#pragma once

namespace reelkeep {

// The watch list in the settings: `filelist`, one dictionary per project.
namespace WatchListKeys {
inline constexpr const char* kFileList = "filelist";
inline constexpr const char* kPath = "path";
inline constexpr const char* kSequences = "sequences";
inline constexpr const char* kSelectedUUID = "selectedUUID";
} // namespace WatchListKeys

} // namespace reelkeep
