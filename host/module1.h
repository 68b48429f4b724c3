// Bringing OpenGL up on a drawing surface and taking it down again.
#pragma once

#include "platform/handles.h"

namespace Module1 {

// The program's one rendering context; null until InitOpenGL creates it.
extern HGLRC hRC;

// Gives dc a double-buffered RGBA pixel format with a depth buffer, creates a
// context on it and makes it current. True on success: the context is current and
// reports a GL version.
bool InitOpenGL(HDC dc);
// Why the last InitOpenGL failed, in a few plain English words; null after a success.
const char* InitFailure();
// Releases the thread's current context, then deletes hRC if there is one.
void EndOpenGL();

}  // namespace Module1
