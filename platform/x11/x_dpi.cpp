// The X desktop's dots per inch: KESTOVA_DPI, else Xft.dpi from the X resources the
// way Xft looks it up, else 96.
#include "platform/dpi.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstring>
#include <string>

namespace platform {

int DpiFromResources(const char* resources) {
  if (resources == nullptr || *resources == '\0') return 0;
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  if (database == nullptr) return 0;
  char* type = nullptr;
  XrmValue value{};
  std::string text;
  // The names Xft asks for, so "Xft.dpi", "Xft*dpi" and "*dpi" all count.
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
    text.assign(value.addr, strnlen(value.addr, value.size));
  }
  XrmDestroyDatabase(database);
  return ParseDpi(text, true);
}

int ResolveDpi(const char* override_text, const char* resources) {
  if (override_text != nullptr) {
    const int dpi = ParseDpi(override_text, false);
    if (dpi != 0) return dpi;
  }
  const int dpi = DpiFromResources(resources);
  return dpi != 0 ? dpi : DEFAULT_DPI;
}

}  // namespace platform
