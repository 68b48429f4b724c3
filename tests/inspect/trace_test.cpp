// The desktop trace (KESTOVA_TRACE=1): each real program, on this test's X server,
// prints its frame 1 as the recording GL records the same frame: the same calls,
// in the same order, with the same values (read back from the trace's text, each
// float exactly); and names the line where its source text holds a call, found from
// that text. The program ends by itself after printing, with status 0.
#include "samples/cube3d/cube3d_scene.h"
#include "samples/draw2d/draw2d_scene.h"
#include "samples/lighting/lighting_scene.h"
#include "samples/texture/texture_scene.h"
#include "tests/support/fake_wgl.h"
#include "tests/support/gl_trace.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

struct Traced {
  std::string where;  // file:line
  std::string name;
  std::vector<std::string> args;  // each argument's text; an array's values one by one
  std::string line;
};

// Runs the program with KESTOVA_TRACE=frame and returns its lines; status is its exit status.
std::vector<std::string> RunTrace(const std::string& program, int frame, int& status) {
  const std::string command = "KESTOVA_TRACE=" + std::to_string(frame) + " " KESTOVA_PROGRAM_DIR "/" + program;
  FILE* out = popen(command.c_str(), "r");
  std::vector<std::string> lines;
  if (out == nullptr) return lines;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, out) != nullptr) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    lines.push_back(line);
  }
  status = pclose(out);
  return lines;
}

