# Every title property of a program's window reads as its text, the legacy ones
# (WM_NAME, WM_ICON_NAME) as much as _NET_WM_NAME: the caption on a server with
# GLX, and on one without, the failure box's title, the program's name. Its icon
# (_NET_WM_ICON) holds each size the package installs, pixel for pixel.
. "$KESTOVA_E2E_LIB"
PROGRAMS=${KESTOVA_PROGRAMS:-kestova1}
SOURCE_DIR="$(dirname "$KESTOVA_E2E_LIB")/../.."

# icon_list ID [SIZE]: the sizes in the window's _NET_WM_ICON ("48x48 64x64 ..."), or
# with SIZE that icon's pixels, "#RRGGBBAA" a line, rows top-down.
icon_list() {
  xprop -len 100000000 -notype -id "$1" 32c _NET_WM_ICON 2>/dev/null | sed 's/^[^=]*= //' | tr -d ' ' | tr ',' '\n' |
    awk -v want="${2:-}" '
      { v[NR] = $1 } END {
        for (i = 1; i + 1 <= NR; i += 2 + w * h) {
          w = v[i]; h = v[i + 1]
          if (want == "") { printf "%s%dx%d", sep, w, h; sep = " " }
          else if (want == w "x" h)
            for (j = i + 2; j < i + 2 + w * h; j++) {
              p = v[j]
              printf "#%02X%02X%02X%02X\n", int(p / 65536) % 256, int(p / 256) % 256, p % 256, int(p / 16777216)
            }
        } }'
}
# png_pixels FILE: a PNG's pixels in the same form, as ImageMagick reads them.
png_pixels() { convert "$1" -depth 8 -alpha on txt:- 2>/dev/null | awk 'NR > 1 { print $3 }'; }
# check_icon NAME ID: the window shows the program's icons, the SIZE.png files in the
# folder its row in the registry names.
check_icon() {
  local name=$1 id=$2 icons sizes size same=1
  icons="$SOURCE_DIR/$(programs "$name" icons)"
  sizes=$(cd "$icons" && ls ./*x*.png | sed 's|^\./||; s|\.png$||' | sort -n | tr '\n' ' ')
  check "$name: _NET_WM_ICON holds the sizes installed (${sizes% })" [ -n "$sizes" -a "$(icon_list "$id")" = "${sizes% }" ]
  for size in $sizes; do
    [ "$(icon_list "$id" "$size" | md5sum)" = "$(png_pixels "$icons/$size.png" | md5sum)" ] || same=0
  done
  check "$name: each icon's pixels are the installed PNG's" [ "$same" = 1 ]
  local colours
  colours=$(icon_list "$id" 48x48 | sort -u | wc -l)
  check "$name: the 48 x 48 icon is no blank square ($colours colours)" [ "$colours" -gt 32 ]
}

# title ID PROPERTY: the property as xprop decodes it in this shell's UTF-8 locale.
title() {
  xprop -id "$1" "$2" 2>/dev/null | sed -n 's/^'"$2"'([A-Z_0-9]*) = "\(.*\)"$/\1/p'
}
# reads_as ID PROPERTY TEXT
reads_as() { [ "$(title "$1" "$2")" = "$3" ]; }

if xdpyinfo -queryExtensions 2>/dev/null | grep -q '^ *GLX '; then
  what=caption ending=0
else
  what="failure box's title" ending=1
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
    check_icon "$name" "$id"
  else
    fail "$name: a window titled $want shows"
  fi
  # Esc ends the main window, Enter answers the box; either way it ends here.
  [ -n "${id:-}" ] && press "$id" Escape Return
  wait_exit 5
  check "$name: it ran until then, and ends with status $ending (got $EXIT_STATUS)" [ "$EXIT_STATUS" = "$ending" ]
  id=
done
finish
