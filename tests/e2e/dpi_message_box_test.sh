# The start-up failure box (on a server without GLX) grows with the desktop's dots
# per inch: twice as large at 192 as at 96, its text twice as high.
. "$KESTOVA_E2E_LIB"

# ink FILE: "W H" of the dark ink of a screenshot's upper half, where the text is.
ink() {
  local h
  h=$(identify -format '%h' "$1")
  convert "$1" -crop "x$((h / 2))+0+0" +repage -colorspace gray -threshold 40% -negate -format '%@' info: 2>/dev/null |
    sed -n 's/^\([0-9]*\)x\([0-9]*\)+.*/\1 \2/p'
}
within() {
  local d=$(($1 - $2))
  [ "${d#-}" -le "$3" ]
}

declare -A SIZE INK
for dpi in 96 192; do
  start_program kestova1 KESTOVA_DPI="$dpi"
  B=$(wait_window kestova1) && pass "at $dpi dpi: the failure box shows" || fail "at $dpi dpi: the failure box shows"
  [ -n "${B:-}" ] || { signal_child KILL "$PROGRAM_PID"; wait_exit 1; continue; }
  sleep 0.3
  file=$(shot "$B" "dpi-failure-box-$dpi")
  check "at $dpi dpi: screenshot taken" test -s "$file"
  SIZE[$dpi]=$(client_size "$B")
  INK[$dpi]=$(ink "$file")
  read -r bw bh <<<"${SIZE[$dpi]}"
  # OK sits centred, 16 pixels above the bottom edge and 26 high, at 96 dpi.
  xdotool mousemove --window "$B" $((bw / 2)) $((bh - 29 * dpi / 96)) click 1
  wait_exit 5
  check "at $dpi dpi: OK, where it is at this scale, ends it with status 1" [ "$EXIT_STATUS" = 1 ]
  stderr_is "at $dpi dpi" "kestova1: OpenGL could not start on display $DISPLAY: no GLX extension on the display"
done

read -r w1 h1 <<<"${SIZE[96]:-0 0}"
read -r w2 h2 <<<"${SIZE[192]:-0 0}"
check "the box is ${w2}x${h2} at 192 dpi, twice ${w1}x${h1}" bash -c "[ $w1 -gt 0 ]"
check "the box's width doubles" within "$w2" $((2 * w1)) 4
check "the box's height doubles" within "$h2" $((2 * h1)) 4
read -r iw1 ih1 <<<"${INK[96]:-0 0}"
read -r iw2 ih2 <<<"${INK[192]:-0 0}"
check "the text's ink is ${iw2}x${ih2} at 192 dpi, ${iw1}x${ih1} at 96" [ "$ih1" -gt 5 ]
check "the text's ink doubles in height" within "$ih2" $((2 * ih1)) 2
check "the text's ink doubles in width" within "$iw2" $((2 * iw1)) $((iw1 / 8 + 2))
finish
