#pragma once

#include <cstdint>

namespace reelkeep {

// What the `xmlLimit` setting allows: XML export off, or a project size limit and a backup gap.
// The export is the expensive step, so large projects skip it and the gap thins it out.
struct XMLExportRule {
    static constexpr std::int64_t kDefaultSetting = 5;

    static XMLExportRule forSetting(std::int64_t xmlLimit);

    bool disabled = false;
    // Bytes; 0 for no limit.
    float sizeLimit = 0;
    // How many versions in a row must lack XML before the next one gets it.
    int backupGap = 0;

    // Compared in single precision, as earlier releases did, so the same projects skip XML: above
    // 16 MiB a size a few bytes short of the limit already counts as reaching it.
    bool sizeLimitMet(std::uintmax_t fileSize) const { return static_cast<float>(fileSize) >= sizeLimit; }
};

} // namespace reelkeep
