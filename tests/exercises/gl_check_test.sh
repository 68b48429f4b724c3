#!/usr/bin/env bash
# KESTOVA_GL_CHECK=1: the unchanged programs print nothing over 300 frames; each
# mistake a guide makes on purpose prints one line, with its program and phase, the
# file and line where the guide's copy of the scene holds the call at fault, and
# what is wrong (the driver's message and glGetError's say nothing more).
#   KESTOVA_MISTAKES    "PROGRAM:EXERCISE:PATH:COPY ..." of the guides' mistakes, built
#   KESTOVA_SOURCE_DIR  the top of the source tree
. "$KESTOVA_E2E_LIB"
: "${KESTOVA_MISTAKES:?the mistakes built from the guides}"

# What each guide's mistake must print: its phase, the call at fault as the line
# names it and as the source holds it, and words of what is wrong.
expected() {
  case "$1" in
    kestova1:5) echo "frame 1, DrawFrame|glBegin(GL_TRIANGLES)|glBegin(GL_TRIANGLES);|is still open" ;;
    kestova2:3) echo "before frame 1, SetUp|glEnable(GL_DEPTH)|glEnable(GL_DEPTH);|GL_DEPTH_TEST" ;;
  esac
}

# run_frames PROGRAM_PATH N: runs it with the check on until it has drawn N frames (a
# trace of frame N ends it by itself); its stderr is in PROGRAM_ERR.
run_frames() {
  PROGRAM_ERR=$(mktemp)
  KESTOVA_GL_CHECK=1 KESTOVA_TRACE=$2 "$1" >/dev/null 2>"$PROGRAM_ERR" &
  PROGRAM_PID=$!
  wait_exit 120
  check "$1 draws $2 frames and ends with status 0" [ "$EXIT_STATUS" = 0 ]
}

for name in $KESTOVA_PROGRAMS; do
  run_frames "$KESTOVA_BIN/$name" 300 && no_stderr "$name, 300 frames with the check on"
done

for mistake in $KESTOVA_MISTAKES; do
  IFS=: read -r name exercise path copy <<<"$mistake"
  key=$name:$exercise
  IFS='|' read -r when call text words <<<"$(expected "$key")"
  if [ -z "$when" ]; then
    fail "$key: a mistake in the guide with nothing here to expect of it"
    continue
  fi
  line=$(grep -nF -- "$text" "$copy" | head -n1 | cut -d: -f1)
  prefix="$name: $when: ${copy#"$KESTOVA_SOURCE_DIR"/}:$line: $call: "
  run_frames "$path" 40 || continue
  printed=$(cat "$PROGRAM_ERR")
  check "$key: one line" [ "$(wc -l <"$PROGRAM_ERR")" = 1 ]
  check "$key: it names $call at the line that holds it, $line" [ "${printed#"$prefix"}" != "$printed" ]
  check "$key: and says '$words'" grep -qF -- "$words" "$PROGRAM_ERR"
  # What the guide and the other pages show of it is that line, as a student who made
  # the mistake in the scene itself reads it there; mistakes_table_test holds every
  # check line the pages show, this one among them.
  scene="$("$KESTOVA_SOURCE_DIR/scripts/programs" "$name" folder)/${copy##*/}"
  as_shown="$name: $when: $scene:$line: $call: ${printed#"$prefix"}"
  shown=$(cd "$KESTOVA_SOURCE_DIR" && grep -hF -- "$name: $when: $scene:$line: $call: " README.md docs/*.md)
  check "$key: the pages show it ($(grep -c . <<<"$shown") times)" [ -n "$shown" ]
  while IFS= read -r seen; do
    [ -n "$seen" ] && check "$key: as the pages show it: $seen" [ "$seen" = "$as_shown" ]
  done <<<"$shown"
  echo "$printed"
done
finish
