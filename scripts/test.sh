#!/usr/bin/env bash
# The README's test command and the whole CI run. Sets up a fresh Debian machine, checks the
# formatting, builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test, builds
# Release (benchmarks included) and runs the tests again, and builds with clang, which warns about
# other things. Every build treats warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."

samples=../shared/xmeml-samples
if [ "${CI:-}" = true ] && [ ! -d "$samples" ]; then
  echo "CI=true needs the XMEML samples at $(realpath -m "$samples"): the tests read ../shared/xmeml-samples beside the checkout" >&2
  exit 1
fi

timings=()
# step NAME COMMAND...: runs the command and notes how long it took.
step() {
  local name=$1 started=$SECONDS
  shift
  echo "==> $name"
  "$@"
  timings+=("$(printf '%-16s %5ds' "$name" $((SECONDS - started)))")
}

# build DIR OPTIONS...: configures DIR with warnings as errors and builds every target.
build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DREELKEEP_WERROR=ON "$@" && cmake --build "$dir" --parallel
}

step "setup" bash scripts/setup.sh
step "format check" bash scripts/check-format.sh
step "sanitizer build" build build-tests -DCMAKE_BUILD_TYPE=Debug -DREELKEEP_SANITIZE=ON
step "sanitizer tests" ctest --test-dir build-tests --output-on-failure --parallel "$(nproc)"
step "release build" build build-release -DCMAKE_BUILD_TYPE=Release -DREELKEEP_BUILD_BENCH=ON
# The tests take seconds beside the builds; optimised code shows faults the sanitizer build hides.
step "release tests" ctest --test-dir build-release --output-on-failure --parallel "$(nproc)"
step "clang build" build build-clang -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++

echo "==> every check passed"
printf '%s\n' "${timings[@]}"
printf '%-16s %5ds\n' "whole run" "$SECONDS"
