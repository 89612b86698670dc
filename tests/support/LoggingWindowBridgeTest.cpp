/*
 * Checks where a failure report ends up when there is no window to show it in. Each test starts a
 * new log in a throwaway home, hands reports to the bridge, then reads back the log file and the
 * captured console text.
 */
#include "support/LoggingWindowBridge.h"

#include "ConsoleCapture.h"
#include "TempHome.h"
#include "support/FWLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using reelkeep::FailureReport;
using reelkeep::FWLog;

namespace {

class LoggingWindowBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { FWLog::createNewLog(std::string("BridgeTest")); }
    void TearDown() override { FWLog::finishWriting(); }

    // Finishes the pending writing first, so the file holds what was logged so far. It is called
    // between reports, and logging has to go on working afterwards.
    std::string log() const
    {
        FWLog::finishWriting();
        std::ifstream in(m_home.path() / "Library/Logs/Fernwick/BridgeTest.1.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempHome m_home;
    reelkeep::LoggingWindowBridge m_bridge;
};

// Without a window a failure is its background line, where the report says, and never the sheet.
TEST_F(LoggingWindowBridgeTest, AFailureIsWrittenWhereTheReportSays)
{
    struct Case {
        FailureReport::Where where;
        bool logged;
        bool onConsole;
    };
    for (const Case& test :
         {Case{FailureReport::Where::Log, true, false}, Case{FailureReport::Where::Console, false, true},
          Case{FailureReport::Where::LogAndConsole, true, true}}) {
        // The number makes each line different. The log keeps growing through the loop, so with
        // equal lines the first case's entry would make the console-only case look logged.
        const std::string line = "Unable to do it: case " + std::to_string(static_cast<int>(test.where));
        ConsoleCapture console;
        m_bridge.reportFailure({"Unable to do it", "The sheet's text.", line, test.where});
        const std::string logged = log();
        EXPECT_EQ(logged.find(" - " + line + "\n") != std::string::npos, test.logged) << line;
        EXPECT_EQ(console.text().find(line + "\n") != std::string::npos, test.onConsole) << line;
        EXPECT_EQ(logged.find("The sheet's text."), std::string::npos) << line;
    }
}

// This report has just the two texts meant for a sheet. Log and console must both stay unchanged,
// hence the copy taken beforehand.
TEST_F(LoggingWindowBridgeTest, AFailureWithoutABackgroundLineIsNotTold)
{
    const std::string before = log();
    ConsoleCapture console;
    m_bridge.reportFailure({"Unable to load data", "/v/Film.00002.xml: No such file or directory"});
    EXPECT_EQ(log(), before);
    EXPECT_EQ(console.text(), "");
}

} // namespace
