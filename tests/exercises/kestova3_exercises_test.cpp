// docs/kestova3.md's exercises: each edited copy's frame against the unchanged one's.
#include "kestova3/exercises.h"
#include "samples/lighting/lighting_scene.h"
#include "tests/exercises/exercise_test.h"

namespace {
using namespace exercise;

#define EXERCISE_FACTORY(n) Exercise_kestova3_exercise_##n

// Frame 20 has the light in front of the spheres, frame 100 behind them.
constexpr std::int32_t LIT = 20, DARK = 100;

// The upper-left sphere's middle: how much more green than blue it shows.
double GreenOverBlue(const Image& f) {
  double sum = 0;
  for (int y = 80; y < 120; ++y) {
    for (int x = 80; x < 120; ++x) sum += f.At(x, y).g - f.At(x, y).b;
  }
  return sum / 1600;
}
// Of the pixels of one sphere's square (its top-left corner x0, y0), the share whose
// right neighbour is exactly the same colour, both on the sphere: high where each
// facet has one colour, low where the colour changes from pixel to pixel.
double SameAsNeighbour(const Image& f, int x0, int y0) {
  int pairs = 0, same = 0;
  for (int y = y0; y < y0 + 160; ++y) {
    for (int x = x0; x < x0 + 159; ++x) {
      const Rgb p = f.At(x, y), q = f.At(x + 1, y);
      if (p.r + p.g + p.b <= 30 || q.r + q.g + q.b <= 30) continue;  // the background
      ++pairs;
      same += p.r == q.r && p.g == q.g && p.b == q.b;
    }
  }
  return pairs == 0 ? 0 : static_cast<double>(same) / pairs;
}

TEST(Kestova3Exercises, EachShowsWhatTheGuideSays) {
  const std::vector<Exercise> table = {
      {1,
       {LIT, DARK},
       [](const Frames& before, const Frames& after) {
         // What the guide says of the unchanged program too: lit early, dark later.
         EXPECT_GT(MeanBrightness(before.at(LIT)), 2 * MeanBrightness(before.at(DARK)));
         EXPECT_GT(MeanBrightness(after.at(DARK)), 2 * MeanBrightness(before.at(DARK)));
         EXPECT_GT(MeanBrightness(before.at(LIT)), 2 * MeanBrightness(after.at(LIT)));
       }},
      {2,
       {LIT},
       [](const Frames& before, const Frames& after) {
         EXPECT_LT(GreenOverBlue(before.at(LIT)), 10) << "grey before";
         EXPECT_GT(GreenOverBlue(after.at(LIT)), 40) << "yellow after";
       }},
      {3,
       {LIT},
       [](const Frames& before, const Frames& after) {
         const Image &b = before.at(LIT), &a = after.at(LIT);
         int darker = 0;
         for (int y = 0; y < b.height; ++y) {
           for (int x = 0; x < b.width; ++x) {
             const Rgb p = b.At(x, y), q = a.At(x, y);
             darker += q.r < p.r - 2 || q.g < p.g - 2 || q.b < p.b - 2;
           }
         }
         EXPECT_EQ(darker, 0) << "pixels darker with the duller shine";
         EXPECT_GT(MeanBrightness(a), 1.05 * MeanBrightness(b));
       }},
      {4,
       {LIT},
       [](const Frames& before, const Frames& after) {
         for (int x0 : {20, 220}) {
           for (int y0 : {20, 220}) {
             EXPECT_LT(SameAsNeighbour(before.at(LIT), x0, y0), 0.6)
                 << "smooth, the sphere at " << x0 << "," << y0;
             EXPECT_GT(SameAsNeighbour(after.at(LIT), x0, y0), 0.75) << "flat, the sphere at " << x0 << "," << y0;
           }
         }
       }},
  };
  CheckAll(LightingSample(), {GUIDE_EXERCISES(EXERCISE_ENTRY)}, table);
}

}  // namespace
