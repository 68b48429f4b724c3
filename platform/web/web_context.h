// What the browser-side pixel-format and context code shares with the rest of the
// web platform. Only platform files include this.
#pragma once

#include "platform/handles.h"

namespace platform {

// The page's id of the canvas a drawing surface's device context stands for; -1
// for any other device context.
int CanvasOf(HDC dc);

}  // namespace platform

namespace webgl {

// The fixed-function layer (gl_fixed.cpp) over the WebGL context just made current:
// Start builds its program and buffers and puts the GL 1.1 state at its defaults;
// Flush draws what waits in its batch; Stop lets go of everything before the context
// is destroyed.
void Start();
void Flush();
void Stop();

}  // namespace webgl
