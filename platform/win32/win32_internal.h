// What the Win32 platform files share. Only platform files include this.
//
// Controls are child windows of the form, made when the control is constructed; the
// form's window procedure hands their notifications back to them.
#pragma once

#include "platform/toolkit.h"

#include <string>

namespace platform {

// The form's window; controls are made as its children.
HWND FormHandle(Window& window);
// Adds a focusable child to the end of the window's tab order.
void AddTabStop(Window& window, HWND child);

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

// The face every label of the programs is drawn in, at the desktop's scale. Its
// Windows name; a machine without it (or Wine without a replacement) picks the
// nearest face the system has.
HFONT UiFont();

// A horizontal scroll bar's notification (WM_HSCROLL) from the form's procedure.
void OnScrollBarMessage(HWND bar, int code);

}  // namespace platform