// "file:line: name(a, {b, c}, d | e)" into its parts; an array's values are
// arguments of their own, as the recording keeps them.
Traced Parse(const std::string& line) {
  Traced t;
  t.line = line;
  const std::size_t colon = line.find(": ");
  const std::size_t open = line.find('(', colon);
  const std::size_t close = line.rfind(')');
  if (colon == std::string::npos || open == std::string::npos || close == std::string::npos) return t;
  t.where = line.substr(0, colon);
  t.name = line.substr(colon + 2, open - colon - 2);
  std::string inside = line.substr(open + 1, close - open - 1);
  for (char& c : inside)
    if (c == '{' || c == '}') c = ' ';
  std::size_t at = 0;
  while (at < inside.size()) {
    const std::size_t comma = inside.find(',', at);
    std::string arg = inside.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    arg.erase(0, arg.find_first_not_of(' '));
    arg.erase(arg.find_last_not_of(' ') + 1);
    if (!arg.empty()) t.args.push_back(arg);
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return t;
}

// The names the four programs' frame 1 passes, with their values from GL's header.
double EnumValue(const std::string& name, bool& known) {
  static const std::map<std::string, double> names = {
      {"GL_COLOR_BUFFER_BIT", GL_COLOR_BUFFER_BIT},
      {"GL_DEPTH_BUFFER_BIT", GL_DEPTH_BUFFER_BIT},
      {"GL_LINES", GL_LINES},
      {"GL_TRIANGLES", GL_TRIANGLES},
      {"GL_TRIANGLE_FAN", GL_TRIANGLE_FAN},
      {"GL_QUADS", GL_QUADS},
      {"GL_QUAD_STRIP", GL_QUAD_STRIP},
      {"GL_FRONT", GL_FRONT},
      {"GL_BACK", GL_BACK},
      {"GL_FRONT_AND_BACK", GL_FRONT_AND_BACK},
      {"GL_LIGHT0", GL_LIGHT0},
      {"GL_AMBIENT", GL_AMBIENT},
      {"GL_DIFFUSE", GL_DIFFUSE},
      {"GL_SPECULAR", GL_SPECULAR},
      {"GL_POSITION", GL_POSITION},
      {"GL_SHININESS", GL_SHININESS},
      {"GL_AMBIENT_AND_DIFFUSE", GL_AMBIENT_AND_DIFFUSE},
  };
  double value = 0;
  known = true;
  std::size_t at = 0;
  // A mask's bits are joined by " | ".
  while (at <= name.size()) {
    const std::size_t bar = name.find(" | ", at);
    const auto found = names.find(name.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
    if (found == names.end()) {
      known = false;
      return 0;
    }
    value = static_cast<double>(static_cast<unsigned>(value) | static_cast<unsigned>(found->second));
    if (bar == std::string::npos) break;
    at = bar + 3;
  }
  return value;
}

// Whether the text reads back as exactly the recorded value: a name by its value, a
// number as the float (or double) the call was given.
bool SameValue(const std::string& text, double recorded, bool is_double) {
  if (text.rfind("GL_", 0) == 0) {
    bool known = false;
    const double v = EnumValue(text, known);
    return known && v == recorded;
  }
  char* end = nullptr;
  if (is_double) return std::strtod(text.c_str(), &end) == recorded && *end == '\0';
  return std::strtof(text.c_str(), &end) == static_cast<float>(recorded) && *end == '\0';
}

// Frame 1 as the recording GL records it, as the program first shows it: drawn from
// its resize when it handles resizing, else by its set-up (kestova3).
std::vector<gltrace::Call> RecordedFirstFrame(SampleDefinition definition) {
  gltrace::Reset();
  fakewgl::Reset();
  const auto draw = definition.DrawFrame;
  definition.DrawFrame = [draw](Form1& form) {
    if (form.FrameCount == 0) gltrace::Reset();  // the frame's calls from its first
    draw(form);
  };
  Form1 form(definition);
  form.Form_Load();
  if (definition.HandlesResize) form.Form_Resize();
  std::vector<gltrace::Call> calls = gltrace::Calls();
  std::int16_t cancel = 0;
  form.Form_Unload(cancel);
  return calls;
}

std::string SourceDir() { return KESTOVA_SOURCE_DIR; }

// The number of the line of the source file that holds text, from its text.
int LineOf(const std::string& file, const std::string& text) {
  std::ifstream in(SourceDir() + "/" + file);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n)
    if (line.find(text) != std::string::npos) return n;
  return 0;
}

struct Program {
  SampleDefinition definition;
  // Calls whose line is checked: the trace's first call of that text, the file, and
  // the text that line holds.
  std::vector<std::array<std::string, 3>> lines;
};

TEST(Trace, FrameOneIsTheRecordingWithEachCallsLine) {
  const Program programs[] = {
      {Draw2DSample(),
       {{{"glBegin(GL_LINES)", "samples/draw2d/draw2d_scene.cpp", "glBegin(GL_LINES);"}},
        {{"glBegin(GL_TRIANGLES)", "samples/draw2d/draw2d_scene.cpp", "glBegin(GL_TRIANGLES);"}},
        {{"SwapBuffers(hDC)", "samples/draw2d/draw2d_scene.cpp", "SwapBuffers(form.Picture1.hDC());"}}}},
      {Cube3DSample(),
       {{{"glPushMatrix()", "samples/cube3d/cube3d_scene.cpp", "glPushMatrix();"}},
        {{"SwapBuffers(hDC)", "samples/cube3d/cube3d_scene.cpp", "SwapBuffers(form.Picture1.hDC());"}}}},
      {LightingSample(),
       {{{"gluLookAt(0, 0, 1, 0, 0, 0, 0, 1, 0)", "samples/lighting/lighting_scene.cpp", "gluLookAt("}},
        {{"glRotatef(1, 0.5, 0.5, 0.5)", "samples/shared/tumble.cpp", "glRotatef(a.first,"}},
        {{"glNormal3f(", "samples/lighting/sphere.cpp", "glNormal3f(x, y, z);"}},
        {{"SwapBuffers(hDC)", "samples/lighting/lighting_scene.cpp", "SwapBuffers(form.Picture1.hDC());"}}}},
      {TextureSample(),
       {{{"glTexCoord2f(", "samples/texture/texture_scene.cpp", "glTexCoord2f(v.tex[0], v.tex[1]);"}},
        {{"SwapBuffers(hDC)", "samples/texture/texture_scene.cpp", "SwapBuffers(form.Picture1.hDC());"}}}},
  };
  for (const Program& p : programs) {
    SCOPED_TRACE(p.definition.Name);
    int status = -1;
    const std::vector<std::string> lines = RunTrace(p.definition.Name, 1, status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    const std::vector<gltrace::Call> recorded = RecordedFirstFrame(p.definition);
    ASSERT_EQ(lines.size(), recorded.size()) << gltrace::Dump();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const Traced t = Parse(lines[i]);
      const gltrace::Call& r = recorded[i];
      ASSERT_EQ(t.name, r.name) << "call " << i + 1 << ": " << t.line;
      // The device context is a handle, not a value: the recording keeps none.
      if (r.name == "SwapBuffers") {
        EXPECT_EQ(t.args, std::vector<std::string>{"hDC"}) << t.line;
        continue;
      }
      ASSERT_EQ(t.args.size(), r.args.size()) << "call " << i + 1 << ": " << t.line;
      const bool doubles = r.name == "glOrtho" || r.name == "gluLookAt";
      for (std::size_t a = 0; a < t.args.size(); ++a)
        EXPECT_TRUE(SameValue(t.args[a], r.args[a], doubles))
            << "call " << i + 1 << ", argument " << a + 1 << ": " << t.args[a] << " for " << r.args[a] << " in "
            << t.line;
    }
    // Every call of the frame is the scene's own, at its own line: none is marked as
    // the host's or the platform's.
    for (const std::string& l : lines) {
      EXPECT_EQ(Parse(l).where.rfind("samples/", 0), 0u) << l;
      EXPECT_EQ(l.find(" ["), std::string::npos) << l;
    }
    for (const auto& [call, file, text] : p.lines) {
      const int line = LineOf(file, text);
      ASSERT_GT(line, 0) << file << " holds no " << text;
      bool found = false;
      for (const std::string& l : lines) {
        const Traced t = Parse(l);
        if (t.line.find(": " + call) == std::string::npos) continue;
        EXPECT_EQ(t.where, file + ":" + std::to_string(line)) << t.line;
        found = true;
        break;
      }
      EXPECT_TRUE(found) << "no " << call << " in the trace";
    }
  }
}

}  // namespace
