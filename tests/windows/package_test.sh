# The Windows packages and .exe files: the ZIP holds the four programs, the licence
# and the read-me; each .exe imports only the system's DLLs and carries its icon,
# version, English description and a system-dpi-aware manifest; the installer is
# an NSIS one with a Start-menu entry per program (caption and English name) and an
# uninstaller.   package_test.sh BUILD_DIR
set -u
build=$1
source "$KESTOVA_E2E_LIB" >/dev/null
out=$(mktemp -d)
at_exit 'rm -rf "$out"'
objdump=x86_64-w64-mingw32-objdump
windres=x86_64-w64-mingw32-windres
version=$(sed -n 's/^CPACK_PACKAGE_VERSION:.*=//p; s/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt" | head -n1)
base=kestova-$version-windows-x86_64

if ! cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log" >&2
  fail "cpack made the packages"
  finish
  exit 1
fi
pass "cpack made the packages"

check "the ZIP holds the four programs, LICENSE.txt and README.txt, in one folder" [ \
  "$(unzip -Z1 "$out/$base.zip" | sort | tr '\n' ' ')" = \
  "$base/LICENSE.txt $base/README.txt $base/kestova1.exe $base/kestova2.exe $base/kestova3.exe $base/kestova4.exe " ]

declare -A ENGLISH=([kestova1]="OpenGL Sample: 2D Drawing" [kestova2]="OpenGL Sample: 3D Cube"
  [kestova3]="OpenGL Sample: Lighting and Materials" [kestova4]="OpenGL Sample: Texture and Translucency")
unzip -q "$out/$base.zip" -d "$out/zip"
for name in kestova1 kestova2 kestova3 kestova4; do
  exe=$out/zip/$base/$name.exe
  dlls=$($objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' | tr 'a-z' 'A-Z' | sort | tr '\n' ' ')
  others=$(tr ' ' '\n' <<<"$dlls" | grep -vxE 'KERNEL32.DLL|USER32.DLL|GDI32.DLL|OPENGL32.DLL|GLU32.DLL|WINMM.DLL|MSVCRT.DLL|' || true)
  check "$name.exe imports only system DLLs ($dlls)" [ -z "$others" ]
  rc=$($windres -i "$exe" -O rc 2>/dev/null)
  check "$name.exe carries an icon" grep -q 'RT_GROUP_ICON' <<<"$rc"
  check "$name.exe has version $version" grep -qF "VALUE \"FileVersion\", \"$version\"" <<<"$rc"
  check "$name.exe is described as '${ENGLISH[$name]}'" grep -qF "VALUE \"FileDescription\", \"${ENGLISH[$name]}\"" <<<"$rc"
  check "$name.exe declares itself system-dpi-aware" grep -q 'dpiAware.*>true<' <<<"$rc"
done

check "the installer is an NSIS one" bash -c "file '$out/$base.exe' | grep -q 'Nullsoft Installer'"
nsi=$out/_CPack_Packages/win64/NSIS/project.nsi
for name in kestova1 kestova2 kestova3 kestova4; do
  entry="$(caption "$name") (${ENGLISH[$name]/: / - })"
  check "the Start menu gets '$entry'" \
    grep -qF "CreateShortCut \"\$SMPROGRAMS\\\$STARTMENU_FOLDER\\$entry.lnk\" \"\$INSTDIR\\.\\$name.exe\"" "$nsi"
done
check "and an uninstaller, with its own entry" grep -qF 'CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\Uninstall.lnk" "$INSTDIR\Uninstall.exe"' "$nsi"
finish
