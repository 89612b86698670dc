#!/usr/bin/env bash
# check-install.sh CMAKE BUILD_DIR SOURCE_DIR: installs into a throwaway prefix that already holds
# files of its own, runs each installed tool, uninstalls, and checks that the prefix is as it was.
set -uo pipefail
cmake=$1 build=$2 source=$3
samples="$(cd "$source/.." && pwd -L)/shared/xmeml-samples"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect() { # expect NAME EXPECTED ACTUAL
    [[ $2 == "$3" ]] || fail "$1: expected [$2], got [$3]"
}
listing() { (cd "$prefix" && find . -printf '%y %m %p\n' | sort && sha256sum bin/other-tool); }

# Without the samples the check is skipped (status 77, which CTest reports as skipped) naming the
# folder, as the other tests are; under CI the run fails instead.
if [[ ! -d $samples ]]; then
    missing="the XMEML samples folder $samples is not there (the tests read ../shared/xmeml-samples beside the checkout)"
    [[ ${CI:-} == true || ${CI:-} == 1 ]] && { echo "FAIL: $missing; CI=true, so the test fails instead of skipping" >&2; exit 1; }
    echo "SKIPPED: $missing"
    exit 77
fi
prefix=$(mktemp -d "${TMPDIR:-/tmp}/reelkeep-prefix.XXXXXX")
work=$(mktemp -d "${TMPDIR:-/tmp}/reelkeep-work.XXXXXX")
trap 'rm -rf "$prefix" "$work"' EXIT
# What the prefix held before: a program of someone else's and an empty manual folder.
mkdir -p "$prefix/bin" "$prefix/share/man/man1"
echo '#!/bin/sh' >"$prefix/bin/other-tool"
before=$(listing)
# The build folder's own record of an earlier install is not this test's to change.
[[ -f $build/install_manifest.txt ]] && cp "$build/install_manifest.txt" "$work/install_manifest.txt"

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "install: $(tail -5 "$work/install.log")"
[[ -f $work/install_manifest.txt ]] && cp "$work/install_manifest.txt" "$build/install_manifest.txt" ||
    rm -f "$build/install_manifest.txt"

for tool in reelkeep-diff reelkeep-history reelkeep-watch fcp-standin launchctl; do
    expect "$tool --version" "$tool (Reelkeep) " "$("$prefix/bin/$tool" --version | sed 's/[0-9.]*$//')"
    [[ -s $prefix/share/man/man1/$tool.1 ]] || fail "no manual page for $tool"
    [[ -s $prefix/share/bash-completion/completions/$tool ]] || fail "no completion for $tool"
done

folder="$work/Versions/Film.fcp"
mkdir -p "$folder"
cp "$samples/enabled.xml" "$folder/Film.00001.xml"
cp "$samples/disabled.xml" "$folder/Film.00002.xml"
expect "reelkeep-diff" "Clip AUXMP_RSM014012_SIGNS_OF_LIFE.wav disabled" \
    "$("$prefix/bin/reelkeep-diff" "$folder/Film.00001.xml" "$folder/Film.00002.xml" | head -1)"
# The installed bundle stamps the cache, as the build tree's does.
expect "reelkeep-history" "Version 00002" "$("$prefix/bin/reelkeep-history" "$folder" | head -1 | cut -c1-13)"
grep -q '<string>Film.00002.xml</string>\|<key>Film.00002.xml</key>' \
    "$HOME/Library/Application Support/Fernwick/Reelkeep/Caches/"Film.fcp.*.cache.plist || fail "no cache written"
"$prefix/bin/reelkeep-history" "$folder" 2>&1 >/dev/null | grep -q 'no version in' && fail "the installed bundle has no version"

expect "launchctl list" "PID	Status	Label" "$("$prefix/bin/launchctl" list)"
# The installed program reloads its agents through the installed launchctl, which starts the agent
# runner beside it, not the build tree's.
"$prefix/lib/reelkeep/Reelkeep.app/Contents/MacOS/Reelkeep" -reload || fail "Reelkeep -reload"
runner_is_installed() {
    for process in /proc/[0-9]*; do
        [[ $(readlink "$process/exe" 2>/dev/null) == "$prefix/lib/reelkeep/bin/launchd-agent" ]] && return 0
    done
    return 1
}
for _ in $(seq 50); do runner_is_installed && break; sleep 0.1; done
runner_is_installed || fail "the installed program did not reach the installed agent runner"
cp "$samples/enabled.xml" "$work/Project.xml"
"$prefix/bin/fcp-standin" open "$work/Project.xml" || fail "fcp-standin open"
expect "fcp-standin list" "$work/Project.xml" "$("$prefix/bin/fcp-standin" list)"
"$prefix/bin/fcp-standin" quit || fail "fcp-standin quit"

expect "desktop entry" "Exec=\"$prefix/lib/reelkeep/Reelkeep.app/Contents/MacOS/Reelkeep\" %F" \
    "$(grep '^Exec=' "$prefix/share/applications/com.fernwick.Reelkeep.desktop")"
