// Describes a top-level window of another process from the inside, as the window
// tests under Wine need it: Wine draws controls and GL surfaces where X cannot see
// them. Waits up to ten seconds for a visible window with exactly the caption given,
// then prints (UTF-8), one a line:
//   window CLASS W H                       its client size
//   child CLASS X Y W H [edge] [owndc] [focus] [icon] [hidden] [pos=N] text=TEXT
// for each child in creation order: its client area in the parent's client
// coordinates, WS_EX_CLIENTEDGE, CS_OWNDC in its class's style (a device context of
// its own for the window's life), whether it has the keyboard focus, an icon shown,
// not WS_VISIBLE, a scroll bar's position, and its text. Exit status 1 when no such
// window showed.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const std::wstring& w) {
  if (w.empty()) return {};
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring TextOf(HWND hwnd) {
  wchar_t buffer[512] = {};
  // WM_GETTEXT reaches across processes; GetWindowText does not for controls.
  SendMessageTimeoutW(hwnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 2000, nullptr);
  return buffer;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[128] = {};
  GetClassNameW(hwnd, name, 128);
  return name;
}

struct Search {
  std::wstring caption;
  HWND found = nullptr;
};

BOOL CALLBACK FindTop(HWND hwnd, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  if (IsWindowVisible(hwnd) && TextOf(hwnd) == search->caption) {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

HWND g_top = nullptr;
HWND g_focus = nullptr;

BOOL CALLBACK PrintChild(HWND hwnd, LPARAM) {
  if (GetParent(hwnd) != g_top) return TRUE;  // direct children only
  RECT client{};
  GetClientRect(hwnd, &client);
  MapWindowPoints(hwnd, g_top, reinterpret_cast<POINT*>(&client), 2);
  const std::wstring cls = ClassOf(hwnd);
  std::printf("child %s %ld %ld %ld %ld", Utf8(cls).c_str(), client.left, client.top, client.right - client.left,
              client.bottom - client.top);
  if (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) std::printf(" edge");
  if (GetClassLongPtrW(hwnd, GCL_STYLE) & CS_OWNDC) std::printf(" owndc");
  if (hwnd == g_focus) std::printf(" focus");
  const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
  // An icon control that holds an icon: the message box keeps an empty one when
  // it is asked for none.
  DWORD_PTR icon = 0;
  if (lstrcmpiW(cls.c_str(), L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON &&
      SendMessageTimeoutW(hwnd, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 2000, &icon) && icon != 0)
    std::printf(" icon");
  if (!(style & WS_VISIBLE)) std::printf(" hidden");
  if (lstrcmpiW(cls.c_str(), L"ScrollBar") == 0) std::printf(" pos=%d", GetScrollPos(hwnd, SB_CTL));
  std::printf(" text=%s\n", Utf8(TextOf(hwnd)).c_str());
  return TRUE;
}

}  // namespace

int main() {
  // Dpi-aware like the programs it reads: Wine 10, as Windows does, scales what an
  // unaware process sees of other windows to 96 dpi, which would hide the sizes under test.
  SetProcessDPIAware();
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc != 2) {
    std::fprintf(stderr, "usage: win_probe CAPTION\n");
    return 2;
  }
  Search search{argv[1]};
  for (int i = 0; i < 100 && !search.found; ++i) {
    EnumWindows(FindTop, reinterpret_cast<LPARAM>(&search));
    if (!search.found) Sleep(100);
  }
  if (!search.found) {
    std::fprintf(stderr, "win_probe: no window with that caption\n");
    return 1;
  }
  g_top = search.found;
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (GetGUIThreadInfo(GetWindowThreadProcessId(g_top, nullptr), &info)) g_focus = info.hwndFocus;
  RECT client{};
  GetClientRect(g_top, &client);
  std::printf("window %s %ld %ld\n", Utf8(ClassOf(g_top)).c_str(), client.right, client.bottom);
  EnumChildWindows(g_top, PrintChild, 0);
  std::fflush(stdout);
  return 0;
}
