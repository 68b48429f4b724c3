// Handle and integer types of the desktop platform the programs were designed on:
// on Windows the system's own; elsewhere our own opaque pointers, each platform file
// defining the struct behind its handle.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else

#include <cstdint>

struct DeviceContext;  // platform/core/device_context.h
struct RenderContext;  // each side's pixel-format and context file
struct GdiObject;      // platform/core/mem_bitmap.cpp

using HDC = DeviceContext*;
using HGLRC = RenderContext*;
using HGDIOBJ = GdiObject*;
using HBITMAP = GdiObject*;

using BOOL = int;  // non-zero is success
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;

#endif  // _WIN32
