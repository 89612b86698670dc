/*
 * Reads and writes property lists through libplist, converting between its node trees and
 * PlistValue. Reading takes a bounded number of file bytes, checks them, parses them and copies
 * the tree; writing builds a tree and saves it as XML. updateDictionaryFile joins both under a
 * lock file, so that a read, an edit and a write count as one step among callers of that function.
 * Nodes and buffers from libplist are released here and do not reach callers.
 */
#include "platform/plist/PropertyList.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/BoundedFileRead.h"
#include "platform/files/FileLock.h"
#include "platform/plist/PlistBytesCheck.h"
#include <plist/plist.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>

namespace platform::PropertyList {
namespace {

// libplist dates count from the reference date 2001-01-01 00:00:00 UTC.
constexpr std::int64_t kReferenceDateOffset = 978307200;

// Frees a whole tree, children included, so a handle belongs on a root and not on an item inside
// one.
struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistHandle = std::unique_ptr<std::remove_pointer_t<plist_t>, PlistFree>;

PlistValue fromNode(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return PlistValue(value != 0);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // The cast keeps the 64 bits, so a node that toNode made from -1 reads back as -1.
        return PlistValue(static_cast<long long>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return PlistValue(value);
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        char* value = nullptr;
        // libplist allocates the string and the caller frees it; text takes its copy first.
        plist_get_string_val(node, &value);
        std::string text = value ? value : "";
        std::free(value);
        return PlistValue(std::move(text));
    }
    case PLIST_DATE: {
        int32_t seconds = 0, micros = 0;
        plist_get_date_val(node, &seconds, &micros);
        auto since = std::chrono::seconds(seconds + kReferenceDateOffset) + std::chrono::microseconds(micros);
        return PlistValue(PlistDate(std::chrono::duration_cast<PlistDate::duration>(since)));
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        PlistData data(bytes, bytes + length);
        std::free(bytes);
        return PlistValue(std::move(data));
    }
    case PLIST_ARRAY: {
        PlistArray array;
        const uint32_t count = plist_array_get_size(node);
        array.reserve(count);
        // Recurses once per level; fromBytes has bounded the depth by then. The items stay owned
        // by the array node.
        for (uint32_t i = 0; i < count; ++i)
            array.push_back(fromNode(plist_array_get_item(node, i)));
        return PlistValue(std::move(array));
    }
    case PLIST_DICT: {
        PlistDictionary dict;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            // A null item marks the end. The key is a copy to free on each pass, whereas the item
            // is borrowed from the dictionary.
            plist_dict_next_item(node, iter, &key, &item);
            if (!item) {
                std::free(key);
                break;
            }
            // emplace keeps the first value when a key repeats.
            dict.emplace(key ? key : "", fromNode(item));
            std::free(key);
        }
        std::free(iter);
        return PlistValue(std::move(dict));
    }
    default:
        return PlistValue();
    }
}

plist_t toNode(const PlistValue& value)
{
    using Type = PlistValue::Type;
    switch (value.type()) {
    case Type::Boolean:
        return plist_new_bool(value.boolValue());
    case Type::Integer:
        return plist_new_uint(static_cast<uint64_t>(value.integerValue()));
    case Type::Real:
        return plist_new_real(value.doubleValue());
    case Type::String:
        return plist_new_string(value.asString()->c_str());
    case Type::Date: {
        auto micros = std::chrono::duration_cast<std::chrono::microseconds>(value.asDate()->time_since_epoch()).count();
        // Rounds down rather than toward zero, so that rest stays within 0 to 999999: -1500000
        // gives -2 seconds and 500000 microseconds.
        auto seconds = micros / 1000000 - (micros % 1000000 < 0 ? 1 : 0);
        auto rest = micros - seconds * 1000000;
        return plist_new_date(static_cast<int32_t>(seconds - kReferenceDateOffset), static_cast<int32_t>(rest));
    }
    case Type::Data: {
        const PlistData& data = *value.asData();
        return plist_new_data(reinterpret_cast<const char*>(data.data()), data.size());
    }
    case Type::Array: {
        plist_t array = plist_new_array();
        // None has no node form, so it is left out and later items move up: 1, none, 2 is written
        // as 1, 2. The array takes ownership of each appended node.
        for (const PlistValue& item : *value.asArray())
            if (!item.isNone())
                plist_array_append_item(array, toNode(item));
        return array;
    }
    case Type::Dictionary: {
        plist_t dict = plist_new_dict();
        for (const auto& [key, item] : *value.asDictionary())
            if (!item.isNone())
                plist_dict_set_item(dict, key.c_str(), toNode(item));
        return dict;
    }
    case Type::None:
        break;
    }
    // Reached for a top-level none, since nested ones are skipped above; it is written as an empty
    // dictionary.
    return plist_new_dict();
}

} // namespace

