#!/usr/bin/env bash
# The recorder makes a valid, looping animation of kestova4's whole opacity cycle:
# 256 frames of 18 ms on the window's 454 x 394 pixels; and refuses a wrong name.
#   record_test.sh PATH_TO_KESTOVA_RECORD   (on an X server)
set -u
record=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$record" kestova4 "$tmp/kestova4.webp" || fail "the recorder exited with status $?"
info=$(webpmux -info "$tmp/kestova4.webp") || fail "webpmux cannot read the animation"
grep -qx "Canvas size: 454 x 394" <<<"$info" || fail "not the window's size: $(head -n1 <<<"$info")"
grep -q "Loop Count : 0" <<<"$info" || fail "does not loop for ever"

# A frame the same as the one before is stored once, for both frames' time (the
# first, nearly transparent frames are), so frames are counted by their time.
rows=$(grep -E '^ *[0-9]+:' <<<"$info")
total=$(awk '{ sum += $7 } END { print sum }' <<<"$rows")
[ "$total" = $((256 * 18)) ] || fail "the frames last $total ms, not 256 x 18"
awk '$7 % 18 != 0 { exit 1 }' <<<"$rows" || fail "a frame does not last whole frames of 18 ms"
stored=$(wc -l <<<"$rows")
[ "$stored" -ge 250 ] || fail "only $stored different frames: the frames do not move on"

"$record" kestova9 "$tmp/none.webp" 2>"$tmp/stderr"
status=$?
[ "$status" = 2 ] || fail "a wrong name exits with $status, not 2"
grep -q "no program named 'kestova9'" "$tmp/stderr" || fail "no message for a wrong name: $(cat "$tmp/stderr")"
[ ! -e "$tmp/none.webp" ] || fail "a wrong name still wrote a file"
echo "PASS: kestova4 recorded as $stored stored frames, 256 x 18 ms"
