#include "HistoryCommand.h"
#include "foundation/ControllerState.h"
#include "foundation/Progress.h"
#include "support/LoggingWindowBridge.h"
#include "changes/LastDocumentMemo.h"
#include "changes/PairChangelist.h"

int main(int argc, char** argv)
{
    reelkeep::ControllerState state;
    state.hasGUI = false;
    reelkeep::LoggingWindowBridge window;
    reelkeep::LastDocumentMemo memo;
    reelkeep::PairChangelist records(state, window, memo);
    reelkeep::QuietProgress progress;
    return reelkeep::runHistoryCommand(std::vector<std::string>(argv + 1, argv + argc), window, state, records,
                                       progress);
}
