# Named checks for the shell tests, sourced: pass and fail print a line each on
# stdout (in order, and seen where a test quiets its stderr) and count it; check
# runs a command and passes or fails by its status; checks_status is the status a
# test ends with, 0 when nothing failed.
CHECKS_PASSED=0
CHECKS_FAILED=0
pass() {
  echo "ok: $*"
  CHECKS_PASSED=$((CHECKS_PASSED + 1))
}
fail() {
  echo "FAIL: $*"
  CHECKS_FAILED=$((CHECKS_FAILED + 1))
}
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}
checks_status() { [ "$CHECKS_FAILED" = 0 ]; }
