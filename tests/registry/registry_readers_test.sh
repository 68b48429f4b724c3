# The registry's four readers read the same rows: what CMake read (a file the build
# wrote), scripts/programs, the site maker's and the page tests', field for field.
# scripts/programs answers a name or field the registry lacks with one line and
# status 2, and reads a registry of its own given by KESTOVA_REGISTRY.
#   registry_readers_test.sh SOURCE_DIR CMAKE_READ.tsv
set -u
src=$1
cmake_read=$2
programs=$src/scripts/programs
failed=0
fail() { echo "FAIL: $*" >&2; failed=$((failed + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each reader's rows, as NAME<TAB>FIELD<TAB>VALUE lines in the registry's order.
for name in $("$programs"); do
  "$programs" "$name" | sed "s/^\([a-z]*\)=/$name\t\1\t/"
done >"$work/shell.tsv"
PYTHONPATH=$src/platform/web/site /usr/bin/python3 -c '
import pathlib, sys, make_site
for name, row in make_site.registry(pathlib.Path(sys.argv[1])):
    for field, value in row.items():
        print(f"{name}\t{field}\t{value}")' "$src" >"$work/python.tsv"
node -e '
const {programs} = require(process.argv[1]);
for (const {name, ...row} of programs()) for (const [f, v] of Object.entries(row)) console.log(`${name}\t${f}\t${v}`);
' "$src/tests/web/programs.js" >"$work/node.tsv"

[ -s "$cmake_read" ] || fail "CMake read nothing ($cmake_read)"
for reader in shell python node; do
  if ! diff "$cmake_read" "$work/$reader.tsv" >"$work/$reader.diff"; then
    fail "the $reader reader's rows differ from CMake's:"
    cat "$work/$reader.diff" >&2
  fi
done

# A name or a field it lacks: one line on stderr, status 2, nothing on stdout.
first=$("$programs" | head -n1)
for args in "no-such-program" "$first no_such_field"; do
  # shellcheck disable=SC2086
  out=$("$programs" $args 2>"$work/err")
  status=$?
  [ "$status" = 2 ] || fail "scripts/programs $args: status $status, not 2"
  [ -z "$out" ] || fail "scripts/programs $args: printed '$out'"
  [ "$(wc -l <"$work/err")" = 1 ] || fail "scripts/programs $args: not one line on stderr: $(cat "$work/err")"
done

# Another registry: comments, blank lines, spaces around '=' and a value with '='.
printf '%s\n' '# a comment' '' '[first]' 'caption  =   A = B  ' '[second]' 'folder=samples/x' >"$work/other.ini"
got=$(KESTOVA_REGISTRY=$work/other.ini "$programs" | tr '\n' ' ')
[ "$got" = "first second " ] || fail "KESTOVA_REGISTRY: names '$got'"
got=$(KESTOVA_REGISTRY=$work/other.ini "$programs" first caption)
[ "$got" = "A = B" ] || fail "KESTOVA_REGISTRY: first's caption is '$got', not 'A = B'"

[ "$failed" = 0 ] && echo "the four readers agree on $(wc -l <"$cmake_read") fields"
[ "$failed" = 0 ]
