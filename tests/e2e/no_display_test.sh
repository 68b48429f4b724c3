# With no display at all: one line on stderr naming the program, exit status 1.
. "$KESTOVA_E2E_LIB"
for name in ${KESTOVA_PROGRAMS:-kestova1}; do
  err=$(env -u DISPLAY "$KESTOVA_BIN/$name" 2>&1 >/dev/null)
  status=$?
  check "$name: exit status 1" [ "$status" = 1 ]
  check "$name: one line naming the program and the display" \
    [ "$err" = "$name: cannot open display (DISPLAY is not set)" ]
  err=$(DISPLAY=:999 "$KESTOVA_BIN/$name" 2>&1 >/dev/null)
  status=$?
  check "$name: an unreachable display: exit status 1" [ "$status" = 1 ]
  check "$name: an unreachable display is named" [ "$err" = "$name: cannot open display :999" ]
done
finish
