# Every program's load and first 120 frames at the GL seam, recorded by the browser
# build under node and by the Linux build: the same calls with the same argument
# bits, step by step.   frames_equal_linux_test.sh NODE WEB_RECORDER LINUX_RECORDER
set -u
node=$1 web=$2 linux=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$node" "$web" >"$out/web.txt" || { echo "FAIL: the browser build's recorder failed"; exit 1; }
"$linux" >"$out/linux.txt" || { echo "FAIL: the Linux recorder failed"; exit 1; }
# 4 programs, a load step and 120 frames each.
steps=$(wc -l <"$out/linux.txt")
if [ "$steps" != 484 ]; then
  echo "FAIL: the Linux recording has $steps steps, not 484"
  exit 1
fi
if ! diff "$out/linux.txt" "$out/web.txt" >"$out/diff.txt"; then
  echo "FAIL: the browser build's frames differ from the Linux ones (steps: program, step, calls, hash);"
  echo "rerun both recorders with --full and diff them for the calls"
  head -n 40 "$out/diff.txt"
  exit 1
fi
echo "ok: $steps steps equal, $(awk '{n += $3} END {print n}' "$out/linux.txt") calls"
