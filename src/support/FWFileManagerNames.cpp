// FWFileManager: names and paths: free names, clean names, wildcard patterns, mirrored folders.
#include "support/FWFileManager.h"

#include "foundation/FWLocalPaths.h"
#include "platform/files/FileManager.h"
#include "platform/text/Format.h"
#include "platform/files/PathNames.h"

#include <array>
#include <string_view>
#include <sys/stat.h>

namespace reelkeep {
namespace {

// Unlike fileExistsAtPath this also sees a link whose target is gone; its name is taken, and
// uniqueFilename must not offer it.
bool itemExists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The white space and line ends that trimming removes, in UTF-8.
constexpr std::array<std::string_view, 11> kBlanks = {
    " ", "\t", "\n", "\r", "\v", "\f", "\xC2\x85", "\xC2\xA0", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE3\x80\x80"};

// Compares whole sequences, as some blanks take two or three bytes. Passes repeat until one
// removes nothing, since blanks can be mixed: in "\t \tA" the first pass takes the tab, the second
// the space and the other tab.
std::string_view trimmed(std::string_view text)
{
    for (bool changed = true; changed;) {
        changed = false;
        for (std::string_view blank : kBlanks) {
            if (text.starts_with(blank)) {
                text.remove_prefix(blank.size());
                changed = true;
            }
            if (text.ends_with(blank)) {
                text.remove_suffix(blank.size());
                changed = true;
            }
        }
    }
    return text;
}

// "*" matches any run of characters, "?" one character (one UTF-8 sequence).
bool isLike(std::string_view name, std::string_view pattern)
{
    auto nextCharacter = [](std::string_view text, size_t at) {
        size_t end = at + 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 sequence, so the end moves past them.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
        return end;
    };
    // starP is the last "*" met and starN the place in the name where its run ends for now. With
    // "*.c" and "a.b.c" the first "." matches but "b" isn't "c", so the run grows until the second
    // "." fits.
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n = nextCharacter(name, n);
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            // A mismatch lengthens the last star's run by one whole character and tries the rest
            // again. Earlier stars need no second try, as the last one can take up whatever they
            // would.
            p = starP + 1;
            n = starN = nextCharacter(name, starN);
        } else {
            return false;
        }
    }
    // Stars left over match an empty run, so "a*" fits "a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// The platform's path components: an absolute path begins with "/", a trailing slash ends with "/".
std::vector<std::string> pathComponents(const std::string& path)
{
    // "/Users//me/" gives "/", "Users", "me", "/": empty parts between slashes are dropped. A lone
    // "/" gives one component, hence the size check at the end.
    std::vector<std::string> components;
    if (path.starts_with('/'))
        components.emplace_back("/");
    for (size_t start = 0; start < path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (end > start)
            components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (path.size() > 1 && path.ends_with('/'))
        components.emplace_back("/");
    return components;
}

} // namespace

// Puts the number before the extension, from 2 upwards: with "Clip.mov" and "Clip 2.mov" taken the
// result is "Clip 3.mov". Nothing is created, so the name is free only as long as no one else
// takes it.
std::string FWFileManager::uniqueFilename(const std::string& path)
{
    if (!itemExists(path))
        return path;
    const std::string extension = platform::pathExtension(path);
    const std::string base = platform::deletingPathExtension(path);
    for (int number = 2;; ++number) {
        std::string candidate = base + platform::stringWithFormat(" %i", number);
        if (!extension.empty())
            candidate += "." + extension;
        if (!itemExists(candidate))
            return candidate;
    }
}

// Drops one leading dot, trims, then leaves out "/" and ":", which separate path parts: ".a/b: "
// becomes "ab". The result can be empty, as for "/:", so callers must be ready for that.
std::string FWFileManager::validateFilename(const std::string& name)
{
    if (name == ".")
        return {};
    std::string_view text = name;
    if (text.starts_with('.'))
        text.remove_prefix(1);
    std::string result;
    for (char c : trimmed(text))
        if (c != '/' && c != ':')
            result.push_back(c);
    return result;
}

std::vector<std::string> FWFileManager::filesMatchingWildcardPath(const std::string& pattern, const Path& base)
{
    // Without a "*" the path comes back unchecked, whether or not it exists. A "?" alone doesn't
    // start a search; it acts as a wildcard only in a component that also has a "*".
    if (pattern.find('*') == std::string::npos)
        return {base ? appendingPathComponent(*base, pattern) : pattern};

    const std::string root = base ? *base : "/";
    std::vector<std::string> candidates{root};
    for (const std::string& component : pathComponents(pattern)) {
        std::vector<std::string> next;
        // The leading "/" stands for the root, which is base if there is one, so an absolute
        // pattern is looked up below base too.
        if (component == "/") {
            next.push_back(root);
        } else if (component.find('*') != std::string::npos) {
            for (const std::string& folder : candidates)
                for (const std::string& name : platform::FileManager::contentsOfDirectory(folder)) {
                    const std::string path = appendingPathComponent(folder, name);
                    if (isLike(name, component) && fileExistsAtPath(path))
                        next.push_back(path);
                }
        } else {
            // A plain component keeps just the candidates in which it exists.
            for (const std::string& folder : candidates) {
                const std::string path = appendingPathComponent(folder, component);
                if (fileExistsAtPath(path))
                    next.push_back(path);
            }
        }
        candidates = std::move(next);
    }
    return candidates;
}

FWFileManager::Path FWFileManager::decodeWildcardPath(const std::string& pattern, const Path& base)
{
    // With several matches the first in listing order wins. With none the pattern is returned as a
    // literal path, its "*" included.
    const std::vector<std::string> matches = filesMatchingWildcardPath(pattern, base);
    if (!matches.empty())
        return matches.front();
    return appendingPathComponent(base, pattern);
}

std::string FWFileManager::createDirectoryStructure(const std::string& source, const std::string& destination)
{
    // A plain folder is mirrored itself; for a file or a package it is the folder around it, so
    // "/a/b/clip.mov" leads to "a/b" below the destination.
    const std::string relative =
        isDirectoryAtPath(source) && !isPackageAtPath(source) ? source : platform::deletingLastPathComponent(source);
    const std::string folder = appendingPathComponent(destination, relative);
    if (!fileExistsAtPath(folder))
        createDirectory(folder);
    // Returned even when the folder couldn't be created.
    return folder;
}

} // namespace reelkeep
