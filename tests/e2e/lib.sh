# Helpers for window tests: start a program, find its window by its exact caption,
# drive it with xdotool and wmctrl, read pixels from screenshots, check how it ends.
# Sourced by the test scripts, which run under with_xvfb --wm.

set -u
export LC_ALL=C.UTF-8
. "$(dirname "${BASH_SOURCE[0]}")/../support/own_children.sh"
. "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
: "${KESTOVA_BIN:?the programs folder}"
: "${KESTOVA_ARTIFACTS:=/tmp/kestova-artifacts}"
mkdir -p "$KESTOVA_ARTIFACTS"

PROGRAM_PID=
PROGRAM_ERR=

# On exit, pass or fail, everything the test started in the background that is
# still running (programs, servers, window managers, storms) is ended: a process
# left running would keep CTest waiting on its output. Only jobs bash has not yet
# collected are signalled (own_children.sh), so no reused PID is. at_exit COMMAND
# adds a step of the test's own, run after that.
E2E_AT_EXIT=()
at_exit() { E2E_AT_EXIT+=("$1"); }
end_started() {
  local step
  # Quietly: the shell reports each job it sees killed.
  end_children 2>/dev/null
  for step in "${E2E_AT_EXIT[@]}"; do eval "$step"; done
}
trap end_started EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# eventually DESCRIPTION COMMAND...: like check, but retries for up to five seconds,
# for what the window manager or the program does in its own time.
eventually() {
  local what=$1
  shift
  for _ in $(seq 50); do
    if "$@"; then
      pass "$what"
      return 0
    fi
    sleep 0.1
  done
  fail "$what"
}
# is_size "W H" COMMAND...: true when the command prints exactly that size.
is_size() {
  local want=$1
  shift
  [ "$("$@")" = "$want" ]
}
# surface_fills ID: the drawing surface's inner area is the client area less its border.
surface_fills() {
  local cw ch
  read -r cw ch <<<"$(client_size "$1")"
  [ "$(surface_size "$1")" = "$((cw - 4)) $((ch - 4))" ]
}

finish() {
  signal_child KILL "$PROGRAM_PID"
  echo "$CHECKS_PASSED passed, $CHECKS_FAILED failed"
  checks_status
}

# start_program NAME [ENV=VALUE...]: runs it in the background.
start_program() {
  local name=$1
  shift
  PROGRAM_ERR=$(mktemp)
  env "$@" "$KESTOVA_BIN/$name" 2>"$PROGRAM_ERR" &
  PROGRAM_PID=$!
}

# wait_window CAPTION [SECONDS]: prints the id of the visible, managed window with
# exactly that caption (_NET_WM_NAME), waiting for it to appear.
wait_window() {
  local caption=$1 limit=${2:-10} id name
  local tries=$((limit * 10))
  for _ in $(seq "$tries"); do
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
      name=$(xprop -id "$id" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
      # Managed, too: a window manager ignores requests for a window it has not taken.
      if [ "$name" = "$caption" ] && xprop -id "$id" WM_STATE 2>/dev/null | grep -q 'window state: Normal'; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

# wait_exit [SECONDS]: waits for the program and sets EXIT_STATUS to its exit
# status, or to "timeout" (the program is then killed). Call it in this shell, not
# in $(...): only the shell that started the program can collect its status.
EXIT_STATUS=
wait_exit() {
  local limit=${1:-10}
  EXIT_STATUS=timeout
  for _ in $(seq $((limit * 20))); do
    if ! child_running "$PROGRAM_PID"; then
      wait "$PROGRAM_PID"
      EXIT_STATUS=$?
      PROGRAM_PID=
      return 0
    fi
    sleep 0.05
  done
  signal_child KILL "$PROGRAM_PID"
  wait "$PROGRAM_PID" 2>/dev/null
  PROGRAM_PID=
}

# client_size ID / child_size ID: "W H" of the window, or of its first child (the
# drawing surface's inner area).
client_size() { xwininfo -id "$1" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}'; }
child_size() {
  xwininfo -children -id "$1" | awk '/^ +0x[0-9a-f]+ .*[0-9]+x[0-9]+\+/ {
    for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) { split($i, a, /[x+]/); print a[1], a[2]; exit } }'
}

