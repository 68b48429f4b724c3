// The registry (samples/programs.ini) against the scenes: each row's factory makes
// the definition of the program the row names, whose caption is the row's. The
// caption lives in the scene, where the student reads it; the row carries it for
// what cannot build the scene first (menu entries, the site, the window tests).
#include "samples/programs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(Registry, EachRowMakesTheDefinitionOfTheProgramItNames) {
  ASSERT_FALSE(Programs().empty());
  std::set<std::string> names;
  for (const Program& p : Programs()) {
    SCOPED_TRACE(p.name);
    EXPECT_TRUE(names.insert(p.name).second) << "named twice";
    const SampleDefinition definition = p.make();
    ASSERT_NE(definition.Name, nullptr);
    EXPECT_STREQ(definition.Name, p.name);
    ASSERT_NE(definition.Caption, nullptr);
    EXPECT_STREQ(definition.Caption, p.caption) << "the scene's caption and the registry's differ";
    EXPECT_EQ(ProgramNamed(p.name), &p);
  }
  EXPECT_EQ(ProgramNamed("no such program"), nullptr);
}

}  // namespace
