// The opt-in GL check (KESTOVA_GL_CHECK=1): each mistake the inspector's rules find
// is printed once on stderr, with its program, frame and phase, the file and line
// of the call at fault, what is wrong and what to do. After the set-up and after
// every frame it reads GL's errors, and prints each one no rule has named; where the
// driver has KHR_debug, the driver's own message too. Each line is printed once per
// phase. Off, it makes no GL call at all.
#pragma once

#include <cstdint>

namespace GlCheck {

// Whether the environment asks for the check: KESTOVA_GL_CHECK set to 1.
bool Requested();
// With the program's context just made current: turns the driver's messages on
// where it has KHR_debug. program prefixes every line.
void Start(const char* program);
// The calls that follow belong to this phase (the name of the host step that runs
// them, "SetUp" or "DrawFrame") of this frame; 0 means before the first frame.
void Enter(std::int32_t frame, const char* phase);
// Reads every error GL holds and prints each one not yet printed for this phase.
void Drain();
// The phase and frame last entered, so a nested step can restore them.
const char* Phase();
std::int32_t Frame();

}  // namespace GlCheck
