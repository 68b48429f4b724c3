# On an X server without GLX, each program's start fails with the system's message
# box: its exact text, titled with the program's name, one OK button and no icon;
# clicking OK ends the program with status 1.
source "$(dirname "$0")/wine_lib.sh"
MESSAGE="OpenGLの初期化に失敗しました。"

for name in kestova1 kestova3; do
  start_program "$name"
  B=$(wait_window "$name" 30) && pass "$name: a box titled '$name'" || { fail "$name: no box"; continue; }
  box=$(probe "$name")
  check "$name: the box says exactly '$MESSAGE'" \
    [ "$(awk '$1 == "child" && $2 == "Static"' <<<"$box" | sed -n 's/.*text=//p' | grep -v '^$')" = "$MESSAGE" ]
  check "$name: it has one button, OK" [ "$(awk '$1 == "child" && $2 == "Button"' <<<"$box" | sed -n 's/.*text=//p')" = OK ]
  # Wine keeps the icon control, empty, under the text's left end; where an icon
  # would show below the text, the box is one plain colour.
  s=$(shot "$B" "wine-$name-failure-box")
  c=$(crop "$s" 24x16+12+22 "wine-$name-failure-box-icon")
  check "$name: and no icon" [ "$(identify -format %k "$c" 2>/dev/null)" = 1 ]
  read -r x y w h <<<"$(awk '$1 == "child" && $2 == "Button" {print $3, $4, $5, $6; exit}' <<<"$box")"
  xdotool mousemove --window "$B" $((x + w / 2)) $((y + h / 2)) click 1
  wait_exit 10
  check "$name: OK ends it with status 1" [ "$EXIT_STATUS" = 1 ]
done
finish
