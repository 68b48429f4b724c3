# Compiles the programs' icons into a C++ table at build time, from the PNG files the
# package installs: cmake -DICONS=<folder of SIZExSIZE folders> -DOUTPUT=... -P embed_icons.cmake
file(GLOB pngs RELATIVE "${ICONS}" "${ICONS}/*/*.png")
list(SORT pngs COMPARE NATURAL)
set(arrays "")
set(rows "")
set(index 0)
foreach(png IN LISTS pngs)
  get_filename_component(program "${png}" NAME_WE)
  file(READ "${ICONS}/${png}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n  " bytes "${bytes}")
  string(APPEND arrays "// ${png}\nconst unsigned char ICON_${index}[] = {\n  ${bytes}\n};\n")
  string(APPEND rows "    {\"${program}\", ICON_${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${ICONS} at build time; do not edit.
#include \"platform/x11/program_icons.h\"

namespace platform {
namespace {
${arrays}}  // namespace

const ProgramIcon PROGRAM_ICONS[] = {
${rows}};
const std::size_t PROGRAM_ICON_COUNT = ${index};

}  // namespace platform
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
