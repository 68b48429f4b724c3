// A call as a line of C: glLightfv(GL_LIGHT0, GL_POSITION, {-1, 1, 1, 0}). Enums go
// by name, arrays by value, and each number is the shortest text that reads back as
// exactly the value the call was given.
#pragma once

#include "inspect/call.h"

#include <string>

namespace inspect {

std::string FormatCall(const Call& call);

// The shortest decimal that reads back as exactly this float, or double.
std::string FloatText(float value);
std::string DoubleText(double value);

}  // namespace inspect
