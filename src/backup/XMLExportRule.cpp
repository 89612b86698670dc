/*
 * Turns the stored setting into a rule, where a field that a case leaves out keeps its default:
 * not disabled, no limit, no gap.
 */
#include "backup/XMLExportRule.h"

namespace reelkeep {

XMLExportRule XMLExportRule::forSetting(std::int64_t xmlLimit)
{
    constexpr float kMegabyte = 1048576.0f;
    switch (xmlLimit) {
    case 0:
        return {.disabled = true};
    case 1:
        return {.sizeLimit = 1 * kMegabyte, .backupGap = 2};
    case 2:
        return {.sizeLimit = 3 * kMegabyte, .backupGap = 2};
    case 3:
        return {.sizeLimit = 5 * kMegabyte, .backupGap = 1};
    case 4:
        return {.sizeLimit = 10 * kMegabyte, .backupGap = 1};
    case 5:
        return {.sizeLimit = 15 * kMegabyte};
    case 6:
        return {.sizeLimit = 20 * kMegabyte};
    case 7:
        return {.sizeLimit = 30 * kMegabyte};
    default:
        // Values outside 0 to 7, negatives included, allow the export at any size.
        return {};
    }
}

} // namespace reelkeep
