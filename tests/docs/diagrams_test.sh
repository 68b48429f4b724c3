# The guides' diagrams are what tools/diagrams draws from the programs as they are:
# each is drawn again from this build's recorder into a scratch folder and must equal
# the committed one byte for byte, with none missing and none left over. Drawing
# twice gives the same bytes.
: "${KESTOVA_SOURCE_DIR:?}" "${KESTOVA_RECORDER:?the recorder of frames}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
draw() {
  /usr/bin/python3 "$KESTOVA_SOURCE_DIR/tools/diagrams/make_diagrams.py" "$KESTOVA_RECORDER" \
    "$KESTOVA_SOURCE_DIR" "$1"
}
if ! draw "$work/first" || ! draw "$work/second"; then
  echo "FAIL: tools/diagrams/make_diagrams.py draws the diagrams" >&2
  exit 1
fi
drawn=("$work"/first/*.svg)
if [ ${#drawn[@]} -lt 4 ] || [ ! -s "${drawn[0]}" ]; then
  echo "FAIL: at least one diagram for each guide is drawn (got ${#drawn[@]})" >&2
  exit 1
fi
if ! diff -r "$work/first" "$work/second" >/dev/null; then
  echo "FAIL: drawing the diagrams twice gives the same bytes" >&2
  exit 1
fi
if ! diff -r "$KESTOVA_SOURCE_DIR/docs/diagrams" "$work/first" >"$work/diff"; then
  head -n 40 "$work/diff" >&2
  echo "FAIL: docs/diagrams/ holds what the programs draw now; scripts/diagrams draws them again" >&2
  exit 1
fi
echo "ok: the ${#drawn[@]} diagrams in docs/diagrams/ are what the programs draw now"
