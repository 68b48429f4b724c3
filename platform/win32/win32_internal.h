// What the Win32 platform files share. Only platform files include this.
//
// Controls are child windows of the form, made when the control is constructed; the
// form's window procedure hands their notifications back to them.
#pragma once

#include "platform/core/core.h"
#include "platform/core/side_calls.h"

#include <string>

namespace platform {

// The form's window; controls are made as its children.
HWND FormHandle(SideWindow* window);
// Adds a focusable child to the end of the window's tab order.
void AddTabStop(SideWindow* window, HWND child);

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

// The program's name, as OpenDisplay was given it ("" before).
const char* ProgramName();

// A window class of this module, registered on first use: every class here has
// the arrow cursor and no icon but the form's.
void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, UINT style, HBRUSH background,
                         HICON icon = nullptr);

// The first installed face of a list of gothic faces that cover Japanese, else any
// face that does; with none, said once on stderr, an upright text face whose Latin
// letters and digits show (platform/win32/face_choice.h has the rule).
const std::wstring& JapaneseFace();
// The first installed proportional face of that list, else JapaneseFace.
const std::wstring& ProportionalJapaneseFace();
// Whether a face of that name, under any of its names, has the Japanese character set.
bool FaceInstalled(const std::wstring& face);
// The character set to ask for with that face: the Japanese one where it has it, else
// the default, for the mapper never to trade a Latin face for another with that set.
BYTE FaceCharset(const std::wstring& face);
// The font of the labels and the message box: JapaneseFace at 9 pt, at the
// desktop's scale.
HFONT UiFont();

// The start-failure box: `text`, one OK button, no icon, titled `title`; modal to
// `owner`, or to nothing when it is null. Returns when OK, Esc or close ends it.
void ShowFailureBox(HWND owner, const std::wstring& text, const std::wstring& title);

// A horizontal scroll bar's notification (WM_HSCROLL) from the form's procedure.
void OnScrollBarMessage(HWND bar, int code);

}  // namespace platform
