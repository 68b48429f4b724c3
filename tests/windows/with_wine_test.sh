#!/usr/bin/env bash
# with_wine itself: a Wine that never ends, a signal, a prefix on another file
# system, a template made for another Wine, a copy that cannot be made, no Linux
# tools, a PID of the run's come round outside it.
#   with_wine_test.sh CASE
#   hang-STEP   STEP (template, regedit, wineboot, command) is made to stall as
#               Wine does in a prefix of empty folders: with_wine must end it, say
#               so, and leave no process of its prefixes and no folder behind
#   term        a TERM while wineboot stalls: the same, at once
#   term-xvfb   the same TERM to with_xvfb around with_wine, as CTest sends it to a
#               test that has run out of time
#   tmpfs       each run's prefix on a tmpfs (/dev/shm), the template in the build:
#               a plain copy that passes
#   linked      the prefix beside the template: program images linked, and nothing
#               Wine writes shared with the template
#   stale       a template made for another Wine or wine.inf is made again
#   cp-fails    a copy that cannot be written stops with one line
#   no-tools    without the Linux build's tools, or with their folder wrong, it
#               stops at once with one line, before any Wine step
#   reused-pid  Wine's server kills whatever answers to the number of a process of
#               its own that has gone: a process outside the run that takes each
#               number of the run's programs the moment it is free is never signalled
#   heap        every Wine program of a run, wineboot's services and the command's
#               own, has its heap right after the loader's image: never where the
#               kernel's randomisation may put it, on a page Wine must have
# Needs KESTOVA_WINE_TEMPLATE (the build's template), KESTOVA_WINE and
# KESTOVA_WINE_TOOLS (the Linux build's tests/support).
set -u
here=$(dirname "$0")
source "$here/../support/own_children.sh"
# shellcheck source=../support/checks.sh
source "$here/../support/checks.sh"
: "${KESTOVA_WINE:?the Wine loader}" "${KESTOVA_WINE_TEMPLATE:?the Wine template of the build}"
with_wine=$here/with_wine
case=$1
# reused-pid hands numbers out itself (ns_last_pid), so it runs in a PID space of its
# own, where that reaches no one else's processes; with_wine makes its run another
# inside it.
if [ "$case" = reused-pid ] && [ -z "${KESTOVA_TEST_PID_SPACE:-}" ]; then
  KESTOVA_TEST_PID_SPACE=1 exec "${KESTOVA_WINE_TOOLS:?the tests/support folder of a Linux build}/pid_space" bash "$0" "$@"
fi

