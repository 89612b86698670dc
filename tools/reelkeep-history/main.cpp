/*
 * Builds what the history command needs, passes on the arguments after the program name and
 * returns its status. Interrupts are turned into cancellation before the command starts, and
 * progress draws only when standard error is a terminal.
 */
#include "HistoryCommand.h"
#include "TerminalProgress.h"
#include "changes/changelist/LastDocumentMemo.h"
#include "changes/changelist/PairChangelist.h"
#include "support/LoggingWindowBridge.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    reelkeep::LoggingWindowBridge window;
    reelkeep::LastDocumentMemo memo;
    reelkeep::PairChangelist records(window, memo);
    reelkeep::TerminalProgress progress(std::cerr, ::isatty(STDERR_FILENO) == 1);
    reelkeep::TerminalProgress::cancelOnInterrupt();
    return reelkeep::runHistoryCommand(std::vector<std::string>(argv + 1, argv + argc), window, records, progress,
                                       std::cout, std::cerr);
}
