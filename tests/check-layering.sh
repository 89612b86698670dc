#!/usr/bin/env bash
# Floors only go down: every project include must name a folder its own folder may use, no two
# folders may reach each other through any chain of includes, and Qt stays inside src/ui.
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
    [bench]="$core"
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
    while IFS=: read -r line target; do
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
