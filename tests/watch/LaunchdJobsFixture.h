#pragma once

#include "TempHome.h"
#include "WatchTestDoubles.h"
#include "foundation/ControllerState.h"
#include "foundation/DefaultsSettings.h"
#include "platform/plist/PropertyList.h"
#include "watch/FWLaunchd.h"
#include "watch/JobDictionaries.h"
#include "watch/LaunchdJobs.h"
#include "watch/WatchList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

// A throwaway home with the launchd job code wired to recording stand-ins. Background mode (the
// settings file read directly) unless useWindowMode is called before the first jobs().
class LaunchdJobsFixture : public ::testing::Test {
protected:
    static constexpr const char* kProgram = "/Apps/Reelkeep.app/Contents/MacOS/Reelkeep";

    // LaunchdJobs binds to the settings object chosen at the moment it is built, so switching
    // m_settings afterwards would not reach it.
    void useWindowMode()
    {
        m_state.hasGUI = true;
        m_defaults.registerDefaults();
        m_settings = &m_defaults;
    }

    reelkeep::LaunchdJobs& jobs()
    {
        if (!m_jobs) {
            m_jobs = std::make_unique<reelkeep::LaunchdJobs>(
                reelkeep::LaunchdJobs::Dependencies{*m_settings, m_window, m_state, m_list, m_launchd, m_tools,
                                                    [this] { return m_fcpMajorVersion; }, kProgram});
        }
        return *m_jobs;
    }

    static std::string settingsPath() { return reelkeep::settingsFilePath().value(); }

    void writeSettings(const platform::PlistDictionary& settings)
    {
        std::filesystem::create_directories(std::filesystem::path(settingsPath()).parent_path());
        ASSERT_TRUE(platform::PropertyList::writeFile(settingsPath(), settings));
    }

    // Reads the file again on each call, so it shows what was really saved. The result is empty
    // both when the file cannot be read and when the key is absent.
    std::optional<platform::PlistValue> setting(const std::string& key) const
    {
        auto settings = platform::PropertyList::readFile(settingsPath());
        const platform::PlistValue* value = settings ? settings->find(key) : nullptr;
        return value ? std::optional(*value) : std::nullopt;
    }

    static std::string jobPath(const std::string& name)
    {
        return reelkeep::FWLaunchd::jobFile(name, true, true).value();
    }

    static std::optional<platform::PlistValue> readJob(const std::string& name)
    {
        return platform::PropertyList::readFile(jobPath(name));
    }

    std::string makeProject(const std::string& relative)
    {
        const auto path = m_home.file(relative);
        std::ofstream(path) << "<xmeml/>";
        return path.string();
    }

    // A watch list entry in the current format.
    static platform::PlistDictionary entry(const std::string& path)
    {
        return {{"path", path}, {"sequences", platform::PlistArray{}}, {"selectedUUID", ""}};
    }

    // Comes first because the members below take their paths from the home when they are
    // constructed.
    TempHome m_home;
    reelkeep::SettingsFile m_file{settingsPath()};
    reelkeep::DefaultsSettings m_defaults{settingsPath()};
    reelkeep::Settings* m_settings = &m_file;
    reelkeep::ControllerState m_state;
    RecordingWindowBridge m_window;
    RecordingToolRunner m_tools;
    FakePrivileges m_privileges;
    reelkeep::FWLaunchd m_launchd{m_window, m_tools, m_privileges};
    reelkeep::WatchList m_list{m_defaults, m_window};
    int m_fcpMajorVersion = 7;
    // Declared last and so destroyed first, since it refers to the members above.
    std::unique_ptr<reelkeep::LaunchdJobs> m_jobs;
};
