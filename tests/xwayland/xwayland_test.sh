# One program on the X server of a Wayland desktop: a headless weston with Xwayland
# of each case's own (support/weston.sh). The window maps at its size, animates, and
# its first frame fills the surface; Esc sent to it ends it with status 0; the
# compositor ending under it, by SIGTERM or by SIGKILL, ends it with the one line
# of a lost display and status 1. Runs under child_reaper, which ends an Xwayland
# that outlives its weston.
. "$KESTOVA_E2E_LIB"
. "$(dirname "$KESTOVA_E2E_LIB")/../support/weston.sh"
NAME=${KESTOVA_PROGRAMS:?the program to test}
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY

# Per program: the client area, and client pixels ("X Y R G B TOLERANCE
# what") that show a frame reaching its far edges. kestova3's light tumbles, so its
# spheres are checked for at least their ambient share ("X Y R G B" minimum).
SIZE="454 394" SURFACE="450 390" FILLS=() AT_LEAST=()
case "$NAME" in
  kestova1 | kestova2)
    FILLS=("4 197 255 255 255 40 the horizontal line reaches the left edge"
           "449 197 255 255 255 40 the horizontal line reaches the right edge"
           "227 4 255 255 255 40 the vertical line reaches the top edge"
           "227 389 255 255 255 40 the vertical line reaches the bottom edge") ;;
  kestova3)
    SIZE="600 404" SURFACE="400 400"
    FILLS=("4 4 0 0 0 10 the top left corner is background" "398 398 0 0 0 10 the bottom right corner is background")
    AT_LEAST=("302 102 30 30 30 sphere 1 (upper right) is lit" "302 302 0 0 45 sphere 2 (lower right) is lit blue") ;;
  kestova4)
    FILLS=("5 5 255 0 255 2 Picture2 shows the key colour"
           "448 388 128 128 128 2 the bottom right corner is background grey"
           "448 10 128 128 128 2 the top right corner is background grey"
           "10 388 128 128 128 2 the bottom left corner is background grey") ;;
  *)
    # A program new to this table gets every check that needs no row of its own.
    echo "xwayland_test: no row for $NAME here, so no pixel of its first frame is checked" ;;
esac

work=$(mktemp -d)
at_exit 'rm -rf "$work"'

# ours ID: the display is still this case's (its weston runs) and ID is still the
# program's window. Checked before every action: Xwayland takes any client, so a
# number another test's server has taken would let our keys reach its windows.
ours() {
  weston_running || { echo "ours: weston has ended, $DISPLAY is no longer this case's" >&2; return 1; }
  [ -n "${1:-}" ] || return 0
  [ "$(xprop -id "$1" _NET_WM_PID 2>/dev/null | sed -n 's/^_NET_WM_PID(CARDINAL) = //p')" = "$PROGRAM_PID" ]
}

# still_ours: ours for the case's window, a failure of the case when not.
still_ours() { ours "$W" || { fail "$what: $DISPLAY and window $W are still the case's"; return 1; }; }

# at_least "R G B" R G B: each channel at least the minimum.
at_least() {
  [[ "$1" =~ ^[0-9]+\ [0-9]+\ [0-9]+$ ]] || return 1
  local got=($1)
  [ "${got[0]}" -ge "$2" ] && [ "${got[1]}" -ge "$3" ] && [ "${got[2]}" -ge "$4" ]
}

# start_case WHAT: a fresh weston, and the program on it; sets W to its window.
start_case() {
  W=
  start_weston "$work" || { fail "$1: weston starts with Xwayland"; return 1; }
  start_program "$NAME"
  ours || { fail "$1: the display is still the case's"; return 1; }
  W=$(wait_window "$(caption "$NAME")" 20) || { fail "$1: the window appears on $DISPLAY"; return 1; }
  ours "$W" || { fail "$1: the window found is the program's"; return 1; }
}
end_case() {
  signal_child KILL "$PROGRAM_PID"
  wait "$PROGRAM_PID" 2>/dev/null
  PROGRAM_PID=
  end_weston TERM || fail "weston's Xwayland ends with it"
}

# --- Esc, after the size, the motion and the first frame's extent --------------------
what="$NAME under Xwayland"
if start_case "$what"; then
  pass "$what: the window appears"
  still_ours && check "$what: client area is ${SIZE/ / x }" is_size "$SIZE" client_size "$W"
  still_ours && eventually "$what: drawing surface inner area is ${SURFACE/ / x }" is_size "$SURFACE" surface_size "$W"
  sleep 0.5
  a= b=
  still_ours && a=$(shot "$W" "$NAME-xwayland-a")
  sleep 0.5
  still_ours && b=$(shot "$W" "$NAME-xwayland-b")
  check "$what: two grabs 0.5 s apart differ" differ "$a" "$b"
  for row in "${FILLS[@]}"; do
    read -r x y r g bl tol text <<<"$row"
    check "$what: $text" near "$(pixel "$a" "$x" "$y")" "$r" "$g" "$bl" "$tol"
  done
  for row in "${AT_LEAST[@]}"; do
    read -r x y r g bl text <<<"$row"
    check "$what: $text" at_least "$(pixel "$a" "$x" "$y")" "$r" "$g" "$bl"
  done
  # Weston gives no X focus: keys reach the window only when sent to it.
  still_ours && press "$W" Escape
  wait_exit 10
  check "$what: Esc sent to the window ends it with status 0 (status $EXIT_STATUS)" [ "$EXIT_STATUS" = 0 ]
  no_stderr "$what, ended by Esc"
fi
end_case

# --- the compositor ends under the running program ------------------------------------
for signal in TERM KILL; do
  what="$NAME under Xwayland, weston ended by SIG$signal"
  if start_case "$what"; then
    sleep 0.5
    check "$what: it runs before" child_running "$PROGRAM_PID"
    display=$DISPLAY
    signal_child "$signal" "$WESTON_PID"
    wait_exit 10
    check "$what: it ends with status 1 (status $EXIT_STATUS)" [ "$EXIT_STATUS" = 1 ]
    stderr_is "$what" "$NAME: lost the connection to display $display"
  fi
  end_case
done
finish
