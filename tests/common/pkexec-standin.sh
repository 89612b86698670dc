#!/bin/sh
# Stands in for pkexec where no polkit agent can answer: every call is one administrator prompt,
# recorded with the pid that becomes the program, and answered from the test's answers file, one
# answer a line ("grant"; anything else, or no line left, is a dismissed dialog). A grant becomes
# the program in a clean environment, as pkexec does; a refusal exits 126.
set -u
record=${REELKEEP_PKEXEC_RECORD:?}
answers=${REELKEEP_PKEXEC_ANSWERS:?}
echo "prompt $$ $*" >>"$record"
answer=$(head -n 1 "$answers" 2>/dev/null)
tail -n +2 "$answers" >"$answers.rest" 2>/dev/null && mv "$answers.rest" "$answers"
case ${1:-} in
/*) ;;
*)
    echo "pkexec: the program must be an absolute path" >&2
    exit 127
    ;;
esac
[ "$answer" = grant ] || exit 126
exec env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root USER=root LOGNAME=root PKEXEC_UID="$(id -u)" "$@"
