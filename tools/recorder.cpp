// kestova_record NAME FILE: draws a program's frames in order by frame number in its
// real window and writes them as a looping animated WebP, for the guide pages.
#include "harness/live_window.h"
#include "platform/toolkit.h"
#include "platform/x11/device_context.h"
#include "samples/lighting/lighting_scene.h"
#include "samples/programs.h"

#include <GL/gl.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Which frames make a program's loop, and how they are encoded: its row in the
// registry says (samples/programs.ini).
struct Recording {
  SampleDefinition definition;
  std::int32_t count = 0, step = 1;  // frames 1, 1 + step, 1 + 2 step, ...
  // 0 keeps every pixel exactly. A scene whose every frame changes most of the
  // picture would not fit a guide page that way; it is encoded lossy at this quality.
  float lossy_quality = 0;
  // Runs before each recorded frame, with its place in the loop (0 to count - 1).
  std::function<void(std::int32_t index)> before_frame;
};

// The light's diffuse red bar goes down from 255 to 0 and back up once a loop,
// moved the way a user would, so the label follows it.
void MoveDiffuseRed(LightingState& state, std::int32_t index, std::int32_t count) {
  const double phase = static_cast<double>(index) / count;
  platform::ScrollBar& bar = *state.HScroll1[0];
  bar.SetValue(static_cast<int>(std::lround(255 * std::fabs(1 - 2 * phase))));
  if (bar.Change) bar.Change();
}

bool RecordingFor(const char* name, Recording& r) {
  const Program* program = ProgramNamed(name);
  if (!program) return false;
  r.definition = program->make();
  r.count = program->loop.count;
  r.step = program->loop.step;
  r.lossy_quality = program->loop.lossy_quality;
  if (std::strcmp(name, "kestova3") == 0) {
    // Its light panel moves too, so its recording shows what the bars do.
    auto state = std::make_shared<LightingState>();
    r.definition = LightingSample(state);
    r.before_frame = [state, count = r.count](std::int32_t index) { MoveDiffuseRed(*state, index, count); };
  }
  return true;
}

// The window's client area as shown, controls included: the top-level X window
// that holds the drawing surface, read with everything inside it. With no window
// manager on the display, that window is a child of the root.
struct Capture {
  Display* display = nullptr;
  ::Window window = 0;
  int width = 0, height = 0;
};

Capture TopLevelOf(HDC surface) {
  Capture c;
  c.display = surface->surface->display;
  ::Window w = surface->surface->window, root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  while (XQueryTree(c.display, w, &root, &parent, &children, &count)) {
    if (children) XFree(children);
    if (parent == root) break;
    w = parent;
  }
  c.window = w;
  XWindowAttributes a;
  if (XGetWindowAttributes(c.display, w, &a)) {
    c.width = a.width;
    c.height = a.height;
  }
  return c;
}

bool ReadRgb(const Capture& c, std::vector<std::uint8_t>& rgb) {
  XImage* image = XGetImage(c.display, c.window, 0, 0, static_cast<unsigned>(c.width),
                            static_cast<unsigned>(c.height), AllPlanes, ZPixmap);
  if (!image) return false;
  rgb.resize(static_cast<std::size_t>(c.width) * c.height * 3);
  std::uint8_t* out = rgb.data();
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);  // depth 24: 0x00RRGGBB
      *out++ = static_cast<std::uint8_t>(p >> 16);
      *out++ = static_cast<std::uint8_t>(p >> 8);
      *out++ = static_cast<std::uint8_t>(p);
    }
  XDestroyImage(image);
  return true;
}

// Frees the encoder however the recording ends.
struct Encoder {
  WebPAnimEncoder* enc = nullptr;
  ~Encoder() { WebPAnimEncoderDelete(enc); }
};

int Fail(const char* what) {
  std::fprintf(stderr, "kestova_record: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kestova_record NAME FILE.webp\n");
    return 2;
  }
  Recording r;
  if (!RecordingFor(argv[1], r)) {
    std::fprintf(stderr, "kestova_record: no program named '%s'\n", argv[1]);
    return 2;
  }
  if (!OpenLiveDisplay("kestova_record")) return 1;
  LiveWindow live(r.definition);
  Form1* form = live.form();
  if (!form) return Fail("the program's window or OpenGL did not come up");
  const Capture capture = TopLevelOf(form->Picture1.hDC());
  if (capture.width <= 0 || capture.height <= 0) return Fail("cannot find the program's window");

  WebPAnimEncoderOptions options;
  WebPConfig config;
  if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config)) return Fail("libwebp version mismatch");
  options.anim_params.loop_count = 0;  // for ever
  if (r.lossy_quality > 0) {
    // A key frame at least every fourth frame: lossy frames are sent as changes, and
    // pixels that fade slowly would otherwise keep a residue of earlier frames.
    options.kmax = 4;
    options.kmin = 3;
    config.lossless = 0;
    config.quality = r.lossy_quality;
  } else {
    config.lossless = 1;
  }
  config.method = 4;
  Encoder encoder;
  encoder.enc = WebPAnimEncoderNew(capture.width, capture.height, &options);
  if (!encoder.enc) return Fail("cannot start the encoder");

  // Each recorded frame stays up as long as the frames it stands for took.
  const int frame_ms = static_cast<int>(FRAME_INTERVAL_MS) * r.step;
  std::vector<std::uint8_t> rgb;
  for (std::int32_t i = 0; i < r.count; ++i) {
    if (r.before_frame) r.before_frame(i);
    form->FrameCount = i * r.step;  // DrawFrame counts it up to the frame's number
    form->DrawFrame();
    glFinish();
    platform::PumpEvents();  // the controls redraw too
    XSync(capture.display, False);
    if (!ReadRgb(capture, rgb)) return Fail("cannot read the window");

    WebPPicture picture;
    if (!WebPPictureInit(&picture)) return Fail("libwebp version mismatch");
    picture.use_argb = 1;
    picture.width = capture.width;
    picture.height = capture.height;
    const bool added = WebPPictureImportRGB(&picture, rgb.data(), capture.width * 3) &&
                       WebPAnimEncoderAdd(encoder.enc, &picture, i * frame_ms, &config);
    WebPPictureFree(&picture);
    if (!added) return Fail(WebPAnimEncoderGetError(encoder.enc));
  }
  WebPData data;
  WebPDataInit(&data);
  if (!WebPAnimEncoderAdd(encoder.enc, nullptr, r.count * frame_ms, nullptr) ||
      !WebPAnimEncoderAssemble(encoder.enc, &data))
    return Fail(WebPAnimEncoderGetError(encoder.enc));

  std::FILE* file = std::fopen(argv[2], "wb");
  const bool written = file && std::fwrite(data.bytes, 1, data.size, file) == data.size;
  const bool closed = file && std::fclose(file) == 0;
  const std::size_t size = data.size;
  WebPDataClear(&data);
  if (!written || !closed) {
    std::remove(argv[2]);  // no half-written animation left behind
    return Fail("cannot write the animation");
  }
  std::printf("%s: %d frames of %dx%d, %zu bytes\n", argv[2], static_cast<int>(r.count), capture.width,
              capture.height, size);
  return 0;
}
