#!/bin/sh
# Removes what the install put under its prefix and nothing else: first what the installed programs
# left in the home folder of the user running it (the agents' job files and the runner's login entry
# that name a program of this install, unloaded first where a runner holds them), then the files the
# install put there, then the folders it created, each only once it is empty. Says what it removed.
set -u
here=$(CDPATH='' cd -P -- "$(dirname -- "$0")" && pwd -P)
manifest="$here/install-manifest"
if [ ! -r "$manifest" ]; then
    echo "uninstall: $manifest is missing; nothing was removed" >&2
    exit 1
fi
status=0

# Whether a program path names one of this install's programs (through a link in bin, too).
is_ours() {
    resolved=$(readlink -m -- "$1") || return 1
    case $resolved in
    "$here"/*) return 0 ;;
    *) return 1 ;;
    esac
}

xml_text() {
    sed -e 's/&lt;/</g; s/&gt;/>/g; s/&quot;/"/g; s/&apos;/'"'"'/g; s/&amp;/\&/g'
}

# The program an XML job file runs: Program, or else the first of ProgramArguments.
job_program() {
    program=$(sed -n '/<key>Program<\/key>/{n;s/^[[:space:]]*<string>\(.*\)<\/string>[[:space:]]*$/\1/p;q}' "$1")
    if [ -z "$program" ]; then
        program=$(sed -n '/<key>ProgramArguments<\/key>/,/<\/array>/{s/^[[:space:]]*<string>\(.*\)<\/string>[[:space:]]*$/\1/p}' \
            "$1" | head -n 1)
    fi
    printf '%s\n' "$program" | xml_text
}

# The runner a login entry starts: its Exec= (desktop entry) or ExecStart= (systemd unit) program.
entry_program() {
    sed -n 's/^\(Exec\|ExecStart\)="\(.*\)" --login$/\2/p' "$1" | head -n 1
}

remove_job_files() {
    for job in "$HOME/Library/LaunchAgents"/*.plist; do
        { [ -f "$job" ] && is_ours "$(job_program "$job")"; } || continue
        # A runner that holds the job stops running it now rather than at the next login.
        if "$here/bin/launchctl" unload "$job" >/dev/null 2>&1; then
            unloaded=" (its job unloaded)"
        else
            unloaded=""
        fi
        if rm -f -- "$job"; then
            echo "uninstall: removed the job file $job$unloaded"
        else
            status=1
        fi
    done
}

remove_login_entry() {
    config=${XDG_CONFIG_HOME:-}
    case $config in /*) ;; *) config="$HOME/.config" ;; esac
    unit="$config/systemd/user/reelkeep-launchd-agent.service"
    for entry in "$config/autostart/reelkeep-launchd-agent.desktop" "$unit"; do
        { [ -f "$entry" ] && is_ours "$(entry_program "$entry")"; } || continue
        if rm -f -- "$entry"; then
            echo "uninstall: removed the login entry $entry"
        else
            status=1
        fi
    done
    # The unit's enabling link, once the unit it names is gone.
    wanted="$config/systemd/user/default.target.wants/reelkeep-launchd-agent.service"
    if [ -L "$wanted" ] && [ ! -e "$unit" ]; then
        rm -f -- "$wanted" || status=1
    fi
}

if [ -n "${HOME:-}" ]; then
    remove_job_files
    remove_login_entry
fi

files=0
folders=0
# The shell keeps the manifest open while it reads, so it may go with the other files.
while IFS= read -r line; do
    path=${line#* }
    case $line in
    "file "*)
        if [ -f "$path" ] || [ -L "$path" ]; then
            if rm -f -- "$path"; then files=$((files + 1)); else status=1; fi
        fi
        ;;
    "folder "*)
        if [ -d "$path" ]; then
            if rmdir -- "$path" 2>/dev/null; then
                folders=$((folders + 1))
            else
                echo "uninstall: $path holds files the install did not put there; it stays" >&2
            fi
        fi
        ;;
    esac
done <"$manifest"
echo "uninstall: removed $files installed files and $folders folders"
exit $status
