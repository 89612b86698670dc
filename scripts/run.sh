#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Reelkeep and starts it in window mode.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel
# Without a display the window is drawn offscreen, so the run still works on a server.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi
exec build/Reelkeep.app/Contents/MacOS/Reelkeep "$@"
