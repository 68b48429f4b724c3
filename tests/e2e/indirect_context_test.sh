# kestova1 on indirect GLX, on a server of its own started with +iglx. Where the
# server's indirect renderer is broken, the context is current yet reports no GL
# version and would draw nothing: the program must show its failure box and exit
# with status 1. Where it works, the program must draw. Never a window that draws
# nothing and a start that counts as a success.
. "$KESTOVA_E2E_LIB"

work=$(mktemp -d)
at_exit 'rm -rf "$work"'
# The server and window manager are this shell's jobs: lib.sh ends them by PID on exit.
# With a cookie of its own, as with_xvfb's servers have (x_auth.sh).
. "$(dirname "$KESTOVA_E2E_LIB")/../support/x_auth.sh"
new_x_cookie "$work/xauthority"
export XAUTHORITY=$work/xauthority
Xvfb -displayfd 3 -auth "$XAUTHORITY" -screen 0 1280x1024x24 -nolisten tcp +iglx \
  3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
# Some servers' indirect renderer aborts the whole server partway (Xvfb 21.1.16 on
# Debian 13 does, at a different point each run). The program cannot be judged on a
# server that died under it, so the case is skipped, with the reason, whatever the
# checks so far saw. Nothing more may be sent to the display either: its number is
# free again, and the next server another test starts may take it and get our keys.
# The server is this shell's job, so the job table says whether it still runs.
skip_if_server_gone() {
  local status
  jobs -rp | grep -qx "$xvfb_pid" && return 0
  wait "$xvfb_pid"
  status=$?
  echo "SKIP: the X server with +iglx ended during the case (status $status$( [ "$status" -gt 128 ] && echo ", signal $((status - 128))")), so this server cannot run it; its log ends:"
  tail -n 5 "$work/xvfb.log"
  exit 77
}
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
  skip_if_server_gone
  box=$(wait_window kestova1 1) && break
  main=$(wait_window "$(caption kestova1)" 1) && break
done

if [ -n "$box" ]; then
  echo "the failure box shows: the indirect renderer cannot render here"
  pass "the failure box titled kestova1 shows"
  skip_if_server_gone
  shot "$box" kestova1-indirect-failure-box >/dev/null
  check "the main window never shows" bash -c "! xdotool search --onlyvisible --name 'OpenGL' >/dev/null"
  skip_if_server_gone
  press "$box" Return
  wait_exit 5
  check "after OK it exits with status 1" [ "$EXIT_STATUS" = 1 ]
  stderr_is "the failed start" "kestova1: OpenGL could not start on display $DISPLAY: the context reports no OpenGL version"
elif [ -n "$main" ]; then
  echo "the main window shows: the indirect renderer must work here"
  sleep 0.5
  skip_if_server_gone
  a=$(shot "$main" kestova1-indirect)
  # Surface inner area starts at (2, 2); the cross lies on its centre lines.
  check "it draws the cross" near "$(pixel "$a" 6 197)" 255 255 255
  skip_if_server_gone
  press "$main" Escape
  wait_exit 5
  check "Esc ends it with status 0" [ "$EXIT_STATUS" = 0 ]
else
  skip_if_server_gone
  fail "either the failure box or the main window shows"
  wait_exit 0
fi
skip_if_server_gone
finish
