# kestova1 as a user meets it: caption, size, animation, resize, maximise,
# minimise and restore, Esc with modifiers, and the close button.
. "$KESTOVA_E2E_LIB"
CAPTION="OpenGL利用サンプル -- 2Dの描画"

start_program kestova1
W=$(wait_window "$CAPTION") || { fail "window with the caption appears"; finish; exit 1; }
pass "window with the caption appears"
check "client area is 454 x 394" [ "$(client_size "$W")" = "454 394" ]
check "drawing surface inner area is 450 x 390" [ "$(child_size "$W")" = "450 390" ]

sleep 0.5
a=$(shot "$W" kestova1-a)
sleep 0.3
b=$(shot "$W" kestova1-b)
check "the triangle turns between two screenshots" differ "$a" "$b"
# Surface inner area starts at (2, 2); the cross lies on its centre lines.
check "cross: horizontal line at the left edge" near "$(pixel "$a" 6 197)" 255 255 255
check "cross: vertical line at the top edge" near "$(pixel "$a" 227 3)" 255 255 255
check "background is black" near "$(pixel "$a" 12 12)" 0 0 0 10

xdotool windowsize "$W" 600 500
eventually "after a resize the surface follows the client area" is_size "596 496" child_size "$W"
sleep 0.2
c=$(shot "$W" kestova1-resized)
check "after a resize the cross is on the new centre line" near "$(pixel "$c" 6 249)" 255 255 255

wmctrl -i -r "$W" -b add,maximized_vert,maximized_horz
eventually "maximised: the client area grows" bash -c "[ \$(xwininfo -id $W | awk '/Width:/{print \$2}') -gt 600 ]"
eventually "maximised: the surface fills it" surface_fills "$W"
wmctrl -i -r "$W" -b remove,maximized_vert,maximized_horz
eventually "unmaximised: the surface follows" surface_fills "$W"

xdotool windowminimize "$W"
sleep 0.5
check "minimised: the program goes on running" kill -0 "$PROGRAM_PID"
wmctrl -i -a "$W"
eventually "restored: the window is back" bash -c "xprop -id $W WM_STATE | grep -q 'state: Normal'"
eventually "restored: the surface covers the client area" surface_fills "$W"
sleep 0.2
d=$(shot "$W" kestova1-restored-a)
sleep 0.3
e=$(shot "$W" kestova1-restored-b)
check "restored: it still animates" differ "$d" "$e"

press "$W" a space Return
sleep 0.2
check "other keys do nothing" kill -0 "$PROGRAM_PID"
press "$W" ctrl+shift+Escape
wait_exit 5
check "Esc with modifiers ends it with status 0" [ "$EXIT_STATUS" = 0 ]
no_stderr "kestova1"

check_close_button kestova1

finish
