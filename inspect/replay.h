// Drawing recorded calls again through the system's own GL: one call as it was made,
// and GL put back into a state the model holds, from the state it is in.
#pragma once

#include "inspect/call.h"
#include "inspect/gl_state.h"

#include <vector>

namespace inspect {

// real[fn] is the system's entry point of fn, or null where it has none.
using RealGl = std::vector<void*>;

// Makes the call again; SwapBuffers is left to the caller, who presents.
void ReplayCall(const RealGl& real, const Call& call, const Frame& frame);

// Brings GL from the state `now` (what it holds) to `to`: matrices and their stacks,
// capabilities, the current colour, normal and texture coordinates, materials,
// lights, and the other settings the model keeps. Texture images stay as they are.
void Restore(const RealGl& real, const GlState& now, const GlState& to);

}  // namespace inspect
