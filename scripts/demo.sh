#!/usr/bin/env bash
# The road of one save, shown: a watched project is edited and saved three times in the stand-in
# editor; each save makes the agent runner start Reelkeep with "-process", which stores the version
# and words what changed. Then the second road: an XMEML file that another editor exports is watched,
# and three exports written by this script as such an editor would (a temporary file renamed into
# place, and once a slow write in pieces) become three versions, with no editor asked. Runs on the
# session bus it is given (run.sh starts a private one) in a throwaway home that it removes at the
# end. Needs a build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
bin="$repo/build/bin"

home=$(mktemp -d "${TMPDIR:-/tmp}/reelkeep-demo.XXXXXX")
export HOME="$home"
export XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache"
export XDG_RUNTIME_DIR="$home/.run"
mkdir -m 700 "$XDG_RUNTIME_DIR"

cleanup() {
    "$bin/fcp-standin" quit >/dev/null 2>&1 || true
    for job in "$home"/Library/LaunchAgents/*.plist; do
        if [ -e "$job" ]; then
            "$bin/launchctl" unload "$job" >/dev/null 2>&1 || true
        fi
    done
    # The agent runner and a last "-reload" may still be writing their final log lines.
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        rm -rf "$home" 2>/dev/null && return
        sleep 0.5
    done
    rm -rf "$home" || echo "could not remove $home" >&2
}
trap cleanup EXIT

sample="$repo/../shared/xmeml-samples/fcp.sample.xml"
[ -f "$sample" ] || sample="$repo/tests/changes/fixtures/comparison/cut.xml"
project="$home/Movies/Garage.fcp"
versions="$home/Library/Application Support/Fernwick/Reelkeep/Versions/Garage.fcp"
caches="$home/Library/Application Support/Fernwick/Reelkeep/Caches"
mkdir -p "$home/Movies"
cp "$sample" "$project"

say() { printf '\n== %s\n' "$*"; }

# Waits until the cache (or, for the first version, the store) holds version N.
wait_for_version() {
    local name key
    name=$(printf 'Garage.%05d.xml' "$1")
    for _ in $(seq 1 300); do
        if [ "$1" -eq 1 ]; then
            [ -f "$versions/$name" ] && return 0
        else
            key="<key>$name</key>"
            # The cache is named after the folder and a digest of its path.
            grep -qsF "$key" "$caches"/Garage.fcp.*.cache.plist && return 0
        fi
        sleep 0.1
    done
    echo "version $1 did not arrive; the runner's log says:" >&2
    cat "$home/Library/Logs/launchd-agent.log" >&2
    return 1
}

save_and_wait() {
    local started
    started=$(date +%s%N)
    "$bin/fcp-standin" save "$project"
    wait_for_version "$1"
    echo "version $1 stored and worded $((($(date +%s%N) - started) / 1000000)) ms after the save"
}

# An edit made in the editor: the next save writes it.
edit() {
    awk "$1" "$project" > "$home/edit.xml"
    "$bin/fcp-standin" edit "$project" "$home/edit.xml"
}

say "The stand-in editor opens $(basename "$sample") as $project"
"$bin/fcp-standin" install >/dev/null
"$bin/fcp-standin" open "$project"

say "Putting the project on the watch list (the watcher job is written and loaded)"
"$bin/reelkeep-watch" add "$project"
"$bin/launchctl" list

say "Save 1: the first version"
save_and_wait 1

say "Save 2: the first clip's in point moved by 30 frames"
edit 'BEGIN{done=0} { if (!done && match($0, /<in>[0-9]+<\/in>/)) { v=substr($0, RSTART+4, RLENGTH-9)+30; $0=substr($0,1,RSTART-1) "<in>" v "</in>" substr($0,RSTART+RLENGTH); done=1 } print }'
save_and_wait 2

say "Save 3: a marker added to the first clip"
edit 'BEGIN{done=0} { print; if (!done && $0 ~ /<clipitem/) { print "<marker><name>Check the colour</name><comment></comment><in>40</in><out>-1</out></marker>"; done=1 } }'
save_and_wait 3

say "Save 4: the first clip disabled"
edit 'BEGIN{done=0} { if (!done && sub(/<enabled>TRUE<\/enabled>/, "<enabled>FALSE</enabled>")) done=1; print }'
save_and_wait 4

say "The versions and what changed, newest first (reelkeep-history)"
"$bin/reelkeep-history" "$versions"

say "The second road: an XMEML file that any editor exports, watched with no editor to ask"
exported_sample="$repo/../shared/xmeml-samples/Adobe Premiere CC Prg6.xml"
[ -f "$exported_sample" ] || exported_sample="$repo/tests/changes/fixtures/comparison/cut.xml"
export_file="$home/Exports/Promo.xml"
export_versions="$home/Library/Application Support/Fernwick/Reelkeep/Versions/Promo.xml"
mkdir -p "$home/Exports"
cp "$exported_sample" "$export_file"
"$bin/reelkeep-watch" add "$export_file"

# Waits until export version N is stored (and, after the first, worded into the cache).
wait_for_export() {
    local name
    name=$(printf 'Promo.%05d.xml' "$1")
    for _ in $(seq 1 300); do
        if [ "$1" -eq 1 ]; then
            [ -f "$export_versions/$name" ] && return 0
        else
            grep -qsF "<key>$name</key>" "$caches"/Promo.xml.*.cache.plist && return 0
        fi
        sleep 0.1
    done
    echo "export version $1 did not arrive; the logs say:" >&2
    cat "$home/Library/Logs/launchd-agent.log" "$home"/Library/Logs/Fernwick/Reelkeep.task.*.log >&2
    return 1
}

# An export as editors write it: the whole file beside the old one, then renamed over it.
export_by_rename() {
    awk "$1" "$export_file" > "$home/Exports/.Promo.xml.part"
    mv "$home/Exports/.Promo.xml.part" "$export_file"
}

# An export written slowly in place, 64 KB at a time: never stored half-way.
export_in_pieces() {
    awk "$1" "$export_file" > "$home/export.xml"
    : > "$export_file"
    local size piece
    size=$(stat -c %s "$home/export.xml")
    for ((piece = 0; piece * 65536 < size; piece++)); do
        dd if="$home/export.xml" of="$export_file" bs=65536 skip="$piece" seek="$piece" count=1 conv=notrunc status=none
        sleep 0.1
    done
}

say "Export 1 ($(basename "$exported_sample")), renamed into place: the first version"
started=$(date +%s%N)
export_by_rename '{ print }'
wait_for_export 1
echo "version 1 stored $((($(date +%s%N) - started) / 1000000)) ms after the export"

say "Export 2, renamed into place: the first clip's in point moved by 30 frames"
started=$(date +%s%N)
export_by_rename 'BEGIN{done=0} { if (!done && match($0, /<in>[0-9]+<\/in>/)) { v=substr($0, RSTART+4, RLENGTH-9)+30; $0=substr($0,1,RSTART-1) "<in>" v "</in>" substr($0,RSTART+RLENGTH); done=1 } print }'
wait_for_export 2
echo "version 2 stored and worded $((($(date +%s%N) - started) / 1000000)) ms after the export"

say "Export 3, written slowly in pieces: the first clip disabled"
started=$(date +%s%N)
export_in_pieces 'BEGIN{done=0} { if (!done && sub(/<enabled>TRUE<\/enabled>/, "<enabled>FALSE</enabled>")) done=1; print }'
wait_for_export 3
echo "version 3 stored and worded $((($(date +%s%N) - started) / 1000000)) ms after the export began"

say "The export's versions and what changed, newest first (reelkeep-history)"
"$bin/reelkeep-history" "$export_versions"

say "Where it all went (removed when this demonstration ends)"
echo "versions:  $versions"
echo "           $export_versions"
echo "caches:    $caches"
echo "job files: $home/Library/LaunchAgents"
echo "logs:      $home/Library/Logs/Fernwick (Reelkeep.task.N.log) and $home/Library/Logs/launchd-agent.log"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    say "Opening the window on this home; close it to end"
    "$repo/build/Reelkeep.app/Contents/MacOS/Reelkeep" || true
else
    say "No display here: the window needs one (run this under a desktop session or xvfb-run to see it)"
fi
