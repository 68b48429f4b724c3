# Every program's load and first 120 frames at the GL seam, recorded by the Windows
# build under Wine and by the Linux build: the same calls with the same argument
# bits, step by step.   frames_equal_linux_test.sh WINDOWS_RECORDER LINUX_RECORDER
set -u
windows=$1 linux=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$KESTOVA_WINE" "$windows" >"$out/windows.txt" || { echo "FAIL: the Windows recorder failed"; exit 1; }
"$linux" >"$out/linux.txt" || { echo "FAIL: the Linux recorder failed"; exit 1; }
tr -d '\r' <"$out/windows.txt" >"$out/windows-lf.txt"
# 4 programs, a load step and 120 frames each.
steps=$(wc -l <"$out/linux.txt")
if [ "$steps" != 484 ]; then
  echo "FAIL: the Linux recording has $steps steps, not 484"
  exit 1
fi
if ! diff "$out/linux.txt" "$out/windows-lf.txt" >"$out/diff.txt"; then
  echo "FAIL: the Windows frames differ from the Linux ones (steps: program, step, calls, hash);"
  echo "rerun both recorders with --full and diff them for the calls"
  head -n 40 "$out/diff.txt"
  exit 1
fi
echo "ok: $steps steps equal, $(awk '{n += $3} END {print n}' "$out/linux.txt") calls"
