#!/usr/bin/env bash
# Time from an export written by another editor (a temporary file renamed over the watched XMEML
# file) to the cache file holding the new version's change lines, over 10 exports of a real 3.8 MB
# export, each after moving one clip's in point. Includes the second the file must stay unchanged.
# Needs a build in build/ (bash scripts/run.sh makes one) and the shared samples.
# Run as: dbus-run-session -- bash bench/export-latency.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bin="$(pwd)/build/bin"
sample="$(pwd)/../shared/xmeml-samples/Kraakeklubben%20Pgm%205%20v3.xml"
exports=${EXPORTS:-10}

home=$(mktemp -d "${TMPDIR:-/tmp}/reelkeep-bench.XXXXXX")
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/.run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cleanup() {
    for job in "$home"/Library/LaunchAgents/*.plist; do
        "$bin/launchctl" unload "$job" >/dev/null 2>&1 || true
    done
    # The agent runner and a last "-reload" may still be writing their final log lines.
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        rm -rf "$home" 2>/dev/null && return
        sleep 0.5
    done
    rm -rf "$home"
}
trap cleanup EXIT

export_file="$home/Exports/Long.xml"
versions="$home/Library/Application Support/Fernwick/Reelkeep/Versions/Long.xml"
caches="$home/Library/Application Support/Fernwick/Reelkeep/Caches"
mkdir -p "$home/Exports"
cp "$sample" "$export_file"
echo "export: $(stat -c %s "$export_file") bytes"
"$bin/reelkeep-watch" add "$export_file" >/dev/null

wait_for() { for _ in $(seq 1 1200); do eval "$1" && return 0; sleep 0.05; done; echo "timed out: $1" >&2; return 1; }
# Lets the runs the runner started end, as an editor's user would between two exports.
settle() { wait_for '[ "$(grep -c "Reelkeep: started" "$home/Library/Logs/launchd-agent.log")" -eq "$(grep -c "Reelkeep: pid " "$home/Library/Logs/launchd-agent.log")" ]'; }
cp "$sample" "$home/Exports/.Long.xml.part" && mv "$home/Exports/.Long.xml.part" "$export_file"
wait_for '[ -f "$versions/Long.00001.xml" ]'
settle

times=()
for version in $(seq 2 $((exports + 1))); do
    awk -v n="$version" '{ if (match($0, /<in>[0-9]+<\/in>/) && ++seen == n) { v = substr($0, RSTART + 4, RLENGTH - 9) + 1; $0 = substr($0, 1, RSTART - 1) "<in>" v "</in>" substr($0, RSTART + RLENGTH) } print }' "$export_file" > "$home/Exports/.Long.xml.part"
    key=$(printf '<key>Long.%05d.xml</key>' "$version")
    started=$(date +%s%N)
    mv "$home/Exports/.Long.xml.part" "$export_file"
    wait_for 'grep -qsF "$key" "$caches"/Long.xml.*.cache.plist'
    times+=($((($(date +%s%N) - started) / 1000000)))
    settle
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
echo "export to cache over $exports exports (ms): median $(sed -n "$(((exports + 1) / 2))p" <<<"$sorted"), maximum $(tail -n 1 <<<"$sorted")"
echo "all: ${times[*]}"
