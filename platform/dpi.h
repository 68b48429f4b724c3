// How twips (1/1440 inch) and the programs' 96-dpi pixel sizes become pixels on
// this desktop: at the dots per inch it asks for, 96 when it asks for none.
#pragma once

#include <string_view>

namespace platform {

constexpr int DEFAULT_DPI = 96;
constexpr int MIN_DPI = 48;  // a value outside this range is taken for a mistake
constexpr int MAX_DPI = 480;
constexpr int TWIPS_PER_INCH = 1440;
// Names a whole number of dots per inch that wins over the desktop's own
// (Xft.dpi on X, the system dpi on Windows).
constexpr const char* DPI_VARIABLE = "KESTOVA_DPI";

// The dots per inch a text names, rounded to a whole number; 0 when it is not a
// number, or lies outside MIN_DPI to MAX_DPI. Blanks around it are allowed; a
// fraction ("144.5") only when fraction_allowed.
int ParseDpi(std::string_view text, bool fraction_allowed);
#ifndef _WIN32
// Xft.dpi from X resources in the resource manager's text format (as xrdb loads
// them); 0 when it is absent or not a sane number.
int DpiFromResources(const char* resources);
// The override when it is sane, else Xft.dpi when it is sane, else DEFAULT_DPI.
// Either may be null.
int ResolveDpi(const char* override_text, const char* resources);
#endif  // _WIN32

// The dots per inch everything is sized at. OpenDisplay sets it from the desktop;
// until then, and for any value outside the sane range, it is DEFAULT_DPI.
int DisplayDpi();
void SetDisplayDpi(int dpi);

// Twips to whole pixels at DisplayDpi(), to the nearest pixel.
int TwipsToPixels(int twips);
// A size the programs were drawn at for 96 dpi (a border, a font), at DisplayDpi().
int ScaledPixels(int pixels_at_96_dpi);

}  // namespace platform
