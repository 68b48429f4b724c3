#!/usr/bin/env bash
# What the pages show of the desktop stepper is what it prints: every block of code
# in README.md and docs/*.md whose first line is a step's ("frame N, call C of T:
# FILE:LINE: CALL") is held to the program as it ships, opened at that frame and
# call. It must print that line, and each line under it in the block must be a line
# of the state it prints (one that ends in "..." the start of one). The program is
# the guide's, or on another page the one whose folder holds FILE.
#   KESTOVA_SOURCE_DIR  the top of the source tree
. "$KESTOVA_E2E_LIB"
: "${KESTOVA_SOURCE_DIR:?the top of the source tree}"

# Each such block as "@ PAGE LINE" and then its lines; "@" alone ends it.
blocks() {
  local page
  for page in "$KESTOVA_SOURCE_DIR/README.md" "$KESTOVA_SOURCE_DIR"/docs/*.md; do
    awk -v page="${page#"$KESTOVA_SOURCE_DIR"/}" '
      /^```/ { if (shown) print "@"; shown = 0; open = !open; first = open; next }
      first && /^frame [0-9]+, call [0-9]+ of [0-9]+: / { print "@ " page " " NR; shown = 1 }
      { first = 0 }
      shown { print }
    ' "$page"
  done
}

# program_for PAGE FILE: the program a block shows.
program_for() {
  local name
  case "$1" in docs/kestova*.md) name=${1#docs/} && echo "${name%.md}" && return ;; esac
  for name in $(programs); do
    case "$2" in "$(programs "$name" folder)"/*) echo "$name" && return ;; esac
  done
}

# printed_line TEXT: the stepper has printed that line (its start, for one ending "...").
printed_line() {
  case "$1" in
    *...) awk -v start="${1%...}" 'index($0, start) == 1 { found = 1 } END { exit !found }' "$out" ;;
    *) grep -qxF -- "$1" "$out" ;;
  esac
}
# held HEADER: it has printed that step and the whole state under it, to its last line.
held() { awk -v step="$1" '$0 == step { on = 1 } on && /^  depth function / { found = 1 } END { exit !found }' "$out"; }

fifo=$(mktemp -u)
mkfifo "$fifo"
at_exit "rm -f '$fifo'"
exec 7<>"$fifo"  # held open, so the program's input never ends meanwhile
out=$(mktemp)
at_exit "rm -f '$out'"

shown=0
run=() where=
while IFS= read -r line; do
  if [ "${line:0:2}" = "@ " ]; then
    where=${line#@ }
    run=()
    continue
  fi
  if [ "$line" != "@" ]; then
    run+=("$line")
    continue
  fi
  shown=$((shown + 1))
  header=${run[0]}
  read -r frame call <<<"$(sed -E 's/^frame ([0-9]+), call ([0-9]+) of .*/\1 \2/' <<<"$header")"
  file=$(sed -E 's/^[^:]*: ([^:]+):.*/\1/' <<<"$header")
  name=$(program_for "${where% *}" "$file")
  if [ -z "$name" ]; then
    fail "$where: no program's folder holds $file"
    continue
  fi
  : >"$out"
  PROGRAM_ERR=$(mktemp)
  KESTOVA_STEP=$frame KESTOVA_STEP_CALL=$call "$KESTOVA_BIN/$name" <"$fifo" >"$out" 2>"$PROGRAM_ERR" &
  PROGRAM_PID=$!
  id=$(wait_window "$(caption "$name")" 30)
  eventually "$where: $name at frame $frame, call $call prints: $header" held "$header"
  for text in "${run[@]:1}"; do
    check "$where: and under it: ${text:0:90}" printed_line "$text"
  done
  [ -n "$id" ] && press "$id" Escape
  wait_exit 20
  check "$where: Esc in the window ends $name with status 0" [ "$EXIT_STATUS" = 0 ]
  no_stderr "$name with the stepper"
  rm -f "$PROGRAM_ERR"
done < <(blocks)
check "the pages show the stepper's steps ($shown)" [ "$shown" -gt 0 ]
finish
