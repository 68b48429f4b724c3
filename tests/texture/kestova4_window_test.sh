# kestova4 as a user meets it: caption, the picture in the corner above the drawing
# surface, animation, resize, Esc and the close button.
. "$KESTOVA_E2E_LIB"
CAPTION="OpenGL利用サンプル -- テクスチャ ＋ 半透明"

# children ID: "WxH+X+Y" of each child window on one line, top-most first. The
# first child is Picture2 here, so the library's child_size does not fit.
children() {
  xwininfo -children -id "$1" | awk '/^ +0x[0-9a-f]+ / {
    for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) printf "%s ", $i }'
}

start_program kestova4
W=$(wait_window "$CAPTION") || { fail "window with the caption appears"; finish; exit 1; }
pass "window with the caption appears"
check "client area is 454 x 394" [ "$(client_size "$W")" = "454 394" ]
eventually "Picture2 (132 x 132 at the corner) lies above the 450 x 390 surface" \
  is_size "132x132+0+0 450x390+2+2 " children "$W"

sleep 0.5
a=$(shot "$W" kestova4-a)
# The picture's inner area starts 2 pixels in; its corner is the key colour, and below
# the labels lies the warm-grey moon.
check "Picture2 shows the key-colour background" near "$(pixel "$a" 5 5)" 255 0 255 2
read -r r g b <<<"$(pixel "$a" 66 118)"
check "Picture2 shows the moon below the labels ($r $g $b)" [ "$r" -gt 100 -a "$r" -ge "$b" -a "$g" -gt 60 ]
check "the background is mid-grey" near "$(pixel "$a" 448 388)" 128 128 128 2
sleep 0.3
b2=$(shot "$W" kestova4-b)
check "the tetrahedron tumbles between two screenshots" differ "$a" "$b2"

xdotool windowsize "$W" 600 500
eventually "after a resize the surface follows the client area, Picture2 keeps its size" \
  is_size "132x132+0+0 596x496+2+2 " children "$W"
sleep 0.2
c=$(shot "$W" kestova4-resized)
check "after a resize the new corner is background grey" near "$(pixel "$c" 594 494)" 128 128 128 2

press "$W" a Return
sleep 0.2
check "other keys do nothing" kill -0 "$PROGRAM_PID"
press "$W" Escape
wait_exit 5
check "Esc ends it with status 0" [ "$EXIT_STATUS" = 0 ]
no_stderr "kestova4"

check_close_button kestova4

finish
