# Ending while the window is being resized as fast as the window manager allows,
# so the end lands among frames drawn by the resize handler: by Esc and by the
# close button. Each program ends with status 0, nothing on stderr, no hang.
. "$KESTOVA_E2E_LIB"
PROGRAMS=${KESTOVA_PROGRAMS:-kestova1}
RANDOM=6200


for name in $PROGRAMS; do
  for how in Esc close; do
    what="$name, $how during a resize storm"
    start_program "$name"
    W=$(wait_window "$(caption "$name")") || { fail "$what: window appears"; continue; }
    sleep 0.5
    # Requests back to back until the window is gone.
    (while xdotool windowsize "$W" $((RANDOM % 1200 + 1)) $((RANDOM % 900 + 1)) 2>/dev/null; do :; done) &
    storm=$!
    sleep 1
    check "$what: the storm is on when it ends" child_running "$storm"
    if [ "$how" = Esc ]; then
      press "$W" Escape
      release_keys Escape
    else
      wmctrl -i -c "$W"
    fi
    wait_exit 5
    signal_child TERM "$storm"
    wait "$storm" 2>/dev/null
    check "$what: ends with status 0 (status $EXIT_STATUS)" [ "$EXIT_STATUS" = 0 ]
    no_stderr "$what"
  done
done
finish
