#pragma once

#include "TestPaths.h"
#include "foundation/ControllerState.h"
#include "foundation/Settings.h"
#include "platform/files/AtomicFile.h"
#include "platform/plist/PropertyList.h"
#include "support/LoggingWindowBridge.h"
#include "watch/ProjectWatching.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>

// What the end-to-end tests of the program run and feed it.
namespace apptest {

inline std::string program() { return (testpaths::bundleDir() / "Contents/MacOS/Reelkeep").string(); }
inline std::string standIn() { return (testpaths::toolsDir() / "fcp-standin").string(); }

// The small cut fixture with its clip's in point moved to the frame: one edit the lines tell of.
inline std::string cutWithInPoint(int frame)
{
    std::string xml;
    platform::readWholeFile((testpaths::sourceDir() / "tests/changes/fixtures/comparison/cut.xml").string(), xml);
    const std::string original = "<in>25</in>";
    xml.replace(xml.find(original), original.size(), "<in>" + std::to_string(frame) + "</in>");
    return xml;
}

// Puts ~/Movies/Film.fcp on the watch list as the window does: the settings name it, and the
// watcher job is written and loaded.
inline void watchFilmWithItsJob()
{
    const std::string settings = reelkeep::settingsFilePath().value();
    std::filesystem::create_directories(std::filesystem::path(settings).parent_path());
    ASSERT_TRUE(platform::PropertyList::writeFile(
        settings, platform::PlistDictionary{
                      {"filelist", platform::PlistArray{platform::PlistDictionary{{"path", "~/Movies/Film.fcp"}}}}}));
    reelkeep::SettingsFile file;
    reelkeep::LoggingWindowBridge window;
    reelkeep::ControllerState state;
    reelkeep::ProjectWatching(
        file, window, state, [] { return 7; }, program())
        .jobs()
        .generateLaunchdPlist();
}

} // namespace apptest
