// stb_image's implementation, which its header wants in exactly one source file:
// PNG only, from memory, for the icons (fltk_icons.cpp).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
