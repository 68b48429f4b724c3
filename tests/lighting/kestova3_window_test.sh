# kestova3 as a user meets it: caption, fixed size, the panel's arrows, troughs and
# keys changing the labels and the light, and Esc while a bar has the focus.
. "$KESTOVA_E2E_LIB"
CAPTION="OpenGL利用サンプル -- ライティング・マテリアル"

# The panel's bars are placed as the library says (BAR_X, bar_y, thumb_x); the
# labels are 169 x 17 above each group of three.
label_crop() { echo "169x17+416+$(( (120 + 1560 * $1) / 15 ))"; }
click() { xdotool mousemove --window "$W" "$1" "$2" click 1; sleep 0.3; }
# The point of sphere 1 (upper right) that faces the viewer: with only ambient
# light it shows the material's 0.7 times the light's ambient colour. Sphere 2
# (lower right) has material blue 1.0, so under ambient light alone its blue is
# the ambient blue bar's value exactly.
SPHERE1="302 102"
SPHERE2="302 302"
blue() { local rgb; rgb=($(pixel "$1" $SPHERE2)); echo "${rgb[2]:-none}"; }

start_program kestova3
W=$(wait_window "$CAPTION") || { fail "window with the caption appears"; finish; exit 1; }
pass "window with the caption appears"
check "client area is 600 x 404" [ "$(client_size "$W")" = "600 404" ]
check "drawing surface inner area is 400 x 400" [ "$(child_size "$W")" = "400 400" ]
xprop -id "$W" WM_NORMAL_HINTS | grep -q "minimum size: 600 by 404" &&
  xprop -id "$W" WM_NORMAL_HINTS | grep -q "maximum size: 600 by 404"
check "the window manager is told the size is fixed" [ $? = 0 ]
xdotool windowsize "$W" 800 600
sleep 0.5
check "a resize request leaves the size as it is" [ "$(client_size "$W")" = "600 404" ]
wmctrl -i -r "$W" -b add,maximized_vert,maximized_horz
sleep 0.5
check "maximising leaves the size as it is" [ "$(client_size "$W")" = "600 404" ]

# At start Picture1 has the focus, so arrow keys and Home move no bar, even with
# the window focused (a diffuse bar at 255 would go to 0 on Home).
start=$(shot "$W" kestova3-start)
press_real "$W" Left Left Home
sleep 0.3
keys=$(shot "$W" kestova3-keys-at-start)
check "arrow keys at start leave the labels alone" same "$(crop "$start" 169x330+416+0 p0)" "$(crop "$keys" 169x330+416+0 p1)"

# Tab order: Picture1, which has the focus at start, then the bars in index order,
# and round again. The bar with the focus draws its focus ring, so its strip differs
# from the start exactly while it has the focus (no value moves here).
bar_crop() { echo "169x17+$BAR_X+$(( $(bar_y "$1") - 8 ))"; }
focused_bars() {  # focused_bars: the bars whose strip differs from the start, now
  local now i out=
  now=$(shot "$W" kestova3-focus) || { echo "no screenshot"; return; }
  for i in 0 1 2 3 4 5 6 7 8; do
    differ "$(crop "$start" "$(bar_crop $i)" focus-a$i)" "$(crop "$now" "$(bar_crop $i)" focus-b$i)" && out+="$i "
  done
  echo "${out% }"
}
for i in 0 1 2 3 4 5 6 7 8; do
  press_real "$W" Tab
  sleep 0.2
  got=$(focused_bars)
  check "Tab number $((i + 1)) gives the focus to HScroll1($i) alone (got: $got)" [ "$got" = "$i" ]
done
press_real "$W" Tab
sleep 0.2
got=$(focused_bars)
check "Tab after the last bar goes back to Picture1 (got: $got)" [ -z "$got" ]
press_real "$W" shift+Tab
sleep 0.2
got=$(focused_bars)
check "Shift+Tab from Picture1 goes to the last bar (got: $got)" [ "$got" = 8 ]
press_real "$W" shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
sleep 0.2
got=$(focused_bars)
check "Shift+Tab walks back through the bars to HScroll1(0) (got: $got)" [ "$got" = 0 ]
press_real "$W" shift+Tab
sleep 0.2
got=$(focused_bars)
check "and once more to Picture1 (got: $got)" [ -z "$got" ]
press_real "$W" Left Left Home
sleep 0.3
keys=$(shot "$W" kestova3-keys-on-picture1)
check "arrow keys with the focus back on Picture1 leave the labels alone" \
  same "$(crop "$start" 169x330+416+0 p2)" "$(crop "$keys" 169x330+416+0 p3)"
