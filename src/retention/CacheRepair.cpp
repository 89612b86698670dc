/*
 * Edits a cache dictionary in memory when one version file is leaving; loading and saving are the
 * caller's work. The version stamp is lifted out, the record is located, the record after it is
 * patched if needed, the record is erased and the stamp is put back. Positions in key order decide
 * which patch applies, so the patching has to happen while the removed record is still in place.
 */
#include "retention/CacheRepair.h"

#include "foundation/VersionRecord.h"

#include <iterator>
#include <optional>

namespace reelkeep {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;

namespace {

// The cache's program-version stamp, beside the records.
constexpr const char* kVersionKey = "version";
constexpr const char* kChangelistKey = VersionRecordKeys::kChangelist;

bool isXmlRecord(const PlistValue& record)
{
    const PlistValue* type = record.find(VersionRecordKeys::kType);
    return type && type->isString() && *type->asString() == "xml";
}

const PlistArray* changelistOf(const PlistValue& record)
{
    const PlistValue* changelist = record.find(kChangelistKey);
    return changelist ? changelist->asArray() : nullptr;
}

// Lines that only say nothing changed are not worth carrying into the next version.
bool carriesChanges(const PlistArray* lines)
{
    if (!lines || lines->empty() || !lines->front().isString())
        return false;
    const std::string& first = *lines->front().asString();
    return first != "No change" && first != "No notable changes";
}

void makeBaseVersion(PlistValue& record)
{
    if (PlistDictionary* fields = record.asDictionary())
        (*fields)[kChangelistKey] = PlistArray{PlistValue("(Base version)")};
}

void appendLines(PlistValue& record, const PlistArray& lines)
{
    PlistDictionary* fields = record.asDictionary();
    if (!fields)
        return;
    // Indexing creates the field when it is missing; anything that is not an array is replaced by
    // a fresh list.
    PlistValue& changelist = (*fields)[kChangelistKey];
    PlistArray merged = changelist.isArray() ? *changelist.asArray() : PlistArray{};
    merged.insert(merged.end(), lines.begin(), lines.end());
    changelist = PlistValue(std::move(merged));
}

} // namespace

bool removeRecordFromCache(PlistDictionary& cache, const std::string& fileName)
{
    // The program version is not a record: keep it out of the key order.
    std::optional<PlistValue> version;
    // Left in place, the stamp would raise the count by one and could be taken for the next
    // record.
    if (auto stamp = cache.find(kVersionKey); stamp != cache.end()) {
        version = std::move(stamp->second);
        cache.erase(stamp);
    }
    const auto restoreVersion = [&] {
        if (version)
            cache[kVersionKey] = std::move(*version);
    };

    const auto removed = cache.find(fileName);
    if (removed == cache.end()) {
        restoreVersion();
        return false;
    }
    if (isXmlRecord(removed->second)) {
        const auto index = static_cast<size_t>(std::distance(cache.begin(), removed));
        const size_t count = cache.size();
        const auto next = std::next(removed);
        // The count test keeps next off the end when the only record goes.
        if (index == 0 && count > 1) {
            makeBaseVersion(next->second);
        } else if (index > 0 && index + 2 < count) {
            // With five records, index 2 passes (4 < 5) and hands its lines to index 3; index 3
            // does not (5 < 5), so its lines are dropped.
            const PlistArray* lines = changelistOf(removed->second);
            if (carriesChanges(lines))
                appendLines(next->second, *lines);
        }
    }
    cache.erase(removed);
    restoreVersion();
    return true;
}

} // namespace reelkeep
