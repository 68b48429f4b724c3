// XErrorTrap, a scoped handler that records instead of reporting, and the
// process-wide report for the errors that arrive outside any trap.
#include "platform/x11/x_error_trap.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {
// X error handlers are process-wide C callbacks; traps do not nest across threads,
// and every X call of the programs is made on their main thread.
bool g_error_seen = false;

int RecordError(Display*, XErrorEvent*) {
  g_error_seen = true;
  return 0;
}

// --- the report ---------------------------------------------------------------------

struct ErrorKind {
  int request = 0;  // the major opcode
  int minor = 0;    // an extension's own request; 0 for core requests
  int error = 0;
  auto Key() const { return std::tie(request, minor, error); }
  bool operator<(const ErrorKind& other) const { return Key() < other.Key(); }
};

bool g_report_installed = false;
std::string g_program, g_display_name;
std::set<ErrorKind> g_kinds_seen;
std::vector<ErrorKind> g_unprinted;

int ReportError(Display*, XErrorEvent* event) {
  ErrorKind kind{event->request_code, event->request_code >= 128 ? event->minor_code : 0, event->error_code};
  if (g_kinds_seen.insert(kind).second) g_unprinted.push_back(kind);
  return 0;
}

// An entry of Xlib's error database (XErrorDB), empty when it has none.
std::string DatabaseText(Display* display, const char* name, const std::string& message) {
  char text[256] = "";
  XGetErrorDatabaseText(display, name, message.c_str(), "", text, sizeof text);
  return text;
}

// The extension that owns a major opcode or an error code, from the server's list.
struct Extension {
  std::string name;
  int opcode = 0, first_error = 0;
};
std::vector<Extension> Extensions(Display* display) {
  std::vector<Extension> found;
  int count = 0;
  char** names = XListExtensions(display, &count);
  for (int i = 0; i < count; ++i) {
    int opcode = 0, first_event = 0, first_error = 0;
    if (XQueryExtension(display, names[i], &opcode, &first_event, &first_error)) {
      found.push_back({names[i], opcode, first_error});
    }
  }
  if (names) XFreeExtensionList(names);
  return found;
}

// "X_DestroyWindow", "X_ShmPutImage"; the opcodes when nothing names the request.
std::string RequestName(Display* display, const ErrorKind& kind, const std::vector<Extension>& extensions) {
  if (kind.request < 128) {
    std::string name = DatabaseText(display, "XRequest", std::to_string(kind.request));
    return name.empty() ? "request " + std::to_string(kind.request) : name;
  }
  for (const Extension& extension : extensions) {
    if (extension.opcode != kind.request) continue;
    std::string name = DatabaseText(display, "XRequest", extension.name + "." + std::to_string(kind.minor));
    return name.empty() ? extension.name + " request " + std::to_string(kind.minor) : name;
  }
  return "request " + std::to_string(kind.request) + "." + std::to_string(kind.minor);
}

// "BadWindow", "BadShmSeg": the database's text up to its explanation.
std::string ErrorName(Display* display, const ErrorKind& kind, const std::vector<Extension>& extensions) {
  std::string text;
  if (kind.error < 128) {
    text = DatabaseText(display, "XProtoError", std::to_string(kind.error));
  } else {
    // An extension's errors follow its first one; the nearest first error at or
    // below the code is the owner's.
    const Extension* owner = nullptr;
    for (const Extension& extension : extensions) {
      if (extension.first_error > 0 && extension.first_error <= kind.error &&
          (!owner || extension.first_error > owner->first_error)) {
        owner = &extension;
      }
    }
    if (owner) {
      text = DatabaseText(display, "XProtoError",
                          owner->name + "." + std::to_string(kind.error - owner->first_error));
    }
    if (text.empty()) {
      char fallback[256] = "";
      XGetErrorText(display, kind.error, fallback, sizeof fallback);
      text = fallback;
    }
  }
  text = text.substr(0, text.find(" ("));
  const bool named = !text.empty() && text.find_first_not_of("0123456789") != std::string::npos;
  return named ? text : "error " + std::to_string(kind.error);
}

}  // namespace

XErrorTrap::XErrorTrap(Display* display) : display_(display) {
  XSync(display_, False);  // errors of earlier requests are not ours
  outer_seen_ = g_error_seen;
  g_error_seen = false;
  previous_ = XSetErrorHandler(RecordError);
}

XErrorTrap::~XErrorTrap() {
  XSync(display_, False);
  // A trap inside another hands back to it, and what it saw counts for the outer
  // one too. The outermost hands back to the report, not to whichever handler a
  // library may have set meanwhile (Xlib's own ends the process).
  const bool nested = previous_ == RecordError;
  g_error_seen = g_error_seen || outer_seen_;
  XSetErrorHandler(nested || !g_report_installed ? previous_ : ReportError);
}

bool XErrorTrap::Failed() {
  XSync(display_, False);
  return g_error_seen;
}

namespace platform {

void InstallXErrorReport(const char* program, const char* display_name) {
  g_program = program;
  g_display_name = display_name;
  g_report_installed = true;
  XSetErrorHandler(ReportError);
}

void PrintXErrorReport(Display* display) {
  if (g_unprinted.empty()) return;
  const std::vector<ErrorKind> kinds = std::move(g_unprinted);
  g_unprinted.clear();
  bool extension_involved = false;
  for (const ErrorKind& kind : kinds) extension_involved |= kind.request >= 128 || kind.error >= 128;
  const std::vector<Extension> extensions = extension_involved ? Extensions(display) : std::vector<Extension>{};
  for (const ErrorKind& kind : kinds) {
    std::fprintf(stderr, "%s: X error on display %s: %s in %s (ignored)\n", g_program.c_str(),
                 g_display_name.c_str(), ErrorName(display, kind, extensions).c_str(),
                 RequestName(display, kind, extensions).c_str());
  }
  std::fflush(stderr);
}

}  // namespace platform
