# kestova2 as a user meets it: caption, size, a turning cube, resize, Esc, close.
. "$KESTOVA_E2E_LIB"
CAPTION="OpenGL利用サンプル -- 3Dのサンプル"

start_program kestova2
W=$(wait_window "$CAPTION") || { fail "window with the caption appears"; finish; exit 1; }
pass "window with the caption appears"
check "client area is 454 x 394" [ "$(client_size "$W")" = "454 394" ]
check "drawing surface inner area is 450 x 390" [ "$(child_size "$W")" = "450 390" ]
sleep 0.5
a=$(shot "$W" kestova2-a)
sleep 0.3
b=$(shot "$W" kestova2-b)
check "the cube turns between two screenshots" differ "$a" "$b"
check "axis at the left edge" near "$(pixel "$a" 6 197)" 255 255 255
check "background is black" near "$(pixel "$a" 12 12)" 0 0 0 10

xdotool windowsize "$W" 300 500
eventually "after a resize the surface follows" is_size "296 496" child_size "$W"
sleep 0.2
c=$(shot "$W" kestova2-resized)
# The viewport follows: the horizontal axis now lies at the middle of 496 rows.
check "after a resize the axis is on the new centre line" near "$(pixel "$c" 6 249)" 255 255 255
check "and the old centre line is no longer the axis" near "$(pixel "$c" 6 197)" 0 0 0 10

press "$W" Escape
wait_exit 5
check "Esc ends it with status 0" [ "$EXIT_STATUS" = 0 ]

check_close_button kestova2
finish
