#pragma once

#include "../fcp/StandInFixture.h"
#include "ConsoleCapture.h"

#include "foundation/Settings.h"
#include "backup/VersionStore.h"
#include "fcp/AppleEventsBridge.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FinderInfo.h"
#include "platform/plist/PropertyList.h"
#include "support/FWLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The version store in a throwaway home, with the stand-in Final Cut Pro on the private bus, the
// settings file written by the test and the log lines of the test.
namespace backup_test {

namespace fs = std::filesystem;
using standin_test::Sequence;

inline const std::vector<Sequence> kSequences{
    {"seq-1", "11111111-AAAA-4AAA-8AAA-111111111111", "Rough cut"},
    {"seq-2", "22222222-BBBB-4BBB-8BBB-222222222222", "Titles"},
};

inline std::string fileText(const fs::path& path)
{
    std::string text;
    platform::readWholeFile(path.string(), text);
    return text;
}

// The names in a folder, sorted; empty when it is missing.
inline std::vector<std::string> listing(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (fs::directory_iterator entry(folder, ignored), end; !ignored && entry != end; entry.increment(ignored))
        names.push_back(entry->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// "type/creator" of a file's Finder information, "none" without the file.
inline std::string finderCodes(const fs::path& path)
{
    auto info = platform::FinderInfo::read(path.string());
    if (!info)
        return "none";
    auto text = [](std::uint32_t code) {
        std::string chars;
        for (int shift = 24; shift >= 0; shift -= 8)
            chars += static_cast<char>((code >> shift) & 0xFF);
        return chars;
    };
    return text(info->typeCode()) + "/" + text(info->creatorCode());
}

class BackupTest : public standin_test::StandInTest {
protected:
    void SetUp() override
    {
        StandInTest::SetUp();
        reelkeep::FWLog::createNewLog(std::string("BackupTest"));
    }
    void TearDown() override
    {
        reelkeep::FWLog::finishWriting();
        StandInTest::TearDown();
    }

    void setSettings(const platform::PlistDictionary& settings)
    {
        const fs::path file = m_home.file("Library/Preferences/com.fernwick.Reelkeep.plist");
        ASSERT_TRUE(platform::PropertyList::writeFile(file.string(), settings));
    }

    fs::path storageRoot() const { return m_home.path() / "Library/Application Support/Fernwick/Reelkeep/Versions"; }
    fs::path versionFolder(const std::string& projectFileName) const { return storageRoot() / projectFileName; }

    // An XMEML project at a path inside the home folder; its resolved path.
    std::string writeProjectAt(const std::string& relative, const std::vector<Sequence>& sequences = kSequences,
                               const std::string& projectName = "Interview")
    {
        const fs::path path = m_home.file(relative);
        std::ofstream(path, std::ios::binary) << standin_test::xmemlProject(projectName, sequences);
        return fs::canonical(path).string();
    }

    // An XMEML project of exactly `size` bytes, padded with comments (short ones: the parser refuses a
    // single text of more than 10 MB).
    std::string writeProjectOfSize(const std::string& relative, std::uintmax_t size)
    {
        const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xmeml version=\"5\">\n";
        const std::string tail = "<project><name>Big</name><children>\n<sequence id=\"seq-1\"><uuid>" +
                                 kSequences[0].uuid +
                                 "</uuid><name>Rough cut</name></sequence>\n</children></project>\n</xmeml>\n";
        const std::string comment = "<!--" + std::string(1000, 'x') + "-->\n";
        std::string padding;
        padding.reserve(size);
        while (head.size() + padding.size() + 2 * comment.size() + tail.size() <= size)
            padding += comment;
        padding += "<!--" + std::string(size - head.size() - padding.size() - tail.size() - 8, 'x') + "-->\n";
        const fs::path path = m_home.file(relative);
        std::ofstream(path, std::ios::binary) << head << padding << tail;
        EXPECT_EQ(fs::file_size(path), size);
        return fs::canonical(path).string();
    }

    // The messages of the log lines written so far in this test.
    static std::vector<std::string> logMessages()
    {
        reelkeep::FWLog::finishWriting();
        std::ifstream in(reelkeep::FWLog::sharedController().currentLogPath());
        std::vector<std::string> messages;
        for (std::string line; std::getline(in, line);)
            if (auto dash = line.find(" - "); dash != std::string::npos)
                messages.push_back(line.substr(dash + 3));
        return messages;
    }
    static std::size_t logCount(const std::string& message)
    {
        const auto messages = logMessages();
        return static_cast<std::size_t>(std::count(messages.begin(), messages.end(), message));
    }

    reelkeep::SettingsFile m_settingsFile;
    std::vector<std::string> m_storedFiles;
    reelkeep::AppleEventsBridge m_finalCutPro;
    reelkeep::VersionStore m_store{m_settingsFile, m_finalCutPro,
                                   [this](const std::string& path) { m_storedFiles.push_back(path); }};
};

} // namespace backup_test
