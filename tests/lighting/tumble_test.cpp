// ApplyTumble's three rotations, bit for bit at the frames the text works out.
#include "samples/shared/tumble.h"
#include "tests/support/gl_trace.h"

#include <gtest/gtest.h>

namespace {

TEST(Tumble, RotationsMatchTheWorkedFrames) {
  struct Case {
    std::int32_t frame;
    float first, second, third;
  };
  // The first angle is the frame number itself. The others are exact float results, so a change in
  // the arithmetic's precision can fail the test.
  const Case cases[] = {
      {1, 1.0f, 1.79997003f, 95.7349319f},
      {100, 100.0f, 151.464783f, -74.9064331f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "FrameCount " << c.frame);
    gltrace::Reset();
    ApplyTumble(c.frame);
    // Each call lists the angle, then the axis. The axes are the same in every frame, and the
    // order counts because rotations about different axes do not commute.
    const std::vector<gltrace::Call> expected = {
        {"glRotatef", {c.first, 0.5f, 0.5f, 0.5f}, {}},
        {"glRotatef", {c.second, 0.5f, 1.0f, -0.5f}, {}},
        {"glRotatef", {c.third, -0.5f, 0.15f, 0.2f}, {}},
    };
    const auto& calls = gltrace::Calls();
    ASSERT_EQ(calls.size(), expected.size()) << gltrace::Dump();
    for (std::size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].name, expected[i].name);
      EXPECT_EQ(calls[i].args, expected[i].args) << gltrace::Dump();
    }
  }
}

}  // namespace
