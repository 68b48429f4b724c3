// docs/kestova1.md's exercises: each edited copy's frame against the unchanged one's.
#include "kestova1/exercises.h"
#include "samples/draw2d/draw2d_scene.h"
#include "tests/exercises/exercise_test.h"

namespace {
using namespace exercise;

#define EXERCISE_FACTORY(n) Exercise_kestova1_exercise_##n

// A point a little inside the first (red) corner at frame 1, (0.796, 0.080).
Rgb FirstCorner(const Image& f) { return f.At(Column(f, 0.796 * 0.9), Row(f, 0.080 * 0.9)); }

TEST(Kestova1Exercises, EachShowsWhatTheGuideSays) {
  const std::vector<Exercise> table = {
      {1,
       {1},
       [](const Frames& before, const Frames& after) {
         const Rgb red = FirstCorner(before.at(1)), yellow = FirstCorner(after.at(1));
         EXPECT_TRUE(red.r > 150 && red.g < 60 && red.b < 60) << red.r << "," << red.g << "," << red.b;
         EXPECT_TRUE(yellow.r > 150 && yellow.g > 150 && yellow.b < 60)
             << yellow.r << "," << yellow.g << "," << yellow.b;
       }},
      {2,
       {2, 10},
       [](const Frames& before, const Frames& after) {
         EXPECT_EQ(PixelsChanged(after.at(2), before.at(10)), 0) << "frame 2 shows what frame 10 showed";
         EXPECT_GT(PixelsChanged(after.at(2), before.at(2)), 1000);
       }},
      {3,
       {1},
       [](const Frames& before, const Frames& after) {
         // The horizontal line's rows are 194 and 195; 8 wide it covers 191 to 198.
         for (int row : {192, 197}) {
           EXPECT_TRUE(IsBlack(before.at(1).At(5, row))) << row;
           EXPECT_TRUE(IsWhite(after.at(1).At(5, row))) << row;
         }
       }},
      {4,
       {1},
       [](const Frames& before, const Frames& after) {
         // Inside the triangle, off the cross: coloured face before, black after.
         const Image &b = before.at(1), &a = after.at(1);
         const Rgb inside_before = b.At(Column(b, 0.15), Row(b, 0.15));
         EXPECT_GT(inside_before.r + inside_before.g + inside_before.b, 150);
         EXPECT_TRUE(IsBlack(a.At(Column(a, 0.15), Row(a, 0.15))));
         // The outline is still there, in the corners' colours.
         int coloured = 0;
         for (int y = 0; y < a.height; ++y) {
           for (int x = 0; x < a.width; ++x) coloured += !IsBlack(a.At(x, y)) && !IsWhite(a.At(x, y));
         }
         EXPECT_GT(coloured, 1000);
       }},
  };
  CheckAll(Draw2DSample(), {GUIDE_EXERCISES(EXERCISE_ENTRY)}, table);
}

}  // namespace