# From Picture1, Tab then Left, Left takes the diffuse red to 253;
# End puts it back.
press_real "$W" Tab Left Left
sleep 0.3
keys=$(shot "$W" kestova3-tab-left)
check "Tab then Left, Left rewrites the diffuse label" differ "$(crop "$start" "$(label_crop 0)" l0t)" "$(crop "$keys" "$(label_crop 0)" l0u)"
press_real "$W" End

# Diffuse and specular to 0 with the keyboard: a click on the thumb gives the bar
# the focus without moving it, Home sends it to 0.
for i in 0 1 2 3 4 5; do
  click "$(thumb_x "$i" 255)" "$(bar_y "$i")"
  xdotool key Home
  sleep 0.2
done
flat=$(shot "$W" kestova3-ambient-only)
check "Home on the bars rewrites the diffuse label" differ "$(crop "$start" "$(label_crop 0)" l0a)" "$(crop "$flat" "$(label_crop 0)" l0b)"
check "Home on the bars rewrites the specular label" differ "$(crop "$start" "$(label_crop 1)" l1a)" "$(crop "$flat" "$(label_crop 1)" l1b)"
check "ambient light only: sphere 1 is 0.7 of (50, 50, 50)" near "$(pixel "$flat" $SPHERE1)" 35 35 35 1
p1=$(pixel "$flat" $SPHERE1)
check "ambient light only: sphere 1 is flat" [ -n "$p1" -a "$p1" = "$(pixel "$flat" 260 60)" ]
check "ambient light only: sphere 2's blue is the ambient blue, 50" [ "$(blue "$flat")" = 50 ]

# Ambient blue: right arrow +1, trough right of the thumb +10, trough left -10.
click 576 "$(bar_y 8)"
arrow=$(shot "$W" kestova3-arrow)
check "the arrow rewrites the ambient label" differ "$(crop "$flat" "$(label_crop 2)" l2a)" "$(crop "$arrow" "$(label_crop 2)" l2b)"
check "the arrow adds exactly 1 to the ambient blue" [ "$(blue "$arrow")" = 51 ]
click 540 "$(bar_y 8)"
page=$(shot "$W" kestova3-trough)
check "the trough rewrites the ambient label" differ "$(crop "$arrow" "$(label_crop 2)" l2c)" "$(crop "$page" "$(label_crop 2)" l2d)"
check "a trough click adds exactly 10 to the ambient blue" [ "$(blue "$page")" = 61 ]
click 440 "$(bar_y 8)"
back=$(shot "$W" kestova3-trough-back)
check "a trough click left of the thumb takes exactly 10 away" [ "$(blue "$back")" = 51 ]
xdotool key End
sleep 0.3
full=$(shot "$W" kestova3-end)
check "End takes the focused bar to 255" [ "$(blue "$full")" = 255 ]
check "and leaves the ambient red and green alone" near "$(pixel "$full" $SPHERE1)" 35 35 178 1

# Dragging the ambient green thumb relights the spheres before the button is let go.
y7=$(bar_y 7)
xdotool mousemove --window "$W" "$(thumb_x 7 50)" "$y7" mousedown 1
sleep 0.2
xdotool mousemove --window "$W" $(( $(thumb_x 7 50) + 59 )) "$y7"
sleep 0.4
drag=$(shot "$W" kestova3-drag)
xdotool mouseup 1
sleep 0.3
check "a drag rewrites the ambient label while it lasts" differ "$(crop "$full" "$(label_crop 2)" l2e)" "$(crop "$drag" "$(label_crop 2)" l2f)"
read -r _ green _ <<<"$(pixel "$drag" $SPHERE1)"
check "a drag relights the spheres while it lasts (green $green)" [ "$green" -gt 100 ]

check "still running" child_running "$PROGRAM_PID"
xdotool key Escape
wait_exit 5
check "Esc with a bar focused ends it with status 0" [ "$EXIT_STATUS" = 0 ]
no_stderr kestova3

finish
