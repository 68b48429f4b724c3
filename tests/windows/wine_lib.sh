# What the window tests under Wine add to tests/e2e/lib.sh: programs started as
# .exe files through Wine, and win_probe, which reads windows from inside Wine.
# shellcheck source=../e2e/lib.sh
source "$KESTOVA_E2E_LIB"
: "${KESTOVA_WINE:?the Wine loader}"

# start_program NAME [ENV=VALUE...]: runs NAME.exe under Wine in the background.
start_program() {
  local name=$1
  shift
  PROGRAM_ERR=$(mktemp)
  env "$@" "$KESTOVA_WINE" "$KESTOVA_BIN/$name.exe" 2>"$PROGRAM_ERR" &
  PROGRAM_PID=$!
}

# probe CAPTION: win_probe's description of the window with that caption.
probe() { "$KESTOVA_WINE" "$KESTOVA_BIN/win_probe.exe" "$1" 2>/dev/null | tr -d '\r'; }
# probe_line CAPTION CLASS [N]: the Nth (1st) child line of that class, with the
# word "child" and the class left off.
probe_line() { probe "$1" | awk -v c="$2" -v n="${3:-1}" '$1 == "child" && $2 == c && ++k == n { print; exit }' | sed 's/^child [^ ]* //'; }
# label_text CAPTION N: the Nth label's text.
label_text() { probe_line "$1" Static "$2" | sed -n 's/.*text=//p'; }
# bar_pos CAPTION N: the Nth scroll bar's position.
bar_pos() { probe_line "$1" ScrollBar "$2" | sed -n 's/.* pos=\([0-9]*\).*/\1/p'; }
# is_text WANT COMMAND...: the command prints exactly WANT.
is_text() {
  local want=$1
  shift
  [ "$("$@")" = "$want" ]
}
