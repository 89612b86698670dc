#include "watch/WatchList.h"

#include "TempHome.h"
#include "WatchTestDoubles.h"
#include "foundation/DefaultsSettings.h"
#include "platform/files/FinderInfo.h"
#include "platform/plist/PropertyList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;
using reelkeep::FWProject;
using reelkeep::WatchList;

namespace {

class WatchListTest : public ::testing::Test {
protected:
    // Defaults are registered for each test, so the old-format test can show that saving the list
    // does not write them to the file.
    WatchListTest() { m_settings.registerDefaults(); }

    std::string settingsPath() const { return reelkeep::settingsFilePath().value(); }

    // GoogleTest's ASSERT macros need a function returning void. A failure here is recorded but
    // leaves only this helper, not the test that called it.
    void writeSettings(const PlistDictionary& settings)
    {
        fs::create_directories(fs::path(settingsPath()).parent_path());
        ASSERT_TRUE(platform::PropertyList::writeFile(settingsPath(), settings));
    }

    // Reads the file from disk instead of asking m_settings, so it sees what was really saved. A
    // missing file or key gives a default value, which makes the comparison fail instead of
    // crashing.
    PlistValue storedList() const
    {
        auto settings = platform::PropertyList::readFile(settingsPath());
        const PlistValue* list = settings ? settings->find("filelist") : nullptr;
        return list ? *list : PlistValue();
    }

    std::vector<std::string> listedPaths() const
    {
        std::vector<std::string> paths;
        for (const auto& project : m_list.fileArray())
            paths.push_back(project->projectPath());
        return paths;
    }

    std::string makeFile(const std::string& relative, std::uintmax_t size = 0)
    {
        const fs::path path = m_home.file(relative);
        // The temporary stream is closed at the end of this statement, before the file is resized.
        // With size 0 the one byte is cut off again; with a large size the file is extended
        // without writing its content here.
        std::ofstream(path).put('x');
        fs::resize_file(path, size);
        return path.string();
    }

    // The order of these members matters: the temporary home must be in place before
    // settingsFilePath() is evaluated for m_settings, and m_list takes both the settings and the
    // window, so it is built last and destroyed first.
    TempHome m_home;
    reelkeep::DefaultsSettings m_settings{reelkeep::settingsFilePath().value()};
    RecordingWindowBridge m_window;
    WatchList m_list{m_settings, m_window};
};

// The current format of one list entry. An empty selected string stands for no chosen sequence.
PlistDictionary entry(const std::string& path, PlistArray sequences, const std::string& selected)
{
    return {{"path", path}, {"sequences", std::move(sequences)}, {"selectedUUID", selected}};
}

PlistDictionary sequence(const std::string& name, const std::string& uuid) { return {{"name", name}, {"uuid", uuid}}; }

} // namespace

TEST_F(WatchListTest, PopulatesFromTheCurrentFormatAndSavesItUnchanged)
{
    const PlistArray list = {
        entry("~/A.fcp", {sequence("Main", "U1"), sequence("Alt", "U2")}, "U2"),
        entry("/Volumes/Media/B.fcp", {}, ""),
    };
    writeSettings({{"filelist", list}});

    m_list.populateWatchFiles();
    const auto files = m_list.fileArray();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]->selectedUUID(), "U2");
    // U2 is the second sequence yet sits at menu index 2, so the sequences begin at index 1 and
    // index 0 is not one of them.
    EXPECT_EQ(files[0]->sequencePopup().selectedIndex(), 2u);
    // The empty stored string is read as no selection, and the save below must turn it back into
    // an empty string for the lists to match.
    EXPECT_EQ(files[1]->selectedUUID(), std::nullopt);

    m_list.saveWatchList();
    EXPECT_EQ(storedList(), PlistValue(list));
}

TEST_F(WatchListTest, AnOldFormatListIsRewrittenInTheCurrentFormat)
{
    // The number 42 is not a path; it must be dropped without losing the entries on either side of
    // it.
    writeSettings({{"filelist", PlistArray{"~/A.fcp", 42, "/B.fcp"}}, {"xmlLimit", 3}});

    // Loading alone has to rewrite the file, as no save is called in this test.
    m_list.populateWatchFiles();

    EXPECT_EQ(listedPaths(), (std::vector<std::string>{"~/A.fcp", "/B.fcp"}));
    EXPECT_EQ(storedList(), PlistValue(PlistArray{entry("~/A.fcp", {}, ""), entry("/B.fcp", {}, "")}));
    // The other settings are kept, and no default is written into the file.
    auto settings = platform::PropertyList::readFile(settingsPath());
    EXPECT_EQ(settings->find("xmlLimit")->integerValue(), 3);
    EXPECT_EQ(settings->find("removeDuplicates"), nullptr);
}

