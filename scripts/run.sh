#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Reelkeep and shows it at work on a real project in a
# throwaway home with a private session bus (scripts/demo.sh); with a display, the window follows.
# Package and build output go to build/run.log; the terminal gets one line a step.
set -euo pipefail
cd "$(dirname "$0")/.."

mkdir -p build
log=$PWD/build/run.log
: >"$log"
echo "Reelkeep: setting up, building and showing one project's history. Full output: $log"

elapsed() {
    local seconds=$(($(date +%s) - $1))
    if ((seconds < 60)); then echo "$seconds s"; else echo "$((seconds / 60)) min $((seconds % 60)) s"; fi
}

# step TITLE COMMAND...: runs the command with its output in the log; on failure shows its last lines.
step() {
    local title=$1 started
    shift
    started=$(date +%s)
    printf '%s... ' "$title"
    echo "== $title: $*" >>"$log"
    if "$@" >>"$log" 2>&1 </dev/null; then
        echo "done ($(elapsed "$started"))"
    else
        echo "failed ($(elapsed "$started")); the last lines of $log:"
        tail -n 20 "$log" | sed 's/^/    /'
        exit 1
    fi
}

step "Installing packages" bash scripts/setup.sh
step "Configuring" cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREELKEEP_BUILD_TESTS=OFF
step "Building" cmake --build build --parallel

# The private bus's daemon cannot raise its descriptor limit in a container; that is no failure, so
# its word on it is left out of the demonstration's errors.
{ dbus-run-session -- bash scripts/demo.sh 2>&1 1>&3 3>&- | { grep -v --line-buffered 'fd limit' || true; } >&2; } 3>&1

cat <<NEXT

== What to try next
  The window on your own projects:   build/Reelkeep.app/Contents/MacOS/Reelkeep
    (needs a display; on a machine without one: xvfb-run build/Reelkeep.app/Contents/MacOS/Reelkeep)
  The changes between two saves:     build/bin/reelkeep-diff OLD.fcp NEW.fcp
  A version folder's history:        build/bin/reelkeep-history \\
      ~/Library/Application\\ Support/Fernwick/Reelkeep/Versions/NAME.fcp
  Install it as a Debian package:    bash scripts/package.sh && sudo apt install ./build-package/reelkeep_*.deb
  The user manual:                   build/Reelkeep.app/Contents/Resources/Reelkeep User Manual.html
NEXT
