# Clean-up after a child has ended and its PID has come round to someone else. In
# each case a child ends and is collected: a program, a test's own server and window
# manager (the server killed, openbox ending with it), with_xvfb's window manager,
# and a test script's background job. pid_holder then takes all those PIDs over with
# processes that are no children of the scripts. The clean-ups and the checks that a
# program "goes on running" run as the tests run them: none may signal a holder or
# take one for the child still running.
#   $1  the pid_holder program
. "$KESTOVA_E2E_LIB"
. "$(dirname "$KESTOVA_E2E_LIB")/../support/x_auth.sh"
: "${KESTOVA_WITH_XVFB:?the harness that gives a command its own server}"
HOLDER=${1:?the pid_holder program}

base=$(mktemp -d)
at_exit 'rm -rf "$base"'

# gone PID: waits up to five seconds until no process has that PID.
gone() {
  for _ in $(seq 100); do
    [ -e "/proc/$1" ] || return 0
    sleep 0.05
  done
  return 1
}
# wait_file FILE: waits up to twenty seconds for a file with something in it.
wait_file() {
  for _ in $(seq 400); do
    [ -s "$1" ] && return 0
    sleep 0.05
  done
  return 1
}
not_running() { ! child_running "$1"; }
not_signalled() { ! signal_child "$@"; }

