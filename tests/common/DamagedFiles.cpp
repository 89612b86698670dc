/*
 * Builds broken substitutes for a property-list file, one for each Kind, so that a reader can be
 * run against them in turn. write() chooses the damage: some kinds are cut or altered from the
 * caller's good text, some are generated whole, and the rest are not regular files at all.
 * snapshot() turns whatever stands at a path into a string, so that a test can take one before and
 * one after and compare the two.
 */
#include "DamagedFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace damaged {
namespace {

constexpr int kDeepLevels = 30000;

void writeBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string deepXml()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict><key>filelist</key>";
    for (int i = 0; i < kDeepLevels; ++i)
        xml += "<array>";
    for (int i = 0; i < kDeepLevels; ++i)
        xml += "</array>";
    return xml + "</dict>\n</plist>\n";
}

// A binary property list of nested one-element arrays: object i holds object i + 1.
std::string deepBinary()
{
    // Object i starts at byte 8 + 5i: the eight-byte header, then a marker and a four-byte
    // reference for each level above. The last object, 29999, is the lone marker 0xA0 (an array of
    // none) at 150003, so the offset table starts at 150004.
    std::string bytes = "bplist00";
    std::vector<std::uint32_t> offsets;
    for (int i = 0; i < kDeepLevels; ++i) {
        offsets.push_back(static_cast<std::uint32_t>(bytes.size()));
        bytes += static_cast<char>(i + 1 < kDeepLevels ? 0xA1 : 0xA0);
        if (i + 1 < kDeepLevels) {
            const std::uint32_t next = static_cast<std::uint32_t>(i + 1);
            // The format stores its integers high byte first, whatever the machine's own order.
            bytes += static_cast<char>(next >> 24);
            bytes += static_cast<char>(next >> 16);
            bytes += static_cast<char>(next >> 8);
            bytes += static_cast<char>(next);
        }
    }
    const std::uint64_t table = bytes.size();
    for (std::uint32_t offset : offsets)
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>(offset >> shift);
    std::string trailer(32, '\0');
    trailer[6] = 4; // offset size
    trailer[7] = 4; // reference size
    auto put64 = [&](std::size_t at, std::uint64_t value) {
        for (int i = 7; i >= 0; --i, value >>= 8)
            trailer[at + static_cast<std::size_t>(i)] = static_cast<char>(value & 0xFF);
    };
    // The object count, the index of the top object and the start of the offset table: a reader
    // finds object 0 through these and goes down the chain from there.
    put64(8, kDeepLevels);
    put64(16, 0);
    put64(24, table);
    return bytes + trailer;
}

} // namespace

std::vector<Kind> allKinds()
{
    return {Kind::Nul,    Kind::DeepNesting, Kind::DeepBinaryNesting, Kind::Fifo,
            Kind::Device, Kind::Truncated,   Kind::BinaryNoise,       Kind::Folder};
}

std::string name(Kind kind)
{
    switch (kind) {
    case Kind::Nul:
        return "a NUL byte";
    case Kind::DeepNesting:
        return "deep XML nesting";
    case Kind::DeepBinaryNesting:
        return "deep binary nesting";
    case Kind::Fifo:
        return "a FIFO";
    case Kind::Device:
        return "a link to /dev/zero";
    case Kind::Truncated:
        return "a truncated file";
    case Kind::BinaryNoise:
        return "binary noise";
    case Kind::Folder:
        return "a folder";
    }
    return "?";
}

void write(Kind kind, const fs::path& path, const std::string& good)
{
    fs::create_directories(path.parent_path());
    switch (kind) {
    case Kind::Nul: {
        std::string bytes = good;
        // The byte goes right behind the six characters of "<dict>", so good must contain that
        // tag.
        bytes.insert(bytes.find("<dict>") + 6, 1, '\0');
        writeBytes(path, bytes);
        break;
    }
    case Kind::DeepNesting:
        writeBytes(path, deepXml());
        break;
    case Kind::DeepBinaryNesting:
        writeBytes(path, deepBinary());
        break;
    case Kind::Fifo:
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        break;
    case Kind::Device:
        fs::create_symlink("/dev/zero", path);
        break;
    case Kind::Truncated:
        writeBytes(path, good.substr(0, good.size() / 2));
        break;
    case Kind::BinaryNoise: {
        // The fixed seed gives the same noise on each run, so a failure can be repeated. The
        // genuine header in front leads a reader that goes by it into its binary parser.
        std::mt19937 random(19);
        std::string bytes = "bplist00";
        for (int i = 0; i < 4096; ++i)
            bytes += static_cast<char>(random());
        writeBytes(path, bytes);
        break;
    }
    case Kind::Folder:
        fs::create_directories(path);
        break;
    }
}

std::string snapshot(const fs::path& path)
{
    std::error_code ignored;
    // The link itself is examined, not its target: reading through to /dev/zero would never end. A
    // FIFO is described by its type alone, because opening one to read waits for a writer.
    const fs::file_status status = fs::symlink_status(path, ignored);
    std::ostringstream text;
    text << static_cast<int>(status.type());
    if (status.type() == fs::file_type::regular) {
        std::ifstream in(path, std::ios::binary);
        text << ':' << in.rdbuf();
    } else if (status.type() == fs::file_type::symlink) {
        text << ':' << fs::read_symlink(path, ignored).string();
    }
    return text.str();
}

} // namespace damaged
