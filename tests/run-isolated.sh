#!/usr/bin/env bash
# Runs one test program in a throwaway home folder with a private session bus, so that no test
# touches the real user's files or the real bus.
set -uo pipefail
home=$(mktemp -d "${TMPDIR:-/tmp}/reelkeep-test-home.XXXXXX")
export HOME="$home"
# Tests that empty their home folder check that it is this one.
export REELKEEP_THROWAWAY_HOME="$home"
export XDG_DATA_HOME="$home/.local/share"
export XDG_CONFIG_HOME="$home/.config"
export XDG_CACHE_HOME="$home/.cache"
export XDG_DATA_DIRS="$home/.local/share/system"
export QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY
dbus-run-session -- "$@"
status=$?
rm -rf "$home"
exit $status
