# kestova1 on indirect GLX, on a server of its own started with +iglx. Where the
# server's indirect renderer is broken, the context is current yet reports no GL
# version and would draw nothing: the program must show its failure box and exit
# with status 1. Where it works, the program must draw. Never a window that draws
# nothing and a start that counts as a success.
. "$KESTOVA_E2E_LIB"

work=$(mktemp -d)
at_exit 'rm -rf "$work"'
# The server and window manager are this shell's jobs: lib.sh ends them by PID on exit.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp +iglx 3>"$work/display" 2>"$work/xvfb.log" &
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { fail "an Xvfb with +iglx starts"; cat "$work/xvfb.log" >&2; finish; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
# Configured and awaited as tests/support/with_xvfb does.
openbox --sm-disable --config-file "$(dirname "$KESTOVA_E2E_LIB")/../support/openbox-rc.xml" \
  --startup "touch '$work/wm-ready'" >/dev/null 2>&1 &
for _ in $(seq 200); do [ -e "$work/wm-ready" ] && break; sleep 0.05; done
[ -e "$work/wm-ready" ] || { fail "openbox starts"; finish; exit 1; }

start_program kestova1 LIBGL_ALWAYS_INDIRECT=1
box= main=
for _ in $(seq 10); do
  box=$(wait_window kestova1 1) && break
  main=$(wait_window "$(caption kestova1)" 1) && break
done

if [ -n "$box" ]; then
  echo "the failure box shows: the indirect renderer cannot render here"
  pass "the failure box titled kestova1 shows"
  shot "$box" kestova1-indirect-failure-box >/dev/null
  check "the main window never shows" bash -c "! xdotool search --onlyvisible --name 'OpenGL' >/dev/null"
  press "$box" Return
  wait_exit 5
  check "after OK it exits with status 1" [ "$EXIT_STATUS" = 1 ]
  stderr_is "the failed start" "kestova1: OpenGL could not start on display $DISPLAY: the context reports no OpenGL version"
elif [ -n "$main" ]; then
  echo "the main window shows: the indirect renderer must work here"
  sleep 0.5
  a=$(shot "$main" kestova1-indirect)
  # Surface inner area starts at (2, 2); the cross lies on its centre lines.
  check "it draws the cross" near "$(pixel "$a" 6 197)" 255 255 255
  press "$main" Escape
  wait_exit 5
  check "Esc ends it with status 0" [ "$EXIT_STATUS" = 0 ]
else
  fail "either the failure box or the main window shows"
  wait_exit 0
fi
finish
