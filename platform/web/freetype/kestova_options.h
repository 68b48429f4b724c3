/* FreeType's own options, less zlib: the browser build reads only a plain TrueType file. */
#include <freetype/config/ftoption.h>
#undef FT_CONFIG_OPTION_USE_ZLIB
