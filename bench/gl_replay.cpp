#include "bench/gl_replay.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

namespace glreplay {

// A call's name, how many arguments it takes and how to make it. values_after >= 0
// marks a call that passes a pointer: its arguments are the ones before the
// pointer, the last of them the parameter name, then the values behind the pointer,
// as many as that parameter has.
struct Entry {
  const char* name;
  int args;
  int values_after;
  void (*run)(const Call& call);
};

namespace {

GLfloat F(double v) { return static_cast<GLfloat>(v); }  // exact: the value was a float
GLenum E(double v) { return static_cast<GLenum>(v); }
GLint I(double v) { return static_cast<GLint>(v); }
GLsizei S(double v) { return static_cast<GLsizei>(v); }

// The values a glLightfv, glMaterialfv or glLightModelfv parameter takes.
int ValuesOf(GLenum pname) {
  switch (pname) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_POSITION:
    case GL_EMISSION:
    case GL_AMBIENT_AND_DIFFUSE:
    case GL_LIGHT_MODEL_AMBIENT: return 4;
    case GL_SPOT_DIRECTION:
    case GL_COLOR_INDEXES: return 3;
    default: return 1;
  }
}

// The values behind a pointer argument, from args[first] on, as floats.
struct Floats {
  GLfloat v[4] = {};
  Floats(const Call& call, std::size_t first) {
    for (std::size_t i = first; i < call.args.size() && i - first < 4; ++i) v[i - first] = F(call.args[i]);
  }
};

// Texture pixels are not in the recording, only their size: the texture is uploaded
// as zeros of that size, which costs the driver what the program's picture does.
void TexImage2D(const Call& call) {
  const std::vector<unsigned char> zeros(call.data_size);
  const std::vector<double>& a = call.args;
  glTexImage2D(E(a[0]), I(a[1]), I(a[2]), S(a[3]), S(a[4]), I(a[5]), E(a[6]), E(a[7]), zeros.data());
}

void Swap(const Call& /*call*/) {}  // told apart by Run, whose caller owns the swap

// Every call the four programs make in their load and first frame.
// clang-format off
const Entry TABLE[] = {
  {"SwapBuffers", 0, -1, Swap},
  {"glBegin", 1, -1, [](const Call& c) { glBegin(E(c.args[0])); }},
  {"glEnd", 0, -1, [](const Call&) { glEnd(); }},
  {"glVertex2f", 2, -1, [](const Call& c) { glVertex2f(F(c.args[0]), F(c.args[1])); }},
  {"glVertex3f", 3, -1, [](const Call& c) { glVertex3f(F(c.args[0]), F(c.args[1]), F(c.args[2])); }},
  {"glNormal3f", 3, -1, [](const Call& c) { glNormal3f(F(c.args[0]), F(c.args[1]), F(c.args[2])); }},
  {"glColor3f", 3, -1, [](const Call& c) { glColor3f(F(c.args[0]), F(c.args[1]), F(c.args[2])); }},
  {"glColor4f", 4, -1, [](const Call& c) {
     glColor4f(F(c.args[0]), F(c.args[1]), F(c.args[2]), F(c.args[3])); }},
  {"glTexCoord2f", 2, -1, [](const Call& c) { glTexCoord2f(F(c.args[0]), F(c.args[1])); }},
  {"glMatrixMode", 1, -1, [](const Call& c) { glMatrixMode(E(c.args[0])); }},
  {"glLoadIdentity", 0, -1, [](const Call&) { glLoadIdentity(); }},
  {"glPushMatrix", 0, -1, [](const Call&) { glPushMatrix(); }},
  {"glPopMatrix", 0, -1, [](const Call&) { glPopMatrix(); }},
  {"glOrtho", 6, -1, [](const Call& c) {
     glOrtho(c.args[0], c.args[1], c.args[2], c.args[3], c.args[4], c.args[5]); }},
  {"glTranslatef", 3, -1, [](const Call& c) { glTranslatef(F(c.args[0]), F(c.args[1]), F(c.args[2])); }},
  {"glRotatef", 4, -1, [](const Call& c) {
     glRotatef(F(c.args[0]), F(c.args[1]), F(c.args[2]), F(c.args[3])); }},
  {"glScalef", 3, -1, [](const Call& c) { glScalef(F(c.args[0]), F(c.args[1]), F(c.args[2])); }},
  {"gluLookAt", 9, -1, [](const Call& c) {
     const std::vector<double>& a = c.args;
     gluLookAt(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]); }},
  {"glViewport", 4, -1, [](const Call& c) { glViewport(I(c.args[0]), I(c.args[1]), S(c.args[2]), S(c.args[3])); }},
  {"glClearColor", 4, -1, [](const Call& c) {
     glClearColor(F(c.args[0]), F(c.args[1]), F(c.args[2]), F(c.args[3])); }},
  {"glClear", 1, -1, [](const Call& c) { glClear(static_cast<GLbitfield>(c.args[0])); }},
  {"glEnable", 1, -1, [](const Call& c) { glEnable(E(c.args[0])); }},
  {"glLineWidth", 1, -1, [](const Call& c) { glLineWidth(F(c.args[0])); }},
  {"glBlendFunc", 2, -1, [](const Call& c) { glBlendFunc(E(c.args[0]), E(c.args[1])); }},
  {"glCullFace", 1, -1, [](const Call& c) { glCullFace(E(c.args[0])); }},
  {"glLightfv", 2, 1, [](const Call& c) { glLightfv(E(c.args[0]), E(c.args[1]), Floats(c, 2).v); }},
  {"glMaterialf", 3, -1, [](const Call& c) { glMaterialf(E(c.args[0]), E(c.args[1]), F(c.args[2])); }},
  {"glMaterialfv", 2, 1, [](const Call& c) { glMaterialfv(E(c.args[0]), E(c.args[1]), Floats(c, 2).v); }},
  {"glLightModelfv", 1, 0, [](const Call& c) { glLightModelfv(E(c.args[0]), Floats(c, 1).v); }},
  {"glTexParameterf", 3, -1, [](const Call& c) { glTexParameterf(E(c.args[0]), E(c.args[1]), F(c.args[2])); }},
  {"glTexImage2D", 8, -1, TexImage2D},
};
// clang-format on

