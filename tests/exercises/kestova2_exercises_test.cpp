// docs/kestova2.md's exercises: each edited copy's frame against the unchanged one's.
#include "kestova2/exercises.h"
#include "samples/cube3d/cube3d_scene.h"
#include "tests/exercises/exercise_test.h"

namespace {
using namespace exercise;

#define EXERCISE_FACTORY(n) Exercise_kestova2_exercise_##n

TEST(Kestova2Exercises, EachShowsWhatTheGuideSays) {
  const std::vector<Exercise> table = {
      {1,
       {10, 50},
       [](const Frames& before, const Frames& after) {
         EXPECT_EQ(PixelsChanged(after.at(10), before.at(50)), 0) << "frame 10 shows what frame 50 showed";
         EXPECT_GT(PixelsChanged(after.at(10), before.at(10)), 100);
       }},
      {2,
       {1},
       [](const Frames& before, const Frames& after) {
         // Off the axes, on the front face: red with the test, the cyan back face without.
         const Image &b = before.at(1), &a = after.at(1);
         const Rgb front = b.At(Column(b, 0.1), Row(b, 0.1)), back = a.At(Column(a, 0.1), Row(a, 0.1));
         EXPECT_TRUE(front.r > 150 && front.g < 60 && front.b < 60) << front.r << "," << front.g << "," << front.b;
         EXPECT_TRUE(back.r < 60 && back.g > 150 && back.b > 150) << back.r << "," << back.g << "," << back.b;
       }},
  };
  CheckAll(Cube3DSample(), {GUIDE_EXERCISES(EXERCISE_ENTRY)}, table);
}

}  // namespace
