#!/usr/bin/env bash
# The agent runner's part of the save road: time from a save of a watched file (written to a
# temporary file and renamed over it, as an editor saves) to the start of the job's program, over
# 20 saves. Needs a build in build/ (or BIN=folder of launchctl and launchd-agent).
# Run as: dbus-run-session -- bash bench/save-to-start.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${BIN:-"$(pwd)/build/bin"}
saves=${SAVES:-20}

home=$(mktemp -d "${TMPDIR:-/tmp}/reelkeep-bench.XXXXXX")
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/.run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
job="$home/Library/LaunchAgents/com.example.bench.plist"
# The runner may still write its last log lines while the folder goes.
trap '"$bin/launchctl" unload "$job" >/dev/null 2>&1 || true; for _ in 1 2 3 4 5; do rm -rf "$home" 2>/dev/null && break; sleep 0.5; done' EXIT

mkdir -p "$home/Movies" "$home/Library/LaunchAgents"
watched="$home/Movies/Cut.fcp"
echo v0 > "$watched"
printf '#!/bin/sh\ndate +%%s%%N >> "%s/starts"\n' "$home" > "$home/job"
chmod 700 "$home/job"
cat > "$job" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>Label</key><string>com.example.bench</string>
<key>Program</key><string>$home/job</string>
<key>WatchPaths</key><array><string>$watched</string></array>
</dict></plist>
PLIST
"$bin/launchctl" load "$job"

times=()
for save in $(seq 1 "$saves"); do
    saved=$(date +%s%N)
    echo "v$save" > "$watched.tmp" && mv "$watched.tmp" "$watched"
    for _ in $(seq 1 400); do
        [ "$(wc -l < "$home/starts" 2>/dev/null || echo 0)" -ge "$save" ] && break
        sleep 0.01
    done
    times+=($((($(tail -n 1 "$home/starts") - saved) / 1000000)))
    sleep 0.3
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
echo "save to job start over $saves saves (ms): median $(sed -n "$(((saves + 1) / 2))p" <<<"$sorted"), maximum $(tail -n 1 <<<"$sorted")"
echo "all: ${times[*]}"
