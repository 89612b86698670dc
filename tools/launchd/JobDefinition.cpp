/*
 * Turns a job property list on disk into a JobDefinition. readJobFile checks the file's owner and
 * mode, reads its dictionary, demands a label and then takes the remaining keys through Reader. A
 * failure that leaves no usable job ends up in error, while an optional key with a bad value costs
 * only a warning and counts as absent. readJobLabel shares the first reading steps but stops at
 * the label.
 */
#include "JobDefinition.h"

#include "platform/plist/PropertyList.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace launchd {
namespace {

using platform::PlistDictionary;
using platform::PlistValue;

// Calls stat first so that a missing or unreachable file is reported with the system's reason;
// what gets past that but doesn't parse to a dictionary gets the general message. error is written
// only on failure.
std::optional<PlistDictionary> readDictionary(const std::string& path, std::string& error)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = "Couldn't stat(\"" + path + "\"): " + std::strerror(errno);
        return std::nullopt;
    }
    auto value = platform::PropertyList::readFile(path);
    if (!value || !value->isDictionary()) {
        error = path + ": not a job property list";
        return std::nullopt;
    }
    return *value->asDictionary();
}

// A Label that is empty or not a string is treated like a missing one, because jobs are kept and
// addressed by label.
std::optional<std::string> labelOf(const PlistDictionary& dict, const std::string& path, std::string& error)
{
    const PlistValue* label = platform::valueForKey(dict, "Label");
    if (!label || !label->isString() || label->asString()->empty()) {
        error = path + ": the job has no Label";
        return std::nullopt;
    }
    return *label->asString();
}

// Typed access to the job's keys. A missing key is silent, since the keys read this way are
// optional one by one. It holds references only, so the dictionary and the warning list must
// outlive it.
class Reader {
public:
    Reader(const PlistDictionary& dict, std::vector<std::string>& warnings) : m_dict(dict), m_warnings(warnings) {}

    // The value under key when it has the type; a value of another type is ignored with a warning.
    const PlistValue* get(const char* key, PlistValue::Type type, const char* typeName)
    {
        const PlistValue* value = platform::valueForKey(m_dict, key);
        if (!value)
            return nullptr;
        if (value->type() != type) {
            m_warnings.push_back(std::string("ignoring ") + key + ": not " + typeName);
            return nullptr;
        }
        return value;
    }

    // Missing and mistyped both give false, so a key written as the integer 1 doesn't switch the
    // option on; it adds a warning.
    bool boolean(const char* key)
    {
        const PlistValue* value = get(key, PlistValue::Type::Boolean, "a boolean");
        return value && value->boolValue();
    }

    // All or nothing: for ["a", 5] the result is nullopt with one warning, not ["a"], so a job
    // never runs with part of its arguments. An empty array gives an empty list without a warning.
    std::optional<std::vector<std::string>> strings(const char* key)
    {
        const PlistValue* value = get(key, PlistValue::Type::Array, "an array of strings");
        if (!value)
            return std::nullopt;
        std::vector<std::string> result;
        for (const PlistValue& item : *value->asArray()) {
            if (!item.isString()) {
                m_warnings.push_back(std::string("ignoring ") + key + ": not an array of strings");
                return std::nullopt;
            }
            result.push_back(*item.asString());
        }
        return result;
    }

private:
    const PlistDictionary& m_dict;
    std::vector<std::string>& m_warnings;
};

// stat follows symbolic links, so the owner and mode of the target count, not those of the link.
// Mode 0644 passes; 0664 is refused for its group write bit.
bool hasSafeOwnership(const std::string& path, std::string& error)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = "Couldn't stat(\"" + path + "\"): " + std::strerror(errno);
        return false;
    }
    if (info.st_uid != ::getuid() && info.st_uid != 0) {
        error = "Dubious ownership on file (skipping): " + path;
        return false;
    }
    if (info.st_mode & (S_IWGRP | S_IWOTH)) {
        error = "Dubious permissions on file (skipping): " + path;
        return false;
    }
    return true;
}

} // namespace

// result.job is set only at the very end, so each early return leaves it empty with error filled
// in. Warnings may be present either way.
JobFileResult readJobFile(const std::string& path)
{
    JobFileResult result;
    if (!hasSafeOwnership(path, result.error))
        return result;
    auto dict = readDictionary(path, result.error);
    if (!dict)
        return result;
    auto label = labelOf(*dict, path, result.error);
    if (!label)
        return result;

    JobDefinition job;
    job.label = *label;
    Reader reader(*dict, result.warnings);
    if (const PlistValue* program = reader.get("Program", PlistValue::Type::String, "a string"))
        job.program = *program->asString();
    job.arguments = reader.strings("ProgramArguments").value_or(std::vector<std::string>{});
    if (job.program.empty() && job.arguments.empty()) {
        result.error = path + ": the job has neither Program nor ProgramArguments";
        return result;
    }
    // With only ProgramArguments ["ls", "-l"], program becomes "ls" with searchPath set, and
    // arguments keep "ls" as argument 0. A Program given by the job is never looked up in PATH.
    if (job.program.empty()) {
        job.program = job.arguments.front();
        job.searchPath = true;
    }
    // With only a Program, its path serves as argument 0, so arguments are never empty in a
    // finished job.
    if (job.arguments.empty())
        job.arguments.push_back(job.program);

    job.watchPaths = reader.strings("WatchPaths").value_or(std::vector<std::string>{});
    if (const PlistValue* interval = reader.get("StartInterval", PlistValue::Type::Integer, "an integer")) {
        // The range is tested before the cast to int: 2147483648 would not fit. 0 is rejected as
        // well, as it stands for no interval.
        if (interval->integerValue() > 0 && interval->integerValue() <= INT32_MAX)
            job.startInterval = static_cast<int>(interval->integerValue());
        else
            result.warnings.push_back("ignoring StartInterval: not a positive number of seconds");
    }
    // Out-of-range values are pulled to the nearest limit without a warning: 40 becomes 19 and -30
    // becomes -20. Clamping before the cast keeps a huge value from being cut to an unrelated one.
    if (const PlistValue* nice = reader.get("Nice", PlistValue::Type::Integer, "an integer"))
        job.nice = static_cast<int>(std::clamp<std::int64_t>(nice->integerValue(), -20, 19));
    job.runAtLoad = reader.boolean("RunAtLoad");
    job.startOnMount = reader.boolean("StartOnMount");
    job.lowPriorityIO = reader.boolean("LowPriorityIO");
    result.job = std::move(job);
    return result;
}

// Skips the owner and mode checks and ignores the other keys, as only the label is returned. When
// the dictionary can't be read, labelOf is not called, so error still holds the reason from the
// step that failed.
platform::Result<std::string> readJobLabel(const std::string& path)
{
    std::string error;
    const auto dict = readDictionary(path, error);
    auto label = dict ? labelOf(*dict, path, error) : std::nullopt;
    if (!label)
        return platform::Failure{error, path};
    return std::move(*label);
}

} // namespace launchd
