/*
 * Maps the first command-line argument to a background job and runs that job on a controller made
 * without windows. The lookup and the run are separate steps, so a caller can fall back to window
 * mode when the lookup gives none.
 */
#include "app/RunMode.h"

#include "app/AppController.h"
#include "platform/diagnostics/Console.h"

#include <array>
#include <utility>

namespace reelkeep {

std::optional<RunMode> backgroundModeForArguments(int argc, const char* const* argv)
{
    // argc is 1 when the program starts without arguments, and argv[1] must not be null before it
    // becomes a string_view.
    if (argc < 2 || !argv[1])
        return std::nullopt;
    static constexpr std::array<std::pair<std::string_view, RunMode>, 4> kModes{{
        {"-process", RunMode::Process},
        {"-autosave", RunMode::Autosave},
        {"-reload", RunMode::Reload},
        {"-repopulate", RunMode::Repopulate},
    }};
    const std::string_view first = argv[1];
    for (const auto& [name, mode] : kModes)
        if (first == name)
            return mode;
    return std::nullopt;
}

int runBackgroundMode(RunMode mode)
{
    std::unique_ptr<AppController> controller = AppController::initWithoutGUI();
    if (!controller) {
        platform::consoleLog("Fatal error: Unable to initialize application");
        return 1;
    }
    switch (mode) {
    case RunMode::Process:
        // The relaunch comes last, after the pass has returned.
        controller->processProjects();
        controller->relaunchWithReload();
        break;
    case RunMode::Autosave:
        controller->autosave();
        controller->relaunchWithReload();
        break;
    case RunMode::Reload:
        controller->reloadLaunchDPlist();
        break;
    case RunMode::Repopulate:
        controller->repopulateWatchFiles();
        break;
    }
    return 0;
}

} // namespace reelkeep
