/*
 * A progress line for the terminal is drawn into a string stream, so that its exact control
 * characters can be checked. Each redraw begins with a carriage return and ends with the sequence
 * that clears the rest of the line, which removes what a longer earlier text left behind.
 */
#include "TerminalProgress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using reelkeep::TerminalProgress;

TEST(TerminalProgressTest, RedrawsOneLineInPlaceAndClearsItAtTheEnd)
{
    std::ostringstream terminal;
    {
        // The inner block destroys the progress object while the stream still exists, so the last
        // check can see whether the destructor wrote anything.
        TerminalProgress progress(terminal, true);
        progress.startProgress();
        progress.setDeterminateProgress(4);
        progress.incrementProgressBar();
        progress.incrementProgressBar();
        // The text from the last carriage return on is the latest redraw alone. Two steps of 4
        // fill half of the 30 cells, which makes 15 marks.
        EXPECT_EQ(terminal.str().substr(terminal.str().rfind('\r')),
                  "\r[###############               ]  2/4  Comparing versions\033[K");
        progress.updateProgressStatus("Writing the cache");
        EXPECT_TRUE(terminal.str().ends_with("]  2/4  Writing the cache\033[K"));
        progress.endProgress();
        EXPECT_TRUE(terminal.str().ends_with("\r\033[K"));
    }
    // Ended once: going away draws nothing more.
    EXPECT_TRUE(terminal.str().ends_with("Writing the cache\033[K\r\033[K"));
}

TEST(TerminalProgressTest, AnIndeterminateStartShowsOnlyTheStatusAndMoreStepsThanPlannedStayFull)
{
    std::ostringstream terminal;
    TerminalProgress progress(terminal, true);
    progress.startProgress();
    EXPECT_EQ(terminal.str(), "\rComparing versions\033[K");
    progress.setDeterminateProgress(1);
    progress.incrementProgressBar();
    progress.incrementProgressBar();
    // Two steps against a maximum of 1 are shown as 1/1 with all 30 cells filled, not as 2/1.
    EXPECT_TRUE(terminal.str().ends_with("\r[##############################]  1/1  Comparing versions\033[K"));
}

TEST(TerminalProgressTest, DrawsNothingWhenNotATerminal)
{
    std::ostringstream pipe;
    {
        TerminalProgress progress(pipe, false);
        progress.startProgress();
        progress.setDeterminateProgress(3);
        progress.incrementProgressBar();
        progress.endProgress();
    }
    EXPECT_EQ(pipe.str(), "");
}

} // namespace
