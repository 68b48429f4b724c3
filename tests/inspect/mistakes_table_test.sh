#!/usr/bin/env bash
# The mistakes' table: each entry of mistakes.txt, built as a program from a copy of
# its scene with its mistake made, runs 40 frames with the GL check on (a trace of
# frame 40 ends it by itself) and must print one line on stderr: its program, the
# phase, the file and line where the source holds the call at fault, and the words
# the entry gives. The line is found from the call's text, not written down. Asked
# to, it then holds the pages to those lines: every line of README.md and docs/*.md
# that starts as a check's line does (as in a block of code) must be one an entry
# prints, as a student who made that mistake in the scene itself reads it there.
#   KESTOVA_MISTAKE_PROGRAMS  "N:PROGRAM:COPY ..." for each entry N, as built
#   KESTOVA_MISTAKES_TABLE    mistakes.txt
#   KESTOVA_SOURCE_DIR        the top of the source tree
#   KESTOVA_MISTAKE_ENTRIES   the entries built, when not all are ("2 5 13")
#   KESTOVA_RUN               what runs a program (Wine's loader), when not the system
#   KESTOVA_CHECK_PAGES       1: hold the pages' check lines to what the entries print
. "$KESTOVA_E2E_LIB"
: "${KESTOVA_MISTAKE_PROGRAMS:?the programs built from the table}"

FRAMES=40

# entry N FIELD: the field of entry N of the table ("" when it has none).
entry() {
  awk -v n="$1" -v key="$2" '
    /^## / { entry++ }
    entry == n && index($0, key ": ") == 1 { print substr($0, length(key) + 3); exit }
  ' "$KESTOVA_MISTAKES_TABLE"
}

count=$(grep -c '^## ' "$KESTOVA_MISTAKES_TABLE")
[ -n "${KESTOVA_MISTAKE_ENTRIES:-}" ] && count=$(wc -w <<<"$KESTOVA_MISTAKE_ENTRIES")
check "each of the table's $count entries is built" [ "$(wc -w <<<"$KESTOVA_MISTAKE_PROGRAMS")" = "$count" ]
SHOWN=$(mktemp)
at_exit "rm -f '$SHOWN'"

for built in $KESTOVA_MISTAKE_PROGRAMS; do
  n=${built%%:*}
  rest=${built#*:}
  path=${rest%%:*}
  copy=${rest#*:}
  title=$(awk -v n="$n" '/^## / { if (++entry == n) { print substr($0, 4); exit } }' "$KESTOVA_MISTAKES_TABLE")
  program=$(entry "$n" program)
  file=$(entry "$n" file)
  fault=$(entry "$n" fault)
  occurrence=$(entry "$n" occurrence)
  fault_file=$(entry "$n" fault-file)
  when=$(entry "$n" when)
  says=$(entry "$n" says)
  # Where the source holds the call at fault, as the check names it: from the top of
  # the tree.
  if [ -n "$fault_file" ]; then
    source=$KESTOVA_SOURCE_DIR/$fault_file
  else
    source=$copy
  fi
  line=$(grep -nF -- "$fault" "$source" | sed -n "${occurrence:-1}p" | cut -d: -f1)
  if [ -z "$line" ]; then
    fail "entry $n ($title): '$fault' is not in $source"
    continue
  fi
  where=${source#"$KESTOVA_SOURCE_DIR"/}:$line

  PROGRAM_ERR=$(mktemp)
  KESTOVA_GL_CHECK=1 KESTOVA_TRACE=$FRAMES ${KESTOVA_RUN:-} "$path" >/dev/null 2>"$PROGRAM_ERR" &
  PROGRAM_PID=$!
  wait_exit 60
  check "entry $n ($title): ends by itself with status 0" [ "$EXIT_STATUS" = 0 ]
  sed -i 's/\r$//' "$PROGRAM_ERR"  # a Windows program's lines end in CR LF
  printed=$(cat "$PROGRAM_ERR")
  expected="$program: $when: $where: "
  if [ "$(wc -l <"$PROGRAM_ERR")" = 1 ] && [ "${printed#"$expected"}" != "$printed" ] &&
    grep -qF -- "$says" <<<"$printed"; then
    pass "entry $n ($title): one line, at $where"
    # The copy holds the scene's lines with the edit made, so only its path differs.
    scene_where=$where
    [ -z "$fault_file" ] && scene_where=$file:$line
    echo "$program: $when: $scene_where: ${printed#"$expected"}" >>"$SHOWN"
  else
    fail "entry $n ($title): one line starting '$expected' and saying '$says'; it printed:"
    cat "$PROGRAM_ERR" >&2
  fi
  rm -f "$PROGRAM_ERR"
done

if [ "${KESTOVA_CHECK_PAGES:-}" = 1 ]; then
  shown=0
  while IFS=: read -r page number text; do
    text=${text#"${text%%[![:space:]]*}"}  # a line indented in a list counts as well
    shown=$((shown + 1))
    check "${page#"$KESTOVA_SOURCE_DIR"/}:$number shows what the check prints: ${text:0:100}" \
      grep -qxF -- "$text" "$SHOWN"
  done < <(grep -HnE '^[[:space:]]*[a-z0-9]+: (before )?frame [0-9]+, [A-Za-z]+: [^ ]+:[0-9]+: ' \
    "$KESTOVA_SOURCE_DIR/README.md" "$KESTOVA_SOURCE_DIR"/docs/*.md)
  check "the pages show check lines ($shown)" [ "$shown" -gt 0 ]
fi
finish
