#!/usr/bin/env bash
# Runs one program on a virtual X server of its own, whose display number the server picks, so that
# tests running side by side never share or race for one.
set -uo pipefail
fifo=$(mktemp -u "${TMPDIR:-/tmp}/reelkeep-xvfb.XXXXXX")
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp 3>"$fifo" &
server=$!
read -r display <"$fifo"
rm -f "$fifo"
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
"$@"
status=$?
kill "$server"
wait "$server" 2>/dev/null
exit $status
