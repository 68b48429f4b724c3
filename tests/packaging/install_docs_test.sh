# What `cmake --install` puts beside the programs for a reader. Each manual page is
# found by man in section 1, renders with no warning from man or groff, has the
# usual sections in order, and agrees with the program: its caption, and the line
# and status of a start without a display, run for real. The copyright file names
# only files that exist and carries LICENSE's own text; the changelog is this version's.
: "${KESTOVA_BUILD_DIR:?}" "${KESTOVA_SOURCE_DIR:?}" "${KESTOVA_VERSION:?}"
work=$(mktemp -d)
prefix="$work/prefix"
export KESTOVA_BIN="$prefix/bin"
. "$KESTOVA_E2E_LIB"
at_exit 'rm -rf "$work"'

if ! cmake --install "$KESTOVA_BUILD_DIR" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  fail "cmake --install installs into a scratch prefix"
  finish
  exit 1
fi

SECTIONS="NAME SYNOPSIS DESCRIPTION OPTIONS USAGE ENVIRONMENT EXIT STATUS FILES SEE ALSO"
for name in kestova1 kestova2 kestova3 kestova4; do
  page=$(man -M "$prefix/share/man" -w "$name" 2>/dev/null)
  if [ "$page" != "$prefix/share/man/man1/$name.1.gz" ]; then
    fail "$name: man finds its page in section 1 of the installed tree (found '$page')"
    continue
  fi
  pass "$name: man finds its page in section 1 of the installed tree"
  # The way lintian runs man over a package's pages, then groff on its own.
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  check "$name: man --warnings says nothing${warnings:+: $warnings}" [ -z "$warnings" ]
  warnings=$(gzip -dc "$page" | groff -ww -man -k -Tutf8 -z 2>&1)
  check "$name: groff -ww says nothing${warnings:+: $warnings}" [ -z "$warnings" ]

  text=$(MANWIDTH=100 man -E UTF-8 -l "$page" 2>/dev/null)
  headings=$(grep -E '^[A-Z][A-Z ]+$' <<<"$text" | tr '\n' ' ')
  check "$name: sections are $SECTIONS (got $headings)" [ "$headings" = "$SECTIONS " ]
  check "$name: the page gives the caption $(caption "$name")" grep -qF "“$(caption "$name")”" <<<"$text"

  # The page's example of a start without a display is what the program prints.
  said=$(grep -E "^ +$name: cannot open display" <<<"$text" | sed 's/^ *//')
  start_program "$name" -u DISPLAY
  wait_exit 10
  check "$name: without a display it exits with status 1, as the page says (got $EXIT_STATUS)" \
    [ "$EXIT_STATUS" = 1 ]
  check "$name: and prints the page's line '$said'" [ -n "$said" -a "$(cat "$PROGRAM_ERR")" = "$said" ]
  rm -f "$PROGRAM_ERR"
done

copyright="$prefix/share/doc/kestova/copyright"
# The Files: fields name paths of the source tree, which can move under them.
read -ra patterns <<<"$(sed -n 's/^Files: //p' "$copyright" | tr '\n' ' ')"
for pattern in "${patterns[@]}"; do
  check "copyright: '$pattern' names files of the source tree" \
    bash -c 'cd "$1" && compgen -G "$2" >/dev/null' _ "$KESTOVA_SOURCE_DIR" "$pattern"
done
# The stand-alone Expat paragraph (one that follows a blank line), unfolded.
expat=$(awk 'prev == "" && /^License: Expat$/ { on = 1; prev = $0; next }
             on && !/^ / { exit }
             on { sub(/^ /, ""); if ($0 == ".") $0 = ""; print }
             { prev = $0 }' "$copyright")
licence=$(sed -n '/^Permission is hereby granted/,$p' "$KESTOVA_SOURCE_DIR/LICENSE")
check "copyright: the Expat text is LICENSE's, word for word" [ -n "$licence" -a "$expat" = "$licence" ]

version=$(gzip -dc "$prefix/share/doc/kestova/changelog.gz" | dpkg-parsechangelog -l - -S Version)
check "changelog: the latest entry is this version, $KESTOVA_VERSION (got $version)" \
  [ "$version" = "$KESTOVA_VERSION" ]

finish
