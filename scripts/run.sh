#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Reelkeep and shows it at work on a real project in a
# throwaway home with a private session bus (scripts/demo.sh); with a display, the window follows.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREELKEEP_BUILD_TESTS=OFF
cmake --build build --parallel
exec dbus-run-session -- bash scripts/demo.sh
