#!/usr/bin/env bash
# check-system-install.sh CMAKE BUILD_DIR: stages the install a package makes (prefix /usr) in a
# throwaway root and checks what desktops, software centres and the user manager read from it.
set -uo pipefail
cmake=$1 build=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect() { # expect NAME EXPECTED ACTUAL
    [[ $2 == "$3" ]] || fail "$1: expected [$2], got [$3]"
}

root=$(mktemp -d "${TMPDIR:-/tmp}/reelkeep-root.XXXXXX")
trap 'rm -rf "$root"' EXIT
# The build folder's own record of an earlier install is not this test's to change.
saved=$root.manifest
[[ -f $build/install_manifest.txt ]] && cp "$build/install_manifest.txt" "$saved"
DESTDIR=$root "$cmake" --install "$build" --prefix /usr >"$root.log" 2>&1 || fail "install: $(tail -5 "$root.log")"
[[ -f $saved ]] && mv "$saved" "$build/install_manifest.txt" || rm -f "$build/install_manifest.txt"
rm -f "$root.log"

runner=/usr/lib/reelkeep/bin/launchd-agent
[[ -x $root$runner ]] || fail "no agent runner at $runner"
expect "login entry" "Exec=\"$runner\" --login" \
    "$(grep '^Exec=' "$root/etc/xdg/autostart/reelkeep-launchd-agent.desktop")"
expect "user unit" "ExecStart=\"$runner\" --login" \
    "$(grep '^ExecStart=' "$root/usr/lib/systemd/user/reelkeep-launchd-agent.service")"
expect "application entry" "Exec=\"/usr/lib/reelkeep/Reelkeep.app/Contents/MacOS/Reelkeep\" %F" \
    "$(grep '^Exec=' "$root/usr/share/applications/com.fernwick.Reelkeep.desktop")"

# The uninstaller's manifest names the final paths, not the staged ones nor pieces of them.
stray=$(grep -v '^file /usr/\|^file /etc/\|^folder /usr/' "$root/usr/lib/reelkeep/install-manifest")
[[ -z $stray ]] || fail "manifest entries outside the install: $stray"

for entry in "$root/usr/share/applications/com.fernwick.Reelkeep.desktop" \
    "$root/etc/xdg/autostart/reelkeep-launchd-agent.desktop"; do
    report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate ${entry#"$root"}: $report"
    [[ -z $report ]] || fail "desktop-file-validate ${entry#"$root"}: $report"
done
# The metainfo, its desktop entry and its icon together, as a software centre reads them.
report=$(appstreamcli validate-tree --no-net --pedantic "$root" 2>&1) || fail "appstreamcli validate-tree: $report"

((failures == 0)) && echo "system install: entries, unit and metainfo all good"
exit $((failures > 0))
