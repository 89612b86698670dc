#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Reelkeep with AddressSanitizer and
# UndefinedBehaviorSanitizer, warnings as errors, and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Debug -DREELKEEP_SANITIZE=ON -DREELKEEP_WERROR=ON
cmake --build build-tests --parallel
ctest --test-dir build-tests --output-on-failure --parallel "$(nproc)"
