/*
 * Damages the marks file of a version folder, tries to set a note in it, and expects the attempt
 * to fail, to be logged with its reason and to leave the file untouched.
 */
#include "history/VersionMarks.h"

#include "TempHome.h"
#include "support/FWLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace reelkeep;

namespace {

std::string logText()
{
    // Finishing the log comes before reading it, so that the text read back is complete.
    FWLog::finishWriting();
    std::ifstream in(FWLog::sharedController().currentLogPath());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(VersionMarks, AMarkThatCannotBeWrittenLogsWhyAndLeavesTheFileAsItWas)
{
    TempHome home;
    FWLog::createNewLog(std::string("VersionMarksTest"));
    const std::string folder = (home.path() / "Versions/Film.fcp").string();
    fs::create_directories(folder);
    const std::string marks = VersionMarks::marksFilePath(folder);
    // The temporary stream closes at the end of this statement, so setNote finds the whole text on
    // disk.
    std::ofstream(marks) << "not a property list";

    EXPECT_FALSE(VersionMarks::setNote(folder, 3, "the good take"));

    EXPECT_NE(logText().find("Unable to write the version marks in " + folder + ": " + marks +
                             ": the file cannot be read, so it was left as it is"),
              std::string::npos)
        << logText();
    std::ifstream in(marks);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a property list");
    FWLog::finishWriting();
}

} // namespace
