# Soak: one program animates through a storm of window-manager and user events
# (resizes every 100 ms down to 1 x 1 and up to the screen, maximise, minimise, keys,
# clicks, and on kestova3's panel arrows, troughs, wheel and thumb drags). Afterwards
# it still animates, Esc ends it at once with status 0, nothing reached stderr, and
# its resident memory stayed within a stated margin.
#   KESTOVA_PROGRAMS   the one program to soak
#   KESTOVA_SOAK_SEED  replays a storm (the log prints the seed of every run)
#   KESTOVA_SOAK_SECONDS  length of the storm, 20 by default
. "$KESTOVA_E2E_LIB"
NAME=${KESTOVA_PROGRAMS:?the program to soak}
STORM_SECONDS=${KESTOVA_SOAK_SECONDS:-20}
SCREEN_W=1280
SCREEN_H=1024

CAPTION=$(caption "$NAME") || { echo "soak: unknown program $NAME" >&2; exit 2; }
# The client area at start: kestova3's, with its panel, or the one every other shares.
if [ "$NAME" = kestova3 ]; then SIZE="600 404"; else SIZE="454 394"; fi
# Each program's own storm: 6101 for the registry's first, 6102 for the next, ...
DEFAULT_SEED=$((6100 + $(programs | grep -nxF -- "$NAME" | cut -d: -f1)))
SEED=${KESTOVA_SOAK_SEED:-$DEFAULT_SEED}
echo "soak: $NAME, seed $SEED (replay with KESTOVA_SOAK_SEED=$SEED)"
RANDOM=$SEED

# Keys a user might press other than Esc. They go to the window (xdotool sends them
# with --window), so no window-manager binding takes them.
KEYS=(a z 5 space Return Tab BackSpace Delete Insert Left Right Up Down Home End
      Prior Next F1 F5 F10 shift+a ctrl+c alt+x ctrl+shift+Tab KP_Enter shift+Left)

# kestova3's panel (BAR_X, bar_y) and the surface's size come from the library.
thumb_at_zero=$(( BAR_X + 17 + 8 ))

start_program "$NAME"
W=$(wait_window "$CAPTION") || { fail "$NAME: window appears"; finish; exit 1; }
pass "$NAME: window appears"

# Resident memory before the storm, once the program has settled.
sleep 2
RSS_BEFORE=$(rss_kib "$PROGRAM_PID")

# Margins: Mesa keeps buffers sized for the largest surface it has drawn, and the
# allocator keeps freed pages; 24 MiB covers that (a storm grows a plain build by
# about 10 MiB), and a leak of one surface-sized buffer per resize, hundreds of
# them, would not fit in it. AddressSanitizer holds freed memory in its quarantine
# (256 MiB unless ASAN_OPTIONS says otherwise) and keeps it resident, with an eighth
# more of shadow; an instrumented program is allowed that, and 32 MiB for redzones.
MARGIN_KIB=$((24 * 1024))
SANITIZED=0
if sanitized "$PROGRAM_PID"; then
  SANITIZED=1
  quarantine_mb=$(echo "${ASAN_OPTIONS:-}" | tr ':' '\n' | sed -n 's/^quarantine_size_mb=//p' | tail -n1)
  quarantine_mb=${quarantine_mb:-256}
  MARGIN_KIB=$(( MARGIN_KIB + (quarantine_mb + quarantine_mb / 8 + 32) * 1024 ))
  echo "soak: $NAME is sanitizer-instrumented; quarantine $quarantine_mb MiB"
fi
echo "soak: resident memory before the storm ${RSS_BEFORE} KiB, margin ${MARGIN_KIB} KiB"

resizes=0 maximises=0 minimises=0 keys=0 clicks=0 arrows=0 troughs=0 wheels=0 drags=0
dragged_bars=""
maximised=0
minimised=0
smallest=""

