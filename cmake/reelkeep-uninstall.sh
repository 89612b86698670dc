#!/bin/sh
# Removes what the install put under its prefix and nothing else: the files it installed, then the
# folders it created, each only once it is empty.
set -u
here=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd)
manifest="$here/install-manifest"
if [ ! -r "$manifest" ]; then
    echo "uninstall: $manifest is missing; nothing was removed" >&2
    exit 1
fi
status=0
# The shell keeps the manifest open while it reads, so it may go with the other files.
while IFS= read -r line; do
    path=${line#* }
    case $line in
    "file "*)
        if [ -f "$path" ] || [ -L "$path" ]; then
            rm -f -- "$path" || status=1
        fi
        ;;
    "folder "*)
        if [ -d "$path" ] && ! rmdir -- "$path" 2>/dev/null; then
            echo "uninstall: $path holds files the install did not put there; it stays" >&2
        fi
        ;;
    esac
done <"$manifest"
exit $status
