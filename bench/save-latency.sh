#!/usr/bin/env bash
# Time from a save in the stand-in editor to the cache file holding the new version's change lines,
# over 20 saves of a 10 MB project (three copies of a real 3.8 MB export; COPIES=1 for the 4 MB
# project of one), each after moving one clip's in point. Needs a build in build/ (bash
# scripts/run.sh makes one) and the shared samples.
# Run as: dbus-run-session -- bash bench/save-latency.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bin="$(pwd)/build/bin"
sample="$(pwd)/../shared/xmeml-samples/Kraakeklubben%20Pgm%205%20v3.xml"
saves=${SAVES:-20}
copies=${COPIES:-3}

home=$(mktemp -d "${TMPDIR:-/tmp}/reelkeep-bench.XXXXXX")
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/.run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
trap '"$bin/fcp-standin" quit >/dev/null 2>&1 || true; for j in "$home"/Library/LaunchAgents/*.plist; do "$bin/launchctl" unload "$j" >/dev/null 2>&1 || true; done; rm -rf "$home"' EXIT

project="$home/Movies/Long.fcp"
caches="$home/Library/Application Support/Fernwick/Reelkeep/Caches"
mkdir -p "$home/Movies"
{ head -n 3 "$sample"; for _ in $(seq 1 "$copies"); do sed -n '4,/^<\/sequence>/p' "$sample"; done; echo '</xmeml>'; } > "$project"
echo "project: $(($(stat -c %s "$project") / 1000000)) MB"

"$bin/fcp-standin" open "$project"
"$bin/reelkeep-watch" add "$project" >/dev/null

wait_for() { for _ in $(seq 1 1200); do eval "$1" && return 0; sleep 0.05; done; echo "timed out: $1" >&2; return 1; }
"$bin/fcp-standin" save "$project"
wait_for '[ -f "$home/Library/Application Support/Fernwick/Reelkeep/Versions/Long.fcp/Long.00001.xml" ]'

times=()
for version in $(seq 2 $((saves + 1))); do
    # The (version)th in point of the project, one frame later.
    awk -v n="$version" '{ if (match($0, /<in>[0-9]+<\/in>/) && ++seen == n) { v = substr($0, RSTART + 4, RLENGTH - 9) + 1; $0 = substr($0, 1, RSTART - 1) "<in>" v "</in>" substr($0, RSTART + RLENGTH) } print }' "$project" > "$home/edit.xml"
    "$bin/fcp-standin" edit "$project" "$home/edit.xml"
    key=$(printf '<key>Long.%05d.xml</key>' "$version")
    started=$(date +%s%N)
    "$bin/fcp-standin" save "$project"
    wait_for 'grep -qsF "$key" "$caches"/Long.fcp.*.cache.plist'
    times+=($((($(date +%s%N) - started) / 1000000)))
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
echo "save to cache over $saves saves (ms): median $(sed -n "$(((saves + 1) / 2))p" <<<"$sorted"), maximum $(tail -n 1 <<<"$sorted")"
echo "all: ${times[*]}"