resize() {  # resize W H: a request; the window manager and the program decide
  xdotool windowsize "$W" "$1" "$2" 2>/dev/null
  resizes=$((resizes + 1))
}
click_surface() {
  local cw ch
  read -r cw ch <<<"$(client_size "$W")"
  [ -n "${cw:-}" ] || return 0
  # The surface covers the client area (kestova3: its left 404 pixels).
  [ "$NAME" = kestova3 ] && cw=404
  xdotool mousemove --window "$W" $((RANDOM % cw)) $((RANDOM % ch)) click $((RANDOM % 3 + 1)) 2>/dev/null
  clicks=$((clicks + 1))
}
panel_action() {
  local bar=$((RANDOM % 9)) y
  y=$(bar_y "$bar")
  case $((RANDOM % 4)) in
    0)  # an arrow at either end
      xdotool mousemove --window "$W" $(( RANDOM % 2 ? BAR_X + 8 : BAR_X + 160 )) "$y" click 1
      arrows=$((arrows + 1)) ;;
    1)  # the trough on either side of the thumb
      xdotool mousemove --window "$W" $(( BAR_X + 18 + RANDOM % 133 )) "$y" click 1
      troughs=$((troughs + 1)) ;;
    2)  # the wheel over the bar
      xdotool mousemove --window "$W" $(( BAR_X + 18 + RANDOM % 133 )) "$y" click $((RANDOM % 2 + 4))
      wheels=$((wheels + 1)) ;;
    3)  # a thumb drag: the left arrow takes the focus, Home puts the thumb at 0,
        # then it is dragged in steps, sometimes past the end of the bar
      xdotool mousemove --window "$W" $((BAR_X + 8)) "$y" click 1
      press "$W" Home
      xdotool mousemove --window "$W" "$thumb_at_zero" "$y" mousedown 1
      local to=$(( BAR_X + RANDOM % 200 )) step
      for step in 1 2 3; do
        xdotool mousemove --window "$W" $(( thumb_at_zero + (to - thumb_at_zero) * step / 3 )) $(( y + RANDOM % 9 - 4 ))
      done
      xdotool mouseup 1
      drags=$((drags + 1))
      case " $dragged_bars " in *" $bar "*) ;; *) dragged_bars="$dragged_bars $bar" ;; esac ;;
  esac
}

# Every tick (100 ms) one resize request, and often one more action. The first
# ticks take the extremes: 1 x 1 of client area and the whole screen.
ticks=$((STORM_SECONDS * 10))
next=${EPOCHREALTIME/./}
died_at=
for tick in $(seq "$ticks"); do
  case $tick in
    1|3) resize 1 1 ;;
    2) resize "$SCREEN_W" "$SCREEN_H" ;;
    *) resize $((RANDOM % SCREEN_W + 1)) $((RANDOM % SCREEN_H + 1)) ;;
  esac
  if [ "$tick" = 1 ] || [ "$tick" = 3 ]; then
    sleep 0.1
    smallest="$smallest [$(client_size "$W") / $(surface_size "$W")]"
  fi
  roll=$((RANDOM % 100))
  if [ "$minimised" = 1 ]; then
    if [ "$roll" -lt 40 ]; then wmctrl -i -a "$W"; minimised=0; fi
  elif [ "$roll" -lt 6 ]; then
    if [ "$maximised" = 0 ]; then
      wmctrl -i -r "$W" -b add,maximized_vert,maximized_horz; maximised=1
    else
      wmctrl -i -r "$W" -b remove,maximized_vert,maximized_horz; maximised=0
    fi
    maximises=$((maximises + 1))
  elif [ "$roll" -lt 11 ]; then
    xdotool windowminimize "$W" 2>/dev/null; minimised=1
    minimises=$((minimises + 1))
  elif [ "$roll" -lt 40 ]; then
    press "$W" "${KEYS[RANDOM % ${#KEYS[@]}]}"
    keys=$((keys + 1))
  elif [ "$roll" -lt 65 ]; then
    click_surface
  elif [ "$NAME" = kestova3 ]; then
    panel_action
  fi
  if ! child_running "$PROGRAM_PID"; then died_at=$tick; break; fi
  next=$((next + 100000))
  now=${EPOCHREALTIME/./}
  [ "$now" -lt "$next" ] && sleep "$(printf '0.%06d' $((next - now)))"
