// Pixel formats and rendering contexts on a device context, as the programs call
// them: on Windows the system's (gdi32, opengl32); elsewhere each side's own, on GLX
// 1.3 (x11/glx_context.cpp), WebGL (web/web_context.cpp) or memory (null/null_context.cpp).
#pragma once

#include "platform/handles.h"

#ifndef _WIN32

// The pixel-format request, laid out field for field as the platform publishes it.
struct PIXELFORMATDESCRIPTOR {
  WORD nSize;
  WORD nVersion;
  DWORD dwFlags;
  BYTE iPixelType;
  BYTE cColorBits;
  BYTE cRedBits;
  BYTE cRedShift;
  BYTE cGreenBits;
  BYTE cGreenShift;
  BYTE cBlueBits;
  BYTE cBlueShift;
  BYTE cAlphaBits;
  BYTE cAlphaShift;
  BYTE cAccumBits;
  BYTE cAccumRedBits;
  BYTE cAccumGreenBits;
  BYTE cAccumBlueBits;
  BYTE cAccumAlphaBits;
  BYTE cDepthBits;
  BYTE cStencilBits;
  BYTE cAuxBuffers;
  BYTE iLayerType;
  BYTE bReserved;
  DWORD dwLayerMask;
  DWORD dwVisibleMask;
  DWORD dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "the request is 40 bytes");

constexpr DWORD PFD_DOUBLEBUFFER = 0x1;
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x4;
constexpr DWORD PFD_SUPPORT_OPENGL = 0x20;
constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_MAIN_PLANE = 0;

// 1-based index of the offered format closest to the request, 0 when none is
// offered (no window, or a display without GLX).
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request);
// Non-zero on success. A window's format can be set only once.
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* request);
// A new context for the device context's pixel format, or null.
HGLRC wglCreateContext(HDC dc);
// Binds context and device context to the calling thread; (null, null) releases
// the thread's current context. Non-zero on success.
BOOL wglMakeCurrent(HDC dc, HGLRC context);
BOOL wglDeleteContext(HGLRC context);
// Presents the back buffer of a double-buffered surface.
BOOL SwapBuffers(HDC dc);

// For tests that read a frame before it is shown: called with the surface's device
// context at the start of every SwapBuffers, null to stop. Ours (Windows presents by
// itself).
using PresentObserver = void (*)(HDC dc);
void WglObservePresents(PresentObserver observer);

#endif  // _WIN32

// Why the last call of ChoosePixelFormat, SetPixelFormat, wglCreateContext or
// wglMakeCurrent failed, as a few plain English words for a one-line report ("no
// pixel format matches"); null when that call succeeded. Ours on both systems.
const char* WglLastError();

// For the opt-in GL check: contexts made from now on are asked to be debug contexts,
// so that a driver with KHR_debug reports its errors in words. Where the system
// offers no such request (Windows here) this does nothing. Ours on both systems.
void WglRequestDebugContext(bool request);
// The address of a GL entry point beyond OpenGL 1.1 for the current context, or
// null when the driver has none. Ours on both systems.
void* WglProcAddress(const char* name);