std::optional<PlistValue> fromBytes(std::string_view bytes)
{
    // libplist is only given bytes it is known to survive: it aborts on some NUL bytes and
    // recurses once per level of nesting.
    if (bytes.empty() || bytes.size() > kMaxFileBytes || !isSafePropertyListBytes(bytes))
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    if (!root)
        return std::nullopt;
    // owner frees the tree on return; fromNode has copied the content by then, so the result does
    // not depend on it.
    PlistHandle owner(root);
    return fromNode(root);
}

std::optional<PlistValue> readFile(const std::string& path)
{
    Result<std::string> bytes = readRegularFile(path, kMaxFileBytes);
    if (!bytes)
        return std::nullopt;
    return fromBytes(*bytes);
}

std::string toXml(const PlistValue& value)
{
    PlistHandle root(toNode(value));
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    std::string text(xml ? xml : "", length);
    plist_to_xml_free(xml);
    return text;
}

Outcome writeFile(const std::string& path, const PlistValue& value) { return writeFileAtomically(path, toXml(value)); }

std::optional<PlistDictionary> readDictionaryFile(const std::string& path)
{
    auto value = readFile(path);
    if (!value || !value->isDictionary())
        return std::nullopt;
    return std::move(*value->asDictionary());
}

Outcome updateDictionaryFile(const std::string& path, const std::function<bool(PlistDictionary&)>& change,
                             MissingFile missing)
{
    const auto failed = [&](const std::string& reason, int number = 0) { return Failure{path, path, number, reason}; };
    // The lock's or the write's failure, worded after the file it was for.
    const auto failedWith = [&](const Failure& failure) { return failed(failure.text(), failure.number); };
    // Refusing before the folder and the lock file are made leaves neither behind for a missing
    // file.
    std::error_code ignored;
    if (missing == MissingFile::Refuse && !std::filesystem::exists(path, ignored))
        return failed("the file is missing");
    // The lock file lives in this folder, so the folder must come first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    const Result<FileLock> lock = FileLock::acquire(path + ".lock");
    if (!lock)
        return failedWith(lock.failure());
    // Asked again under the lock, since the file may have come or gone while waiting.
    const bool exists = std::filesystem::exists(path, ignored);
    if (!exists && missing == MissingFile::Refuse)
        return failed("the file is missing");
    std::optional<PlistDictionary> current = readDictionaryFile(path);
    // A missing file starts from an empty dictionary, but one that exists and cannot be read stops
    // here; going on would replace its content with just the new entries.
    if (!current && exists)
        return failed("the file cannot be read, so it was left as it is");
    PlistDictionary dict = current.value_or(PlistDictionary{});
    // A false answer from change means there is nothing to write, and it counts as success.
    if (!change(dict))
        return {};
    if (Outcome written = writeFile(path, PlistValue(std::move(dict))); !written)
        return failedWith(written.failure());
    return {};
}

} // namespace platform::PropertyList

namespace platform {

std::ostream& operator<<(std::ostream& out, const PlistValue& value) { return out << PropertyList::toXml(value); }

} // namespace platform
