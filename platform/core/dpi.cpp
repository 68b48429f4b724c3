// Reading a dots-per-inch setting, and twips and 96-dpi sizes at the dpi in use:
// the same on every system.
#include "platform/dpi.h"

#include <cmath>

namespace platform {
namespace {

int g_dpi = DEFAULT_DPI;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int ParseDpi(std::string_view text, bool fraction_allowed) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  std::size_t i = 0;
  long whole = 0;
  // Digits past the range cannot bring the value back into it; stop counting there
  // so that a long run of digits cannot overflow.
  while (i < text.size() && IsDigit(text[i])) {
    if (whole <= MAX_DPI) whole = whole * 10 + (text[i] - '0');
    ++i;
  }
  if (i == 0) return 0;  // no leading digit: "", "-96", ".5", "abc"
  bool round_up = false, fraction_nonzero = false;
  if (fraction_allowed && i < text.size() && text[i] == '.') {
    ++i;
    const std::size_t first = i;
    while (i < text.size() && IsDigit(text[i])) {
      if (i == first) round_up = text[i] >= '5';
      fraction_nonzero = fraction_nonzero || text[i] != '0';
      ++i;
    }
  }
  if (i != text.size()) return 0;  // "96px", "1e2", "0x60", "144.5" where not allowed
  if (whole < MIN_DPI || whole > MAX_DPI || (whole == MAX_DPI && fraction_nonzero)) return 0;
  return static_cast<int>(whole) + (round_up ? 1 : 0);
}

int DisplayDpi() { return g_dpi; }

void SetDisplayDpi(int dpi) { g_dpi = (dpi >= MIN_DPI && dpi <= MAX_DPI) ? dpi : DEFAULT_DPI; }

int TwipsToPixels(int twips) {
  return static_cast<int>(std::lround(static_cast<double>(twips) * g_dpi / TWIPS_PER_INCH));
}

int ScaledPixels(int pixels_at_96_dpi) {
  return static_cast<int>(std::lround(static_cast<double>(pixels_at_96_dpi) * g_dpi / DEFAULT_DPI));
}

}  // namespace platform
