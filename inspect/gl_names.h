// GL 1.1's enums by name. Many values have more than one name (1 is GL_LINES, GL_ONE
// and GL_TRUE), so a value is named by the group its parameter takes, and only where
// it is not one of those by a name of its own.
#pragma once

#include <cstdint>
#include <string>

namespace inspect {

enum class Group : std::uint8_t {
  Any,
  Primitive,
  Capability,
  MatrixMode,
  Face,
  Light,
  LightParam,
  MaterialParam,
  LightModelParam,
  BlendFactor,
  DepthFunc,
  FrontFace,
  ShadeModel,
  PolygonMode,
  TextureTarget,
  TexParam,
  TexValue,
  PixelFormat,
  PixelType,
  TexEnvTarget,
  TexEnvParam,
  TexEnvMode,
  StringName,
  Count
};

// The value's name in that group, or, when it has none there, the one name it has
// anywhere in GL 1.1; nullptr when it has neither.
const char* EnumName(std::uint32_t value, Group group);
// Whether the value is one the group takes.
bool InGroup(std::uint32_t value, Group group);
// The name, or the value in hexadecimal (0x1801) when it has none.
std::string EnumText(std::uint32_t value, Group group);
// glClear's mask as its bits' names joined by " | ", any bits left over in hexadecimal.
std::string ClearMaskText(std::uint32_t mask);

}  // namespace inspect
