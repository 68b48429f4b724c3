#!/usr/bin/env bash
# KESTOVA_GL_CHECK=1: the unchanged programs print nothing; each mistake a guide
# makes on purpose prints its error once, with its program, frame and step, and the
# driver's message naming the call.
#   KESTOVA_MISTAKES  "PROGRAM:EXERCISE:PATH ..." of the guides' mistakes, built
. "$KESTOVA_E2E_LIB"
: "${KESTOVA_MISTAKES:?the mistakes built from the guides}"

# What each guide's mistake must print: the line glGetError gives, and a word the
# driver's own message must hold (the call it names).
expected_line() {
  case "$1" in
    kestova1:5) echo "kestova1: frame 1, DrawFrame: GL_INVALID_OPERATION" ;;
    kestova2:3) echo "kestova2: before frame 1, SetUp: GL_INVALID_ENUM" ;;
  esac
}
expected_call() {
  case "$1" in
    kestova1:5) echo "glBegin" ;;
    kestova2:3) echo "glEnable" ;;
  esac
}

# one_line_holding TEXT WORD: TEXT is one line, and holds WORD.
one_line_holding() { [ -n "$1" ] && [ "$(wc -l <<<"$1")" = 1 ] && grep -qF "$2" <<<"$1"; }

# run_for_a_while PROGRAM_PATH CAPTION: starts it with the check on, lets it draw
# frames for a second after its window shows, and ends it with Esc.
run_for_a_while() {
  PROGRAM_ERR=$(mktemp)
  KESTOVA_GL_CHECK=1 "$1" 2>"$PROGRAM_ERR" &
  PROGRAM_PID=$!
  local id
  if ! id=$(wait_window "$2" 30); then
    fail "$1: its window shows"
    return 1
  fi
  sleep 1  # some sixty frames, each read by the check
  press "$id" Escape
  wait_exit 10
  check "$1 ends with status 0" [ "$EXIT_STATUS" = 0 ]
}

for name in $KESTOVA_PROGRAMS; do
  run_for_a_while "$KESTOVA_BIN/$name" "$(caption "$name")" && no_stderr "$name, with the check on"
done

for mistake in $KESTOVA_MISTAKES; do
  key=${mistake%:*}
  path=${mistake##*:}
  name=${key%%:*}
  line=$(expected_line "$key")
  if [ -z "$line" ]; then
    fail "$key: a mistake in the guide with nothing here to expect of it"
    continue
  fi
  run_for_a_while "$path" "$(caption "$name")" || continue
  check "$key: '$line' printed once" [ "$(grep -cxF "$line" "$PROGRAM_ERR")" = 1 ]
  prefix=${line%: *}
  driver=$(grep -F "$prefix: driver: " "$PROGRAM_ERR")
  check "$key: the driver's message, once, names $(expected_call "$key")" \
    one_line_holding "$driver" "$(expected_call "$key")"
  check "$key: nothing else on stderr" [ "$(grep -cvF "$prefix: " "$PROGRAM_ERR")" = 0 ]
  cat "$PROGRAM_ERR"
done
finish
