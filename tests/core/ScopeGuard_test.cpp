#include "core/ScopeGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>

// Both guards put the old state back on a normal exit and when an exception leaves.
TEST(ScopeGuard, RestoresOnEveryPathOut) {
  int setting = 1;
  int restored = 0;
  for (const bool fail : {false, true}) {
    try {
      const ValueSaver<int> saver(setting, 5);
      const ScopeExit done([&restored] { ++restored; });
      EXPECT_EQ(setting, 5);
      EXPECT_EQ(saver.saved(), 1);
      if (fail) throw std::runtime_error("left early");
    } catch (const std::runtime_error&) {
      EXPECT_TRUE(fail);
    }
    EXPECT_EQ(setting, 1) << (fail ? "exception" : "normal exit");
  }
  EXPECT_EQ(restored, 2);
}
