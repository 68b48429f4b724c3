# Each program of the shared layout (the light panel's has a test of its own) as a
# user meets it: caption, size, animation, resize, maximise, minimise and restore,
# other keys, Esc and the close button. One program a run (KESTOVA_PROGRAMS); what
# differs between them is the table below.
. "$KESTOVA_E2E_LIB"
NAME=${KESTOVA_PROGRAMS:?the program to test}

# Per program: what moves, the key that ends it, the size a resize asks for, and
# pixels that must show ("X Y R G B TOLERANCE what") at start and after the resize.
# The surface's inner area starts at (2, 2).
case "$NAME" in
  kestova1)
    MOTION="the triangle turns" END_KEY=ctrl+shift+Escape RESIZE="600 500"
    AT_START=("6 197 255 255 255 40 cross: horizontal line at the left edge"
              "227 3 255 255 255 40 cross: vertical line at the top edge"
              "12 12 0 0 0 10 background is black")
    RESIZED=("6 249 255 255 255 40 the cross is on the new centre line") ;;
  kestova2)
    MOTION="the cube turns" END_KEY=Escape RESIZE="300 500"
    AT_START=("6 197 255 255 255 40 axis at the left edge"
              "12 12 0 0 0 10 background is black")
    # The viewport follows: the horizontal axis now lies at the middle of 496 rows.
    RESIZED=("6 249 255 255 255 40 the axis is on the new centre line"
             "6 197 0 0 0 10 the old centre line is no longer the axis") ;;
  kestova4)
    MOTION="the tetrahedron tumbles" END_KEY=Escape RESIZE="600 500"
    # Picture2's inner area starts 2 pixels in; its corner is the key colour.
    AT_START=("5 5 255 0 255 2 Picture2 shows the key-colour background"
              "448 388 128 128 128 2 the background is mid-grey")
    RESIZED=("594 494 128 128 128 2 the new corner is background grey") ;;
  *)
    # A program new to this table gets every check that needs no row of its own.
    echo "window_test: no row for $NAME here, so no pixel of its frames is checked"
    MOTION="its frames change" END_KEY=Escape RESIZE="600 500" AT_START=() RESIZED=() ;;
esac

# children ID: "WxH+X+Y" of each child window, top-most first.
children() {
  xwininfo -children -id "$1" | awk '/^ +0x[0-9a-f]+ / {
    for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) printf "%s ", $i }'
}
# check_pixels FILE ROW...: each row "X Y R G B TOLERANCE what".
check_pixels() {
  local file=$1 row x y r g b tol what
  shift
  for row in "$@"; do
    read -r x y r g b tol what <<<"$row"
    check "$what" near "$(pixel "$file" "$x" "$y")" "$r" "$g" "$b" "$tol"
  done
}
animates() {  # animates WHAT NAME: two screenshots apart differ
  local a b
  a=$(shot "$W" "$2-a")
  sleep 0.3
  b=$(shot "$W" "$2-b")
  check "$1" differ "$a" "$b"
}

start_program "$NAME"
W=$(wait_window "$(caption "$NAME")") || { fail "window with the caption appears"; finish; exit 1; }
pass "window with the caption appears"
check "client area is 454 x 394" is_size "454 394" client_size "$W"
eventually "drawing surface inner area is 450 x 390" is_size "450 390" surface_size "$W"
if [ "$NAME" = kestova4 ]; then
  check "Picture2, 132 x 132, lies above the surface at the corner" \
    is_size "132x132+0+0 450x390+2+2 " children "$W"
fi

sleep 0.5
a=$(shot "$W" "$NAME-start")
check_pixels "$a" "${AT_START[@]}"
if [ "$NAME" = kestova4 ]; then
  # Below Picture2's labels lies the warm-grey moon.
  read -r r g b <<<"$(pixel "$a" 66 118)"
  check "Picture2 shows the moon below the labels ($r $g $b)" [ "${r:-0}" -gt 100 -a "${r:-0}" -ge "${b:-0}" -a "${g:-0}" -gt 60 ]
fi
animates "$MOTION between two screenshots" "$NAME-moving"

read -r rw rh <<<"$RESIZE"
xdotool windowsize "$W" "$rw" "$rh"
eventually "after a resize the surface follows the client area" is_size "$((rw - 4)) $((rh - 4))" surface_size "$W"
if [ "$NAME" = kestova4 ]; then
  check "and Picture2 keeps its size and place" is_size "132x132+0+0 $((rw - 4))x$((rh - 4))+2+2 " children "$W"
fi
sleep 0.2
c=$(shot "$W" "$NAME-resized")
check_pixels "$c" "${RESIZED[@]}"

wmctrl -i -r "$W" -b add,maximized_vert,maximized_horz
eventually "maximised: the client area grows" bash -c "[ \$(xwininfo -id $W | awk '/Width:/{print \$2}') -gt $rw ]"
eventually "maximised: the surface fills it" surface_fills "$W"
wmctrl -i -r "$W" -b remove,maximized_vert,maximized_horz
eventually "unmaximised: the surface follows" surface_fills "$W"

xdotool windowminimize "$W"
eventually "minimised: the window manager has it iconic" bash -c "xprop -id $W WM_STATE | grep -q 'window state: Iconic'"
sleep 0.3
check "minimised: the program goes on running" child_running "$PROGRAM_PID"
# How it ended tells an orderly exit (0) from a signal (128 and above).
if ! child_running "$PROGRAM_PID"; then
  wait "$PROGRAM_PID"
  echo "  it had ended with status $?" >&2
  PROGRAM_PID=  # collected: its number may belong to another process now
fi
wmctrl -i -a "$W"
eventually "restored: the window is back" bash -c "xprop -id $W WM_STATE | grep -q 'window state: Normal'"
eventually "restored: the surface covers the client area" surface_fills "$W"
sleep 0.2
animates "restored: it still animates" "$NAME-restored"

press "$W" a space Return
sleep 0.2
check "other keys do nothing" child_running "$PROGRAM_PID"
press "$W" "$END_KEY"
wait_exit 5
check "$END_KEY ends it with status 0" [ "$EXIT_STATUS" = 0 ]
no_stderr "$NAME"

check_close_button "$NAME"
finish