expect "desktop entry icon" "Icon=com.fernwick.Reelkeep" \
    "$(grep '^Icon=' "$prefix/share/applications/com.fernwick.Reelkeep.desktop")"
for size in 16 22 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/com.fernwick.Reelkeep.png"
    # A PNG's width and height are the two big-endian words after its signature and header length.
    expect "icon at $size" "$(printf '%08x%08x' "$size" "$size")" "$(od -An -j16 -N8 -tx1 "$icon" | tr -d ' \n')"
done
[[ -s $prefix/share/metainfo/com.fernwick.Reelkeep.metainfo.xml ]] || fail "no AppStream metainfo"
grep -q '<h2>Getting started</h2>' "$prefix/lib/reelkeep/Reelkeep.app/Contents/Resources/Reelkeep User Manual.html" ||
    fail "no user manual among the installed resources"
# Login entries belong to a system install; under a prefix of one's own launchctl writes the user's.
[[ -e $prefix/etc || -e $prefix/lib/systemd ]] && fail "a user prefix got the system login entries"
completion=$(bash -c "source '$prefix/share/bash-completion/completions/reelkeep-history'
    COMP_WORDS=(reelkeep-history --no); COMP_CWORD=1; cur=--no; _reelkeep_history; echo \"\${COMPREPLY[*]}\"")
expect "completion" "--no-cache --note" "$completion"

# The job files and login entries the installed programs leave in the home folder: the program's
# own jobs, and the runner's login entry of both kinds (a user manager is made to seem to run).
agents="$HOME/Library/LaunchAgents"
echo project >"$work/Garage.fcp"
"$prefix/bin/reelkeep-watch" add "$work/Garage.fcp" >/dev/null || fail "reelkeep-watch add"
completion=$(PATH="$prefix/bin:$PATH" bash -c "source '$prefix/share/bash-completion/completions/reelkeep-watch'
    COMP_WORDS=(reelkeep-watch remove G); COMP_CWORD=2; cur=G; _reelkeep_watch; echo \"\${COMPREPLY[*]}\"")
expect "remove completion" "Garage.fcp" "$completion"
ls "$agents"/com.fernwick.Reelkeep*.plist >/dev/null 2>&1 || fail "the installed program wrote no job file"
mkdir -p "$work/runtime/systemd" && touch "$work/runtime/systemd/private"
# The job is loaded already; every load writes the login entry all the same.
for runtime in "XDG_RUNTIME_DIR=$work/runtime" "XDG_RUNTIME_DIR="; do
    env "$runtime" "$prefix/bin/launchctl" load "$agents"/com.fernwick.Reelkeep*.plist 2>/dev/null
done
autostart="$XDG_CONFIG_HOME/autostart/reelkeep-launchd-agent.desktop"
units="$XDG_CONFIG_HOME/systemd/user"
[[ -f $autostart && -f $units/reelkeep-launchd-agent.service && -L $units/default.target.wants/reelkeep-launchd-agent.service ]] ||
    fail "launchctl load made no login entry"
# What is not this install's stays: a job of the user's own, and one of a program whose path only
# starts like the prefix.
cat >"$agents/org.example.Own.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>Label</key>
	<string>org.example.Own</string>
	<key>ProgramArguments</key>
	<array>
		<string>/bin/true</string>
	</array>
</dict>
</plist>
PLIST
sed "s|<string>/bin/true</string>|<string>${prefix}-other/lib/reelkeep/bin/tool</string>|; s|Own|Neighbour|" \
    "$agents/org.example.Own.plist" >"$agents/org.example.Neighbour.plist"
ours=$(cd "$agents" && ls com.fernwick.Reelkeep*.plist)
loaded=$("$prefix/bin/launchctl" list | grep -c 'com\.fernwick\.Reelkeep')
((loaded > 0)) || fail "no job of the program is loaded before the uninstall"

"$prefix/lib/reelkeep/uninstall" >"$work/uninstall.log" 2>&1 || fail "uninstall: $(cat "$work/uninstall.log")"
expect "prefix after the uninstall" "$before" "$(listing)"
expect "job files after the uninstall" "org.example.Neighbour.plist org.example.Own.plist" \
    "$(cd "$agents" && echo *)"
for job in $ours; do
    grep -qxF "uninstall: removed the job file $agents/$job (its job unloaded)" "$work/uninstall.log" ||
        fail "the uninstaller did not say it unloaded and removed $job: $(cat "$work/uninstall.log")"
done
expect "jobs loaded after the uninstall" "PID	Status	Label" "$("$build/bin/launchctl" list)"
for entry in "$autostart" "$units/reelkeep-launchd-agent.service"; do
    [[ -e $entry ]] && fail "the login entry $entry stays"
    grep -qxF "uninstall: removed the login entry $entry" "$work/uninstall.log" ||
        fail "the uninstaller did not say it removed $entry"
done
[[ -L $units/default.target.wants/reelkeep-launchd-agent.service ]] && fail "the login entry stays enabled"

((failures == 0)) && echo "install, run and uninstall: all good"
exit $((failures > 0))
