# The menu entries the build made, one a program: valid by desktop-file-validate
# with no error, warning or hint (two main categories earn a hint: the menu would
# list the program twice), filed under Education only, and each one naming its own
# program as the command, the icon and the window class.
#   desktop_entries_test.sh ENTRIES_DIR NAME...
set -u
dir=$1
shift
[ $# -gt 0 ] || { echo "FAIL: no program named" >&2; exit 1; }
failed=0
fail() { echo "FAIL: $*" >&2; failed=$((failed + 1)); }

value() { sed -n "s/^$2=//p" "$1"; }  # value ENTRY KEY

for name in "$@"; do
  entry="$dir/$name.desktop"
  [ -f "$entry" ] || { fail "$name: no $entry"; continue; }
  report=$(desktop-file-validate "$entry" 2>&1) || fail "$name: desktop-file-validate fails: $report"
  if [ -n "$report" ]; then echo "$report" >&2; fail "$name: desktop-file-validate complains"; fi
  for key in Exec Icon StartupWMClass; do
    [ "$(value "$entry" "$key")" = "$name" ] || fail "$name: $key is '$(value "$entry" "$key")'"
  done
  categories=";$(value "$entry" Categories)"
  for category in Education ComputerScience; do
    [[ $categories == *";$category;"* ]] || fail "$name: Categories lacks $category"
  done
  for key in 'Name' 'Name\[en\]' 'Comment'; do
    [ -n "$(value "$entry" "$key")" ] || fail "$name: no $key"
  done
  # The name is the window's caption, which begins the same way for them all; the
  # package test finds each window by it. The English name and comment are ASCII.
  [[ $(value "$entry" Name) == "OpenGL利用サンプル -- "?* ]] || fail "$name: Name is not a caption"
  for key in 'Name\[en\]' 'Comment'; do
    LC_ALL=C grep -q '[^ -~]' <<<"$(value "$entry" "$key")" && fail "$name: $key is not English"
  done
done
[ "$failed" = 0 ] && echo "all $# entries pass"
[ "$failed" = 0 ]
