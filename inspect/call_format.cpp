// FormatCall: each parameter printed as its kind says.
#include "inspect/call_format.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace inspect {

namespace {

// The fewest significant digits that read back as the value (tried from one up, as
// not every C++ library formats floating point the shortest way), written fixed or
// with an exponent, whichever is shorter: 30, 0.7, 5.4595514e-08.
template <typename T>
std::string Shortest(T value, int most, T (*read)(const char*, char**)) {
  // Zero, nan and infinity leave here because the steps below look for an 'e' in the printed text,
  // and "nan" and "inf" have none. -0 equals 0 in a comparison, so the sign bit is what keeps "-0"
  // apart.
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char sci[48];
  int digits = 1;
  // The last count, `most`, is not tried: that many digits are known to read back, so the loop
  // just ends there.
  for (; digits < most; ++digits) {
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
    if (read(sci, nullptr) == value) break;
  }
  std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
  const int exponent = std::atoi(std::strchr(sci, 'e') + 1);
  char fixed[400];
  // The decimals needed are the digits after the first, less the exponent. 0.7 has 1 digit and
  // exponent -1, so 1 decimal; 30 has exponent 1, which would give -1, so 0. 5.4595514e-08 needs 7
  // + 8 = 15 decimals, 17 characters against 13, so the exponent form wins. A tie goes to fixed.
  std::snprintf(fixed, sizeof fixed, "%.*f", std::max(0, digits - 1 - exponent), static_cast<double>(value));
  return std::strlen(fixed) <= std::strlen(sci) ? fixed : sci;
}

float ReadFloat(const char* text, char** end) { return std::strtof(text, end); }
double ReadDouble(const char* text, char** end) { return std::strtod(text, end); }

}  // namespace

// Nine significant digits are enough for any float and 17 for any double. The text is read back at
// the value's own precision: 0.7f widened to double is not 0.7, and a double comparison would ask
// for many more digits.
std::string FloatText(float value) { return Shortest(value, 9, ReadFloat); }
std::string DoubleText(double value) { return Shortest(value, 17, ReadDouble); }

namespace {

std::string IntText(double value) { return std::to_string(static_cast<long long>(value)); }

// glTexParameter's value: a filter or wrap mode by name, any other by number.
std::string TexValueText(std::uint32_t pname, double value) {
  const bool named = pname == GL_TEXTURE_MIN_FILTER || pname == GL_TEXTURE_MAG_FILTER ||
                     pname == GL_TEXTURE_WRAP_S || pname == GL_TEXTURE_WRAP_T;
  const auto as_enum = static_cast<std::uint32_t>(value);
  // The comparison turns away fractions: 9729 is GL_LINEAR, but 9729.5 is cut to 9729, no longer
  // matches, and is printed as the number it was.
  if (named && value >= 0 && static_cast<double>(as_enum) == value && InGroup(as_enum, Group::TexValue))
    return EnumName(as_enum, Group::TexValue);
  return FloatText(static_cast<float>(value));
}

}  // namespace

std::string FormatCall(const Call& call) {
  const FnInfo& info = Info(call.fn);
  std::string out = std::string(info.name) + "(";
  // Moves apart from p, as an array parameter takes several numbers. In glLightfv with GL_POSITION
  // the light is number 0, the pname 1 and the array 2 to 5.
  int at = 0;  // the next number in call.args
  for (int p = 0; p < info.params; ++p) {
    const ParamInfo& param = info.param[p];
    if (p > 0) out += ", ";
    const double v = at < call.count ? call.args[at] : 0;
    switch (param.kind) {
      case Param::Float: out += FloatText(static_cast<float>(v)); break;
      case Param::Double: out += DoubleText(v); break;
      case Param::Int:
      case Param::UInt: out += IntText(v); break;
      case Param::Bool: out += v != 0 ? "GL_TRUE" : "GL_FALSE"; break;
      case Param::Enum: out += EnumText(static_cast<std::uint32_t>(v), param.group); break;
      case Param::ClearMask: out += ClearMaskText(static_cast<std::uint32_t>(v)); break;
      case Param::TexValue: out += TexValueText(static_cast<std::uint32_t>(call.args[1]), v); break;
      case Param::Values: {
        // The pname that sets an array's length is the number just before it. glVertex3fv has
        // none, and its length does not depend on one.
        const std::uint32_t pname = at > 0 ? static_cast<std::uint32_t>(call.args[at - 1]) : 0;
        const int n = ValuesCount(call.fn, pname);
        out += "{";
        // A pname without a known length gives n = 0 and prints {}.
        for (int i = 0; i < n && at + i < call.count; ++i)
          out += (i ? ", " : "") + FloatText(static_cast<float>(call.args[at + i]));
        out += "}";
        at += n;
        // Skips the ++at below, since at has already moved past the whole array.
        continue;
      }
      // Pixels and handles have no number in args, so at stays where it is.
      case Param::Pixels: out += "{" + std::to_string(call.data_size) + " bytes}"; continue;
      case Param::Handle: out += "hDC"; continue;
    }
    ++at;
  }
  return out + ")";
}

}  // namespace inspect
