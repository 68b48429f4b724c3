// docs/kestova4.md's exercises: each edited copy's frame against the unchanged one's.
#include "kestova4/exercises.h"
#include "samples/texture/texture_scene.h"
#include "tests/exercises/exercise_test.h"

#include <cstdlib>

namespace {
using namespace exercise;

#define EXERCISE_FACTORY(n) Exercise_kestova4_exercise_##n

// Picture2 stands over the surface's top-left corner (its 128 pixels and frame):
// the frames are compared below it.
constexpr int BELOW_PICTURE2 = 140;

// How far a frame is from its grey background, summed over the pixels.
double FromGrey(const Image& f) {
  double sum = 0;
  for (int y = BELOW_PICTURE2; y < f.height; ++y) {
    for (int x = 0; x < f.width; ++x) {
      const Rgb p = f.At(x, y);
      sum += std::abs(p.r - 128) + std::abs(p.g - 128) + std::abs(p.b - 128);
    }
  }
  return sum;
}
// How many pixels the solid covers: those not of the background.
int OnTheSolid(const Image& f) {
  int count = 0;
  for (int y = BELOW_PICTURE2; y < f.height; ++y) {
    for (int x = 0; x < f.width; ++x) {
      const Rgb p = f.At(x, y);
      count += std::abs(p.r - 128) + std::abs(p.g - 128) + std::abs(p.b - 128) > 3;
    }
  }
  return count;
}
int ChangedBelowPicture2(const Image& a, const Image& b) {
  int changed = 0;
  for (int y = BELOW_PICTURE2; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const Rgb p = a.At(x, y), q = b.At(x, y);
      changed += p.r != q.r || p.g != q.g || p.b != q.b;
    }
  }
  return changed;
}

TEST(Kestova4Exercises, EachShowsWhatTheGuideSays) {
  const std::vector<Exercise> table = {
      {1,
       {16},
       [](const Frames& before, const Frames& after) {
         EXPECT_GT(FromGrey(after.at(16)), 3 * FromGrey(before.at(16))) << "half opaque, not nearly invisible";
       }},
      {2,
       {255},
       [](const Frames& before, const Frames& after) {
         // The lettering, opaque now, covers part of what showed through it.
         const int changed = ChangedBelowPicture2(before.at(255), after.at(255));
         EXPECT_GT(changed, 200);
         EXPECT_LT(changed, OnTheSolid(before.at(255)) / 4) << "only the lettering changes";
       }},
      {3,
       {255},
       [](const Frames& before, const Frames& after) {
         EXPECT_GT(ChangedBelowPicture2(before.at(255), after.at(255)), OnTheSolid(before.at(255)) / 2)
             << "most of the solid changes";
       }},
  };
  CheckAll(TextureSample(), {GUIDE_EXERCISES(EXERCISE_ENTRY)}, table);
}

}  // namespace
