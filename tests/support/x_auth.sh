# A fresh authorization file for a test's own X server.
# Sourced by with_xvfb and by the tests that start a server themselves.
#
# A display number is free again the moment its server ends, and the next test's
# server may take it. A client still holding that number (an xdotool sending Esc, a
# program's reconnect) would then reach a stranger's windows. With its own cookie,
# a server accepts only the clients given that cookie, so every other test's
# clients are refused whatever number they hold.

# new_x_cookie FILE: writes FILE with one MIT-MAGIC-COOKIE-1 of 16 random bytes,
# for any display on any host (family 0xffff, empty address and display number), so
# it can be written before -displayfd has chosen the number. The server takes the
# cookie from the file given with -auth; its clients, with XAUTHORITY=FILE.
new_x_cookie() {
  local file=$1
  (
    umask 077
    # family, address length, display number length, name length, name, data length
    printf '\377\377\000\000\000\000\000\022MIT-MAGIC-COOKIE-1\000\020' >"$file"
    head -c 16 /dev/urandom >>"$file"
  )
}