TEST_F(WatchListTest, SavingTakesTheChosenSequenceFromTheSelectedMenuItem)
{
    m_list.addFileToList("~/A.fcp");
    auto project = m_list.fileArray().front();
    project->populateSequences({{"Main", "U1"}, {"Alt", "U2"}});
    // Index 1 is the first sequence, Main, so U1 is the value to expect.
    project->selectMenuItemAtIndex(1);

    // The save also updates the project: its selectedUUID is taken from the menu item at this
    // point.
    m_list.saveWatchList();

    EXPECT_EQ(project->selectedUUID(), "U1");
    EXPECT_EQ(storedList(),
              PlistValue(PlistArray{entry("~/A.fcp", {sequence("Main", "U1"), sequence("Alt", "U2")}, "U1")}));
}

TEST_F(WatchListTest, AddingAProjectTwiceKeepsOneEntry)
{
    m_list.addFileToList("~/A.fcp");
    m_list.addFileToList("~/A.fcp");
    m_list.addFileToList("~/B.fcp");

    EXPECT_EQ(listedPaths(), (std::vector<std::string>{"~/A.fcp", "~/B.fcp"}));
    EXPECT_EQ(storedList(), PlistValue(PlistArray{entry("~/A.fcp", {}, ""), entry("~/B.fcp", {}, "")}));
    // Three adds give two reloads, because the repeated path changes nothing and so does not
    // refresh the window.
    EXPECT_EQ(m_window.projectListReloads, 2);
}

// Another process (reelkeep-watch, a second window) changed the list after the window read it:
// each change of the window starts from the stored list and loses none of those projects.
TEST_F(WatchListTest, ChangesKeepWhatAnotherWriterStoredMeanwhile)
{
    writeSettings({{"filelist", PlistArray{entry("~/A.fcp", {}, "")}}});
    m_list.populateWatchFiles();
    writeSettings({{"filelist", PlistArray{entry("~/A.fcp", {}, ""), entry("~/B.fcp", {}, "")}}});

    m_list.addFileToList("~/C.fcp");
    EXPECT_EQ(listedPaths(), (std::vector<std::string>{"~/A.fcp", "~/B.fcp", "~/C.fcp"}));

    writeSettings({{"filelist", PlistArray{entry("~/A.fcp", {}, ""), entry("~/B.fcp", {}, ""), entry("~/C.fcp", {}, ""),
                                           entry("~/D.fcp", {}, "")}}});
    m_list.removeFilesFromList({0});
    EXPECT_EQ(listedPaths(), (std::vector<std::string>{"~/B.fcp", "~/C.fcp", "~/D.fcp"}));
    EXPECT_EQ(storedList(),
              PlistValue(PlistArray{entry("~/B.fcp", {}, ""), entry("~/C.fcp", {}, ""), entry("~/D.fcp", {}, "")}));
}

// A settings file that cannot be read stays as it is; the list and the window say what happened.
TEST_F(WatchListTest, AChangeThatCannotBeSavedLeavesTheListAndShowsWhy)
{
    writeSettings({{"filelist", PlistArray{entry("~/A.fcp", {}, "")}}});
    m_list.populateWatchFiles();
    std::ofstream(settingsPath()) << "damaged";

    const reelkeep::WatchListSave save = m_list.addFileToList("~/B.fcp");

    EXPECT_FALSE(save.saved);
    EXPECT_EQ(save.reason, settingsPath() + ": the file cannot be read, so it was left as it is");
    EXPECT_EQ(listedPaths(), std::vector<std::string>{"~/A.fcp"});
    ASSERT_EQ(m_window.alerts.size(), 1u);
    EXPECT_EQ(m_window.alerts[0].messageText, "Unable to save watch list");
    EXPECT_EQ(m_window.alerts[0].informativeText, save.reason + ". The watch list stays as it was.");
    EXPECT_EQ(m_window.projectListReloads, 0);
    std::ifstream stored(settingsPath());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}), "damaged");
}

