# The browser's frames against Mesa's: Mesa's drawn by the Linux build on a virtual X
# server of its own, then compared in headless Chromium by pixels_test.js.
#   pixels_test.sh WITH_XVFB MESA_FRAMES NODE PIXELS_TEST SITE WEB_FRAMES_DIR
set -u
with_xvfb=$1 mesa=$2 node=$3 test=$4 site=$5 frames=$6
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$with_xvfb" "$mesa" "$out" || { echo "FAIL: Mesa's frames could not be drawn"; exit 1; }
"$node" "$test" "$site" "$frames" "$out"
