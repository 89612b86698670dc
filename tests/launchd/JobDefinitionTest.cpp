/*
 * Writes job dictionaries as property list files and reads them back with readJobFile. The result
 * carries an optional job, an error text and a list of warnings, and the tests look at all three.
 * A value of the wrong type costs a warning and that one setting, while the rest of the job
 * remains usable.
 */
#include "JobDefinition.h"

#include "TempHome.h"
#include "platform/plist/PropertyList.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using launchd::readJobFile;
using platform::PlistArray;
using platform::PlistDictionary;

namespace {

class JobDefinitionTest : public ::testing::Test {
protected:
    // Sets the mode to 644 whatever the umask is. The file name is the same for each call, so a
    // second read in a test replaces the first file; the earlier result stays usable.
    launchd::JobFileResult read(const PlistDictionary& job)
    {
        const std::string file = m_home.file("job.plist").string();
        // An expectation, not an assertion, because gtest's ASSERT macros cannot return from a
        // function that has a result.
        EXPECT_TRUE(platform::PropertyList::writeFile(file, job));
        ::chmod(file.c_str(), 0644);
        return readJobFile(file);
    }

    TempHome m_home;
};

} // namespace

TEST_F(JobDefinitionTest, ReadsTheKeysOfTheProgramsJobs)
{
    const auto result = read({{"Label", "com.fernwick.ReelkeepProjectWatcher"},
                              {"Program", "/x/Reelkeep"},
                              {"ProgramArguments", PlistArray{"Reelkeep", "-repopulate"}},
                              {"WatchPaths", PlistArray{"/a.fcp", "/b.fcp"}},
                              {"RunAtLoad", true},
                              {"StartOnMount", true},
                              {"StartInterval", 900},
                              {"LowPriorityIO", true},
                              {"Nice", 15}});
    // Has to stop the test on failure, since the next line dereferences the job.
    ASSERT_TRUE(result.job) << result.error;
    const launchd::JobDefinition& job = *result.job;
    EXPECT_EQ(job.label, "com.fernwick.ReelkeepProjectWatcher");
    EXPECT_EQ(job.program, "/x/Reelkeep");
    EXPECT_FALSE(job.searchPath);
    EXPECT_EQ(job.arguments, (std::vector<std::string>{"Reelkeep", "-repopulate"}));
    EXPECT_EQ(job.watchPaths, (std::vector<std::string>{"/a.fcp", "/b.fcp"}));
    EXPECT_TRUE(job.runAtLoad && job.startOnMount && job.lowPriorityIO);
    EXPECT_EQ(job.startInterval, 900);
    EXPECT_EQ(job.nice, 15);
    EXPECT_TRUE(result.warnings.empty());
}

TEST_F(JobDefinitionTest, FillsInTheProgramOrItsArgumentsFromTheOther)
{
    // Without Program, the first argument serves as the program and searchPath is set, unlike for
    // the Program key above.
    const auto withoutProgram = read({{"Label", "a"}, {"ProgramArguments", PlistArray{"sleep", "1"}}});
    ASSERT_TRUE(withoutProgram.job);
    EXPECT_EQ(withoutProgram.job->program, "sleep");
    EXPECT_TRUE(withoutProgram.job->searchPath);

    // Without ProgramArguments, the program's path becomes argument zero and the list has that one
    // element.
    const auto withoutArguments = read({{"Label", "b"}, {"Program", "/bin/true"}});
    ASSERT_TRUE(withoutArguments.job);
    EXPECT_EQ(withoutArguments.job->arguments, std::vector<std::string>{"/bin/true"});
}

TEST_F(JobDefinitionTest, IgnoresValuesOfTheWrongTypeWithAWarning)
{
    // One wrong element, the 7, discards the whole WatchPaths array, and the integer 1 does not
    // pass for a boolean. Nice is a proper integer, so -5 is taken although it is negative.
    const auto result = read({{"Label", "c"},
                              {"Program", "/bin/true"},
                              {"StartInterval", "900"},
                              {"WatchPaths", PlistArray{"/a.fcp", 7}},
                              {"RunAtLoad", 1},
                              {"Nice", -5}});
    ASSERT_TRUE(result.job) << result.error;
    EXPECT_EQ(result.job->startInterval, 0);
    EXPECT_TRUE(result.job->watchPaths.empty());
    EXPECT_FALSE(result.job->runAtLoad);
    EXPECT_EQ(result.job->nice, -5);
    // The order of the warnings is part of the expectation, and it is not the order in which the
    // keys are written above.
    EXPECT_EQ(result.warnings, (std::vector<std::string>{"ignoring WatchPaths: not an array of strings",
                                                         "ignoring StartInterval: not an integer",
                                                         "ignoring RunAtLoad: not a boolean"}));

    // Zero has the right type but the wrong range. The resulting interval is the same 0 as for a
    // missing key, so the warning is what tells the two apart.
    const auto zeroInterval = read({{"Label", "d"}, {"Program", "/bin/true"}, {"StartInterval", 0}});
    ASSERT_TRUE(zeroInterval.job);
    EXPECT_EQ(zeroInterval.job->startInterval, 0);
    EXPECT_EQ(zeroInterval.warnings,
              std::vector<std::string>{"ignoring StartInterval: not a positive number of seconds"});
}
