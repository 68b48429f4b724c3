# The toolkit's scroll bars and labels under real X input: arrows, troughs, keys,
# a held trough click and a thumb drag, read from the handler calls the probe logs.
. "$KESTOVA_E2E_LIB"
: "${KESTOVA_PROBE:?the probe program}"

LOG=$(mktemp)
PROGRAM_ERR=$(mktemp)
"$KESTOVA_PROBE" >"$LOG" 2>"$PROGRAM_ERR" &
PROGRAM_PID=$!
W=$(wait_window "controls probe") || { fail "the probe's window appears"; finish; exit 1; }
pass "the probe's window appears"

# Bar k lies at (16, 16 + 40 k), 169 x 17: arrows 17 wide at each end, a 17-pixel
# thumb in the 135-pixel trough between, at 33 + round(value * 118 / 255).
y() { echo $((24 + 40 * $1)); }
LEFT_ARROW=24 RIGHT_ARROW=176
click() { xdotool mousemove --window "$W" "$1" "$2" click 1; }
key() { xdotool key "$@"; release_keys "$@"; }

# expect WHAT LINES...: after what was just done, the log gains exactly these lines
# (none when no line is given). Waits for them, then a little for any extra one.
MARK=0
expect() {
  local what=$1 want got
  shift
  want=$(printf '%s\n' "$@")
  for _ in $(seq 50); do
    [ "$(($(wc -l <"$LOG") - MARK))" -ge $# ] && break
    sleep 0.1
  done
  sleep 0.3
  got=$(tail -n +$((MARK + 1)) "$LOG")
  MARK=$(wc -l <"$LOG")
  if [ "$got" = "${want%$'\n'}" ] || { [ $# = 0 ] && [ -z "$got" ]; }; then
    pass "$what"
  else
    fail "$what: got [$(echo $got)], want [$(echo $want)]"
  fi
}

sleep 0.3
xdotool windowfocus --sync "$W"
key Left Right Prior Next Home End
expect "no bar has the focus at start: keys move nothing"

click $LEFT_ARROW "$(y 0)"; expect "left arrow: -1" "Change 0 49"
click $RIGHT_ARROW "$(y 0)"; expect "right arrow: +1" "Change 0 50"
click 150 "$(y 0)"; expect "trough right of the thumb: +10" "Change 0 60"
click 40 "$(y 0)"; expect "trough left of the thumb: -10" "Change 0 50"

# The clicked bar has the focus now.
key Right; expect "Right: +1" "Change 0 51"
key Left; expect "Left: -1" "Change 0 50"
key Next; expect "Page Down: +10" "Change 0 60"
key Prior; expect "Page Up: -10" "Change 0 50"
key End; expect "End: to 255" "Change 0 255"
key Right Next; expect "at 255 Right and Page Down move nothing"
click $RIGHT_ARROW "$(y 0)"; expect "at 255 the right arrow moves nothing"
key Home; expect "Home: to 0" "Change 0 0"
key Left Prior; expect "at 0 Left and Page Up move nothing"
click $LEFT_ARROW "$(y 0)"; expect "at 0 the left arrow moves nothing"
key Right Right Right Prior; expect "a page from 3 stops at 0" "Change 0 1" "Change 0 2" "Change 0 3" "Change 0 0"
key End Left Left Next; expect "a page from 253 stops at 255" "Change 0 255" "Change 0 254" "Change 0 253" "Change 0 255"

# Held in the trough, far right of the thumb: it pages on, ten at a time, until the
# thumb reaches the pointer; letting go stops it.
key Home; expect "Home again" "Change 0 0"
xdotool mousemove --window "$W" 167 "$(y 0)" mousedown 1
for _ in $(seq 100); do [ "$(($(wc -l <"$LOG") - MARK))" -ge 4 ] && break; sleep 0.1; done
xdotool mouseup 1
sleep 0.8
held=$(tail -n +$((MARK + 1)) "$LOG")
MARK=$(wc -l <"$LOG")
steps_of_ten=1 v=0
while read -r handler index value; do
  [ "$handler $index" = "Change 0" ] && { [ "$value" = $((v + 10)) ] || [ "$value" = 255 ]; } || steps_of_ten=0
  v=$value
done <<<"$held"
check "a held trough click repeats, 10 at a time ($(echo $held))" \
  [ "$(echo "$held" | wc -l)" -ge 4 -a "$steps_of_ten" = 1 ]
sleep 0.5
expect "and stops when let go"

# A drag of bar 1's thumb: Scroll on each move, one Change at the release.
xdotool mousemove --window "$W" 41 "$(y 1)" mousedown 1
sleep 0.3
for x in 61 81 101; do
  xdotool mousemove --window "$W" "$x" "$(y 1)"
  for _ in $(seq 30); do [ "$(wc -l <"$LOG")" -gt "$MARK" ] && break; sleep 0.1; done
  sleep 0.2
  line=$(tail -n +$((MARK + 1)) "$LOG")
  MARK=$(wc -l <"$LOG")
  read -r handler index value <<<"$line"
  check "a drag to x $x raises one Scroll of bar 1 ($line)" \
    [ "$handler $index" = "Scroll 1" -a "$(echo "$line" | wc -l)" = 1 -a "${value:-0}" -gt "${last:-0}" ]
  last=$value
done
xdotool mouseup 1
expect "the release raises one Change, at the dragged value" "Change 1 $last"

# Bar 2 starts at 255; a click gives it the focus, and keys go to it now.
click $LEFT_ARROW "$(y 2)"; expect "bar 2's left arrow" "Change 2 254"
key Home; expect "Home goes to the bar clicked last" "Change 2 0"

# What the labels show: label 0 got its text after it was made, label 1 had it from
# the start, label 2 has a text one digit off.
s=$(shot "$W" controls-labels)
check "a caption set later is drawn as one set at the start" \
  same "$(crop "$s" 169x17+200+16 label0)" "$(crop "$s" 169x17+200+56 label1)"
check "and a text one digit off is drawn otherwise" \
  differ "$(crop "$s" 169x17+200+16 label0b)" "$(crop "$s" 169x17+200+96 label2)"

key Escape
wait_exit 5
check "Esc ends it with status 0" [ "$EXIT_STATUS" = 0 ]
no_stderr "the probe"
rm -f "$LOG"
finish
