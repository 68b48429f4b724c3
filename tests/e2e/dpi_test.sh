# Every program at 96, 144 and 192 dots per inch, asked for by the desktop (Xft.dpi
# through xrdb) and by KESTOVA_DPI: window and surface sizes, the border, kestova3's
# fixed size and label glyphs, and kestova4's picture, which stays in pixels.
. "$KESTOVA_E2E_LIB"

# children ID: "WxH+X+Y" of each child window, top-most first, on one line.
children() {
  xwininfo -children -id "$1" | awk '/^ +0x[0-9a-f]+ / {
    for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) printf "%s ", $i }'
}
# ink FILE GEOMETRY: "W H" of the dark ink inside a part of a screenshot.
ink() {
  convert "$1" -crop "$2" +repage -colorspace gray -threshold 40% -negate -format '%@' info: 2>/dev/null |
    sed -n 's/^\([0-9]*\)x\([0-9]*\)+.*/\1 \2/p'
}
# within GOT WANT TOLERANCE
within() {
  local d=$(($1 - $2))
  [ "${d#-}" -le "$3" ]
}
# bevel FILE X Y: "INNER OUTER", the rows of an up box's inner (mid-grey) and outer
# (black) ring at its bottom edge, going down column X from row Y inside the box.
bevel() {
  convert "$1" -crop "1x40+$2+$3" +repage -colorspace gray -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*gray(\([0-9]*\)).*/\1/p' |
    awk '{ if ($1 < 60) outer++; else if (outer) exit; else if ($1 >= 100 && $1 <= 160) inner++ }
         END { if (NR) print inner + 0, outer + 0 }'
}
# The bars' bevels, rings as thick as the drawing surface's border: at 96 dpi the
# two 1-pixel rings of FLTK's up box, at 144 the outer one takes the odd pixel.
declare -A BEVEL=([96]="1 1" [144]="1 2" [192]="2 2")

# hint ID WHAT: "W H" of the window's minimum or maximum size hint.
hint() { xprop -id "$1" WM_NORMAL_HINTS | sed -n "s/.*program specified $2 size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p"; }

# The sizes at each scale of the two layouts, the shared one and kestova3's with its
# panel: client area, and the drawing surface's inner area with its offset, which is
# the border's width.
declare -A CLIENT=(
  [shared 96]="454 394" [shared 144]="681 591" [shared 192]="908 788"
  [panel 96]="600 404" [panel 144]="900 606" [panel 192]="1200 808"
)
declare -A SURFACE=(
  [shared 96]="450x390+2+2" [shared 144]="675x585+3+3" [shared 192]="900x780+4+4"
  [panel 96]="400x400+2+2" [panel 144]="600x600+3+3" [panel 192]="800x800+4+4"
)
# Every other program has the shared sizes; kestova4's picture is on top, in pixels.
layout_of() { case "$1" in kestova3) echo panel ;; *) echo shared ;; esac; }

declare -A LABEL_INK  # "W H" of kestova3's first label, by route and dpi
PICTURE2_96=

# run NAME DPI ROUTE: ROUTE is xrdb (Xft.dpi in the server's resources) or env.
run() {
  local name=$1 dpi=$2 route=$3 id what="$1 at $2 dpi by $3" key
  key="$(layout_of "$name") $dpi"
  if [ "$route" = xrdb ]; then
    echo "Xft.dpi: $dpi" | xrdb -nocpp -merge
    start_program "$name"
  else
    xrdb -nocpp -remove
    start_program "$name" KESTOVA_DPI="$dpi"
  fi
  id=$(wait_window "$(caption "$name")") || { fail "$what: window appears"; signal_child KILL "$PROGRAM_PID"; wait_exit 1; return; }
  check "$what: client area is ${CLIENT[$key]}" is_size "${CLIENT[$key]}" client_size "$id"
  local want="${SURFACE[$key]} "
  [ "$name" = kestova4 ] && want="132x132+0+0 $want"
  eventually "$what: surface and border are $want" is_size "$want" children "$id"
  sleep 0.5
  local file
  file=$(shot "$id" "dpi-$name-$dpi-$route")
  check "$what: screenshot taken" test -s "$file"
  case "$name" in
    kestova3)
      check "$what: fixed at its size" is_size "${CLIENT[$key]}" hint "$id" minimum
      check "$what: fixed at its size (maximum)" is_size "${CLIENT[$key]}" hint "$id" maximum
      # Label1(0) lies at 6240, 120 twips, 2535 x 255.
      local x y w h
      x=$((6240 * dpi / 1440)) y=$((120 * dpi / 1440)) w=$((2535 * dpi / 1440)) h=$((255 * dpi / 1440 + 1))
      LABEL_INK[$route $dpi]=$(ink "$file" "${w}x${h}+${x}+${y}")
      check "$what: the first label has ink (${LABEL_INK[$route $dpi]})" [ -n "${LABEL_INK[$route $dpi]}" ]
      # HScroll1(0)'s left arrow lies at 6240, 480 twips, 255 square; its lower bevel,
      # read down a column a quarter of the way in from its middle row.
      local got
      got=$(bevel "$file" $(((6240 + 60) * dpi / 1440)) $(((480 + 128) * dpi / 1440)))
      check "$what: the left arrow's rings are ${BEVEL[$dpi]} pixels (got: $got)" [ "$got" = "${BEVEL[$dpi]}" ]
      ;;
    kestova4)
      convert "$file" -crop 132x132+0+0 +repage "$KESTOVA_ARTIFACTS/dpi-picture2-$dpi-$route.png"
      if [ "$dpi" = 96 ] && [ -z "$PICTURE2_96" ]; then
        PICTURE2_96="$KESTOVA_ARTIFACTS/dpi-picture2-$dpi-$route.png"
        check "$what: Picture2 shows the key colour" near "$(pixel "$PICTURE2_96" 5 5)" 255 0 255 2
      else
        # By compare's status: ImageMagick 7.1.2 prints the count as "0 (0)".
        check "$what: Picture2 shows the same pixels as at 96 dpi" \
          same "$PICTURE2_96" "$KESTOVA_ARTIFACTS/dpi-picture2-$dpi-$route.png"
      fi
      ;;
  esac
  press "$id" Escape
  wait_exit 5
  check "$what: Esc ends it with status 0" [ "$EXIT_STATUS" = 0 ]
  no_stderr "$what"
}

for name in $(programs); do
  for dpi in 96 144 192; do
    run "$name" "$dpi" xrdb
    run "$name" "$dpi" env
  done
done
xrdb -nocpp -remove

# The label's glyphs grow in proportion: at 144 and 192 dpi its ink is 1.5 and 2
# times as high as at 96 (give or take a pixel) and as wide (give or take 6 %, for
# hinting at each glyph).
for route in xrdb env; do
  read -r w96 h96 <<<"${LABEL_INK[$route 96]:-0 0}"
  check "kestova3 by $route: the label's ink at 96 dpi is measured (${w96}x${h96})" [ "$h96" -gt 5 ]
  for dpi in 144 192; do
    read -r w h <<<"${LABEL_INK[$route $dpi]:-0 0}"
    check "kestova3 by $route: label ink is $h high at $dpi dpi, $dpi/96 of $h96" \
      within "$h" $((h96 * dpi / 96)) 1
    check "kestova3 by $route: label ink is $w wide at $dpi dpi, $dpi/96 of $w96" \
      within "$w" $((w96 * dpi / 96)) $((w96 * dpi / 96 / 16 + 1))
  done
done

finish
