# A headless weston with Xwayland of a test's own: the X server of a Wayland
# desktop, as kestova meets it under GNOME. Sourced by with_weston and the tests that
# end the compositor themselves; needs own_children.sh.
#
# What differs from Xvfb: weston starts Xwayland on the first X client and takes
# any client (no cookie), so the display number is ours only while weston runs
# (checked before every action); it gives no X focus, so only keys sent to a window
# (xdotool key --window) arrive; and Xwayland is weston's child, not the test's
# (tests run under child_reaper, which ends it should it outlive weston). Never
# move the pointer there (xdotool mousemove): it crashes Xwayland 22 and 24.

WESTON_PID= WESTON_LOG= XWAYLAND_PID= XWAYLAND_START=

# weston_forms: the command-line forms to try, the one this weston's version
# takes first: Debian 12 has weston 10, Debian 13 weston 14.
weston_forms() {
  local major
  major=$(weston --version 2>/dev/null | sed -n 's/^weston \([0-9][0-9]*\)\..*/\1/p')
  local old="--backend=headless-backend.so --use-pixman" new="--backend=headless --renderer=pixman"
  if [ -n "$major" ] && [ "$major" -le 10 ]; then printf '%s\n' "$old" "$new"; else printf '%s\n' "$new" "$old"; fi
}

# start_weston DIR: starts weston with a fresh runtime folder in DIR and waits
# until its X server answers; exports DISPLAY and XDG_RUNTIME_DIR, sets WESTON_PID
# and the Xwayland's PID. Says why and fails when it cannot.
start_weston() {
  local dir=$1 form display=
  # Xwayland's sockets live there; weston 14 crashes when it is missing.
  if [ ! -d /tmp/.X11-unix ]; then
    mkdir -p /tmp/.X11-unix 2>/dev/null && chmod 1777 /tmp/.X11-unix 2>/dev/null
  fi
  if [ "$(stat -c %a /tmp/.X11-unix 2>/dev/null)" != 1777 ]; then
    echo "start_weston: /tmp/.X11-unix must exist with mode 1777" >&2
    return 1
  fi
  rm -rf "$dir/runtime"
  mkdir -m 700 "$dir/runtime" || return 1
  export XDG_RUNTIME_DIR=$dir/runtime
  unset WAYLAND_DISPLAY DISPLAY
  WESTON_LOG=$dir/weston.log
  while IFS= read -r form; do
    rm -f "$WESTON_LOG"
    # shellcheck disable=SC2086 # the form is words
    weston $form --xwayland --idle-time=0 --socket=kestova --no-config --log="$WESTON_LOG" \
      >"$dir/weston.out" 2>&1 &
    WESTON_PID=$!
    for _ in $(seq 400); do
      display=$(sed -n 's/.*xserver listening on display \(:[0-9][0-9]*\).*/\1/p' "$WESTON_LOG" 2>/dev/null | tail -n1)
      [ -n "$display" ] && break
      child_running "$WESTON_PID" || break
      sleep 0.05
    done
    [ -n "$display" ] && break
    # This form was refused (or weston hangs): end it, try the next.
    signal_child KILL "$WESTON_PID"
    wait "$WESTON_PID" 2>/dev/null
    WESTON_PID=
  done < <(weston_forms)
  if [ -z "$display" ]; then
    echo "start_weston: weston did not start an X server; its log ends:" >&2
    tail -n 5 "$WESTON_LOG" "$dir/weston.out" >&2 2>/dev/null
    return 1
  fi
  export DISPLAY=$display
  # The first client makes weston start Xwayland.
  for _ in $(seq 400); do
    weston_running || break
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
  if ! weston_running || ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "start_weston: the X server on $DISPLAY does not answer" >&2
    tail -n 5 "$WESTON_LOG" >&2
    return 1
  fi
  # Weston's child while weston runs; known by its start time too, so that once
  # it is gone, a process that later takes its PID is not taken for it.
  XWAYLAND_PID=$(pgrep -P "$WESTON_PID" -x Xwayland | head -n1)
  XWAYLAND_START=$(process_start "$XWAYLAND_PID")
}

# weston_running: the display is still this test's: its weston runs.
weston_running() { child_running "$WESTON_PID"; }

# process_start PID: the process's start time (field 22 of /proc's stat), empty if none.
process_start() {
  local stat
  [ -n "${1:-}" ] && read -r stat 2>/dev/null <"/proc/$1/stat" || return 0
  stat=${stat##*) }
  read -r -a fields <<<"$stat"
  echo "${fields[19]}"
}

# xwayland_ended: the Xwayland this weston started is gone (or was never seen).
xwayland_ended() {
  [ -z "$XWAYLAND_PID" ] || [ "$(process_start "$XWAYLAND_PID")" != "$XWAYLAND_START" ]
}

# end_weston SIGNAL: ends weston with SIGNAL (KILL after five seconds if it is still
# there), then waits up to five seconds for its Xwayland to end as well; fails when
# it does not (child_reaper ends it at the test's end).
end_weston() {
  local signal=$1
  [ -n "$WESTON_PID" ] || return 0
  signal_child "$signal" "$WESTON_PID"
  for _ in $(seq 100); do weston_running || break; sleep 0.05; done
  signal_child KILL "$WESTON_PID"
  wait "$WESTON_PID" 2>/dev/null
  WESTON_PID=
  for _ in $(seq 100); do xwayland_ended && return 0; sleep 0.05; done
  echo "end_weston: Xwayland (PID $XWAYLAND_PID) outlived weston" >&2
  return 1
}
