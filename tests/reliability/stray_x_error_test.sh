# X errors outside any trap never end a program. Requests that fail, sent from the
# tenth frame of kestova1 (stray_x_error_probe): one line for each kind of error,
# however often it comes, and the program animates on and still ends on Esc with
# status 0. A main window destroyed by another client ends the program with one line
# and status 1. Runs under with_xvfb --wm.
. "$KESTOVA_E2E_LIB"
: "${KESTOVA_PROBE:?the probe program}"

# stderr_lines_are WANT: the program's stderr is exactly WANT, line for line.
stderr_lines_are() { [ "$(cat "$PROGRAM_ERR")" = "$1" ]; }

PROGRAM_ERR=$(mktemp)
at_exit 'rm -f "$PROGRAM_ERR"'
"$KESTOVA_PROBE" 2>"$PROGRAM_ERR" &
PROGRAM_PID=$!
W=$(wait_window "$(caption kestova1)") || { fail "the probe's window appears"; finish; exit 1; }
prefix="kestova1: X error on display $DISPLAY:"
want="$prefix BadWindow in X_DestroyWindow (ignored)
$prefix BadDrawable in X_GetGeometry (ignored)
$prefix BadShmSeg in X_ShmDetach (ignored)"
eventually "one line for each kind of failed request, an extension's included" stderr_lines_are "$want"
stderr_lines_are "$want" || head -n 20 "$PROGRAM_ERR" >&2
check "the program runs on" child_running "$PROGRAM_PID"
a=$(shot "$W" stray-x-error-a)
sleep 0.5
b=$(shot "$W" stray-x-error-b)
check "it animates on" differ "$a" "$b"
press "$W" Escape
wait_exit 10
check "Esc ends it with status 0" [ "$EXIT_STATUS" = 0 ]
check "no further line on stderr" stderr_lines_are "$want"

start_program kestova1
W=$(wait_window "$(caption kestova1)") || { fail "kestova1's window appears"; finish; exit 1; }
sleep 0.5
xdotool windowclose "$W"
# The program first waits a little for the server to go too (it stays here).
wait_exit 15
check "a window destroyed from outside ends it with status 1 (status $EXIT_STATUS)" [ "$EXIT_STATUS" = 1 ]
stderr_is "the destroyed window" "kestova1: lost the window on display $DISPLAY (destroyed from outside)"
finish
