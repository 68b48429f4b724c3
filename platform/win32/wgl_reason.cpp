// The reason for a failed pixel-format or context call, on Windows: the system's
// WGL keeps none of ours, so the host names the step that failed.
#include "platform/wgl.h"

const char* WglLastError() { return nullptr; }
