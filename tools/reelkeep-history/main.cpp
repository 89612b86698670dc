#include "HistoryCommand.h"
#include "TerminalProgress.h"
#include "changes/changelist/LastDocumentMemo.h"
#include "changes/changelist/PairChangelist.h"
#include "foundation/ControllerState.h"
#include "support/LoggingWindowBridge.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    reelkeep::ControllerState state;
    state.hasGUI = false;
    reelkeep::LoggingWindowBridge window;
    reelkeep::LastDocumentMemo memo;
    reelkeep::PairChangelist records(state, window, memo);
    reelkeep::TerminalProgress progress(std::cerr, ::isatty(STDERR_FILENO) == 1);
    reelkeep::TerminalProgress::cancelOnInterrupt();
    return reelkeep::runHistoryCommand(std::vector<std::string>(argv + 1, argv + argc), window, state, records,
                                       progress, std::cout, std::cerr);
}
