# The start-up failure box asks to be mapped within milliseconds of start, so it is
# the window most exposed to a window manager that is not yet taking requests. Fifty
# starts, each on a fresh server without GLX with openbox just started by the
# harness: the box must show and be managed every time.
#   KESTOVA_PROGRAMS   the programs to start, in turn
#   KESTOVA_WITH_XVFB  the harness that gives each start its own server
. "$KESTOVA_E2E_LIB"
PROGRAMS=(${KESTOVA_PROGRAMS:-kestova1})
STARTS=50

if [ "${1:-}" = --one ]; then
  # One start, on the server the harness made for it.
  name=$2
  start_program "$name"
  if ! B=$(wait_window "$name" 10); then
    fail "$name: the failure box shows"
    for id in $(xdotool search --name "^$name\$" 2>/dev/null); do
      xwininfo -id "$id" | grep 'Map State' >&2
    done
    finish
    exit 1
  fi
  pass "$name: the failure box shows"
  listed() { xprop -root _NET_CLIENT_LIST | grep -qE "[# ,] $(printf '0x%x' "$B")(,|\$)"; }
  check "$name: the window manager lists it" listed
  finish
  exit
fi

# The first failed start ends the run: it is the report, and a box that never maps
# would otherwise cost every later start its full wait.
started=0
for i in $(seq "$STARTS"); do
  name=${PROGRAMS[(i - 1) % ${#PROGRAMS[@]}]}
  started=$i
  if out=$("$KESTOVA_WITH_XVFB" --wm --no-glx bash "$0" --one "$name" 2>&1); then
    pass "start $i ($name): the box is mapped and managed"
  else
    fail "start $i ($name): the box is mapped and managed"
    echo "$out" >&2
    echo "stopped after start $i of $STARTS: the first failed start" >&2
    break
  fi
done
echo "$((started - CHECKS_FAILED)) of $started starts showed a managed box"
finish
