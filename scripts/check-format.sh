#!/usr/bin/env bash
# Fails when a C++ file is not laid out as .clang-format says, checked with the clang-format that
# scripts/setup.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(find src tools tests bench \( -name '*.cpp' -o -name '*.h' \) -type f | sort)
echo "$(clang-format --version): checking ${#files[@]} files"
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "Some files are not formatted; run: clang-format -i <file>" >&2
  exit 1
fi
