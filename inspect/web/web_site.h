// What the browser's capture and its side share: where a call was made, read from
// the JavaScript engine's stack as the offset of the calling instruction in the
// module, and the layer's entry points.
#pragma once

#include <cstdint>

// Where the entry point that calls this was called from: the offsets in the
// program's module of the instructions its frame and its caller's frame are at (see
// inspect::Site), from the engine's stack; 0 for one it says nothing of. The
// stack is read from the caller's frame on, so it must be called from the entry
// point itself.
extern "C" double kp_caller_site();

namespace inspect {
enum class Fn : std::uint8_t;
// The page's GL layer's own entry point of fn; null where it has none.
void* LayerEntry(Fn fn);
// Makes the page's side the program's (web_side.cpp).
void UseWebSide();
}  // namespace inspect
