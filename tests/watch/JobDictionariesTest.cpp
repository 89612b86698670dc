#include "watch/JobDictionaries.h"

#include "platform/plist/PropertyList.h"

#include <gtest/gtest.h>

using platform::PlistArray;
using platform::PlistDictionary;

// The job files are compared whole, so a missing, extra or mistyped key shows.
TEST(JobDictionaries, TheThreeJobsHoldExactlyTheirKeys)
{
    const std::string exe = "/Apps/Reelkeep.app/Contents/MacOS/Reelkeep";
    const PlistDictionary watcher = {
        {"Label", "com.fernwick.Reelkeep"},
        {"Program", exe},
        {"ProgramArguments", PlistArray{"Reelkeep", "-process"}},
        {"WatchPaths", PlistArray{"/a.fcp", "/b.fcp"}},
        {"LowPriorityIO", true},
        {"Nice", 10},
    };
    const PlistDictionary autosave = {
        {"Label", "com.fernwick.Reelkeep.Autosave"},
        {"Program", exe},
        {"ProgramArguments", PlistArray{"Reelkeep", "-autosave"}},
        {"StartInterval", 900},
    };
    const PlistDictionary projectWatcher = {
        {"Label", "com.fernwick.ReelkeepProjectWatcher"},
        {"Program", exe},
        {"ProgramArguments", PlistArray{"Reelkeep", "-repopulate"}},
        {"RunAtLoad", true},
        {"StartOnMount", true},
        {"StartInterval", 900},
        {"LowPriorityIO", true},
        {"Nice", 15},
    };
    EXPECT_EQ(reelkeep::watcherJob(exe, {"/a.fcp", "/b.fcp"}), watcher);
    // The interval is passed in seconds and lands in StartInterval unchanged.
    EXPECT_EQ(reelkeep::autosaveJob(exe, 900), autosave);
    EXPECT_EQ(reelkeep::projectWatcherJob(exe), projectWatcher);
}

TEST(JobDictionaries, BooleansAndIntegersKeepTheirTypesInTheFile)
{
    using Type = platform::PlistValue::Type;
    // A boolean written as an integer would still look right in memory, so the types are checked
    // on what a reader of the file gets.
    const auto read =
        platform::PropertyList::fromBytes(platform::PropertyList::toXml(reelkeep::projectWatcherJob("/x")));
    // Parsing yields an empty result on failure; stopping here keeps the lookups below from
    // dereferencing it.
    ASSERT_TRUE(read);
    EXPECT_EQ(read->find("RunAtLoad")->type(), Type::Boolean);
    EXPECT_EQ(read->find("StartOnMount")->type(), Type::Boolean);
    EXPECT_EQ(read->find("Nice")->type(), Type::Integer);
    EXPECT_EQ(read->find("StartInterval")->type(), Type::Integer);
    EXPECT_EQ(*read, platform::PlistValue(reelkeep::projectWatcherJob("/x")));
}
