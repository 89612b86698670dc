#!/usr/bin/env bash
# Floors only go down: every project include must name a folder its own folder may use, no two
# folders may reach each other through any chain of includes, and Qt stays inside src/ui. The two
# wide folders, src/platform and src/changes, are split into rooms with floors of their own: a file
# in a room may include its own room, the rooms its row names, and what its folder's row allows.
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"

core="app watch backup fcp changes history retention support foundation platform"
declare -A allowed=(
    [src/platform]=""
    [src/foundation]="platform"
    [src/support]="foundation platform"
    [src/watch]="support foundation platform"
    [src/fcp]="support foundation platform"
    [src/history]="support foundation platform"
    [src/changes]="history support foundation platform"
    [src/retention]="history support foundation platform"
    [src/backup]="watch fcp support foundation platform"
    [src/app]="watch backup fcp changes history retention support foundation platform"
    [src/ui]="$core"
    [src]="app ui"
    [tools/cli]=""
    [tools/fcp-standin]="platform"
    [tools/launchd]="platform"
    [tools/reelkeep-diff]="$core"
    [tools/reelkeep-history]="$core"
    [tools/reelkeep-privileged-helper]="support foundation platform"
    [tools/reelkeep-watch]="$core"
    # The window's drawing is measured in its own widget.
    [bench]="$core ui"
)

# The rooms each room may reach inside its own folder.
declare -A rooms=(
    [platform/text]="codes"
    [platform/codes]=""
    [platform/xml]="codes files"
    [platform/diagnostics]=""
    [platform/process]=""
    [platform/files]="codes process"
    [platform/events]="codes files"
    [platform/plist]="codes files"
    [platform/desktop]="codes events files plist process text"
    [platform/privileges]="desktop process"
    [changes/nodes]=""
    [changes/wording]="nodes"
    [changes/pairing]="nodes"
    [changes/walks]="nodes pairing wording"
    [changes/changelist]="nodes pairing walks wording"
    [changes/picture]="nodes pairing walks wording changelist"
)

# The folder whose floor a file stands on: src/<folder>, tools/<tool>, or the file's own folder.
floor_of() {
    local rel=$1
    case "$rel" in
    src/*/*) echo "src/$(cut -d/ -f2 <<<"$rel")" ;;
    tools/*/*) echo "tools/$(cut -d/ -f2 <<<"$rel")" ;;
    *) dirname "$rel" ;;
    esac
}

status=0
declare -A edges=()
cd "$root" || exit 1
while IFS= read -r file; do
    floor=$(floor_of "$file")
    if [ -z "${allowed[$floor]+set}" ]; then
        echo "$file: the folder $floor has no floor in the layering table"
        status=1
        continue
    fi
    own=${floor##*/}
    room=""
    case "$file" in src/platform/*/* | src/changes/*/*) room=$(cut -d/ -f2,3 <<<"$file") ;; esac
    if [ -n "$room" ] && [ -z "${rooms[$room]+set}" ]; then
        echo "$file: the room $room has no row in the layering table"
        status=1
        continue
    fi
    while IFS=: read -r line target; do
        if [ -n "$room" ] && [ "${target%%/*}" = "${room%%/*}" ]; then
            target_room=$(cut -d/ -f1,2 <<<"$target")
            [ "$target_room" = "$room" ] && continue
            if [[ " ${rooms[$room]} " != *" ${target_room#*/} "* ]]; then
                echo "$file:$line: the room $room may not include $target"
                status=1
            fi
            edges["$room $target_room"]=1
            continue
        fi
        target_floor=${target%%/*}
        [ "$target_floor" = "$target" ] && continue # same-folder include without a folder
        [ "$target_floor" = "$own" ] && continue
        [ -d "src/$target_floor" ] || continue # not a project folder
        if [[ " ${allowed[$floor]} " != *" $target_floor "* ]]; then
            echo "$file:$line: $floor may not include $target"
            status=1
        fi
        [ "${floor#src/}" != "$floor" ] && edges["${floor#src/} $target_floor"]=1
    done < <(grep -noE '^\s*#\s*include\s+"[^"]+"' "$file" | sed -E 's/^([0-9]+):.*"([^"]+)"/\1:\2/')
done < <(find src tools bench -name '*.h' -o -name '*.cpp' | sort)

# Cycles between src folders, found by a depth-first walk of the folder graph.
declare -A state=()
cycle_from() {
    local node=$1 path=$2 edge next
    state[$node]=open
    for edge in "${!edges[@]}"; do
        [ "${edge%% *}" = "$node" ] || continue
        next=${edge#* }
        if [ "${state[$next]:-}" = open ]; then
            echo "cycle between folders: $path -> $next"
            status=1
        elif [ -z "${state[$next]:-}" ]; then
            cycle_from "$next" "$path -> $next"
        fi
    done
    state[$node]=done
}
for edge in "${!edges[@]}"; do
    node=${edge%% *}
    [ -z "${state[$node]:-}" ] && cycle_from "$node" "$node"
done

qt=$(grep -rnE '#include\s*[<"]Q[A-Za-z]' src --include='*.h' --include='*.cpp' | grep -v '^src/ui/')
if [ -n "$qt" ]; then
    echo "Qt headers outside src/ui:"
    echo "$qt"
    status=1
fi

[ $status -eq 0 ] && echo "every include keeps to its floor; no cycles; no Qt outside src/ui"
exit $status
