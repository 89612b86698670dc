#pragma once

#include "platform/codes/Failure.h"
#include "platform/plist/PlistValue.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Property lists in the XML and binary encodings, read and written with libplist.
namespace PropertyList {

// Larger property lists are refused unread; the largest the system writes, a changelist cache of
// a long-lived project, stays far below it.
inline constexpr std::size_t kMaxFileBytes = 128 * 1024 * 1024;

// Parses either encoding; none when the bytes are not a property list, hold a NUL byte outside
// the binary encoding or nest deeper than any property list of the system.
std::optional<PlistValue> fromBytes(std::string_view bytes);
// Reads a whole regular file without blocking on a FIFO or device; none when it is missing,
// unreadable, not a regular file, larger than kMaxFileBytes or not a property list.
std::optional<PlistValue> readFile(const std::string& path);
std::string toXml(const PlistValue& value);
// Writes the XML encoding atomically.
Outcome writeFile(const std::string& path, const PlistValue& value);

// A file whose root is a dictionary; none when it is missing, unreadable or anything else.
std::optional<PlistDictionary> readDictionaryFile(const std::string& path);
enum class MissingFile { Create, Refuse };

// Reads the dictionary file (a missing one is empty), lets change edit it and, when change answers
// true, writes the whole dictionary back atomically, creating the folder. A file that exists but is
// no readable dictionary is never replaced, since that would lose everything else it holds: a
// failure. With MissingFile::Refuse a missing file stays missing: a failure. Every update holds the
// lock file "<path>.lock" from the read to the write, so that updates by other processes are not
// lost. A failure is worded "<path>: <reason>".
Outcome updateDictionaryFile(const std::string& path, const std::function<bool(PlistDictionary&)>& change,
                             MissingFile missing = MissingFile::Create);

} // namespace PropertyList
} // namespace platform
