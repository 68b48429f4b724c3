# A test whose server has gone may still hold its display number, and the next
# server may take that number. Its keys must not reach that server's program: a
# client with another server's cookie, or none, is refused; the program runs on and
# still ends on its own test's Esc. Runs under with_xvfb --wm.
. "$KESTOVA_E2E_LIB"
. "$(dirname "$0")/../support/x_auth.sh"
work=$(mktemp -d)
at_exit 'rm -rf "$work"'
new_x_cookie "$work/stranger"

start_program kestova1
id=$(wait_window "$(caption kestova1)" 10) || { fail "kestova1's window shows"; finish; exit 1; }
pass "kestova1's window shows"
check "a client with this server's cookie is let in" xdotool getactivewindow
for who in "another server's cookie:$work/stranger" "no cookie:/dev/null"; do
  check "a client with ${who%%:*} is refused" \
    bash -c "! XAUTHORITY='${who#*:}' xdotool key Escape 2>/dev/null"
done
sleep 0.3
check "kestova1 goes on running" child_running "$PROGRAM_PID"
press "$id" Escape
wait_exit 10
check "its own Esc ends it with status 0" [ "$EXIT_STATUS" = 0 ]
finish
