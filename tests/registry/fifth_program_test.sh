# A fifth program added as the registry promises: in a scratch copy of the tree,
# kestova1's folder copied into samples/fifth and renamed there, its guide copied
# into docs/kestova5.md, and a row for kestova5 in samples/programs.ini; nothing
# else. The native build then makes kestova5, its menu entry and manual page and a
# window test and soak of its own, and the program, started for real, shows its
# window, animates and ends on Esc with status 0. The Windows and browser builds,
# configured, make it a target; the Windows read-me lists it, and the site maker
# gives it a page and a line in the index. Last, nothing in the tree changed but
# those three, building included. Builds only kestova5 itself.
#   KESTOVA_SOURCE_DIR   the tree to copy
. "$KESTOVA_E2E_LIB"
: "${KESTOVA_SOURCE_DIR:?the source tree}"
work=$(mktemp -d)
at_exit 'rm -rf "$work"'
src=$work/src
CAPTION="OpenGL利用サンプル -- 5番目の描画"

# The tree as it is, without builds or installed node modules.
mkdir -p "$src"
tar -C "$KESTOVA_SOURCE_DIR" --exclude='./build*' --exclude=./.git --exclude=./tests/web/node_modules -cf - . |
  tar -C "$src" -xf - || { fail "copy the source tree"; finish; exit 1; }
