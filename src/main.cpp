#include "app/RunMode.h"
#include "ui/Application.h"

int main(int argc, char* argv[])
{
    // The mode is chosen before any application object exists: background jobs never load a widget.
    if (auto mode = reelkeep::backgroundModeForArguments(argc, argv))
        return reelkeep::runBackgroundMode(*mode);
    return reelkeep::ui::runApplication(argc, argv);
}
