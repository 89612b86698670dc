#!/usr/bin/env bash
# The core and platform layers never include Qt; only src/ui does.
set -u
src="$(dirname "$0")/../src"
hits=$(grep -rnE '#include\s*[<"]Q[A-Za-z]' "$src" --include='*.h' --include='*.cpp' | grep -v "^$src/ui/")
if [ -n "$hits" ]; then
  echo "Qt headers outside src/ui:"
  echo "$hits"
  exit 1
fi
echo "no Qt outside src/ui"
