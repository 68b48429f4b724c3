# What a student meets who makes a guide's exercise by hand in the scene and then
# runs the tests: the exercise's copy cannot be made, and the build says why in the
# student's words and how to put the original back. Each case edits a scratch copy
# of a scene and applies the build's own edit of that exercise to it.
: "${KESTOVA_SOURCE_DIR:?}" "${KESTOVA_EXERCISE_DIR:?the build folder of tests/exercises}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
ok() { echo "ok: $*"; }
bad() {
  echo "FAIL: $*" >&2
  failed=1
}

# apply PROGRAM N SOURCE OUTPUT: the build's edit of that exercise; its messages go
# to $work/said, joined into one line, since CMake wraps them as it likes.
apply() {
  local status=0
  cmake -DEDIT="$KESTOVA_EXERCISE_DIR/$1/$2/edit.cmake" -DSOURCE="$3" -DOUTPUT="$4" \
    -P "$KESTOVA_SOURCE_DIR/cmake/apply_edit.cmake" >"$work/raw" 2>&1 || status=$?
  tr -s ' \n' '  ' <"$work/raw" >"$work/said"
  return "$status"
}
says() { grep -qF -- "$1" "$work/said"; }

# The exercise made by hand: an exercise that replaces a line, one that only adds
# a line, one that only deletes one.
#   program exercise file
made=(
  "kestova4 3 samples/texture/texture_scene.cpp"
  "kestova3 4 samples/lighting/lighting_scene.cpp"
  "kestova1 5 samples/draw2d/draw2d_scene.cpp"
)
for row in "${made[@]}"; do
  read -r program n file <<<"$row"
  what="$program exercise $n made by hand in $file"
  if ! apply "$program" "$n" "$KESTOVA_SOURCE_DIR/$file" "$work/by_hand.cpp"; then
    bad "$what: the edit applies to the scene as it ships"
    cat "$work/raw" >&2
    continue
  fi
  if apply "$program" "$n" "$work/by_hand.cpp" "$work/again.cpp"; then
    bad "$what: applying it again fails"
    continue
  fi
  for words in "docs/$program.md, exercise $n: this exercise is already made in the source" \
    "$file holds its new text" "The tests check the programs as they ship" \
    "scripts/run $program" "git diff $file" "git checkout -- $file"; do
    if says "$words"; then ok "$what: says \"$words\""; else bad "$what: says \"$words\""; fi
  done
done

# The text the exercise changes, changed in another way: the source no longer holds
# what the guide shows.
file=samples/texture/texture_scene.cpp
sed 's/{GL_FRONT, GL_BACK}/{GL_FRONT, GL_FRONT}/' "$KESTOVA_SOURCE_DIR/$file" >"$work/other.cpp"
if cmp -s "$work/other.cpp" "$KESTOVA_SOURCE_DIR/$file"; then
  bad "the scratch change changed the scene's copy"
elif apply kestova4 3 "$work/other.cpp" "$work/out.cpp"; then
  bad "kestova4 exercise 3 on a scene changed otherwise: the edit fails"
else
  for words in "docs/kestova4.md, exercise 3: the source no longer holds what the guide shows" \
    "constexpr GLenum PASSES[] = {GL_FRONT, GL_BACK};" "git checkout -- $file"; do
    if says "$words"; then ok "a scene changed otherwise: says \"$words\""; else bad "a scene changed otherwise: says \"$words\""; fi
  done
  if says "already made"; then bad "a scene changed otherwise: not called already made"; fi
fi

# The scene as it ships takes the edit, and only it changes.
apply kestova4 3 "$KESTOVA_SOURCE_DIR/$file" "$work/out.cpp" || bad "kestova4 exercise 3 applies to the scene"
changed=$(diff "$KESTOVA_SOURCE_DIR/$file" "$work/out.cpp" | grep -c '^[<>]')
if [ "$changed" = 2 ] && grep -qF '{GL_BACK, GL_FRONT}' "$work/out.cpp"; then
  ok "the scene as it ships: exercise 3 changes its one line"
else
  bad "the scene as it ships: exercise 3 changes its one line ($changed lines differ)"
fi
exit "$failed"
