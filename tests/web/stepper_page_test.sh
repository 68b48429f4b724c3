#!/usr/bin/env bash
# stepper_page_test.sh WITH_XVFB LINUX_PROGRAMS NODE TEST SITE [--engine=NAME]: the
# Linux build's kestova1 traces its frame 1 on a virtual X server of its own, and the
# page's stepper test compares the page's call list with that trace.
set -eu
with_xvfb=$1 programs=$2 node=$3 test=$4 site=$5
shift 5
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT
KESTOVA_TRACE=1 "$with_xvfb" --wm "$programs/kestova1" >"$trace"
"$node" "$test" "$site" "$trace" "$@"
