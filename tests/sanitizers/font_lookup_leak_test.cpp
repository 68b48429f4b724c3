// Our own fontconfig calls leave nothing behind. The sanitized run does not count
// leaks inside fontconfig (lsan.supp), which would also hide a pattern we forgot to
// destroy; this test walks every path of the lookup with full stacks and a
// suppression for fontconfig's configuration only, so such a pattern is reported.
#include "platform/x11/fltk_internal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(FontLookup, EveryPathReleasesWhatItMatched) {
  // KESTOVA_LATIN_ONLY: the run on a set-up without Japanese faces.
  const bool latin_only = std::getenv("KESTOVA_LATIN_ONLY") != nullptr;
  // An installed face, one that is not (the fallbacks), none, in both weights;
  // more than once, so a leak grows with use as it would in a program.
  for (int round = 0; round < 3; ++round)
    for (const char* face : {"IPAGothic", "No Such Face", "", static_cast<const char*>(nullptr)})
      for (const bool bold : {false, true}) {
        const std::string family = platform::JapaneseFamily(face, bold);
        EXPECT_EQ(family.empty(), latin_only)
            << (face ? face : "(none)") << (bold ? " bold" : "") << ": " << family;
      }
}

}  // namespace
