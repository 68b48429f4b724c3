# What `cmake --install` puts beside the programs for a reader. Each manual page is
# found by man in section 1, renders with no warning from man or groff, in UTF-8 and
# in the C locale (where its Japanese is romanised), has the usual sections in order,
# names where its guide is installed, and agrees with the program: its caption, and
# the line and status of a start without a display, run for real. The guide pages
# are installed with the animations and sources they name. The copyright file names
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
docdir="$prefix/share/doc/kestova"
romaji() {  # the caption as the C locale shows it: the romanisation its manual's parts give
  sed -n 's/^set(CAPTION_ROMAJI "\(.*\)")$/\1/p' "$KESTOVA_SOURCE_DIR/$(programs "$1" manual)"
}
for name in $(programs); do
  check "$name: its manual's parts give the caption romanised ($(romaji "$name"))" \
    grep -q '^OpenGL riyou sanpuru -- [ -~]*[^ ]$' <<<"$(romaji "$name")"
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

  # A terminal in the C locale: man formats for ASCII, which has no Japanese glyphs.
  warnings=$(MANWIDTH=80 LC_ALL=C man --warnings -l "$page" 2>&1 >/dev/null)
  check "$name: in the C locale man --warnings says nothing${warnings:+: $warnings}" [ -z "$warnings" ]
  text_c=$(MANWIDTH=100 LC_ALL=C man -l "$page" 2>/dev/null)
  check "$name: in the C locale the page gives the caption romanised, \"$(romaji "$name")\"" \
    grep -qF "\"$(romaji "$name")\"" <<<"$text_c"

  text=$(MANWIDTH=100 man -E UTF-8 -l "$page" 2>/dev/null)
  headings=$(grep -E '^[A-Z][A-Z ]+$' <<<"$text" | tr '\n' ' ')
  check "$name: sections are $SECTIONS (got $headings)" [ "$headings" = "$SECTIONS " ]
  check "$name: the page gives the caption $(caption "$name")" grep -qF "“$(caption "$name")”" <<<"$text"
  check "$name: and its romanisation" grep -qF "“$(romaji "$name")”" <<<"$text"

  # SEE ALSO names the guide where the package puts it, and it is installed there.
  see_also=$(sed -n '/^SEE ALSO$/,$p' <<<"$text" | tr -s ' \n' '  ')
  check "$name: SEE ALSO names /usr/share/doc/kestova/$name.md" grep -qF "/usr/share/doc/kestova/$name.md" <<<"$see_also"
  check "$name: SEE ALSO no longer sends the reader to the source tree" \
    bash -c '! grep -qi "source tree" <<<"$1"' _ "$see_also"
  guide="$docdir/$name.md"
  check "$name: its guide page is installed as it is in docs/" cmp -s "$guide" "$KESTOVA_SOURCE_DIR/$(programs "$name" guide)"
  # Every animation and diagram the guide shows, the glossary it links and every source
  # it names, at the path it gives: the pictures and the glossary beside it, the
  # sources under examples/, each the source tree's own.
  read -ra images <<<"$(grep -oE '\]\((images/|diagrams/|glossary\.md)[^)#]*' "$guide" 2>/dev/null |
    sed 's/^](//' | sort -u | tr '\n' ' ')"
  read -ra sources <<<"$(grep -oE '`samples/[^`]+`' "$guide" 2>/dev/null | tr -d '`' | tr '\n' ' ')"
  check "$name: its guide shows an animation and a diagram, links the glossary and names sources (${#images[@]}, ${#sources[@]})" \
    [ ${#images[@]} -ge 3 -a ${#sources[@]} -ge 1 ]
  for file in "${images[@]}"; do
    check "$name: the guide's $file is installed beside it" cmp -s "$docdir/$file" "$KESTOVA_SOURCE_DIR/docs/$file"
  done
  for file in "${sources[@]}"; do
    check "$name: the guide's $file is installed under examples/" \
      cmp -s "$docdir/examples/$file" "$KESTOVA_SOURCE_DIR/$file"
  done

  # The page's example of a start without a display is what the program prints.
  said=$(grep -E "^ +$name: cannot open display" <<<"$text" | sed 's/^ *//')
  start_program "$name" -u DISPLAY
  wait_exit 10
  check "$name: without a display it exits with status 1, as the page says (got $EXIT_STATUS)" \
    [ "$EXIT_STATUS" = 1 ]
  check "$name: and prints the page's line '$said'" [ -n "$said" -a "$(cat "$PROGRAM_ERR")" = "$said" ]
  rm -f "$PROGRAM_ERR"
done

# Each sample's sources, every one, with the picture kestova4 embeds; no build rules,
# which belong to the whole tree.
missing=$(cd "$KESTOVA_SOURCE_DIR" && for file in samples/*/*.cpp samples/*/*.h samples/*/*.bmp; do
  cmp -s "$file" "$docdir/examples/$file" || echo "$file"
done)
check "every sample's sources are installed under examples/${missing:+ (not: $missing)}" [ -z "$missing" ]
check "no build rules under examples/" [ -z "$(find "$docdir/examples" -name 'CMakeLists.txt' -o -name '*.cmake')" ]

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