TEST_F(WatchListTest, ALargeProjectGetsTheSequenceAdviceOnce)
{
    // Exactly at the limit counts as large, so the comparison in the code under test has to
    // include the limit itself.
    makeFile("Large.fcp", WatchList::kLargeProjectSize);
    makeFile("Smaller.fcp", WatchList::kLargeProjectSize - 104858); // 29.9 MB
    std::vector<std::shared_ptr<FWProject>> dialogs;
    // Collects the projects whose dialog would be opened, so the test can count them without a
    // window.
    m_list.setSequenceDialogOpener([&](const std::shared_ptr<FWProject>& project) { dialogs.push_back(project); });
    m_window.answer = 1; // "Choose Sequence..."

    m_list.addFileToList("~/Smaller.fcp");
    EXPECT_TRUE(m_window.alerts.empty());

    m_list.addFileToList("~/Large.fcp");
    // The path is already listed, so this add must bring neither a second alert nor a second
    // dialog.
    m_list.addFileToList("~/Large.fcp");
    ASSERT_EQ(m_window.alerts.size(), 1u);
    const auto& alert = m_window.alerts.front();
    EXPECT_EQ(alert.messageText, "This project is quite large");
    EXPECT_EQ(alert.informativeText, "For greater stability and performance we recommend only backing up the "
                                     "current sequence rather than the entire project file.");
    EXPECT_EQ(alert.defaultButton, "Choose Sequence...");
    EXPECT_EQ(alert.alternateButton, "Ignore");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs.front()->projectPath(), "~/Large.fcp");

    m_window.answer = 0; // "Ignore": the project stays all the same
    // Removing the project first makes the next add a new entry; as a repeat it would be ignored
    // and the answer never used.
    m_list.removeWatchFileForProjectName("Large.fcp");
    m_list.addFileToList("~/Large.fcp");
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(listedPaths(), (std::vector<std::string>{"~/Smaller.fcp", "~/Large.fcp"}));
}

TEST_F(WatchListTest, AddsEveryProjectFileOfAFolderTree)
{
    makeFile("Drop/One.fcp");
    // The extension is matched without regard to case.
    makeFile("Drop/Deep/Er/Two.FCP");
    // Has no extension and is accepted only for the type code set below.
    makeFile("Drop/Deep/Typed");
    makeFile("Drop/notes.txt");
    // The whole name is "fcp" with no dot, so it has no extension and must be left out.
    makeFile("Drop/Deep/fcp");
    platform::FinderInfo info;
    info.setTypeCode(0x46435046); // 'FCPF'
    ASSERT_TRUE(info.write((m_home.path() / "Drop/Deep/Typed").string()));
    // The link leads back to the top folder. Following it would walk the same tree again and could
    // find the same projects under longer paths.
    fs::create_directory_symlink(m_home.path() / "Drop", m_home.path() / "Drop/Deep/Loop");

    m_list.addFilesInDirectoryToList((m_home.path() / "Drop").string());

    auto paths = listedPaths();
    // Directory iteration promises no order, so the paths are sorted before they are compared.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"~/Drop/Deep/Er/Two.FCP", "~/Drop/Deep/Typed", "~/Drop/One.fcp"}));
}

TEST_F(WatchListTest, RemovesProjectsByRow)
{
    for (const char* path : {"~/A.fcp", "~/B.fcp", "~/C.fcp", "~/D.fcp"})
        m_list.addFileToList(path);

    // Both numbers refer to the list as it stands before the call. Were A removed first and row 2
    // then looked up in B, C, D, the wrong project, D, would go.
    m_list.removeFilesFromList({0, 2});
    EXPECT_EQ(listedPaths(), (std::vector<std::string>{"~/B.fcp", "~/D.fcp"}));
    EXPECT_EQ(storedList(), PlistValue(PlistArray{entry("~/B.fcp", {}, ""), entry("~/D.fcp", {}, "")}));

    // A row beyond the list ends the operation without touching the list.
    m_list.removeFilesFromList({1, 5});
    // Row 1 was valid, yet D is still listed: the rows must be checked before the first one is
    // removed.
    EXPECT_EQ(listedPaths(), (std::vector<std::string>{"~/B.fcp", "~/D.fcp"}));
}

TEST_F(WatchListTest, RemovesTheFirstProjectWithTheFileName)
{
    for (const char* path : {"~/One/Cut.fcp", "~/Two/Cut.fcp", "~/Other.fcp"})
        m_list.addFileToList(path);

    m_list.removeWatchFileForProjectName("Cut.fcp");
    EXPECT_EQ(listedPaths(), (std::vector<std::string>{"~/Two/Cut.fcp", "~/Other.fcp"}));

    m_list.removeWatchFileForProjectName("Missing.fcp");
    EXPECT_EQ(listedPaths(), (std::vector<std::string>{"~/Two/Cut.fcp", "~/Other.fcp"}));

    // A version folder that records its project removes that one, whatever the folder is called.
    m_list.addFileToList("~/Three/Cut.fcp");
    m_list.removeWatchFileForProjectName("Cut.fcp (Three)", (m_home.path() / "Three/Cut.fcp").string());
    EXPECT_EQ(listedPaths(), (std::vector<std::string>{"~/Two/Cut.fcp", "~/Other.fcp"}));
}

