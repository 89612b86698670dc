#pragma once

#include "platform/codes/OSResult.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

// A reference to one file by its identity rather than its name, in a fixed 80-byte form that can be
// handed to another process of the same user. Any process of the user resolves it back to the
// file's path through the user's catalogue of references (~/Library/Caches/FileReferences, one
// symbolic link per file, named by the identity), so paths of any length fit.
//
// A reference is stale, and resolves to nothing, once its file is gone or another file has taken
// its place (a different inode, or the same inode number born anew).
class FileReference {
public:
    static constexpr std::size_t kSize = 80;
    using Bytes = std::array<std::uint8_t, kSize>;

    // Makes the reference of an existing file (symbolic links followed) and records it in the
    // catalogue. fnfErr when there is no such file, afpAccessDenied when it cannot be examined,
    // ioErr when the catalogue cannot be written.
    static OSResult<FileReference> fromPath(const std::string& path);
    // None unless the bytes are exactly a reference's 80 bytes.
    static std::optional<FileReference> fromBytes(std::span<const std::uint8_t> bytes);

    const Bytes& bytes() const { return m_bytes; }
    // The absolute path of the file, symbolic links resolved; none when the reference is stale or
    // was never recorded for this user.
    std::optional<std::string> path() const;

    bool operator==(const FileReference&) const = default;

private:
    struct Identity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        // Birth time, when the file system keeps one; 0 otherwise.
        std::int64_t bornSeconds = 0;
        std::uint32_t bornNanoseconds = 0;
        bool operator==(const Identity&) const = default;
    };

    explicit FileReference(const Bytes& bytes) : m_bytes(bytes) {}
    static std::optional<Identity> identityOf(const std::string& path, int& error);
    static Bytes encode(const Identity& identity);
    Identity decode() const;
    static std::string catalogueFolder();
    static std::string catalogueEntryName(const Identity& identity);

    Bytes m_bytes{};
};

} // namespace platform
