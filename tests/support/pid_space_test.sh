#!/usr/bin/env bash
# pid_space gives its command a PID space of its own: numbers from outside name no one
# there, its status and the signals it is sent pass through, and nothing of it outlives
# it, even when it is killed.   pid_space_test.sh PID_SPACE
set -u
# shellcheck source=own_children.sh
source "$(dirname "$0")/own_children.sh"
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"
space=${1:?the pid_space program}
base=$(mktemp -d)
marker=kestova-pid_space_test-$$
trap 'end_children 2>/dev/null; rm -rf "$base"' EXIT
# marked: the PIDs of processes whose environment holds this test's marker.
marked() { grep -lsz "^KESTOVA_PID_SPACE_TEST=$marker\$" /proc/[0-9]*/environ | cut -d/ -f3; }
# none_marked: no such process is left, within five seconds.
none_marked() {
  for _ in $(seq 100); do
    [ -z "$(marked)" ] && return 0
    sleep 0.05
  done
  return 1
}

sleep 60 &
outside=$!
out=$("$space" bash -c 'echo "pid $$"; ls -d /proc/[0-9]* | wc -l; kill -0 "$1" 2>/dev/null && echo "reached $1"' _ "$outside")
check "the command is the namespace's second process ($(head -n1 <<<"$out"))" [ "$(head -n1 <<<"$out")" = "pid 2" ]
check "its /proc lists its namespace alone ($(sed -n 2p <<<"$out") processes)" [ "$(sed -n 2p <<<"$out")" -le 5 ]
check "a number from outside names no one there" [ "$(grep -c '^reached' <<<"$out")" = 0 ]
{ signal_child KILL "$outside"; wait "$outside"; } 2>/dev/null

"$space" bash -c 'exit 3'
status=$?
check "an exit status passes through (3, got $status)" [ "$status" = 3 ]
"$space" bash -c 'kill -TERM $$'
status=$?
check "a command ended by TERM gives 143 (got $status)" [ "$status" = 143 ]
"$space" /nonexistent/command 2>"$base/err"
status=$?
check "a command that cannot run gives 127 (got $status) and one line" \
  eval '[ "$status" = 127 ] && [ "$(wc -l <"$base/err")" = 1 ]'

for signal in TERM INT HUP; do
  "$space" bash -c "trap 'echo got $signal >\"$base/got\"; exit 7' $signal; touch \"$base/ready\"; sleep 30 & wait" &
  job=$!
  # Once the command's trap is set.
  for _ in $(seq 100); do [ -e "$base/ready" ] && break; sleep 0.05; done
  signal_child "$signal" "$job"
  wait "$job"
  status=$?
  check "$signal reaches the command (status $status, $(cat "$base/got" 2>/dev/null))" \
    eval '[ "$status" = 7 ] && [ "$(cat "$base/got" 2>/dev/null)" = "got $signal" ]'
  rm -f "$base/got" "$base/ready"
done

"$space" bash -c "KESTOVA_PID_SPACE_TEST=$marker setsid sleep 60 >/dev/null 2>&1 &"
check "what the command left running has gone with it" none_marked

"$space" env "KESTOVA_PID_SPACE_TEST=$marker" sleep 60 &
job=$!
for _ in $(seq 100); do [ -n "$(marked)" ] && break; sleep 0.05; done
check "the command runs" [ -n "$(marked)" ]
signal_child KILL "$job"
wait "$job" 2>/dev/null
check "killed, it takes its namespace with it" none_marked

"$space" >/dev/null 2>"$base/err"
status=$?
check "no command: status 2 and one line (status $status)" eval '[ "$status" = 2 ] && [ "$(wc -l <"$base/err")" = 1 ]'
checks_status