# press ID KEYS...: sends keys to a window; a window that closes on the first key
# makes xdotool complain about the rest, which is no failure.
press() {
  local id=$1
  shift
  xdotool key --window "$id" "$@" 2>/dev/null
  release_keys "$@"  # a key left down would repeat into the next window
}

# shot ID NAME: saves a screenshot of the window's area of the screen as NAME.png
# in the artifacts folder and prints its path. Prints nothing and fails when no
# screenshot was taken, so no check reads an old file or an empty one. import waits
# for ever on a window id that no longer exists, hence the time limit.
shot() {
  local file="$KESTOVA_ARTIFACTS/$2.png"
  rm -f "$file"
  if ! timeout -k 2 20 import -window "$1" "$file" 2>/dev/null || [ ! -s "$file" ]; then
    echo "shot: no screenshot of window '$1' for $2" >&2
    return 1
  fi
  echo "$file"
}

# crop FILE GEOMETRY NAME: cuts WxH+X+Y out of a screenshot into NAME.png in the
# artifacts folder and prints its path; prints nothing and fails if it cannot.
crop() {
  local out="$KESTOVA_ARTIFACTS/$3.png"
  rm -f "$out"
  if [ -z "$1" ] || ! convert "$1" -crop "$2" +repage "$out" 2>/dev/null || [ ! -s "$out" ]; then
    echo "crop: cannot cut $2 out of '$1'" >&2
    return 1
  fi
  echo "$out"
}

# pixel FILE X Y: "R G B" at a point of a screenshot.
pixel() {
  convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)] %[fx:int(255*p{'"$2"','"$3"'}.g)] %[fx:int(255*p{'"$2"','"$3"'}.b)]' info: 2>/dev/null
}

# differ FILE FILE / same FILE FILE: whether two screenshots of one size are
# different pictures or the same one. compare exits 0 for the same, 1 for different
# and 2 when it cannot compare (a missing or broken file): then both are false, as
# they are for pictures of different sizes, which compare would search one in the other.
differ() { compare_pictures "$1" "$2"; [ $? = 1 ]; }
same() { compare_pictures "$1" "$2"; [ $? = 0 ]; }
compare_pictures() {
  local status=2 size1 size2
  size1=$(identify -format '%wx%h' "$1" 2>/dev/null)
  size2=$(identify -format '%wx%h' "$2" 2>/dev/null)
  if [ -n "$size1" ] && [ "$size1" = "$size2" ]; then
    compare -metric AE "$1" "$2" null: 2>/dev/null
    status=$?
  fi
  [ "$status" -le 1 ] || echo "compare: cannot compare '$1' with '$2'" >&2
  return "$status"
}

# near "R G B" R G B [TOLERANCE]: the pixel is within TOLERANCE of the colour in
# each channel. An empty or malformed pixel (no screenshot) is never near anything.
near() {
  if ! [[ "$1" =~ ^[0-9]+\ [0-9]+\ [0-9]+$ ]]; then
    echo "near: no pixel to compare ('$1')" >&2
    return 1
  fi
  local got=($1) tol=${5:-40}
  local i want=("$2" "$3" "$4")
  for i in 0 1 2; do
    local d=$((got[i] - want[i]))
    [ "${d#-}" -le "$tol" ] || return 1
  done
}

# press_real ID KEYS...: keys as the keyboard delivers them (XTEST), into the window
# after it has the focus. A window that has only just mapped can lose a synthetic
# key (press) in the input method's filter while it takes the focus; real keys are
# not lost that way.
press_real() {
  local id=$1
  shift
  xdotool windowfocus --sync "$id" 2>/dev/null
  xdotool key "$@" 2>/dev/null
  release_keys "$@"
}

