# Every program under Wine as a user meets it: caption, client size, the drawing
# surface's inner area, sunken edge and own device context (CS_OWNDC), kestova4's
# Picture2, the focus at start, and the ways they end (Esc with and without
# modifiers, the close button), each with status 0.
#   KESTOVA_TEST_DPI: the dpi Wine reports (96 unless set).
source "$(dirname "$0")/wine_lib.sh"
dpi=${KESTOVA_TEST_DPI:-96}

# Per layout and dpi (kestova3's with its panel, and the one every other program
# shares): client size, then the surface's line from the probe (its inner area at
# client 2,2: the system's 2-pixel client edge at any dpi).
layout_of() { case "$1" in kestova3) echo panel ;; *) echo shared ;; esac; }
declare -A CLIENT=([shared 96]="454 394" [panel 96]="600 404" [shared 144]="681 591" [panel 144]="900 606")
declare -A SURFACE=([shared 96]="2 2 450 390" [panel 96]="2 2 400 400" [shared 144]="2 2 677 587"
  [panel 144]="2 2 602 602")
# Above 96 dpi, one program of each layout, for the time Wine takes.
at_this_dpi() { [ "$dpi" = 96 ] || [ "$1" = kestova1 ] || [ "$1" = kestova3 ]; }
# The ways to end a program take turns down the registry: Ctrl+Shift+Esc, Esc,
# Alt+Esc, the close button, and round again.
ENDINGS=(ctrl+shift+Escape Escape alt+Escape close)

turn=0
for name in $(programs); do
  end_by=${ENDINGS[turn++ % ${#ENDINGS[@]}]}
  at_this_dpi "$name" || continue
  key="$(layout_of "$name") $dpi"
  cap=$(caption "$name")
  start_program "$name"
  W=$(wait_window "$cap" 30) && pass "$name: a managed window captioned '$cap'" || { fail "$name: no window"; continue; }
  check "$name at $dpi dpi: client area is ${CLIENT[$key]}" is_size "${CLIENT[$key]}" client_size "$W"
  # The window manager activates a new window in its own time, and the focus follows.
  # CS_OWNDC: the surface's device context, on which the GL context is made, stays
  # the same for the window's life.
  eventually "$name: the drawing surface's inner area is ${SURFACE[$key]} with a sunken edge and a device context of its own (CS_OWNDC), focused" \
    is_text "${SURFACE[$key]} edge owndc focus text=" probe_line "$cap" KestovaSurface
  if [ "$name" = kestova1 ]; then
    xdotool windowsize "$W" 600 500
    eventually "kestova1: after a resize the surface follows the client area" \
      is_text "2 2 596 496 edge owndc focus text=" probe_line "$cap" KestovaSurface
    xdotool windowminimize "$W"
    eventually "kestova1: minimised, its client area is empty" is_text "window KestovaForm 0 0" bash -c \
      "source '$(dirname "$0")/wine_lib.sh' >/dev/null; probe '$cap' | head -n1"
    wmctrl -i -a "$W"
    eventually "kestova1: restored, the surface keeps its size and gets the focus back" \
      is_text "2 2 596 496 edge owndc focus text=" probe_line "$cap" KestovaSurface
  fi
  if [ "$name" = kestova4 ]; then
    check "kestova4: Picture2 shows 128 x 128 pixels in the corner, above the surface" \
      is_text "2 2 128 128 edge text=" probe_line "$cap" KestovaPicture
  fi
  sleep 0.5
  check "$name is still running" child_running "$PROGRAM_PID"
  if [ "$end_by" != close ]; then
    press_real "$W" "$end_by"
    wait_exit 10
    check "$name: $end_by ends it with status 0" [ "$EXIT_STATUS" = 0 ]
  else
    wmctrl -i -c "$W"
    wait_exit 10
    check "$name: the close button ends it with status 0" [ "$EXIT_STATUS" = 0 ]
  fi
done

# KESTOVA_DPI wins over the system's dpi; a value that is no sane dpi is ignored.
if [ "$dpi" = 96 ]; then
  for setting in "144 681 591" "abc 454 394" "1000 454 394"; do
    read -r value w h <<<"$setting"
    start_program kestova1 KESTOVA_DPI="$value"
    W=$(wait_window "$(caption kestova1)" 30) || { fail "kestova1 with KESTOVA_DPI=$value: no window"; continue; }
    check "KESTOVA_DPI=$value: kestova1's client area is $w $h" is_size "$w $h" client_size "$W"
    wmctrl -i -c "$W"
    wait_exit 10
    check "and it closes with status 0" [ "$EXIT_STATUS" = 0 ]
  done
fi
finish
