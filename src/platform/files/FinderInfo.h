#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The 32-byte Finder information of a file or folder, kept in the extended attribute
// "user.com.apple.FinderInfo": type code at byte 0, creator code at 4, Finder flags at 8, all
// big-endian. An item without the attribute has all-zero information.
class FinderInfo {
public:
    static constexpr const char* kAttributeName = "user.com.apple.FinderInfo";
    static constexpr std::uint16_t kHasBundle = 0x2000;

    std::uint32_t typeCode() const { return read32(0); }
    std::uint32_t creatorCode() const { return read32(4); }
    std::uint16_t flags() const { return static_cast<std::uint16_t>(m_bytes[8] << 8 | m_bytes[9]); }
    void setTypeCode(std::uint32_t code) { write32(0, code); }
    void setCreatorCode(std::uint32_t code) { write32(4, code); }
    void setFlags(std::uint16_t flags);

    const std::array<std::uint8_t, 32>& bytes() const { return m_bytes; }

    // None when the item does not exist. A missing, short or unreadable attribute reads as zeros.
    static std::optional<FinderInfo> read(const std::string& path);
    // False when the attribute could not be written.
    [[nodiscard]] bool write(const std::string& path) const;

private:
    std::uint32_t read32(size_t offset) const;
    void write32(size_t offset, std::uint32_t value);

    std::array<std::uint8_t, 32> m_bytes{};
};

} // namespace platform
