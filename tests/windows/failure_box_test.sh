# On an X server without GLX, each program's start fails with its message box: the
# exact text, titled with the program's name shown whole, one OK button and no
# icon; clicking OK ends the program with status 1.
source "$(dirname "$0")/wine_lib.sh"
MESSAGE="OpenGLの初期化に失敗しました。"

# title_width ID NAME: how wide the lettering of the focused window's title is, as
# the window manager draws it in the frame above the window: white on the title
# bar, between the icon (the first 24 pixels) and the three buttons (the last 52).
title_width() {
  local x y w l r t s
  read -r x y w <<<"$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /Width:/ {w = $2} END {print x, y, w}')"
  read -r l r t _ <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
  s=$(shot root "$2") || return 1
  convert "$s" -crop "$((w + l + r - 24 - 52))x$t+$((x - l + 24))+$((y - t))" +repage -threshold 94% -trim \
    -format %w info: 2>/dev/null
}
# no_icon PICTURE PROBE: the picture is one plain colour and no control shows an icon.
no_icon() { [ "$(identify -format %k "$1" 2>/dev/null)" = 1 ] && ! grep -q ' icon' <<<"$2"; }
# same_width A B: two widths of lettering, the same and more than a letter or two.
same_width() { [ -n "$1" ] && [ "$1" -gt 20 ] && [ "$1" = "$2" ]; }

for name in kestova1 kestova3; do
  start_program "$name"
  B=$(wait_window "$name" 30) && pass "$name: a box titled '$name'" || { fail "$name: no box"; continue; }
  box=$(probe "$name")
  check "$name: the box says exactly '$MESSAGE'" \
    [ "$(awk '$1 == "child" && $2 == "Static"' <<<"$box" | sed -n 's/.*text=//p' | grep -v '^$')" = "$MESSAGE" ]
  check "$name: it has one button, OK" [ "$(awk '$1 == "child" && $2 == "Button"' <<<"$box" | sed -n 's/.*text=//p')" = OK ]
  # Left of the text, where an icon would be, the box is one plain colour.
  s=$(shot "$B" "wine-$name-failure-box")
  read -r tx ty _ th <<<"$(awk '$1 == "child" && $2 == "Static" && !/text=$/ {print $3, $4, $5, $6; exit}' <<<"$box")"
  c=$(crop "$s" "${tx}x$((ty + th))+0+0" "wine-$name-failure-box-icon")
  check "$name: and no icon" no_icon "$c" "$box"
  # Cut short, the title would lose letters to an ellipsis: its lettering is as
  # wide as on a wide window of the same title.
  eventually "$name: the box has the focus" is_text "$B" xdotool getwindowfocus
  narrow=$(title_width "$B" "wine-$name-failure-box-title")
  xlogo -name "reference-$name" -title "$name" -geometry 600x80 &
  reference=$!
  at_exit "signal_child TERM $reference"
  R=$(timeout 10 xdotool search --sync --onlyvisible --classname "reference-$name" 2>/dev/null | head -n1)
  eventually "$name: a wide window of the same title has the focus" is_text "$R" xdotool getwindowfocus
  wide=$(title_width "$R" "wine-$name-failure-box-title-reference")
  signal_child TERM "$reference"
  wait "$reference" 2>/dev/null
  check "$name: the title shows whole ($narrow pixels of lettering, $wide on the wide window)" \
    same_width "$narrow" "$wide"
  xdotool windowactivate --sync "$B" 2>/dev/null
  read -r x y w h <<<"$(awk '$1 == "child" && $2 == "Button" {print $3, $4, $5, $6; exit}' <<<"$box")"
  xdotool mousemove --window "$B" $((x + w / 2)) $((y + h / 2)) click 1
  wait_exit 10
  check "$name: OK ends it with status 1" [ "$EXIT_STATUS" = 1 ]
done
finish