# rss_kib PID: the process's resident memory (VmRSS) in KiB.
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

# sanitized PID: true when the running program carries AddressSanitizer, as a
# shared runtime (GCC) or linked in (Clang).
sanitized() {
  grep -qE 'lib(asan|clang_rt\.asan)[^/]*\.so' "/proc/$1/maps" 2>/dev/null && return 0
  nm "$(readlink -f "/proc/$1/exe")" 2>/dev/null | grep -q ' __asan_init$'
}

# release_keys KEYS...: lets go of keys that press left held. When a window closes
# on a key's press (Esc), xdotool gives up before the release, and the server then
# repeats the held key into whichever window has the focus next.
release_keys() { xdotool keyup "$@" 2>/dev/null; }

# programs [NAME [FIELD]]: the programs' registry, as scripts/programs reads it.
programs() { "$(dirname "${BASH_SOURCE[0]}")/../../scripts/programs" "$@"; }

# caption NAME: the program's window caption, as its row in the registry gives it
# (registry_test holds that to the caption its definition gives).
caption() { programs "$1" caption; }

# kestova3's panel in client pixels (twips / 15): nine bars 169 x 17 at x 416,
# arrows 17 wide at each end, a 17-pixel thumb in the 135-pixel trough between them.
# bar_y BAR: the middle row of a bar; thumb_x BAR VALUE: the thumb's middle column.
BAR_X=416
bar_y() { echo $(( (480 + 1560 * ($1 / 3) + 360 * ($1 % 3)) / 15 + 8 )); }
thumb_x() { echo $(( BAR_X + 17 + ($2 * 118 * 2 + 255) / 510 + 8 )); }

# click_ok ID: clicks the OK button of a failure box, which sits centred, 16 pixels
# above the bottom edge, 26 high.
click_ok() {
  local bw bh
  read -r bw bh <<<"$(client_size "$1")"
  xdotool mousemove --window "$1" $((bw / 2)) $((bh - 29)) click 1
}

# surface_size ID: "W H" of the drawing surface's inner area, the child X window 2
# pixels in from the corner (in kestova4 Picture2 lies above it at the corner).
surface_size() {
  xwininfo -children -id "$1" | awk '/^ +0x[0-9a-f]+ / {
    for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+2\+2$/) { split($i, a, /[x+]/); print a[1], a[2]; exit } }'
}

# no_stderr WHAT: passes when the program wrote nothing on stderr, else shows it.
no_stderr() {
  if [ -s "$PROGRAM_ERR" ]; then
    fail "$1: nothing on stderr"
    head -n 50 "$PROGRAM_ERR" >&2
  else
    pass "$1: nothing on stderr"
  fi
}

# stderr_is WHAT LINE: passes when the program wrote exactly that one line on stderr.
stderr_is() {
  if [ "$(cat "$PROGRAM_ERR")" = "$2" ] && [ "$(wc -l <"$PROGRAM_ERR")" = 1 ]; then
    pass "$1: stderr is the one line \"$2\""
  else
    fail "$1: stderr is the one line \"$2\""
    head -n 50 "$PROGRAM_ERR" >&2
  fi
}

# check_close_button NAME: starts the program afresh and checks that it runs until
# its close button, which then ends it with status 0.
check_close_button() {
  local name=$1 id
  start_program "$name"
  id=$(wait_window "$(caption "$name")") && pass "second start" || fail "second start"
  # Still running: no key of an earlier run reaches it, so only the button ends it.
  sleep 0.5
  check "the second start runs until closed" child_running "$PROGRAM_PID"
  wmctrl -i -c "$id"
  wait_exit 5
  check "the close button ends it with status 0" [ "$EXIT_STATUS" = 0 ]
  no_stderr "$name, ended by its close button"
}
