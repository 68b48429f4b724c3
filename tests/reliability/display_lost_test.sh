# The X server dies under a program: the program must notice at once and exit on
# its own with a non-zero status and one line on stderr (after the failed start's own
# line, under the failure box); no core dump, no hang, no
# process left behind. Each case kills a server of its own: by SIGKILL (the
# connection just drops) and by SIGTERM (the server shuts down in order) while the
# program animates, by SIGKILL while it is being resized (frames drawn from the
# resize handler), and while its start-up failure box waits on a server without GLX.
. "$KESTOVA_E2E_LIB"
. "$(dirname "$KESTOVA_E2E_LIB")/../support/x_auth.sh"
PROGRAMS=${KESTOVA_PROGRAMS:-kestova1}


work=$(mktemp -d)
at_exit 'rm -rf "$work"'
# Cores land in the working folder, where the test looks for them.
ulimit -c unlimited 2>/dev/null
cd "$work" || exit 1

SERVER_PID= WM_PID=
start_server() {  # start_server [XVFB OPTIONS]: a fresh server and window manager; sets DISPLAY
  rm -f "$work/display"
  # A cookie per server: once it is killed, this case's storm and keys can reach no
  # other test's server that takes the number.
  new_x_cookie "$work/xauthority"
  export XAUTHORITY=$work/xauthority
  Xvfb -displayfd 3 -auth "$XAUTHORITY" -screen 0 1280x1024x24 -nolisten tcp "$@" \
    3>"$work/display" 2>/dev/null &
  SERVER_PID=$!
  for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(head -n1 "$work/display")"
  # Configured and awaited as tests/support/with_xvfb does.
  rm -f "$work/wm-ready"
  openbox --sm-disable --config-file "$(dirname "$KESTOVA_E2E_LIB")/../support/openbox-rc.xml" \
    --startup "touch '$work/wm-ready'" >/dev/null 2>&1 &
  WM_PID=$!
  for _ in $(seq 200); do [ -e "$work/wm-ready" ] && break; sleep 0.05; done
}
# end_case: ends what the case started, by PID, whether or not it got far.
end_case() {
  signal_child KILL "$PROGRAM_PID"
  signal_child TERM "$WM_PID" "$SERVER_PID"
  wait $PROGRAM_PID "$WM_PID" "$SERVER_PID" 2>/dev/null
  PROGRAM_PID=
}

# resize_storm ID: resize requests every 20 ms until the server is gone.
resize_storm() {
  while xdotool windowsize "$1" $((RANDOM % 1200 + 1)) $((RANDOM % 900 + 1)) 2>/dev/null; do
    sleep 0.02
  done
}

# lose_server NAME CASE SIGNAL
lose_server() {
  local name=$1 case=$2 signal=$3 W storm=
  local what="$name, $case, server killed by SIG$signal"
  if [ "$case" = "failure box" ]; then start_server -extension GLX; else start_server; fi
  start_program "$name"
  if [ "$case" = "failure box" ]; then
    W=$(wait_window "$name") || { fail "$what: the box appears"; end_case; return; }
    sleep 0.5
  else
    W=$(wait_window "$(caption "$name")") || { fail "$what: window appears"; end_case; return; }
    sleep 1
    local a b
    a=$(shot "$W" "$name-before-server-dies-a")
    sleep 0.2
    b=$(shot "$W" "$name-before-server-dies-b")
    check "$what: it animates first" differ "$a" "$b"
    if [ "$case" = resizing ]; then
      resize_storm "$W" &
      storm=$!
      sleep 0.5
    fi
  fi
  # A write to the lost server must fail, not raise SIGPIPE: that ends the program
  # with no line whenever the server goes mid-write, as it now and then did in the
  # resizing case (status 141). SIGPIPE is signal 13: bit 12 of /proc's mask.
  local ignored
  ignored=$(sed -n 's/^SigIgn:[[:space:]]*//p' "/proc/$PROGRAM_PID/status" 2>/dev/null)
  check "$what: it ignores SIGPIPE (SigIgn ${ignored:-unread})" \
    bash -c "[ -n '$ignored' ] && (( (0x$ignored >> 12) & 1 ))"
  local display=$DISPLAY
  signal_child "$signal" "$SERVER_PID"
  wait_exit 2
  check "$what: exits on its own within two seconds (status $EXIT_STATUS)" [ "$EXIT_STATUS" != timeout ]
  # 128 and above: ended by a signal (a crash, an abort, a core dump).
  check "$what: a non-zero status of its own" bash -c "[ '$EXIT_STATUS' != timeout ] && [ '$EXIT_STATUS' -gt 0 ] && [ '$EXIT_STATUS' -lt 128 ]"
  # Under the failure box the failed start has said why first, on a line of its own.
  local want="$name: lost the connection to display $display"
  [ "$case" = "failure box" ] &&
    want="$name: OpenGL could not start on display $display: no GLX extension on the display"$'\n'"$want"
  check "$what: exactly $(echo "$want" | wc -l) line(s) on stderr" [ "$(wc -l <"$PROGRAM_ERR")" = "$(echo "$want" | wc -l)" ]
  check "$what: stderr names the program, the display and what happened" [ "$(cat "$PROGRAM_ERR")" = "$want" ]
  [ "$(cat "$PROGRAM_ERR")" = "$want" ] || head -n 20 "$PROGRAM_ERR" >&2
  check "$what: no core dump" [ -z "$(ls "$work" | grep -i core)" ]
  [ -n "$storm" ] && wait "$storm" 2>/dev/null
  end_case
}

for name in $PROGRAMS; do
  lose_server "$name" animating KILL
  lose_server "$name" animating TERM
  lose_server "$name" resizing KILL
  lose_server "$name" "failure box" KILL
done
finish
