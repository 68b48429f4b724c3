# Every title property of a program's window reads as its text, the legacy ones
# (WM_NAME, WM_ICON_NAME) as much as _NET_WM_NAME: the caption on a server with
# GLX, and on one without, the failure box's title, the program's name.
. "$KESTOVA_E2E_LIB"
PROGRAMS=${KESTOVA_PROGRAMS:-kestova1}

# title ID PROPERTY: the property as xprop decodes it in this shell's UTF-8 locale.
title() {
  xprop -id "$1" "$2" 2>/dev/null | sed -n 's/^'"$2"'([A-Z_0-9]*) = "\(.*\)"$/\1/p'
}
# reads_as ID PROPERTY TEXT
reads_as() { [ "$(title "$1" "$2")" = "$3" ]; }

if xdpyinfo -queryExtensions 2>/dev/null | grep -q '^ *GLX '; then
  what=caption
else
  what="failure box's title"
fi

for name in $PROGRAMS; do
  if [ "$what" = caption ]; then want=$(caption "$name"); else want=$name; fi
  start_program "$name"
  if id=$(wait_window "$want"); then
    # The program may set them a moment after the window manager takes the window.
    for property in WM_NAME WM_ICON_NAME _NET_WM_NAME; do
      eventually "$name: $property reads as the $what" reads_as "$id" "$property" "$want"
      reads_as "$id" "$property" "$want" || echo "  got: $(xprop -id "$id" "$property")" >&2
    done
  else
    fail "$name: a window titled $want shows"
  fi
  # Esc ends the main window, Enter answers the box; either way it ends here.
  [ -n "${id:-}" ] && press "$id" Escape Return
  wait_exit 5
  id=
done
finish
