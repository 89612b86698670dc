#pragma once

#include <string>

namespace launchd {

// Keeps the runner going where nothing else restarts it (a runner started by the login entry or by
// launchctl): the runner runs in a child, and a child killed or crashed is started again, carrying
// on with what it had in hand. Returns in the child; in the supervisor it exits with the runner's
// own exit status once the runner stopped by itself, or gives up when it keeps dying at once.
void superviseRunner(const std::string& home);

} // namespace launchd
