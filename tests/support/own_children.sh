# Signals and liveness checks for the processes a script starts in the background.
# Sourced by with_xvfb, the window tests' lib.sh and scripts/run.
#
# Bash collects a background child as soon as it ends, and from then on its PID is
# free: pid_max is often 32768, and a parallel test run can bring a number round in
# a minute. So nothing here signals or asks about a bare number. A PID counts only
# while it is a job of this shell that bash has not collected: bash still holds its
# PID. The signal goes through the job number (%N), which bash sends only to a job it has
# not yet seen end, with SIGCHLD blocked, so the job cannot be collected between the
# check and the signal. A subshell has no jobs, so from one nothing is ever sent.

# own_job PID: prints the job number (%N) of the running job of this shell whose
# (first) process is PID, as $! gave it; fails when there is none.
own_job() {
  local line listing
  [[ "${1:-}" =~ ^[0-9]+$ ]] || return 1
  listing=$(jobs -rl)
  while IFS= read -r line; do
    if [[ "$line" =~ ^\[([0-9]+)\][-+\ ]*\ ([0-9]+)\  ]] && [ "${BASH_REMATCH[2]}" = "$1" ]; then
      echo "%${BASH_REMATCH[1]}"
      return 0
    fi
  done <<<"$listing"
  return 1
}

# child_running PID: true while PID is a job of this shell that has not ended: bash
# has not collected it, and it is neither a zombie nor anyone else's child.
child_running() {
  local stat rest state ppid
  own_job "${1:-}" >/dev/null || return 1
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  # pid (comm) state ppid ...; comm may hold spaces and parentheses.
  rest=${stat##*) }
  read -r state ppid _ <<<"$rest"
  [ "$state" != Z ] && [ "$state" != X ] && [ "$ppid" = "$BASHPID" ]
}

# signal_child SIGNAL PID...: sends SIGNAL (a name or number) to each PID that is
# still a running job of this shell; skips empty PIDs and ended ones. Fails when
# any PID given was not signalled.
signal_child() {
  local signal=$1 pid job status=0
  shift
  for pid in "$@"; do
    [ -n "$pid" ] || continue
    if job=$(own_job "$pid"); then
      kill -s "$signal" "$job" || status=1
    else
      status=1
    fi
  done
  return "$status"
}

# end_children: ends every job of this shell still running: TERM, up to two seconds
# to go, KILL for whatever ignored that; then collects them. The shell reports each
# job it sees killed on stderr: callers that want quiet redirect it.
end_children() {
  local pids
  pids=$(jobs -rp)
  [ -n "$pids" ] || return 0
  signal_child TERM $pids
  for _ in $(seq 40); do
    [ -n "$(jobs -rp)" ] || break
    sleep 0.05
  done
  signal_child KILL $(jobs -rp)
  wait $pids
}