# state: every file of the scratch tree with its digest, one a line.
state() { (cd "$src" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
state >"$work/before"

# The new program's folder: kestova1's, its files and names renamed for kestova5.
cp -r "$src/samples/draw2d" "$src/samples/fifth"
for f in "$src"/samples/fifth/draw2d_*; do mv "$f" "${f/draw2d_/fifth_}"; done
rename_in() { sed -i "s/draw2d/fifth/g; s/Draw2D/Fifth/g; s/kestova1/kestova5/g; s/OpenGL利用サンプル -- 2Dの描画/$CAPTION/g" "$@"; }
while IFS= read -r -d '' f; do rename_in "$f"; done < <(find "$src/samples/fifth" -type f ! -name '*.png' -print0)
# Its guide, and its row: kestova1's, renamed the same way.
cp "$src/docs/kestova1.md" "$src/docs/kestova5.md"
rename_in "$src/docs/kestova5.md"
{
  printf '\n[kestova5]\n'
  "$src/scripts/programs" kestova1 | sed 's/=/ = /'
} >"$work/row"
rename_in "$work/row"
cat "$work/row" >>"$src/samples/programs.ini"
export KESTOVA_REGISTRY=$src/samples/programs.ini
check "the registry names kestova5 last" [ "$("$src/scripts/programs" | tail -n1)" = kestova5 ]
check "its row gives the caption its scene gives" \
  grep -qF ".Caption = \"$CAPTION\"" "$src/samples/fifth/fifth_scene.cpp"

# The native build: configure the whole tree, build kestova5 alone.
native=$work/build
if ! cmake -S "$src" -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTOVA_REQUIRE= >"$work/native.log" 2>&1 ||
  ! cmake --build "$native" -j 4 --target kestova5 >>"$work/native.log" 2>&1; then
  tail -n 40 "$work/native.log" >&2
  fail "the native build makes kestova5"
  finish
  exit 1
fi
pass "the native build makes kestova5"
check "with its menu entry, named by its caption" grep -qxF "Name=$CAPTION" "$native/applications/kestova5.desktop"
check "and its manual page" test -s "$native/doc/kestova5.1.gz"
tests=$(ctest --test-dir "$native" -N 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: //p')
for test in kestova5_window_test kestova5_soak_test kestova5_xwayland_test; do
  check "the tests that go through every program have $test" grep -qxF "$test" <<<"$tests"
done

KESTOVA_BIN=$native/bin
start_program kestova5
if W=$(wait_window "$CAPTION" 30); then
  pass "kestova5 shows a window captioned '$CAPTION'"
  sleep 0.5
  a=$(shot "$W" fifth-a)
  sleep 0.3
  b=$(shot "$W" fifth-b)
  check "kestova5 animates: two screenshots apart differ" differ "$a" "$b"
  press_real "$W" Escape
  wait_exit 10
  check "Esc ends kestova5 with status 0 (got $EXIT_STATUS)" [ "$EXIT_STATUS" = 0 ]
  no_stderr kestova5
else
  fail "kestova5 shows a window captioned '$CAPTION'"
  signal_child KILL "$PROGRAM_PID"
  wait_exit 1
fi

# targets BUILD_DIR: the build's targets, one a line.
targets() { cmake --build "$1" --target help 2>/dev/null | sed -n 's/^\.\.\. \([^ ]*\).*/\1/p'; }

# The Windows build, configured only.
windows=$work/build-windows
if ! command -v x86_64-w64-mingw32-g++ >/dev/null; then
  fail "the Windows build: no mingw-w64 compiler (scripts/bootstrap windows installs it)"
elif cmake -S "$src" -B "$windows" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$work/windows.log" 2>&1; then
  check "the Windows build has a target kestova5" grep -qxF kestova5 <<<"$(targets "$windows")"
  check "its read-me lists kestova5.exe with its caption" grep -qF "kestova5.exe   $CAPTION" "$windows/README.txt"
  check "its installer has a Start-menu entry for kestova5" grep -qF "kestova5;$CAPTION (" "$windows/CPackConfig.cmake"
else
  tail -n 40 "$work/windows.log" >&2
  fail "the Windows build configures"
fi

# The browser build, configured only: FreeType's source is needed by name, not
# built, so empty files stand in for it.
web=$work/build-web
stub=$work/freetype
for f in include/ft2build.h src/base/ftsystem.c src/base/ftinit.c src/base/ftdebug.c src/base/ftbase.c \
  src/base/ftbitmap.c src/base/ftsynth.c src/base/ftmm.c src/sfnt/sfnt.c src/truetype/truetype.c \
  src/smooth/smooth.c; do
  mkdir -p "$(dirname "$stub/$f")" && : >"$stub/$f"
done
if ! command -v emcc >/dev/null; then
  fail "the browser build: no emscripten (scripts/bootstrap web installs it)"
elif NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} cmake -S "$src" -B "$web" \
  -DCMAKE_TOOLCHAIN_FILE="$src/cmake/emscripten.cmake" -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DKESTOVA_FREETYPE_SOURCE="$stub" >"$work/web.log" 2>&1; then
  check "the browser build has a target kestova5" grep -qxF kestova5 <<<"$(targets "$web")"
else
  tail -n 40 "$work/web.log" >&2
  fail "the browser build configures"
fi
# The site as the browser build makes it, from stand-ins for the programs' code.
mkdir -p "$work/programs"
# Each program, and its twin with line information that the stepper fetches.
for name in $("$src/scripts/programs"); do
  for file in "$name.js" "$name.wasm" "$name-lines.js" "$name-lines.wasm" "$name-lines.debug.wasm"; do
    : >"$work/programs/$file"
  done
done
if /usr/bin/python3 "$src/platform/web/site/make_site.py" "$src" "$work/programs" "$work/site" >"$work/site.log" 2>&1; then
  check "the site's index links kestova5's page" grep -qF '<a href="kestova5.html"><b>kestova5</b></a>' "$work/site/index.html"
  check "and the page is titled with its caption" grep -qF "<title>kestova5 — $CAPTION</title>" "$work/site/kestova5.html"
else
  cat "$work/site.log" >&2
  fail "the site maker makes the site"
fi

# Nothing changed but the new folder, the guide and the registry.
state >"$work/after"
changed=$(diff "$work/before" "$work/after" | sed -n 's/^[<>] [0-9a-f]*  \.\///p' | sort -u)
outside=$(grep -vE '^(samples/fifth/.*|docs/kestova5\.md|samples/programs\.ini)$' <<<"$changed")
check "nothing changed outside samples/fifth/, docs/kestova5.md and samples/programs.ini${outside:+ (changed: $outside)}" \
  [ -n "$changed" -a -z "$outside" ]
finish
