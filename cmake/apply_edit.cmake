# cmake -DEDIT=edit.cmake -DSOURCE=file -DOUTPUT=file -P apply_edit.cmake
# Writes OUTPUT: SOURCE with the one edit that EDIT describes (EDIT_OLD becomes
# EDIT_NEW; EDIT_FROM names the guide and the exercise, EDIT_FILE the file as the
# guide names it, EDIT_PROGRAM the program). Fails, saying so in the student's words,
# when the text to replace is not in SOURCE exactly once: either the exercise is
# already made in the source, or the source no longer holds what the guide shows.
include(${EDIT})
file(READ ${SOURCE} text)

# How to get the original back and what to run meanwhile, for every failure: the
# tests build each exercise from the scenes as they ship. CMake wraps each paragraph
# of a message itself and keeps indented lines as they are.
set(restore "The tests check the programs as they ship: they make each exercise on a copy "
            "of the original scene. To try your change, run only that program:\n"
            "  scripts/run ${EDIT_PROGRAM}\n"
            "To see what you changed, and to put the original back before you run the tests:\n"
            "  git diff ${EDIT_FILE}\n"
            "  git checkout -- ${EDIT_FILE}\n")
string(JOIN "" restore ${restore})
# The guide's text, indented, so that it is shown line for line.
string(REPLACE "\n" "\n    " shown "    ${EDIT_OLD}")

string(FIND "${text}" "${EDIT_OLD}" first)
string(FIND "${text}" "${EDIT_NEW}" made)
# An exercise that only adds lines keeps its old text inside the new one, so the
# old text alone cannot tell a made exercise from an unmade one.
string(FIND "${EDIT_NEW}" "${EDIT_OLD}" adds)
if(NOT made EQUAL -1 AND (first EQUAL -1 OR NOT adds EQUAL -1))
  message(FATAL_ERROR "${EDIT_FROM}: this exercise is already made in the source: "
                      "${EDIT_FILE} holds its new text.\n" "${restore}")
endif()
if(first EQUAL -1)
  message(FATAL_ERROR "${EDIT_FROM}: the source no longer holds what the guide shows: "
                      "${EDIT_FILE} has lost the text this exercise changes, changed by hand "
                      "or by another exercise (or the guide no longer matches the code). "
                      "The guide shows:\n" "${shown}\n" "${restore}")
endif()
string(FIND "${text}" "${EDIT_OLD}" last REVERSE)
if(NOT first EQUAL last)
  message(FATAL_ERROR "${EDIT_FROM}: ${EDIT_FILE} holds the text this exercise changes more "
                      "than once, so the guide's edit is not clear. The guide shows:\n"
                      "${shown}\n" "${restore}")
endif()
string(REPLACE "${EDIT_OLD}" "${EDIT_NEW}" text "${text}")
file(WRITE ${OUTPUT} "${text}")
