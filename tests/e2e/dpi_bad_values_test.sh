# Dots per inch that are not a number, or lie outside 48 to 480, from KESTOVA_DPI or
# from the desktop's Xft.dpi, count as not given: the window comes up at the size of
# the next source, with its drawing surface, and ends cleanly.
. "$KESTOVA_E2E_LIB"
CAPTION=$(caption kestova1)

# child_geometry ID: "WxH+X+Y" of the first child window, the drawing surface.
child_geometry() { xwininfo -children -id "$1" | grep -o -m1 '[0-9]*x[0-9]*+[0-9]*+[0-9]*'; }

# Xft.dpi (empty: none) | KESTOVA_DPI (unset: none) | client area | surface and border
CASES=(
  "|abc|454 394|450x390+2+2"
  "|0|454 394|450x390+2+2"
  "|47|454 394|450x390+2+2"
  "|481|454 394|450x390+2+2"
  "|-144|454 394|450x390+2+2"
  "|1e3|454 394|450x390+2+2"
  "|144.0|454 394|450x390+2+2"
  "||454 394|450x390+2+2"
  "|99999999999999999999|454 394|450x390+2+2"
  "abc|unset|454 394|450x390+2+2"
  "0|unset|454 394|450x390+2+2"
  "100000|unset|454 394|450x390+2+2"
  "-192|unset|454 394|450x390+2+2"
  "192|abc|908 788|900x780+4+4"
  "192|1000|908 788|900x780+4+4"
  "bogus|144|681 591|675x585+3+3"
)

for c in "${CASES[@]}"; do
  IFS='|' read -r xft var client surface <<<"$c"
  what="Xft.dpi '${xft}', KESTOVA_DPI '${var}'"
  xrdb -nocpp -remove
  [ -n "$xft" ] && echo "Xft.dpi: $xft" | xrdb -nocpp -merge
  if [ "$var" = unset ]; then start_program kestova1; else start_program kestova1 KESTOVA_DPI="$var"; fi
  id=$(wait_window "$CAPTION") || { fail "$what: window appears"; signal_child KILL "$PROGRAM_PID"; wait_exit 1; continue; }
  check "$what: client area is $client" is_size "$client" client_size "$id"
  eventually "$what: surface is $surface" is_size "$surface" child_geometry "$id"
  press "$id" Escape
  wait_exit 5
  check "$what: Esc ends it with status 0" [ "$EXIT_STATUS" = 0 ]
  no_stderr "$what"
done
xrdb -nocpp -remove
finish
