/*
 * Reduces the present state of a list of paths to one 16-digit hex text, so that two states can be
 * told apart by comparing texts. For each path the name and stat fields go into a running hash,
 * then those of its direct entries if it opens as a folder. Deeper levels are not entered and no
 * file content is read. The order of the paths counts too, so callers must pass the same list in
 * the same order for digests to be comparable.
 */
#include "WatchedState.h"

#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>

namespace launchd {
namespace {

// FNV-1a: the digest is stored in the runner's state file, so it must not change between builds.
class Digest {
public:
    void add(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            m_value = (m_value ^ bytes[i]) * 0x100000001b3ULL;
    }
    // The terminating null is hashed as well and marks where a text ends: "ab" then "c" gives
    // other bytes than "a" then "bc".
    void add(const std::string& text) { add(text.data(), text.size() + 1); }
    template <class Number> void addNumber(Number number) { add(&number, sizeof number); }

    std::string hex() const
    {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(m_value));
        return text;
    }

private:
    std::uint64_t m_value = 0xcbf29ce484222325ULL;
};

void addFile(Digest& digest, const std::string& path)
{
    digest.add(path);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // A path that stat cannot read still leaves a mark, so that a file appearing or vanishing
        // changes the digest.
        digest.addNumber(-1);
        return;
    }
    // Each field is widened to long long and added by itself, which keeps the padding bytes of
    // struct stat out of the digest.
    for (const auto number :
         {static_cast<long long>(info.st_dev), static_cast<long long>(info.st_ino),
          static_cast<long long>(info.st_size), static_cast<long long>(info.st_mode),
          static_cast<long long>(info.st_mtim.tv_sec), static_cast<long long>(info.st_mtim.tv_nsec),
          static_cast<long long>(info.st_ctim.tv_sec), static_cast<long long>(info.st_ctim.tv_nsec)})
        digest.addNumber(number);
}

} // namespace

std::string watchedPathsState(const std::vector<std::string>& paths)
{
    Digest digest;
    for (const std::string& path : paths) {
        addFile(digest, path);
        DIR* folder = ::opendir(path.c_str());
        // A plain file or a missing path does not open as a folder; what addFile took in above is
        // then its whole share.
        if (!folder)
            continue;
        // readdir's order is the folder's own and stays put while the folder is unchanged.
        while (const dirent* entry = ::readdir(folder)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                addFile(digest, path + "/" + name);
        }
        ::closedir(folder);
    }
    return digest.hex();
}

} // namespace launchd
