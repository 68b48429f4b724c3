#!/usr/bin/env bash
# The desktop stepper (KESTOVA_STEP=1): kestova1 holds its frame 1, opened at call
# 10 (the cross's glEnd, as the window shows: the white cross and no triangle); keys
# on its stdin step to the frame's end (the coloured triangle too), to its first call,
# and from glEnd to glEnd; each step prints the call, at the line the source holds
# it, and the state it met. Esc in the window ends it with status 0. Run in a
# terminal, it gives the terminal back as it was: on Esc, and when a signal ends it.
. "$KESTOVA_E2E_LIB"
: "${KESTOVA_SOURCE_DIR:?the top of the source tree}"

scene=samples/draw2d/draw2d_scene.cpp
# line_after TEXT NEXT: the line holding NEXT right after one holding TEXT.
line_after() { grep -nF -A1 -- "$1" "$KESTOVA_SOURCE_DIR/$scene" | grep -F -- "$2" | head -n1 | cut -d- -f1; }
line_of() { grep -nF -- "$1" "$KESTOVA_SOURCE_DIR/$scene" | head -n1 | cut -d: -f1; }
cross_end=$(line_after "glVertex2f(0.0f, -1.0f);" "glEnd();")
triangle_begin=$(line_of "glBegin(GL_TRIANGLES);")
triangle_end=$(line_after "  }" "glEnd();")
swap=$(line_of "SwapBuffers(form.Picture1.hDC());")
clear=$(line_of "glClear(")

fifo=$(mktemp -u)
mkfifo "$fifo"
at_exit "rm -f '$fifo'"
exec 7<>"$fifo"  # held open, so the program's input never ends meanwhile
out=$(mktemp)
PROGRAM_ERR=$(mktemp)
KESTOVA_STEP=1 KESTOVA_STEP_CALL=10 "$KESTOVA_BIN/kestova1" <"$fifo" >"$out" 2>"$PROGRAM_ERR" &
PROGRAM_PID=$!

# shown N TEXT: the stepper has printed call N of the frame's 19, and the line says TEXT.
shown() { grep -qxF -- "frame 1, call $1 of 19: $scene:$2" "$out"; }
# shown_times N TIMES: it has printed call N that many times.
shown_times() { [ "$(grep -c "^frame 1, call $1 of 19: " "$out")" = "$2" ]; }
# key BYTES: sends a key as a terminal sends it (an escape sequence).
key() { printf '%b' "$1" >&7; }
# brightest SHOT X Y: "R G B", the brightest of each channel round a point (5 x 5);
# nothing unless all 25 pixels were read. Read from the pixels as RGB bytes: a shot
# of white on black is a grey PNG, which ImageMagick 7 keeps as one channel, and
# there its maxima.g and maxima.b are no number.
brightest() {
  convert "$1" -crop 5x5+$(($2 - 2))+$(($3 - 2)) +repage -depth 8 rgb:- 2>/dev/null | od -An -v -tu1 |
    awk '{ for (i = 1; i <= NF; ++i) { c = n++ % 3; if ($i > m[c]) m[c] = $i } }
         END { if (n == 75) print m[0] + 0, m[1] + 0, m[2] + 0 }'
}
# A point on the cross's horizontal line, and one inside frame 1's triangle away from
# the cross, in the window's pixels: the surface's 2-pixel edge, then its 450 x 390.
CROSS_X=$((2 + 225 / 2)) CROSS_Y=$((2 + 195))
TRIANGLE_X=$((2 + 315)) TRIANGLE_Y=$((2 + 187))

if ! id=$(wait_window "$(caption kestova1)" 30); then
  fail "kestova1 with the stepper: its window shows"
  finish
  exit 1
fi
eventually "opens at call 10, the cross's glEnd at line $cross_end" shown 10 "$cross_end: glEnd()"
check "says which frame it holds and its keys" grep -qF "kestova1: frame 1 is held, 19 calls." "$out"
check "prints the state call 10 met: the cross's white" grep -qxF "  colour (1, 1, 1, 1), normal (0, 0, 1), texture coordinates (0, 0)" "$out"
sleep 0.3
shot=$(shot "$id" stepper-call-10)
check "call 10 shows the white cross" near "$(brightest "$shot" $CROSS_X $CROSS_Y)" 255 255 255 30
check "and no triangle" near "$(brightest "$shot" $TRIANGLE_X $TRIANGLE_Y)" 0 0 0 30

key '\033[F'
eventually "End goes to the frame's last call, its swap at line $swap" shown 19 "$swap: SwapBuffers(hDC)"
sleep 0.3
shot=$(shot "$id" stepper-call-19)
check "the frame's end shows the cross" near "$(brightest "$shot" $CROSS_X $CROSS_Y)" 255 255 255 30
check "and the coloured triangle" [ "$(brightest "$shot" $TRIANGLE_X $TRIANGLE_Y | awk '{print ($1 > 100)}')" = 1 ]

key '\033[H'
eventually "Home goes to call 1, the glClear at line $clear" shown 1 "$clear: glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)"
sleep 0.3
shot=$(shot "$id" stepper-call-1)
check "call 1 shows the cleared surface alone" near "$(brightest "$shot" $CROSS_X $CROSS_Y)" 0 0 0 30

key '\033[B'
eventually "Down goes to the next glEnd, call 10" shown_times 10 2
key '\033[B'
eventually "and then to the triangle's, call 18" shown 18 "$triangle_end: glEnd()"
key '\033[A'
eventually "Up goes back to call 10" shown_times 10 3
key '\033[C'
eventually "Right steps to call 11, the triangle's glBegin" shown 11 "$triangle_begin: glBegin(GL_TRIANGLES)"
key '\033[D'
eventually "Left steps back to call 10" shown_times 10 4

press "$id" Escape
wait_exit 10
check "Esc in the window ends it with status 0" [ "$EXIT_STATUS" = 0 ]
no_stderr "kestova1 with the stepper"

# In a terminal (a pseudo-terminal of script's), each way out gives it back as it
# was: line by line, echoing. stty reads it after the program has ended.
restored() { grep -qE '(^|[ ;])icanon([ ;]|$)' "$1" && grep -qE '(^|[ ;])echo([ ;]|$)' "$1"; }
terminal=$(mktemp)
script -qfec "KESTOVA_STEP=1 '$KESTOVA_BIN/kestova1' >/dev/null; stty -a" /dev/null <"$fifo" >"$terminal" 2>&1 &
PROGRAM_PID=$!
if id=$(wait_window "$(caption kestova1)" 30); then
  sleep 1  # the stepper is open, the terminal raw
  press "$id" Escape
fi
wait_exit 20
check "in a terminal, Esc ends it and the terminal is as it was" restored "$terminal"
script -qfec "KESTOVA_STEP=1 timeout --foreground -s TERM 3 '$KESTOVA_BIN/kestova1' >/dev/null; stty -a" /dev/null \
  <"$fifo" >"$terminal" 2>&1 &
PROGRAM_PID=$!
wait_exit 30
check "SIGTERM ends it and the terminal is as it was" restored "$terminal"
rm -f "$out" "$terminal"
finish