TEST_F(WatchListTest, ConvertsAnOldListInTheSettingsFile)
{
    EXPECT_EQ(WatchList::convertOldListFormat({"~/A.fcp"}), std::nullopt); // no settings file

    writeSettings({{"filelist", PlistArray{"~/A.fcp", "/B.fcp"}}, {"xmlLimit", 2}});
    const auto converted = WatchList::convertOldListFormat({"~/A.fcp", "/B.fcp"});

    // These entries hold the path alone, unlike the ones populateWatchFiles writes, which also
    // carry sequences and selectedUUID.
    const PlistArray expected = {PlistDictionary{{"path", "~/A.fcp"}}, PlistDictionary{{"path", "/B.fcp"}}};
    EXPECT_EQ(converted, expected);
    EXPECT_EQ(storedList(), PlistValue(expected));
    EXPECT_EQ(platform::PropertyList::readFile(settingsPath())->find("xmlLimit")->integerValue(), 2);
}

TEST_F(WatchListTest, ExpandedPathsHaveNoRepeats)
{
    const std::string home = m_home.path().string();
    const std::vector<std::string> paths = {"~/A.fcp", "/Volumes/B.fcp", home + "/A.fcp", "/Volumes/B.fcp"};
    // The first and third paths become equal only once ~ is expanded, so repeats must be looked
    // for afterwards. Four paths give two, in the order they first appear.
    EXPECT_EQ(WatchList::expandPaths(paths), (std::vector<std::string>{home + "/A.fcp", "/Volumes/B.fcp"}));
}

TEST_F(WatchListTest, AnExportFileIsRecordedAsSuchAndReadBack)
{
    // Which files the one add path takes as export files: by name, or by their root element.
    std::ofstream(m_home.file("Exports/Cut.xml")) << "<?xml version=\"1.0\"?><!DOCTYPE xmeml><xmeml version=\"5\"/>";
    std::ofstream(m_home.file("Exports/Upper.XML")) << "still being written <xme";
    std::ofstream(m_home.file("Exports/Resolve.export")) << "<?xml version=\"1.0\"?>\n<!-- made -->\n<xmeml/>";
    std::ofstream(m_home.file("Exports/Other.export")) << "<?xml version=\"1.0\"?><plist/>";
    std::ofstream(m_home.file("Exports/Project.fcp")) << "<?xml version=\"1.0\"?><xmeml/>";
    const std::vector<std::pair<std::string, bool>> cases = {
        {"~/Exports/Cut.xml", true},       {"~/Exports/Upper.XML", true},    {"~/Exports/Resolve.export", true},
        {"~/Exports/Other.export", false}, {"~/Exports/Project.fcp", false}, {"~/Exports/Missing.xml", false},
    };
    for (const auto& [path, exportFile] : cases)
        m_list.addFileToList(path);

    PlistArray expected;
    for (const auto& [path, exportFile] : cases) {
        PlistDictionary stored = entry(path, {}, "");
        if (exportFile)
            stored.emplace("exportFile", true);
        expected.emplace_back(std::move(stored));
    }
    EXPECT_EQ(storedList(), PlistValue(expected));

    // Read back as it was written, and saved again unchanged; entries without the key stay projects.
    m_list.populateWatchFiles();
    const auto files = m_list.fileArray();
    ASSERT_EQ(files.size(), cases.size());
    for (std::size_t row = 0; row < cases.size(); ++row)
        EXPECT_EQ(files[row]->isExportFile(), cases[row].second) << cases[row].first;
    m_list.saveWatchList();
    EXPECT_EQ(storedList(), PlistValue(expected));
}

TEST_F(WatchListTest, ALargeExportFileGetsNoSequenceAdvice)
{
    makeFile("Large.xml", WatchList::kLargeProjectSize);
    m_window.answer = 1;

    m_list.addFileToList("~/Large.xml");

    EXPECT_TRUE(m_list.fileArray().front()->isExportFile());
    EXPECT_TRUE(m_window.alerts.empty());
}
