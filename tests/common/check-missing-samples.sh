#!/usr/bin/env bash
# A test that reads the XMEML samples, run beside a checkout without them: it must skip naming the
# folder it looked for, and under CI it must fail, so that such a run is never reported as passed.
# Usage: check-missing-samples.sh PROGRAM GTEST_FILTER
set -u
program=$1 filter=$2
checkout=$(mktemp -d "${TMPDIR:-/tmp}/reelkeep-no-samples.XXXXXX")
trap 'rm -rf "$checkout"' EXIT
mkdir "$checkout/src"
expected="the XMEML samples folder $checkout/shared/xmeml-samples is not there"

run() { env "$@" REELKEEP_SOURCE_DIR="$checkout/src" "$program" --gtest_filter="$filter" 2>&1; }

status=0
output=$(run -u CI)
outcome=$?
if [ $outcome -ne 0 ] || [[ $output != *"[  SKIPPED ]"* ]] || [[ $output != *"$expected"* ]]; then
  echo "outside CI the test must skip and name the folder (exit $outcome):"
  echo "$output"
  status=1
fi
output=$(run CI=true)
outcome=$?
if [ $outcome -eq 0 ] || [[ $output != *"[  FAILED  ]"* ]] || [[ $output != *"$expected"* ]]; then
  echo "under CI the test must fail and name the folder (exit $outcome):"
  echo "$output"
  status=1
fi
[ $status -eq 0 ] && echo "without the samples the test skips outside CI and fails under CI"
exit $status
