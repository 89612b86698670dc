#!/usr/bin/env bash
# Photographs the real window under a virtual X server, with real projects and versions in a
# throwaway home folder and the stand-in editor on a private session bus: build/screenshots/*.png.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
samples=${SAMPLES_DIR:-../shared/xmeml-samples}
# SCALE=2 photographs the window as a high-density screen shows it, into screenshots-x2.
scale=${SCALE:-1}
output="$(pwd)/$build/screenshots$([ "$scale" = 1 ] || echo "-x$scale")"

bash scripts/setup.sh
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --parallel 6 --target Reelkeep reelkeep-screenshot-tour fcp-standin launchctl launchd-agent

home=$(mktemp -d "${TMPDIR:-/tmp}/reelkeep-screenshots.XXXXXX")
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
  XDG_CACHE_HOME="$home/.cache" XDG_DATA_DIRS="$home/.local/share/system"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
export QT_SCALE_FACTOR="$scale"

# Two watched projects, one of them with three stored versions: a clip enabled, disabled, enabled.
mkdir -p "$HOME/Movies"
cp "$samples/enabled.xml" "$HOME/Movies/Interview.fcp"
cp "$samples/Final Cut Pro XMEML.xml" "$HOME/Movies/Trailer.fcp"
versions="$HOME/Library/Application Support/Fernwick/Reelkeep/Versions/Interview.fcp"
mkdir -p "$versions"
for version in 1:enabled 2:disabled 3:enabled; do
  number=$(printf '%05d' "${version%%:*}")
  cp "$samples/${version#*:}.xml" "$versions/Interview.$number.fcp"
  cp "$samples/${version#*:}.xml" "$versions/Interview.$number.xml"
done
# The user's marks: version 2 kept forever, with a note.
cat >"$versions/Version Marks.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>00002</key>
  <dict>
    <key>keep</key>
    <integer>1</integer>
    <key>note</key>
    <string>sent to the client</string>
  </dict>
</dict>
</plist>
PLIST
# Pictures from three exporters: a Premiere pair with its gain changed, a version 1 XMEML with a
# clip renamed, and a Resolve timeline with a clip taken out.
store_pair() {
  local folder="$HOME/Library/Application Support/Fernwick/Reelkeep/Versions/$1.fcp"
  mkdir -p "$folder"
  cp "$2" "$folder/$1.00001.xml"
  cp "$3" "$folder/$1.00002.xml"
}
edited=$(mktemp -d)
python3 - "$samples" "$edited" <<'PY'
import re, sys
samples, out = sys.argv[1], sys.argv[2]
taco = open(f"{samples}/msub20000112-taco1.xml", encoding="utf-8-sig").read()
clip = re.search(r"<clipitem[^>]*>\s*<name>([^<]*)</name>", taco)
taco = taco[:clip.start(1)] + clip.group(1) + " (alt take)" + taco[clip.end(1):]
open(f"{out}/taco.xml", "w", encoding="utf-8").write(taco)
resolve = open(f"{samples}/Final Cut Pro XMEML 2.xml", encoding="utf-8-sig").read()
items = list(re.finditer(r"<clipitem\b.*?</clipitem>\s*", resolve, re.S))
resolve = resolve[:items[2].start()] + resolve[items[2].end():]
open(f"{out}/resolve.xml", "w", encoding="utf-8").write(resolve)
PY
store_pair Tomat "$samples/tomat master v4 uten gain.xml" "$samples/tomat master v4.xml"
store_pair Taco "$samples/msub20000112-taco1.xml" "$edited/taco.xml"
store_pair Resolve "$samples/Final Cut Pro XMEML 2.xml" "$edited/resolve.xml"
rm -rf "$edited"
# A fourth version stored while no XML could be had: its line offers Generate XML.
cp "$samples/Final Cut Pro XMEML.xml" "$versions/Interview.00004.fcp"

rm -rf "$output"
mkdir -p "$output"
tools="$(pwd)/$build/bin"
tour="$(pwd)/$build/tests/reelkeep-screenshot-tour"
dbus-run-session -- bash -c '
  set -e
  "$1/fcp-standin" install --version 7.0.3 >/dev/null
  "$1/fcp-standin" serve "$HOME/Movies/Interview.fcp" "$HOME/Movies/Trailer.fcp" &
  editor=$!
  for _ in $(seq 50); do "$1/fcp-standin" list >/dev/null 2>&1 && break; sleep 0.1; done
  status=0
  xvfb-run -a -s "-screen 0 1280x900x24" "$2" "$3" "~/Movies/Interview.fcp" "~/Movies/Trailer.fcp" || status=$?
  "$1/fcp-standin" quit >/dev/null 2>&1 || kill "$editor"
  wait "$editor" 2>/dev/null || true
  exit $status
' screenshots "$tools" "$tour" "$output"
# The printed pages at a size where their icons can be told apart.
for pdf in "$output"/printed*.pdf; do
  pdftoppm -png -r 100 -f 1 -l 1 "$pdf" "${pdf%.pdf}-page"
done
echo "Screenshots in $output"
