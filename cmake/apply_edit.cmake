# cmake -DEDIT=edit.cmake -DSOURCE=file -DOUTPUT=file -P apply_edit.cmake
# Writes OUTPUT: SOURCE with the one edit that EDIT describes (EDIT_OLD becomes
# EDIT_NEW, EDIT_FROM says where the edit was written down). Fails, saying so, when
# the text to replace is not in SOURCE exactly once: the guide that asks for the
# edit no longer matches the code.
include(${EDIT})
file(READ ${SOURCE} text)
string(FIND "${text}" "${EDIT_OLD}" first)
if(first EQUAL -1)
  message(FATAL_ERROR "${EDIT_FROM}: the text to change is no longer in ${SOURCE}:\n${EDIT_OLD}")
endif()
string(FIND "${text}" "${EDIT_OLD}" last REVERSE)
if(NOT first EQUAL last)
  message(FATAL_ERROR "${EDIT_FROM}: the text to change is in ${SOURCE} more than once:\n${EDIT_OLD}")
endif()
string(REPLACE "${EDIT_OLD}" "${EDIT_NEW}" text "${text}")
file(WRITE ${OUTPUT} "${text}")
