// The picture holder over Win32: a memory device context holding a 32-bit section
// as its persistent image, shown in a child window of its own with a sunken edge.
// Its handle is that memory context, so BitBlt from it reads the printed image.
#include "platform/win32/win32_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {
namespace {

constexpr wchar_t PICTURE_CLASS[] = L"KestovaPicture";
constexpr int BORDER = 2;  // the system's client edge, as on the drawing surface

LRESULT CALLBACK PictureProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// A packed bitmap file's header fields, read byte by byte (the file may sit at any
// address).
std::uint32_t Le32(const unsigned char* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

}  // namespace

struct SidePicture {
  PictureHolder::Impl* core = nullptr;
  HWND hwnd = nullptr;
  HDC dc = nullptr;  // memory context holding `bitmap`
  HBITMAP bitmap = nullptr;
  HGDIOBJ initial_bitmap = nullptr;
  HFONT font = nullptr;
  std::string family;

  // A fresh image of the inner area in the face colour.
  bool MakeImage(int w, int h) {
    if (w <= 0 || h <= 0) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP made = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!made) return false;
    SelectObject(dc, made);
    if (bitmap) DeleteObject(bitmap);
    bitmap = made;
    core->inner_w = w;
    core->inner_h = h;
    RECT all = {0, 0, w, h};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    return true;
  }

  void Fit() {
    SetWindowPos(hwnd, HWND_TOP, 0, 0, core->inner_w + 2 * BORDER, core->inner_h + 2 * BORDER,
                 SWP_NOMOVE | SWP_NOACTIVATE);
    InvalidateRect(hwnd, nullptr, FALSE);
  }
};

namespace {

LRESULT CALLBACK PictureProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint{};
    const HDC screen = BeginPaint(hwnd, &paint);
    auto* picture = reinterpret_cast<SidePicture*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (picture && picture->dc)
      BitBlt(screen, 0, 0, picture->core->inner_w, picture->core->inner_h, picture->dc, 0, 0, SRCCOPY);
    EndPaint(hwnd, &paint);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace

SidePicture* SystemCalls::MakePicture(SideWindow* window, PictureHolder::Impl& core, const PixelRect& r) {
  RegisterWindowClass(PICTURE_CLASS, PictureProc, 0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  auto* picture = new SidePicture;
  picture->core = &core;
  core.edge = BORDER;
  picture->hwnd =
      CreateWindowExW(WS_EX_CLIENTEDGE, PICTURE_CLASS, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, r.x, r.y, r.w,
                      r.h, FormHandle(window), nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(picture->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(picture));
  // Above a drawing surface made before it.
  SetWindowPos(picture->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  picture->dc = CreateCompatibleDC(nullptr);
  picture->initial_bitmap = GetCurrentObject(picture->dc, OBJ_BITMAP);
  picture->MakeImage(std::max(0, r.w - 2 * BORDER), std::max(0, r.h - 2 * BORDER));
  return picture;
}

void SystemCalls::FreePicture(SidePicture* picture) {
  if (IsWindow(picture->hwnd)) SetWindowLongPtrW(picture->hwnd, GWLP_USERDATA, 0);
  SelectObject(picture->dc, picture->initial_bitmap);
  if (picture->bitmap) DeleteObject(picture->bitmap);
  if (picture->font) DeleteObject(picture->font);
  DeleteDC(picture->dc);
  delete picture;
}

bool SystemCalls::SetPicture(SidePicture* picture, const unsigned char* file, std::size_t size, int* width,
                             int* height) {
  // A bitmap file: its 14-byte file header, then a BITMAPINFO, then the pixels.
  constexpr std::size_t FILE_HEADER = 14;
  if (size < FILE_HEADER + sizeof(BITMAPINFOHEADER) || file[0] != 'B' || file[1] != 'M') return false;
  const std::uint32_t bits_at = Le32(file + 10);
  BITMAPINFOHEADER header{};
  std::memcpy(&header, file + FILE_HEADER, sizeof header);
  if (header.biSize < sizeof header || header.biWidth <= 0 || header.biHeight == 0 || header.biWidth > 32768 ||
      std::abs(header.biHeight) > 32768 || header.biCompression != BI_RGB || bits_at >= size)
    return false;
  const int w = header.biWidth, h = std::abs(header.biHeight);
  const std::size_t stride = (static_cast<std::size_t>(w) * header.biBitCount + 31) / 32 * 4;
  if (stride * static_cast<std::size_t>(h) > size - bits_at) return false;
  if (!picture->MakeImage(w, h)) return false;
  // The header and colour table are copied out: the file need not be aligned.
  std::vector<unsigned char> info(file + FILE_HEADER, file + bits_at);
  SetDIBitsToDevice(picture->dc, 0, 0, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0, static_cast<UINT>(h),
                    file + bits_at, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
  picture->Fit();
  *width = w;
  *height = h;
  return true;
}

void SystemCalls::SetPictureFont(SidePicture* picture, const std::string& face, int pixels, bool bold) {
  if (picture->font) DeleteObject(picture->font);
  // The face asked for where the machine has it, else a proportional one that has
  // the glyphs, as the programs' own face is.
  const std::wstring wanted = Widen(face);
  const std::wstring& used = FaceInstalled(wanted) ? wanted : ProportionalJapaneseFace();
  picture->font =
      CreateFontW(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, FaceCharset(used),
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, used.c_str());
  picture->family.clear();
  if (!picture->font) return;
  SelectObject(picture->dc, picture->font);
  wchar_t name[LF_FACESIZE] = {};
  if (GetTextFaceW(picture->dc, LF_FACESIZE, name) > 0) picture->family = Narrow(name);
}

std::string SystemCalls::PictureFamily(SidePicture* picture) { return picture->family; }

int SystemCalls::PrintPicture(SidePicture* picture, const PictureText& t) {
  const HDC dc = picture->dc;
  if (picture->font) SelectObject(dc, picture->font);
  SetTextColor(dc, t.color);
  SetBkMode(dc, TRANSPARENT);
  const std::wstring text = Widen(t.utf8);
  TextOutW(dc, static_cast<int>(std::lround(t.x)), static_cast<int>(std::lround(t.y)), text.c_str(),
           static_cast<int>(text.size()));
  GdiFlush();
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  InvalidateRect(picture->hwnd, nullptr, FALSE);
  return static_cast<int>(metrics.tmHeight);
}

HDC SystemCalls::PictureDc(SidePicture* picture) { return picture->dc; }

}  // namespace platform
