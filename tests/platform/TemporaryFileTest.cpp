/*
 * Checks writes that go through a temporary file beside the target: it is created, filled, then
 * committed to the target's path. Folder listings show whether anything was left behind, including
 * after a writer process was killed. A write still in progress must survive the cleaning done by
 * another, and the variant for new files must refuse a target that exists.
 */
#include "platform/files/TemporaryFile.h"

#include "TempHome.h"
#include "platform/files/AtomicFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace platform;

namespace {

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// A writer killed half-way: its temporary file stays behind, unlocked.
void killedWriter(const std::string& target)
{
    // The child reports through this pipe once it has tried to write. Without it, the kill could
    // come before the temporary file exists.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // Still in scope while the child pauses, and SIGKILL runs no destructors, so the file is
        // not cleaned up.
        auto temp = TemporaryFile::create(target, 0644);
        // Whatever the write managed is what a killed writer leaves.
        if (temp)
            (void)temp->write("half", 4);
        (void)!::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    // Blocks until the child's byte arrives.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

} // namespace

TEST(TemporaryFile, FilesWithNamesAtTheLimitAreWrittenWholeAndLeaveNothingBehind)
{
    TempHome home;
    // 255 bytes, and a name whose cut would fall inside a two-byte character.
    std::string accented;
    // Ends at 254 bytes, 127 characters of two bytes each, so a cut at any odd length would split
    // one.
    while (accented.size() + 2 <= 254)
        accented += "\xC3\xA9";
    for (const std::string& name : {std::string(255, 'a'), accented}) {
        const fs::path target = home.path() / name;
        // The first pass creates the file and the second replaces it.
        for (const char* contents : {"one", "two"}) {
            Outcome written = writeFileAtomically(target.string(), contents);
            ASSERT_TRUE(written) << written.failure().text();
        }
        std::string text;
        ASSERT_TRUE(readWholeFile(target.string(), text));
        EXPECT_EQ(text, "two");
        fs::remove(target);
    }
    // The targets were removed above, so anything still here would be a leftover temporary file.
    EXPECT_TRUE(fs::is_empty(home.path()));
}

TEST(TemporaryFile, WhatAKilledWriterLeftGoesAtTheNextWriteAndAWriteInProgressStays)
{
    TempHome home;
    const std::string target = (home.path() / "settings.plist").string();
    killedWriter(target);
    killedWriter(target);
    // The second writer did not clear the first one's file, so creating a temporary file alone
    // cleans nothing.
    ASSERT_EQ(namesIn(home.path()).size(), 2u);

    auto inProgress = TemporaryFile::create(target, 0644);
    ASSERT_TRUE(inProgress);
    ASSERT_TRUE(writeFileAtomically(target, "whole"));

    EXPECT_EQ(namesIn(home.path()),
              (std::vector<std::string>{fs::path(inProgress->path()).filename().string(), "settings.plist"}));
    ASSERT_TRUE(inProgress->write("newer", 5));
    // The other write has put a file at the target by now, so this commit has to replace it.
    ASSERT_TRUE(inProgress->commit(true));
    std::string text;
    ASSERT_TRUE(readWholeFile(target, text));
    EXPECT_EQ(text, "newer");
}

TEST(TemporaryFile, ANewFileIsNeverWrittenOverAnExistingOne)
{
    TempHome home;
    const std::string target = (home.path() / "Interview.00001.xml").string();
    ASSERT_TRUE(writeNewFileAtomically(target, "first"));
    Outcome second = writeNewFileAtomically(target, "second");
    ASSERT_FALSE(second);
    EXPECT_EQ(second.failure().path, target);
    EXPECT_EQ(second.failure().number, EEXIST);
    EXPECT_EQ(second.failure().text(), "cannot create " + target + ": File exists");
    std::string text;
    ASSERT_TRUE(readWholeFile(target, text));
    EXPECT_EQ(text, "first");
    EXPECT_EQ(namesIn(home.path()), (std::vector<std::string>{"Interview.00001.xml"}));
}
