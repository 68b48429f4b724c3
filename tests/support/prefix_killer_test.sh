#!/usr/bin/env bash
# prefix_killer ends the processes whose environment names the prefix as their
# WINEPREFIX, exactly, and no other: not a prefix inside it, beside it or named only
# in another variable or an argument.   prefix_killer_test.sh PREFIX_KILLER
set -u
# shellcheck source=own_children.sh
source "$(dirname "$0")/own_children.sh"
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"
killer=${1:?the prefix_killer program}
base=$(mktemp -d)
trap 'end_children 2>/dev/null; rm -rf "$base"' EXIT

p=$base/prefix
# NAME EXPECTED(killed|left) ENVIRONMENT...: each runs sleep under that environment.
cases=(
  "named killed WINEPREFIX=$p"
  "among-others killed A=1 WINEPREFIX=$p B=2"
  "inside left WINEPREFIX=$p/inner"
  "outer left WINEPREFIX=$base"
  "beside left WINEPREFIX=${p}2"
  "slash left WINEPREFIX=$p/"
  "other-name left XWINEPREFIX=$p"
  "none left HOME=$p"
)
declare -A pid want
for c in "${cases[@]}"; do
  read -r name expect vars <<<"$c"
  # shellcheck disable=SC2086  # the variables split as given
  env -i $vars sleep 60 &
  pid[$name]=$!
  want[$name]=$expect
done
# One named only in its arguments.
(exec -a "WINEPREFIX=$p" sleep 60) &
pid[argument]=$!
want[argument]=left
# Each has exec'd sleep: its environment is the one given.
for name in "${!pid[@]}"; do
  for _ in $(seq 100); do
    [ "$(readlink "/proc/${pid[$name]}/exe")" = "$(readlink -f "$(command -v sleep)")" ] && break
    sleep 0.02
  done
done

# Quiet from here: bash reports each job it sees killed on stderr.
exec 2>/dev/null
out=$("$killer" "$p")
check "it says it signalled 2 (said: $out)" [ "$out" = 2 ]
for name in "${!pid[@]}"; do
  if [ "${want[$name]}" = killed ]; then
    wait "${pid[$name]}" 2>/dev/null
    status=$?
    check "$name: killed (status $status)" [ "$status" = 137 ]
  else
    check "$name: still running" child_running "${pid[$name]}"
  fi
done
check "a second run finds none left (said: $("$killer" "$p"))" [ "$("$killer" "$p")" = 0 ]
refuses_empty() { ! "$killer" "" >/dev/null; }
check "an empty prefix is refused" refuses_empty
checks_status