done

panel=
[ "$NAME" = kestova3 ] && panel="; panel: $arrows arrows, $troughs troughs, $wheels wheel turns, $drags thumb drags (bars$dragged_bars)"
echo "soak: $NAME storm: $resizes resize requests, $maximises maximise/restore, $minimises minimise/restore," \
  "$keys keys, $clicks clicks in the surface$panel"
echo "soak: client area / surface inner area after the 1 x 1 requests:$smallest"
if [ -n "$died_at" ]; then
  fail "$NAME: survives the storm (gone at tick $died_at of seed $SEED)"
  echo "--- stderr of $NAME:" >&2; cat "$PROGRAM_ERR" >&2
  finish; exit 1
fi
pass "$NAME: survives the storm"
if [ "$NAME" != kestova3 ]; then
  # Else the storm never tried the smallest surface: the window manager refused it.
  check "$NAME: the window went down to a 1 x 1 client area" bash -c "[[ '$smallest' == *'[1 1 /'* ]]"
fi

# Back to where it started: restored, not maximised, at its first size.
wmctrl -i -a "$W"
wmctrl -i -r "$W" -b remove,maximized_vert,maximized_horz
eventually "$NAME: restored to the normal state" bash -c "xprop -id $W WM_STATE | grep -q 'state: Normal'"
read -r sw sh <<<"$SIZE"
resize "$sw" "$sh"
eventually "$NAME: back at its first size" is_size "$SIZE" client_size "$W"
if [ "$NAME" = kestova3 ]; then
  check "$NAME: the surface kept its 400 x 400 inner area" is_size "400 400" surface_size "$W"
  # Full diffuse red, so the tumbling light shows whatever the storm left.
  xdotool mousemove --window "$W" $((BAR_X + 160)) "$(bar_y 0)" click 1
  press "$W" End
else
  eventually "$NAME: the surface covers the client area again" surface_fills "$W"
fi

sleep 2
RSS_AFTER=$(rss_kib "$PROGRAM_PID")
echo "soak: $NAME resident memory before ${RSS_BEFORE} KiB, after ${RSS_AFTER} KiB, growth $((RSS_AFTER - RSS_BEFORE)) KiB, margin ${MARGIN_KIB} KiB"
check "$NAME: resident memory grew by no more than the margin" [ $((RSS_AFTER - RSS_BEFORE)) -le "$MARGIN_KIB" ]

a=$(shot "$W" "$NAME-soak-a")
sleep 0.2
b=$(shot "$W" "$NAME-soak-b")
check "$NAME: still animates after the storm" differ "$a" "$b"

press "$W" Escape
if [ "$SANITIZED" = 1 ]; then
  # An instrumented program searches its heap for leaks on the way out, which on a
  # busy machine can take more than a second: its window must be gone within a
  # second, the process within ten.
  gone=0
  for _ in $(seq 20); do
    xwininfo -id "$W" 2>/dev/null | grep -q IsViewable || { gone=1; break; }
    sleep 0.05
  done
  check "$NAME: Esc closes its window within a second" [ "$gone" = 1 ]
  wait_exit 10
  check "$NAME: and then it ends with status 0 (status $EXIT_STATUS)" [ "$EXIT_STATUS" = 0 ]
else
  wait_exit 1
  check "$NAME: Esc ends it with status 0 within a second (status $EXIT_STATUS)" [ "$EXIT_STATUS" = 0 ]
fi
no_stderr "$NAME"
finish
