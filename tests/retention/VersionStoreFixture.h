#pragma once

#include "TempHome.h"
#include "support/FWLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

// A throwaway home with version folders whose files carry dates set by the test, and the log
// lines written meanwhile.
class VersionStoreFixture : public ::testing::Test {
protected:
    void SetUp() override { reelkeep::FWLog::createNewLog(std::string("RetentionTest")); }
    void TearDown() override { reelkeep::FWLog::finishWriting(); }

    std::filesystem::path storageRoot() const
    {
        return m_home.path() / "Library/Application Support/Fernwick/Reelkeep/Versions";
    }
    std::filesystem::path trash() const { return m_home.path() / ".local/share/Trash/files"; }

    std::filesystem::path makeFile(const std::filesystem::path& path, std::chrono::system_clock::time_point date,
                                   const std::string& contents = "version") const
    {
        std::filesystem::create_directories(path.parent_path());
        // The unnamed stream closes at the end of this statement. The dates must be set after
        // that, because a later flush would stamp the file with the current time.
        std::ofstream(path) << contents;
        const auto since = date.time_since_epoch();
        const auto whole = std::chrono::duration_cast<std::chrono::seconds>(since);
        // Access and modification time both get the date, cut to whole seconds.
        const timespec times[2] = {{whole.count(), 0}, {whole.count(), 0}};
        EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
        return path;
    }

    static std::set<std::string> namesIn(const std::filesystem::path& folder)
    {
        std::set<std::string> names;
        std::error_code ignored;
        // With the error code overload, a missing folder yields an empty set instead of an
        // exception.
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
            names.insert(entry.path().filename().string());
        return names;
    }

    // The messages of the log lines written so far.
    static std::vector<std::string> logMessages()
    {
        reelkeep::FWLog::finishWriting();
        std::ifstream in(reelkeep::FWLog::sharedController().currentLogPath());
        std::vector<std::string> messages;
        std::string line;
        // The message begins after the first " - ", so a later " - " stays part of it. Lines
        // without one are skipped.
        while (std::getline(in, line))
            if (auto dash = line.find(" - "); dash != std::string::npos)
                messages.push_back(line.substr(dash + 3));
        return messages;
    }
    static size_t logCount(const std::string& message)
    {
        const auto messages = logMessages();
        // Counts whole messages that are equal, not messages that contain the text.
        return static_cast<size_t>(std::count(messages.begin(), messages.end(), message));
    }

    TempHome m_home;
};