const Entry* Find(std::string_view name) {
  for (const Entry& e : TABLE)
    if (name == e.name) return &e;
  return nullptr;
}

// The arguments a call of entry with these leading arguments must have.
std::size_t ArgsExpected(const Entry& entry, const std::vector<double>& args) {
  const auto fixed = static_cast<std::size_t>(entry.args);
  if (entry.values_after < 0 || args.size() < fixed) return fixed;
  return fixed + static_cast<std::size_t>(ValuesOf(E(args[static_cast<std::size_t>(entry.values_after)])));
}

}  // namespace

bool Read(const std::string& path, std::vector<Call>& calls, std::string& why) {
  // Read whole and split by hand, twice as quick as a string stream a line: the
  // bench leaves the time out, but it starts this program for every timed start.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = path + ": cannot read";
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const char* p = text.c_str();
  // The next word on this line, from p on; empty at the line's end.
  auto word = [&p]() {
    while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
    const char* begin = p;
    while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') ++p;
    return std::string_view(begin, static_cast<std::size_t>(p - begin));
  };
  int number = 0;
  auto where = [&]() { return path + ":" + std::to_string(number) + ": "; };
  while (*p) {
    ++number;
    const std::string_view program = word(), step = word();
    const std::string_view name = word();
    if (program.empty() || step.empty() || name.empty()) {
      why = where() + "not PROGRAM STEP NAME ARGS...";
      return false;
    }
    Call call{Find(name), {}};
    if (!call.entry) {
      why = where() + "no replay for the call " + std::string(name);
      return false;
    }
    for (std::string_view w = word(); !w.empty(); w = word()) {
      const std::string token(w);  // the C parsers read up to a terminator of its own
      unsigned long long size = 0;
      if (token[0] == 'd' && std::sscanf(token.c_str(), "data[%llu]", &size) == 1) {
        call.data_size = size;
        continue;
      }
      char* end = nullptr;
      call.args.push_back(std::strtod(token.c_str(), &end));
      if (end != token.c_str() + token.size()) {
        why = where() + call.entry->name + ": unreadable argument " + token;
        return false;
      }
    }
    if (*p == '\n') ++p;
    const std::size_t expected = ArgsExpected(*call.entry, call.args);
    if (call.args.size() != expected) {
      why = where() + call.entry->name + " takes " + std::to_string(expected) + " arguments, not " +
            std::to_string(call.args.size());
      return false;
    }
    // The pixels must be as many as the upload reads: RGBA bytes, as the programs send.
    const bool texture = name == "glTexImage2D";
    const std::vector<double>& a = call.args;
    if (texture ? E(a[6]) != GL_RGBA || E(a[7]) != GL_UNSIGNED_BYTE ||
                      static_cast<double>(call.data_size) != 4 * a[3] * a[4]
                : call.data_size != 0) {
      why = where() + call.entry->name +
            (texture ? ": not RGBA bytes of its width and height" : ": takes no pixels");
      return false;
    }
    calls.push_back(std::move(call));
  }
  return true;
}

std::size_t Swaps(const std::vector<Call>& calls) {
  std::size_t n = 0;
  for (const Call& call : calls) n += call.entry->run == Swap ? 1 : 0;
  return n;
}

void Run(const std::vector<Call>& calls, const std::function<void(bool last)>& swap) {
  std::size_t last_swap = calls.size();
  for (std::size_t i = 0; i < calls.size(); ++i)
    if (calls[i].entry->run == Swap) last_swap = i;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].entry->run == Swap) {
      swap(i == last_swap);
    } else {
      calls[i].entry->run(calls[i]);
    }
  }
}

}  // namespace glreplay
