# The Debian package as a user gets it: made by CPack into a scratch folder and
# unpacked into a scratch root. What lintian, Debian's own checker, says of it, its
# fields, its exact list of files, its icons, and each program started from the
# unpacked root, found by the caption its menu entry names, with the window class the
# entry promises, ended by Esc.
: "${KESTOVA_CPACK_CONFIG:?}" "${KESTOVA_VERSION:?}" "${KESTOVA_ICON_SIZES:?}" "${KESTOVA_SOURCE_DIR:?}"
work=$(mktemp -d)
root="$work/root"
export KESTOVA_BIN="$root/usr/bin"
. "$KESTOVA_E2E_LIB"
at_exit 'rm -rf "$work"'
read -ra PROGRAMS <<<"$(programs | tr '\n' ' ')"
read -ra SIZES <<<"$KESTOVA_ICON_SIZES"

if ! cpack -G DEB --config "$KESTOVA_CPACK_CONFIG" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack makes the package"
  finish
  exit 1
fi
debs=("$work"/out/*.deb)
check "cpack makes exactly one package" [ ${#debs[@]} = 1 -a -f "${debs[0]}" ]
deb=${debs[0]}

# lintian warns when run as root, because it unpacks whatever a package holds. This
# package is the one just built here, so as root the test passes --allow-root rather
# than needing a second account. Its notes (I:) and pedantic remarks (P:) are shown
# in the log; an error or a warning fails.
as_root=()
[ "$(id -u)" = 0 ] && as_root=(--allow-root)
lintian "${as_root[@]}" --display-info --pedantic --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1
lintian_status=$?
sed 's/^/lintian: /' "$work/lintian.log"
check "lintian reports no error and no warning (status $lintian_status)" \
  bash -c '[ "$1" = 0 ] && ! grep -q "^[EW]: " "$2"' _ "$lintian_status" "$work/lintian.log"

field() { dpkg-deb -f "$deb" "$1"; }
check "package name is kestova" [ "$(field Package)" = kestova ]
check "version is the project's, $KESTOVA_VERSION" [ "$(field Version)" = "$KESTOVA_VERSION" ]
check "has a maintainer" [ -n "$(field Maintainer)" ]
check "has a description" [ -n "$(field Description)" ]
# Package names only, one a line, alternatives, versions and architectures dropped.
depends=$(field Depends | tr ',|' '\n\n' | sed 's/(.*//; s/:.*//; s/ //g' | grep .)
# Headers and static libraries are needed to build, never to run.
check "depends on no -dev package" bash -c '! grep -q -- "-dev$" <<<"$1"' _ "$depends"

dpkg-deb -x "$deb" "$root" || { fail "dpkg-deb -x unpacks it"; finish; exit 1; }
# The packages a user needs are those of the libraries the programs link, as this
# system names them (libfltk1.3 on Debian 12, libfltk1.3t64 on 13): each library the
# unpacked programs name (NEEDED), found where the dynamic loader finds it, and the
# package dpkg says installed that file. Its path may be the /usr-merged twin of the
# one dpkg recorded.
owner() {  # owner PATH: the installed package that holds PATH, or nothing
  local path
  for path in "$1" "/usr$1" "${1#/usr}"; do
    dpkg-query -S "$path" 2>/dev/null | sed -n '1s/[:,].*//p' | grep . && return 0
  done
  return 1
}
arch=$(dpkg-architecture -qDEB_HOST_GNU_TYPE 2>/dev/null || echo x86_64-linux-gnu)
ldconfig=$(PATH=$PATH:/usr/sbin:/sbin command -v ldconfig)
libraries=$(for name in "${PROGRAMS[@]}"; do
  readelf -d "$root/usr/bin/$name" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'
done | sort -u)
check "the programs link libraries" [ -n "$libraries" ]
needed=(fonts-ipafont-gothic)
for library in $libraries; do
  path=$("$ldconfig" -p | awk -v l="$library" '$1 == l { print $NF }' | grep -m1 "/$arch/\|/lib64/" ||
    "$ldconfig" -p | awk -v l="$library" '$1 == l { print $NF; exit }')
  package=$( [ -n "$path" ] && owner "$path")
  check "$library is found in an installed package (${package:-none}, ${path:-not found})" [ -n "$package" ]
  [ -n "$package" ] && needed+=("$package")
done
for package in $(printf '%s\n' "${needed[@]}" | sort -u); do
  check "depends on $package" grep -qx "$package" <<<"$depends"
done

expected=$({
  for name in "${PROGRAMS[@]}"; do
    echo "./usr/bin/$name"
    echo "./usr/share/applications/$name.desktop"
    for size in "${SIZES[@]}"; do echo "./usr/share/icons/hicolor/${size}x${size}/apps/$name.png"; done
    echo "./usr/share/man/man1/$name.1.gz"
  done
  echo ./usr/share/doc/kestova/copyright
  echo ./usr/share/doc/kestova/changelog.gz
  # The guides and their glossary (not the other pages of docs/, which are for
  # working on the sources, such as web.md on building for a browser), their
  # animations and diagrams, and each sample's sources as examples.
  for name in "${PROGRAMS[@]}"; do echo "./usr/share/doc/kestova/$name.md"; done
  (cd "$KESTOVA_SOURCE_DIR/docs" && ls ./glossary.md images/* diagrams/*) |
    sed 's|^\(\./\)\?|./usr/share/doc/kestova/|'
  (cd "$KESTOVA_SOURCE_DIR" && ls samples/*/*.cpp samples/*/*.h samples/*/*.bmp) |
    sed 's|^|./usr/share/doc/kestova/examples/|'
} | sort)
actual=$(cd "$root" && find . ! -type d | sort)
if [ "$actual" = "$expected" ]; then
  pass "the package holds exactly the programs, their entries, icons and manual pages, the copyright file, the changelog, the guides with their glossary and pictures, and the examples"
else
  fail "the package's files differ from the expected list:"
  diff <(echo "$expected") <(echo "$actual") >&2
fi

for name in "${PROGRAMS[@]}"; do
  check "$name: executable" [ -x "$root/usr/bin/$name" ]
  # A run path into the build tree would let a test pass that fails on a user's machine.
  check "$name: no run path" [ -z "$(readelf -d "$root/usr/bin/$name" | grep -E 'R(UN)?PATH')" ]
  for size in "${SIZES[@]}"; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$name.png"
    check "$name: ${size}x${size} icon is a PNG of that size" \
      [ "$(identify -format '%m %wx%h' "$icon" 2>/dev/null)" = "PNG ${size}x${size}" ]
  done
done

for name in "${PROGRAMS[@]}"; do
  entry="$root/usr/share/applications/$name.desktop"
  caption=$(sed -n 's/^Name=//p' "$entry")
  class=$(sed -n 's/^StartupWMClass=//p' "$entry")
  start_program "$name"
  # Through env at first, so the executable is looked at once the program is up.
  runs_unpacked() { [ "$(readlink "/proc/$PROGRAM_PID/exe")" = "$root/usr/bin/$name" ]; }
  eventually "$name: runs the unpacked program" runs_unpacked
  if ! W=$(wait_window "$caption"); then
    fail "$name: a window captioned as its entry's Name ($caption) appears"
    signal_child KILL "$PROGRAM_PID"
    wait "$PROGRAM_PID" 2>/dev/null
    PROGRAM_PID=
    continue
  fi
  pass "$name: a window captioned as its entry's Name appears"
  instance=$(xprop -id "$W" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "\([^"]*\)".*/\1/p')
  check "$name: window class is the entry's StartupWMClass ($class)" [ "$instance" = "$class" ]
  press_real "$W" Escape
  wait_exit 5
  check "$name: Esc ends it with status 0 (got $EXIT_STATUS)" [ "$EXIT_STATUS" = 0 ]
  check "$name: nothing on stderr" [ ! -s "$PROGRAM_ERR" ]
done

finish
