# Start-up without OpenGL (a server without GLX): the box, and one line on stderr.
. "$KESTOVA_E2E_LIB"
PROGRAMS=${KESTOVA_PROGRAMS:-kestova1}

for name in $PROGRAMS; do
  start_program "$name"
  B=$(wait_window "$name") && pass "$name: the failure box titled $name shows" || fail "$name: failure box"
  if [ -n "${B:-}" ]; then
    shot "$B" "$name-failure-box" >/dev/null
    check "$name: the main window never shows" bash -c "! xdotool search --onlyvisible --name 'OpenGL' >/dev/null"
    sleep 0.3
    click_ok "$B"
    wait_exit 5
    check "$name: after OK it exits with status 1" [ "$EXIT_STATUS" = 1 ]
    stderr_is "$name, failure box" "$name: OpenGL could not start on display $DISPLAY: no GLX extension on the display"
  fi
done
finish
