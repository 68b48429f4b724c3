# No face with Japanese glyphs: fontconfig sees only the Latin DejaVu faces. Every
# program still starts and runs as usual (its Japanese texts may show as boxes),
# and ends cleanly; on a server without GLX its failure box still comes up and OK
# ends it with status 1.
. "$KESTOVA_E2E_LIB"
PROGRAMS=${KESTOVA_PROGRAMS:-kestova1}
DEJAVU=/usr/share/fonts/truetype/dejavu

work=$(mktemp -d)
at_exit 'rm -rf "$work"'
cat >"$work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$DEJAVU</dir>
  <cachedir>$work/cache</cachedir>
</fontconfig>
EOF
export FONTCONFIG_FILE="$work/fonts.conf"
# The set-up itself: Latin faces there, none that covers Japanese.
check "fontconfig sees the DejaVu faces" bash -c "fc-list : family | grep -q 'DejaVu Sans'"
check "fontconfig sees no face with Japanese" [ -z "$(fc-list :lang=ja)" ]


if xdpyinfo -queryExtensions 2>/dev/null | grep -q GLX; then
  for name in $PROGRAMS; do
    start_program "$name" FONTCONFIG_FILE="$FONTCONFIG_FILE"
    W=$(wait_window "$(caption "$name")") || { fail "$name: starts without a Japanese font"; continue; }
    pass "$name: starts without a Japanese font"
    sleep 0.5
    if [ "$name" = kestova3 ]; then
      # The labels are redrawn in the fallback face: an arrow and a thumb drag.
      xdotool mousemove --window "$W" 576 40 click 1
      xdotool mousemove --window "$W" 441 64 mousedown 1 mousemove --window "$W" 500 64 mouseup 1
    fi
    a=$(shot "$W" "$name-no-japanese-font-a")
    sleep 0.2
    b=$(shot "$W" "$name-no-japanese-font-b")
    check "$name: animates without a Japanese font" differ "$a" "$b"
    press "$W" Escape
    wait_exit 5
    release_keys Escape  # else a held Esc would repeat into the next program
    check "$name: Esc ends it with status 0 (status $EXIT_STATUS)" [ "$EXIT_STATUS" = 0 ]
    no_stderr "$name"
  done
else
  for name in $PROGRAMS; do
    start_program "$name" FONTCONFIG_FILE="$FONTCONFIG_FILE"
    B=$(wait_window "$name") || { fail "$name: the failure box shows without a Japanese font"; continue; }
    pass "$name: the failure box shows without a Japanese font"
    shot "$B" "$name-failure-box-no-japanese-font" >/dev/null
    sleep 0.3
    click_ok "$B"
    wait_exit 5
    check "$name: OK ends it with status 1 (status $EXIT_STATUS)" [ "$EXIT_STATUS" = 1 ]
    stderr_is "$name" "$name: OpenGL could not start on display $DISPLAY: no GLX extension on the display"
  done
fi
finish
