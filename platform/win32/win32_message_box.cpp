// The start-failure box over Win32: a dialog of our own, because the system's box
// draws in the system's message font, which has no Japanese glyphs on a machine
// without Windows' Japanese fonts. Text in the labels' face, one OK button, no
// icon, wide enough for its whole title.
#include "platform/win32/win32_internal.h"

#include <algorithm>

namespace platform {
namespace {

// At 96 dpi, scaled with the desktop: the system box's own spacing and button.
constexpr int MARGIN = 12;
constexpr int GAP = 12;  // between the text and the button
constexpr int BUTTON_W = 75, BUTTON_H = 23;
constexpr DWORD BOX_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

struct Content {
  const std::wstring* text;
  const std::wstring* title;
};

SIZE TextSize(HWND hwnd, HFONT font, const std::wstring& text, UINT format) {
  const HDC dc = GetDC(hwnd);
  const HGDIOBJ was = SelectObject(dc, font);
  RECT r = {0, 0, 0, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_CALCRECT | DT_NOPREFIX);
  SelectObject(dc, was);
  ReleaseDC(hwnd, dc);
  return {r.right - r.left, r.bottom - r.top};
}

// The width the title bar needs: the title in the caption font, and room for an
// icon and the three buttons a window manager may add.
int TitleWidth(HWND hwnd, const std::wstring& title) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  const HFONT caption = CreateFontIndirectW(&metrics.lfCaptionFont);
  const int text = TextSize(hwnd, caption, title, DT_SINGLELINE).cx;
  DeleteObject(caption);
  return text + GetSystemMetrics(SM_CXSMICON) + 4 * GetSystemMetrics(SM_CXSIZE) + 2 * ScaledPixels(MARGIN);
}

void Layout(HWND box, const Content& content) {
  const HFONT font = UiFont();
  const int margin = ScaledPixels(MARGIN), gap = ScaledPixels(GAP);
  const int button_w = ScaledPixels(BUTTON_W), button_h = ScaledPixels(BUTTON_H);
  const SIZE text = TextSize(box, font, *content.text, DT_LEFT);
  int client_w = std::max<int>(text.cx, button_w) + 2 * margin;
  const int client_h = margin + text.cy + gap + button_h + margin;
  RECT outer = {0, 0, client_w, client_h};
  AdjustWindowRectEx(&outer, BOX_STYLE, FALSE, WS_EX_DLGMODALFRAME);
  const int frame_w = (outer.right - outer.left) - client_w;
  client_w = std::max(client_w, TitleWidth(box, *content.title) - frame_w);
  outer = {0, 0, client_w, client_h};
  AdjustWindowRectEx(&outer, BOX_STYLE, FALSE, WS_EX_DLGMODALFRAME);

  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const HWND label =
      CreateWindowExW(0, L"STATIC", content.text->c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, margin,
                      margin, text.cx, text.cy, box, nullptr, instance, nullptr);
  const HWND ok = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                  (client_w - button_w) / 2, margin + text.cy + gap, button_w, button_h, box,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), instance, nullptr);
  SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageW(ok, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SetWindowTextW(box, content.title->c_str());

  // In the middle of the owner, or of the screen's work area.
  RECT around{};
  const HWND owner = GetWindow(box, GW_OWNER);
  if (!owner || !GetWindowRect(owner, &around)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &around, 0);
  const int w = outer.right - outer.left, h = outer.bottom - outer.top;
  SetWindowPos(box, nullptr, (around.left + around.right - w) / 2, (around.top + around.bottom - h) / 2, w, h,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetFocus(ok);
}

INT_PTR CALLBACK BoxProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: Layout(box, *reinterpret_cast<const Content*>(lparam)); return FALSE;  // the focus is set
    case WM_COMMAND:
      // OK, Enter (the default button) and Esc.
      if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) EndDialog(box, IDOK);
      return TRUE;
    case WM_CLOSE: EndDialog(box, IDOK); return TRUE;
    default: return FALSE;
  }
}

}  // namespace

void ShowFailureBox(HWND owner, const std::wstring& text, const std::wstring& title) {
  // An empty template: no menu, the system's dialog class, the title set later;
  // the controls are made when the box knows its font.
  struct alignas(4) Template {
    DLGTEMPLATE box;
    WORD menu, window_class, title;
  };
  Template empty{};
  empty.box.style = BOX_STYLE;
  empty.box.dwExtendedStyle = WS_EX_DLGMODALFRAME;
  Content content{&text, &title};
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &empty.box, owner, BoxProc,
                          reinterpret_cast<LPARAM>(&content));
}

}  // namespace platform
