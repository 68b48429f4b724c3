# kestova3's light panel under Wine, driven by real input: Tab into the bars and
# the keys on the focused one; arrows step by 1, the trough by 10, a drag moves
# the value; the labels show the bars' values after each.
source "$(dirname "$0")/wine_lib.sh"
name=kestova3
cap=$(caption "$name")
DIFFUSE="拡散反射光：" AMBIENT="環境光    ："

start_program "$name"
W=$(wait_window "$cap" 30) && pass "kestova3 shows" || { fail "no kestova3 window"; finish; exit 1; }
# The panel in client pixels: bars 169 x 17 at x 416, y 32 + 24 a bar and 32 more
# a group; arrows 17 wide at each end.
bar_y() { echo $((32 + 24 * $1 + 32 * ($1 / 3) + 8)); }
LEFT_ARROW=424 RIGHT_ARROW=577

check "the labels start at the bars' values" \
  [ "$(label_text "$cap" 1)|$(label_text "$cap" 3)" = "${DIFFUSE}(255,255,255)|${AMBIENT}(50,50,50)" ]
check "at start no bar has the focus" [ -z "$(probe "$cap" | grep ScrollBar | grep ' focus ')" ]

press_real "$W" Tab
eventually "Tab takes the focus into the first bar" is_text "1" \
  bash -c "source '$(dirname "$0")/wine_lib.sh' >/dev/null; probe '$cap' | awk '\$2 == \"ScrollBar\" { n++; if (/ focus /) print n }'"
press_real "$W" Home
eventually "Home takes the focused bar to 0, and its label follows" is_text "${DIFFUSE}(0,255,255)" label_text "$cap" 1
press_real "$W" Tab
press_real "$W" Left
eventually "Tab moves on to the second bar, where Left steps it by 1" is_text "${DIFFUSE}(0,254,255)" label_text "$cap" 1
press_real "$W" Prior
eventually "Page Up steps it by 10" is_text "${DIFFUSE}(0,244,255)" label_text "$cap" 1
press_real "$W" Next
eventually "Page Down steps it back by 10" is_text "${DIFFUSE}(0,254,255)" label_text "$cap" 1
press_real "$W" End
eventually "End takes it to 255" is_text "${DIFFUSE}(0,255,255)" label_text "$cap" 1

y=$(bar_y 6)
xdotool mousemove --window "$W" "$RIGHT_ARROW" "$y" click 1
eventually "the right arrow steps the ambient red by +1" is_text "${AMBIENT}(51,50,50)" label_text "$cap" 3
xdotool mousemove --window "$W" "$LEFT_ARROW" "$y" click 1
eventually "the left arrow steps it by -1" is_text "${AMBIENT}(50,50,50)" label_text "$cap" 3
xdotool mousemove --window "$W" 560 "$y" click 1
eventually "the trough right of the thumb steps it by +10" is_text "${AMBIENT}(60,50,50)" label_text "$cap" 3
xdotool mousemove --window "$W" 440 "$y" click 1
eventually "the trough left of the thumb steps it by -10" is_text "${AMBIENT}(50,50,50)" label_text "$cap" 3

# The green bar's thumb at 50 sits about 23 pixels into its 118-pixel run.
y=$(bar_y 7)
xdotool mousemove --window "$W" 464 "$y" mousedown 1
for x in 480 500 520 540; do xdotool mousemove --window "$W" "$x" "$y"; sleep 0.1; done
xdotool mouseup 1
sleep 0.3
g=$(bar_pos "$cap" 8)
check "a drag moves the green bar up from 50 (now $g)" [ "${g:-0}" -gt 50 ]
check "and the label shows where it ended" is_text "${AMBIENT}(50,$g,50)" label_text "$cap" 3

sleep 0.3
check "kestova3 still runs" child_running "$PROGRAM_PID"
press_real "$W" Escape
wait_exit 10
check "Esc with a bar focused ends it with status 0" [ "$EXIT_STATUS" = 0 ]
finish