# set_up: makes the stale PIDs of every case and has pid_holder take them all over;
# fails when another process got one of them first and keeps it.
set_up() {
  # A program that ended on its own, collected by bash but not yet by wait_exit.
  sleep 0.1 &
  PROGRAM_PID=$!
  program=$PROGRAM_PID

  # A server and window manager of this script's own; the server is killed, openbox
  # ends with it, as in each case of display_lost_test.
  new_x_cookie "$work/xauthority"
  Xvfb -displayfd 3 -auth "$work/xauthority" -screen 0 640x480x24 -nolisten tcp \
    3>"$work/display" 2>/dev/null &
  SERVER_PID=$!
  wait_file "$work/display" || fail "own server: Xvfb starts"
  XAUTHORITY=$work/xauthority DISPLAY=":$(head -n1 "$work/display")" openbox --sm-disable \
    --config-file "$(dirname "$KESTOVA_E2E_LIB")/../support/openbox-rc.xml" \
    --startup "touch '$work/wm-ready'" >/dev/null 2>&1 &
  WM_PID=$!
  for _ in $(seq 200); do [ -e "$work/wm-ready" ] && break; sleep 0.05; done
  check "own server: openbox starts" [ -e "$work/wm-ready" ]
  signal_child KILL "$SERVER_PID"

  # with_xvfb, whose openbox exits while the command runs; the command waits until the
  # holder has its PID, then ends, and with_xvfb cleans up.
  export WORK=$work
  "$KESTOVA_WITH_XVFB" --wm bash -c '
    for stat in /proc/[0-9]*/stat; do
      read -r line 2>/dev/null <"$stat" || continue
      comm=${line#*\(}
      read -r _ ppid _ <<<"${line##*) }"
      [ "$ppid" = "$PPID" ] && [ "${comm%)*}" = openbox ] && wm=${line%% *}
    done
    [ -n "${wm:-}" ] || exit 3
    openbox --exit
    for _ in $(seq 100); do [ -e "/proc/$wm" ] || break; sleep 0.05; done
    echo "$wm" >"$WORK/with_xvfb-wm"
    for _ in $(seq 800); do [ -e "$WORK/held" ] && break; sleep 0.05; done
  ' &
  harness=$!

  # A test script whose background job has ended, collected by bash but never waited
  # for; the script then exits through lib.sh. A script file, as the tests are: bash -c
  # forgets ended jobs sooner.
  cat >"$work/script.sh" <<'SCRIPT'
. "$KESTOVA_E2E_LIB"
sleep 0.1 &
echo $! >"$WORK/script-job"
for _ in $(seq 100); do [ -e "/proc/$(cat "$WORK/script-job")" ] || break; sleep 0.05; done
for _ in $(seq 800); do [ -e "$WORK/held" ] && break; sleep 0.05; done
SCRIPT
  bash "$work/script.sh" >/dev/null &
  script=$!

  wait_file "$work/with_xvfb-wm" || fail "with_xvfb: its openbox exits"
  wait_file "$work/script-job" || fail "script: its job starts"
  with_xvfb_wm=$(cat "$work/with_xvfb-wm" 2>/dev/null)
  script_job=$(cat "$work/script-job" 2>/dev/null)
  for pid in "$program" "$SERVER_PID" "$WM_PID" "$with_xvfb_wm" "$script_job"; do
    gone "$pid" || fail "PID $pid ends"
  done

  # Every one of those PIDs, now another process's.
  pids="$program $SERVER_PID $WM_PID $with_xvfb_wm $script_job"
  "$HOLDER" "$work/release" $pids >"$work/holder" 2>&1 &
  holder=$!
  for _ in $(seq 2000); do
    grep -q '^holding' "$work/holder" && break
    child_running "$holder" || break
    sleep 0.05
  done
  if ! grep -q '^holding' "$work/holder"; then
    # Another process got one first and keeps it: the harness and the script go,
    # and the caller tries again with fresh PIDs.
    cat "$work/holder" >&2
    touch "$work/held"
    wait "$harness" "$script" "$holder"
    return 1
  fi
}
for round in 1 2 3; do
  work=$base/$round
  mkdir -p "$work"
  set_up && break
  echo "round $round: a PID was taken by another process first; again with fresh ones"
done
if ! grep -q '^holding' "$work/holder"; then
  # Not a fault of what is tested: on a machine starting processes faster than the
  # holder can bring the PIDs round, the cases cannot be set up. Said as a skip
  # (CTest's SKIP_RETURN_CODE), so it is not taken for a pass either.
  echo "SKIP: in three rounds another process took one of the stale PIDs first (a machine busy starting processes); nothing was checked"
  signal_child KILL "$PROGRAM_PID"
  exit 77
fi
pass "pid_holder takes PIDs $pids"

# The program's checks and clean-up, as lib.sh's callers use them.
check "program: its PID does not count as running" not_running "$PROGRAM_PID"
check "program: signalling its PID fails" not_signalled TERM "$PROGRAM_PID"
wait_exit 2
# Its status, 0, unless bash has since started a child of its own under that PID
# and so forgotten it: then 127. Never "timeout", which is a live holder taken for it.
check "program: wait_exit sees it has ended (status $EXIT_STATUS)" [ "$EXIT_STATUS" = 0 -o "$EXIT_STATUS" = 127 ]
PROGRAM_PID=$program
finish >/dev/null  # kills a program left over

# The case's own clean-up, as display_lost_test's end_case runs it.
check "own server: the window manager's PID does not count as running" not_running "$WM_PID"
check "own server: the server's PID does not count as running" not_running "$SERVER_PID"
signal_child TERM "$WM_PID" "$SERVER_PID"
wait "$WM_PID" "$SERVER_PID" 2>/dev/null

# The harness and the script end and clean up.
touch "$work/held"
wait "$harness"
status=$?
check "with_xvfb: the command's status comes back (got $status)" [ "$status" = 0 ]
wait "$script"

touch "$work/release"
wait "$holder"
status=$?
check "pid_holder holds them to the end (status $status)" [ "$status" -le 1 ]
# untouched WHAT PID: no signal reached the holder of that PID.
untouched() {
  local lines
  lines=$(grep "^PID $2:" "$work/holder")
  check "$1: nothing signals PID $2 once it is another process's${lines:+ ($lines)}" [ -z "$lines" ]
}
untouched "program, by finish and wait_exit" "$program"
untouched "own server, by the case's clean-up" "$SERVER_PID"
untouched "own window manager, by the case's clean-up" "$WM_PID"
untouched "with_xvfb's window manager, by with_xvfb" "$with_xvfb_wm"
untouched "a script's ended job, by lib.sh on exit" "$script_job"
finish
