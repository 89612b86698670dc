#include "HistoryCommand.h"
#include "changes/LastDocumentMemo.h"
#include "changes/PairChangelist.h"
#include "foundation/ControllerState.h"
#include "support/LoggingWindowBridge.h"

#include <iostream>

int main(int argc, char** argv)
{
    reelkeep::ControllerState state;
    state.hasGUI = false;
    state.progressCancelled = false;
    reelkeep::LoggingWindowBridge window;
    reelkeep::LastDocumentMemo memo;
    reelkeep::PairChangelist records(state, window, memo);
    return reelkeep::runHistoryCommand(std::vector<std::string>(argv + 1, argv + argc), window, state, records,
                                       std::cout, std::cerr);
}