scratch=$(mktemp -d "$(dirname "$KESTOVA_WINE_TEMPLATE")/with_wine_test.XXXXXX")
shm=
run_pid=
# prefix_processes ROOT: the PIDs of running processes whose WINEPREFIX lies under
# ROOT; read here on a route of its own, not with_wine's.
prefix_processes() {
  local f pid
  for f in $(grep -lsz "^WINEPREFIX=$1/" /proc/[0-9]*/environ); do
    pid=${f#/proc/}
    pid=${pid%/environ}
    [ "$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null)" = Z ] || echo "$pid"
  done
}
cleanup() {
  local p prefixes
  signal_child TERM "$run_pid" 2>/dev/null
  wait 2>/dev/null
  # Whatever a broken with_wine left is ended through its own wineserver, never by
  # number, and again while a dying loader may still start one.
  for _ in 1 2 3 4 5; do
    prefixes=$(for p in $(prefix_processes "$scratch") $(prefix_processes "${shm:-/nonexistent}"); do
      tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | sed -n 's/^WINEPREFIX=//p'
    done | sort -u)
    [ -n "$prefixes" ] || break
    for p in $prefixes; do WINEPREFIX=$p timeout 10 wineserver -k 2>/dev/null; done
    sleep 0.5
  done
  rm -rf "$scratch" ${shm:+"$shm"}
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# nothing_left ROOT: no process of a prefix under ROOT runs and ROOT holds no folder.
nothing_left() {
  local left
  left=$(prefix_processes "$1")
  check "no Wine process of the prefix is left" [ -z "$left" ]
  [ -z "$left" ] || ps -o pid,ppid,args -p "$(tr '\n' ',' <<<"$left" | sed 's/,$//')" >&2
  check "no work folder is left" [ -z "$(ls -A "$1/work" 2>/dev/null)" ]
}

# The bounds of a stalled run: each step, and the whole.
stall_limit=40
stall_deadline=60
# What with_wine runs under, if anything.
stall_wrapper=()
# stall STEP [SIGNAL]: with_wine with STEP stalled; waits until the stall's installer
# runs (so there is something to clean up), then sends SIGNAL if given, and returns
# with_wine's status with its stderr in $scratch/err.
stall() {
  local step=$1 signal=${2:-} template=$KESTOVA_WINE_TEMPLATE seen=0 status running
  # A stalled template is this test's own, so the build's stays as it is; for the
  # other steps the build's is made first, outside the stalled run's deadline.
  if [ "$step" = template ]; then
    template=$scratch/template
  elif ! KESTOVA_WINE_WORK=$scratch/work "$with_wine" true 2>"$scratch/err"; then
    fail "with_wine could not make the template for a run to stall"
    return 1
  fi
  KESTOVA_WINE_TEMPLATE=$template KESTOVA_WINE_WORK=$scratch/work KESTOVA_WINE_HANG=$step \
    KESTOVA_WINE_STEP_LIMIT=$stall_limit KESTOVA_WINE_DEADLINE=$stall_deadline \
    "${stall_wrapper[@]}" "$with_wine" true 2>"$scratch/err" &
  run_pid=$!
  # At most the bound and a clean-up later; a generous guard, never the measure.
  for _ in $(seq 1200); do
    child_running "$run_pid" || break
    # Read once: the processes may have gone by a second reading.
    [ "$seen" = 0 ] && running=$(prefix_processes "$scratch" | tr '\n' ',' | sed 's/,$//')
    if [ "$seen" = 0 ] && [ -n "$running" ] &&
      ps -o args= -p "$running" 2>/dev/null | grep -q 'rundll32.*wine.inf'; then
      seen=1
      [ -n "$signal" ] && signal_child "$signal" "$run_pid"
    fi
    sleep 0.1
  done
  if child_running "$run_pid"; then
    fail "with_wine ran on past its deadline"
    signal_child KILL "$run_pid"
  fi
  wait "$run_pid"
  status=$?
  run_pid=
  check "the $step step really stalled: wine.inf's installer ran" [ "$seen" = 1 ]
  return "$status"
}

case $case in
  hang-*)
    step=${case#hang-}
    stall "$step"
    status=$?
    check "with_wine failed with status 124 (got $status)" [ "$status" = 124 ]
    check "one line says the $step step ran out of time" \
      [ "$(grep -c "^with_wine: the $step step did not end within [0-9]* s" "$scratch/err")" = 1 ]
    nothing_left "$scratch"
    check "no half-made template is left" [ ! -e "$scratch/template.new" ]
    ;;
  term | term-xvfb)
    # No limit of with_wine's own would end this run: only the TERM can.
    stall_limit=100000 stall_deadline=100000
    [ "$case" = term-xvfb ] && stall_wrapper=("$here/../support/with_xvfb")
    stall wineboot TERM
    status=$?
    check "it ended with 143 on TERM (got $status)" [ "$status" = 143 ]
    nothing_left "$scratch"
    ;;
  tmpfs)
    [ "$(stat -f -c %T /dev/shm)" = tmpfs ] || { echo "skip: /dev/shm is no tmpfs"; exit 77; }
    shm=$(mktemp -d /dev/shm/kestova-with_wine_test.XXXXXX)
    [ "$(stat -c %d "$shm")" != "$(stat -c %d "$KESTOVA_WINE_TEMPLATE")" ] ||
      { echo "skip: the build is on /dev/shm itself"; exit 77; }
    "$with_wine" true || { fail "with_wine could not make the template"; exit 1; }
    [ "$(df --output=avail -m "$shm" | tail -n1)" -gt $(($(du -sm "$KESTOVA_WINE_TEMPLATE" | cut -f1) * 2)) ] ||
      { echo "skip: /dev/shm has no room for a copy of the template"; exit 77; }
    # The command looks at its prefix and runs a real Wine program in it.
    KESTOVA_WINE_WORK=$shm/work "$with_wine" bash -c '
      echo "device $(stat -c %d "$WINEPREFIX")"
      echo "kernel32 links $(stat -c %h "$WINEPREFIX/drive_c/windows/system32/kernel32.dll")"
      "$KESTOVA_WINE" cmd /c echo hello from Wine' >"$scratch/out" 2>"$scratch/err"
    status=$?
    check "with_wine passed with the prefix on a tmpfs (status $status)" [ "$status" = 0 ]
    check "the prefix was on the tmpfs" grep -qx "device $(stat -c %d "$shm")" "$scratch/out"
    check "its files were copied, not linked" grep -qx "kernel32 links 1" "$scratch/out"
    check "a Wine program ran in it" grep -q "^hello from Wine" "$scratch/out"
    nothing_left "$shm"
    ;;
  linked)
    t=$KESTOVA_WINE_TEMPLATE
    # The command writes the registry, and leaves wineboot to decide on an update.
    # It reads the template first: by then with_wine has made it.
    KESTOVA_WINE_WORK=$scratch/work "$with_wine" bash -c '
      md5sum "$KESTOVA_WINE_TEMPLATE"/*.reg "$KESTOVA_WINE_TEMPLATE/.update-timestamp" >"$1"
      p=$WINEPREFIX
      echo "kernel32 $(stat -c %i "$p/drive_c/windows/system32/kernel32.dll")"
      for f in user.reg system.reg userdef.reg .update-timestamp drive_c/windows/win.ini; do
        echo "own $f $(stat -c %i "$p/$f")"
      done
      "$KESTOVA_WINE" reg add "HKCU\\Software\\kestova with_wine_test" /v seen /d yes /f
      "$KESTOVA_WINE" wineboot
      wineserver -k
      wineserver -w
      grep -q "kestova with_wine_test" "$p/user.reg" && echo "registry written"' _ "$scratch/before" \
      >"$scratch/out" 2>"$scratch/err"
    status=$?
    check "with_wine passed beside the template (status $status)" [ "$status" = 0 ]
    check "the program images were linked" \
      grep -qx "kernel32 $(stat -c %i "$t/drive_c/windows/system32/kernel32.dll")" "$scratch/out"
    for f in user.reg system.reg userdef.reg .update-timestamp drive_c/windows/win.ini; do
      check "$f was the copy's own" eval '! grep -qx "own $f $(stat -c %i "$t/$f")" "$scratch/out" &&
        grep -q "^own $f [0-9]" "$scratch/out"'
    done
    check "the command wrote its registry" grep -qx "registry written" "$scratch/out"
    check "the template's registry and time stamp are as they were" \
      [ "$(md5sum "$t"/*.reg "$t/.update-timestamp")" = "$(cat "$scratch/before")" ]
    nothing_left "$scratch"
    ;;
  stale)
    "$with_wine" true || { fail "with_wine could not make the template"; exit 1; }
    want="$("$KESTOVA_WINE" --version)
$(stat -c %Y "$(dirname "$(readlink -f "$KESTOVA_WINE")")/../../share/wine/wine.inf")"
    check "the build's template records this Wine and this wine.inf's time ($(echo $want))" \
      [ "$(head -n2 "$KESTOVA_WINE_TEMPLATE/.kestova-made-for")" = "$want" ]
    check "wineboot's own record holds the same time" \
      [ "$(tr -d '\r\n' <"$KESTOVA_WINE_TEMPLATE/.update-timestamp")" = "${want##*$'\n'}" ]
    # A template of the build's that says it was made for another Wine, wine.inf or
    # recipe (its lines in turn) is made again, and then says what it was made for.
    for line in 1 2 3; do
      rm -rf "$scratch/template"
      cp -al "$KESTOVA_WINE_TEMPLATE" "$scratch/template"
      rm "$scratch/template/.kestova-made-for"
      awk -v n="$line" 'NR == n { $0 = "other" } { print }' "$KESTOVA_WINE_TEMPLATE/.kestova-made-for" \
        >"$scratch/template/.kestova-made-for"
      old=$(stat -c %i "$scratch/template/user.reg")
      KESTOVA_WINE_TEMPLATE=$scratch/template KESTOVA_WINE_WORK=$scratch/work "$with_wine" true 2>"$scratch/err"
      status=$?
      check "line $line other: with_wine passed (status $status)" [ "$status" = 0 ]
      check "line $line other: the template was made again" [ "$(stat -c %i "$scratch/template/user.reg")" != "$old" ]
      check "line $line other: and records what the build's does" \
        cmp -s "$scratch/template/.kestova-made-for" "$KESTOVA_WINE_TEMPLATE/.kestova-made-for"
    done
    nothing_left "$scratch"
    ;;
  cp-fails)
    "$with_wine" true || { fail "with_wine could not make the template"; exit 1; }
    # Files capped at 64 KiB, and SIGXFSZ ignored so that a longer write fails
    # with EFBIG: the registry cannot be copied, as on a full disk.
    (
      trap '' XFSZ
      ulimit -f 64
      KESTOVA_WINE_WORK=$scratch/work exec "$with_wine" true
    ) 2>"$scratch/err"
    status=$?
    check "with_wine failed (status $status)" [ "$status" = 1 ]
    one_line() { [ "$(wc -l <"$scratch/err")" = 1 ] && grep -q "$1" "$scratch/err"; }
    check "with one line, that it cannot copy the template" \
      one_line "^with_wine: cannot copy the Wine template .*File too large"
    nothing_left "$scratch"
    ;;
  no-tools)
    mkdir "$scratch/empty"
    for what in unset empty; do
      tools= want="^with_wine: KESTOVA_WINE_TOOLS is not set; configure the Windows build with -DKESTOVA_LINUX_BUILD="
      [ "$what" = empty ] && tools=$scratch/empty want="^with_wine: no pid_space in $scratch/empty; build "
      KESTOVA_WINE_TOOLS=$tools KESTOVA_WINE_WORK=$scratch/work "$with_wine" touch "$scratch/ran" 2>"$scratch/err"
      status=$?
      check "$what: with_wine failed (status $status)" [ "$status" = 1 ]
      check "$what: with one line that says what to do" eval '[ "$(wc -l <"$scratch/err")" = 1 ] && grep -q "$want" "$scratch/err"'
      check "$what: the command never ran" [ ! -e "$scratch/ran" ]
    done
    nothing_left "$scratch"
    ;;
  reused-pid)
    last=/proc/sys/kernel/ns_last_pid
    { cat "$last" >"$last"; } 2>/dev/null || { echo "skip: $last cannot be written here (it needs root)"; exit 77; }
    "$with_wine" true || { fail "with_wine could not make the template"; exit 1; }
    # The command runs a short Wine program fifteen times; each time it has collected
    # it, it says its number. The server asks after a number for half a second, and
    # a sleeper stays four. About half the numbers are still another process's (or
    # thread's) in this test's space and cannot be taken: so fifteen tries.
    tries=15
    mkfifo "$scratch/numbers"
    KESTOVA_WINE_WORK=$scratch/work "$with_wine" bash -c '
      for _ in $(seq "$1"); do
        "$KESTOVA_WINE" cmd /c exit >/dev/null 2>&1 &
        program=$!
        wait "$program"
        echo "$program"
        sleep 0.6
      done' _ "$tries" >"$scratch/numbers" 2>"$scratch/err" &
    run_pid=$!
    # Each number goes at once to a sleeper of this script's, outside the run.
    sleepers=()
    while read -r number; do
      echo $((number - 1)) >"$last"
      sleep 4 &
      if [ "$!" = "$number" ]; then
        sleepers+=("$!")
      else
        signal_child KILL "$!"
      fi
    done <"$scratch/numbers"
    wait "$run_pid"
    status=$?
    run_pid=
    check "with_wine passed (status $status)" [ "$status" = 0 ]
    check "sleepers took numbers the run's programs had (${#sleepers[@]} of $tries)" [ "${#sleepers[@]}" -ge 1 ]
    for sleeper in "${sleepers[@]}"; do
      wait "$sleeper"
      status=$?
      check "the sleeper on PID $sleeper ended by itself, unsignalled (status $status)" [ "$status" = 0 ]
    done
    nothing_left "$scratch"
    ;;
  heap)
    # Wine's loader is at a fixed address with no preloader before it; placed at
    # random, its heap lies anywhere in the gigabyte above it, Wine's shared user
    # data page among it. The command keeps a Wine program of its own waiting on its
    # input, and copies the maps of each loader it sees (in the run's PID space: the
    # run's alone) for this script to read: where the image ends, where the heap starts.
    mkdir "$scratch/maps"
    KESTOVA_WINE_WORK=$scratch/work "$with_wine" bash -c '
      sleep 3 | "$KESTOVA_WINE" cmd >/dev/null 2>&1 &
      echo "$!" >"$1/own"
      sleep 1.5
      loader=$(readlink -f "$KESTOVA_WINE")
      for p in /proc/[0-9]*; do
        [ "$(readlink "$p/exe")" = "$loader" ] || continue
        cp "$p/maps" "$1/${p#/proc/}.maps" && tr "\0" " " <"$p/cmdline" >"$1/${p#/proc/}.cmdline"
      done
      wait' _ "$scratch/maps" 2>"$scratch/err"
    status=$?
    check "with_wine passed (status $status)" [ "$status" = 0 ]
    loader=$(readlink -f "$KESTOVA_WINE")
    check "the command's own Wine program was read" [ -s "$scratch/maps/$(cat "$scratch/maps/own").maps" ]
    check "wineboot's services.exe was read" grep -qs 'services\.exe' "$scratch"/maps/*.cmdline
    for maps in "$scratch"/maps/*.maps; do
      [ -e "$maps" ] || continue
      read -r image heap < <(awk -v loader="$loader" '
        $6 == loader { split($1, r, "-"); image = r[2] }
        $6 == "[heap]" { split($1, r, "-"); heap = r[1] }
        END { print (image ? image : "none"), (heap ? heap : "none") }' "$maps")
      at_end=no
      [ "$image" != none ] && [ "$image" = "$heap" ] && at_end=yes
      check "$(cut -c1-40 "${maps%.maps}.cmdline"): its heap starts where the loader ends ($image, heap at $heap)" \
        [ "$at_end" = yes ]
    done
    nothing_left "$scratch"
    ;;
  *)
    echo "with_wine_test.sh: unknown case $case" >&2
    exit 2
    ;;
esac
checks_status || { echo "--- with_wine's stderr:" >&2; cat "$scratch/err" >&2; }
checks_status
