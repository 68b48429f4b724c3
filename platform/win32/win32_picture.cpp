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
constexpr double POINTS_PER_INCH = 72.0;
constexpr double PIXELS_PER_INCH = 96.0;

LRESULT CALLBACK PictureProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// A packed bitmap file's header fields, read byte by byte (the file may sit at any
// address).
std::uint32_t Le32(const unsigned char* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

}  // namespace

struct PictureHolder::Impl {
  HWND hwnd = nullptr;
  HDC dc = nullptr;  // memory context holding `bitmap`
  HBITMAP bitmap = nullptr;
  HGDIOBJ initial_bitmap = nullptr;
  HFONT font = nullptr;
  int inner_w = 0, inner_h = 0;
  std::string family;
  int font_px = 0;
  DWORD fore_color = 0;
  float current_x = 0, current_y = 0;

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
    inner_w = w;
    inner_h = h;
    RECT all = {0, 0, w, h};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    return true;
  }

  void Fit() {
    SetWindowPos(hwnd, HWND_TOP, 0, 0, inner_w + 2 * BORDER, inner_h + 2 * BORDER, SWP_NOMOVE | SWP_NOACTIVATE);
    InvalidateRect(hwnd, nullptr, FALSE);
  }
};

namespace {

LRESULT CALLBACK PictureProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint{};
    const HDC screen = BeginPaint(hwnd, &paint);
    auto* impl = reinterpret_cast<PictureHolder::Impl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (impl && impl->dc) BitBlt(screen, 0, 0, impl->inner_w, impl->inner_h, impl->dc, 0, 0, SRCCOPY);
    EndPaint(hwnd, &paint);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace

PictureHolder::PictureHolder(Window& parent, const TwipsRect& rect) : impl_(new Impl) {
  RegisterWindowClass(PICTURE_CLASS, PictureProc, 0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  const PixelRect r = ToPixels(rect);
  impl_->hwnd = CreateWindowExW(WS_EX_CLIENTEDGE, PICTURE_CLASS, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, r.x,
                                r.y, r.w, r.h, FormHandle(parent), nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(impl_->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(impl_.get()));
  // Above a drawing surface made before it.
  SetWindowPos(impl_->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  impl_->dc = CreateCompatibleDC(nullptr);
  impl_->initial_bitmap = GetCurrentObject(impl_->dc, OBJ_BITMAP);
  impl_->MakeImage(std::max(0, r.w - 2 * BORDER), std::max(0, r.h - 2 * BORDER));
}

PictureHolder::~PictureHolder() {
  if (IsWindow(impl_->hwnd)) SetWindowLongPtrW(impl_->hwnd, GWLP_USERDATA, 0);
  SelectObject(impl_->dc, impl_->initial_bitmap);
  if (impl_->bitmap) DeleteObject(impl_->bitmap);
  if (impl_->font) DeleteObject(impl_->font);
  DeleteDC(impl_->dc);
}

bool PictureHolder::SetPicture(const unsigned char* file, std::size_t size) {
  // A bitmap file: its 14-byte file header, then a BITMAPINFO, then the pixels.
  constexpr std::size_t FILE_HEADER = 14;
  if (file == nullptr || size < FILE_HEADER + sizeof(BITMAPINFOHEADER) || file[0] != 'B' || file[1] != 'M')
    return false;
  const std::uint32_t bits_at = Le32(file + 10);
  BITMAPINFOHEADER header{};
  std::memcpy(&header, file + FILE_HEADER, sizeof header);
  if (header.biSize < sizeof header || header.biWidth <= 0 || header.biHeight == 0 || header.biWidth > 32768 ||
      std::abs(header.biHeight) > 32768 || header.biCompression != BI_RGB || bits_at >= size)
    return false;
  const int w = header.biWidth, h = std::abs(header.biHeight);
  const std::size_t stride = (static_cast<std::size_t>(w) * header.biBitCount + 31) / 32 * 4;
  if (stride * static_cast<std::size_t>(h) > size - bits_at) return false;
  if (!impl_->MakeImage(w, h)) return false;
  // The header and colour table are copied out: the file need not be aligned.
  std::vector<unsigned char> info(file + FILE_HEADER, file + bits_at);
  SetDIBitsToDevice(impl_->dc, 0, 0, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0, static_cast<UINT>(h),
                    file + bits_at, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
  impl_->Fit();
  return true;
}

void PictureHolder::SetFont(const std::string& face, float points, bool bold) {
  if (impl_->font) DeleteObject(impl_->font);
  impl_->font_px = static_cast<int>(std::lround(points * PIXELS_PER_INCH / POINTS_PER_INCH));
  // The face asked for where the machine has it, else a proportional one that has
  // the glyphs, as the programs' own face is.
  const std::wstring wanted = Widen(face);
  const std::wstring& used = FaceInstalled(wanted) ? wanted : ProportionalJapaneseFace();
  impl_->font =
      CreateFontW(-impl_->font_px, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, FaceCharset(used),
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, used.c_str());
  impl_->family.clear();
  if (!impl_->font) return;
  SelectObject(impl_->dc, impl_->font);
  wchar_t name[LF_FACESIZE] = {};
  if (GetTextFaceW(impl_->dc, LF_FACESIZE, name) > 0) impl_->family = Narrow(name);
}

std::string PictureHolder::FontFamily() const { return impl_->family; }
int PictureHolder::FontPixels() const { return impl_->font_px; }
void PictureHolder::SetForeColor(DWORD color) { impl_->fore_color = color & 0xFFFFFF; }
DWORD PictureHolder::ForeColor() const { return impl_->fore_color; }
float PictureHolder::CurrentX() const { return impl_->current_x; }
float PictureHolder::CurrentY() const { return impl_->current_y; }
void PictureHolder::SetCurrentX(float x) { impl_->current_x = x; }
void PictureHolder::SetCurrentY(float y) { impl_->current_y = y; }

void PictureHolder::Print(const std::string& utf8) {
  const HDC dc = impl_->dc;
  if (impl_->font) SelectObject(dc, impl_->font);
  SetTextColor(dc, impl_->fore_color);
  SetBkMode(dc, TRANSPARENT);
  const std::wstring text = Widen(utf8);
  TextOutW(dc, static_cast<int>(std::lround(impl_->current_x)), static_cast<int>(std::lround(impl_->current_y)),
           text.c_str(), static_cast<int>(text.size()));
  GdiFlush();
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  impl_->current_x = 0;
  impl_->current_y += static_cast<float>(metrics.tmHeight);
  InvalidateRect(impl_->hwnd, nullptr, FALSE);
}

HDC PictureHolder::hDC() const { return impl_->dc; }
int PictureHolder::Width() const { return impl_->inner_w + 2 * BORDER; }
int PictureHolder::Height() const { return impl_->inner_h + 2 * BORDER; }
float PictureHolder::ScaleWidth() const { return static_cast<float>(impl_->inner_w); }
float PictureHolder::ScaleHeight() const { return static_cast<float>(impl_->inner_h); }

}  // namespace platform
