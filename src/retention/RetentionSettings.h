#pragma once

#include "platform/plist/PlistValue.h"

#include <cstdint>
#include <optional>
#include <string>

namespace reelkeep {

// The retention rules as the background pass reads them from the settings file. A missing key,
// or an unreadable file, means the reader's own fallback (which differs from the window's
// registered default for currentDayCount: 1 day here, 3 there).
struct RetentionSettings {
    bool manageBackups = true;
    bool minLimitSet = true;
    std::int64_t minLimit = 25;
    std::int64_t currentDayCount = 1;
    bool currentBackupLimitSet = false;
    std::int64_t currentBackupLimit = 30;
    bool deleteBackupSet = true;
    std::int64_t deleteBackupCount = 90;
    std::int64_t oldBackupType = 0;
    std::int64_t oldBackupCount = 1;
    bool oldBackupLimitSet = true;
    std::int64_t oldBackupLimit = 30;
    std::int64_t removalType = 0;
    std::string storagePath;

    static RetentionSettings fromDictionary(const std::optional<platform::PlistDictionary>& settings);
};

} // namespace reelkeep
