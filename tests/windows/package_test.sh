# The Windows packages and .exe files: cpack makes them without a warning; the ZIP
# holds every program, the licence and the read-me; each .exe, in the ZIP and in
# the installer, carries no debug information, imports only the system's DLLs and
# carries its icon, version, English description and a system-dpi-aware manifest,
# its icon file made from the PNG icons as they are;
# the installer is an NSIS one with a Start-menu entry per program (caption and
# English name) and an uninstaller, writes its keys in the 64-bit view of the
# registry, and its uninstaller deletes every key it wrote.
#   package_test.sh BUILD_DIR
set -u
build=$1
source "$KESTOVA_E2E_LIB" >/dev/null
out=$(mktemp -d)
at_exit 'rm -rf "$out"'
objdump=x86_64-w64-mingw32-objdump
windres=x86_64-w64-mingw32-windres
version=$(sed -n 's/^CPACK_PACKAGE_VERSION:.*=//p; s/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt" | head -n1)
base=kestova-$version-windows-x86_64
read -ra PROGRAMS <<<"$(programs | tr '\n' ' ')"
english() { programs "$1" english; }

if ! cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log" >&2
  fail "cpack made the packages"
  finish
  exit 1
fi
pass "cpack made the packages"
check "with no warning" bash -c "! grep -i warning '$out/cpack.log'"

want=$(printf '%s\n' LICENSE.txt README.txt "${PROGRAMS[@]/%/.exe}" | sed "s|^|$base/|" | sort | tr '\n' ' ')
check "the ZIP holds every program (${PROGRAMS[*]}), LICENSE.txt and README.txt, in one folder" [ \
  "$(unzip -Z1 "$out/$base.zip" | sort | tr '\n' ' ')" = "$want" ]

unzip -q "$out/$base.zip" -d "$out/zip"
for name in "${PROGRAMS[@]}"; do
  exe=$out/zip/$base/$name.exe
  dlls=$($objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' | tr 'a-z' 'A-Z' | sort | tr '\n' ' ')
  others=$(tr ' ' '\n' <<<"$dlls" | grep -vxE 'KERNEL32.DLL|USER32.DLL|GDI32.DLL|OPENGL32.DLL|GLU32.DLL|WINMM.DLL|MSVCRT.DLL|' || true)
  check "$name.exe imports only system DLLs ($dlls)" [ -z "$others" ]
  rc=$($windres -i "$exe" -O rc 2>/dev/null)
  check "$name.exe carries an icon" grep -q 'RT_GROUP_ICON' <<<"$rc"
  check "$name.exe has version $version" grep -qF "VALUE \"FileVersion\", \"$version\"" <<<"$rc"
  check "$name.exe is described as '$(english "$name")'" grep -qF "VALUE \"FileDescription\", \"$(english "$name")\"" <<<"$rc"
  check "$name.exe declares itself system-dpi-aware" grep -q 'dpiAware.*>true<' <<<"$rc"
done

# Each program's Windows icon file, made by the build, holds its PNG icons as they
# are now: the 256-pixel picture is the PNG's, and each smaller one that picture
# scaled down.
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
for name in "${PROGRAMS[@]}"; do
  ico=$build/icons/$name.ico
  png=$source_dir/$(programs "$name" icons)/256x256.png
  check "$name.ico's 256-pixel icon is $name.png" \
    bash -c "[ \"\$(compare -metric AE '$ico[0]' '$png' null: 2>&1 >/dev/null)\" = 0 ]"
  for entry in 3:32 4:16; do
    check "$name.ico's ${entry#*:}-pixel icon is the PNG scaled down" bash -c "convert '$png' -resize ${entry#*:}x${entry#*:} '$out/$name-small.png' &&
      [ \"\$(compare -metric RMSE '$ico[${entry%:*}]' '$out/$name-small.png' null: 2>&1 | sed 's/.*(\\(.*\\))/\\1/')\" \\< 0.05 ]"
  done
done

# The installer packs the folder its script names; no .exe in either package has
# a debug section.
nsi=$out/_CPack_Packages/win64/NSIS/project.nsi
packed=$(sed -n 's/^ *!define INST_DIR "\(.*\)"$/\1/p' "$nsi")
check "the installer packs $packed" grep -qF 'File /r "${INST_DIR}\*.*"' "$nsi"
for exe in "$out/zip/$base"/*.exe "$packed"/*.exe; do
  check "${exe#"$out/"} carries no debug information" \
    bash -c "[ -s '$exe' ] && ! $objdump -h '$exe' | grep -q ' \.debug_'"
done

check "the installer is an NSIS one" bash -c "file '$out/$base.exe' | grep -q 'Nullsoft Installer'"
for name in "${PROGRAMS[@]}"; do
  english=$(english "$name")
  entry="$(caption "$name") (${english/: / - })"
  check "the Start menu gets '$entry'" \
    grep -qF "CreateShortCut \"\$SMPROGRAMS\\\$STARTMENU_FOLDER\\$entry.lnk\" \"\$INSTDIR\\.\\$name.exe\"" "$nsi"
done
check "and an uninstaller, with its own entry" grep -qF 'CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\Uninstall.lnk" "$INSTDIR\Uninstall.exe"' "$nsi"

# The registry, read from the script: in the installer's main section and in the
# uninstaller, the 64-bit view is chosen before the first key is written or
# deleted; every key written is deleted by the uninstaller, itself or with a key
# above it, and so is each key above it up to Software\, but Microsoft's.
section() { awk -v name="$1" '$1 == "Section" && index($0, name) { on = 1 } on { print } on && $1 == "SectionEnd" { exit }' "$nsi"; }
first_registry_command() { grep -oE '^ *(SetRegView [0-9]+|WriteReg[A-Za-z]*|DeleteReg[A-Za-z]*|Call ConditionalAddToRegistry)' | head -n1 | sed 's/^ *//'; }
first=$(section '"-Core installation"' | first_registry_command)
check "the installer sets the 64-bit view before it writes a key (first: $first)" [ "$first" = "SetRegView 64" ]
first=$(section '"Uninstall"' | first_registry_command)
check "the uninstaller sets it before it deletes a key (first: $first)" [ "$first" = "SetRegView 64" ]
written=$({
  sed -n 's/^ *WriteReg[A-Za-z]* SHCTX "\([^"$]*\)".*/\1/p' "$nsi"
  sed -n 's/^ *!define MUI_STARTMENUPAGE_REGISTRY_KEY "\(.*\)"/\1/p' "$nsi"
} | sort -u)
deleted=$(section '"Uninstall"' | sed -n 's/^ *DeleteRegKey \(\/ifempty \)\{0,1\}SHCTX "\([^"]*\)".*/\2/p' | sort -u)
left=
while read -r key; do
  [ -n "$key" ] || continue
  # The key itself, or one it lies in.
  k=$key covered=
  while [ "$k" != Software ]; do
    grep -qxF "$k" <<<"$deleted" && covered=1
    k=${k%\\*}
  done
  [ -n "$covered" ] || left+="$key; "
  # And outside Microsoft's keys, each key above it.
  case $key in Software\\Microsoft\\*) continue ;; esac
  k=${key%\\*}
  while [ "$k" != Software ]; do
    grep -qxF "$k" <<<"$deleted" || left+="$k; "
    k=${k%\\*}
  done
done <<<"$written"
check "the uninstaller deletes every key the installer writes ($(tr '\n' ' ' <<<"$written")), and the keys above them (left: ${left:-none})" \
  [ -z "$left" ]
finish
