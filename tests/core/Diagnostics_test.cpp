/*
 * Checks where diagnostic messages go and in what form they arrive. A DiagnosticsCapture takes
 * over the sink for its scope and gives back the one before it, so captures nest like a stack; the
 * tests read the captured messages to see what was reported. The debug switch is shared state
 * outside the captures and has to be reset by hand.
 */
#include "core/Diagnostics.h"

#include <gtest/gtest.h>

TEST(Diagnostics, CaptureCollectsMessagesAndRestoresTheSinkBefore) {
  DiagnosticsCapture outer;
  {
    DiagnosticsCapture inner;
    Diagnostics::report("element %d skipped\n", 7);
    ASSERT_EQ(inner.messages().size(), 1u);
    EXPECT_EQ(inner.messages()[0], "element 7 skipped");  // the line break belongs to the sink
    EXPECT_TRUE(inner.contains("skipped"));
    EXPECT_FALSE(inner.contains("kept"));
  }
  // With the inner capture gone, the outer one receives this message and holds nothing from the
  // inner scope.
  Diagnostics::report("after");
  ASSERT_EQ(outer.messages().size(), 1u);
  EXPECT_EQ(outer.messages()[0], "after");
}

TEST(Diagnostics, CaptureRestoresTheSinkWhenAnExceptionLeavesItsScope) {
  DiagnosticsCapture outer;
  try {
    DiagnosticsCapture inner;
    // Unwinding destroys the inner capture before the handler runs, so the sink is already
    // restored there.
    throw 1;
  } catch (int) {
  }
  Diagnostics::report("still here");
  EXPECT_TRUE(outer.contains("still here"));
}

TEST(Diagnostics, LongMessagesAreCutNotOverrun) {
  DiagnosticsCapture capture;
  const std::string longText(5000, 'x');
  Diagnostics::report("%s", longText.c_str());
  ASSERT_EQ(capture.messages().size(), 1u);
  EXPECT_LT(capture.messages()[0].size(), 1024u);
}

TEST(DiagnosticsDeathTest, ABrokenCheckAbortsTheTestBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "Release builds report a broken check instead of aborting";
#else
  // The death test runs the check in a child process, so the abort does not end the test program.
  EXPECT_DEATH(HV_CHECK(1 + 1 == 3, "arithmetic"), "check failed.*arithmetic");
#endif
}

TEST(Diagnostics, DebugTracesReachTheSinkOnlyWhileEnabled) {
  ASSERT_FALSE(Diagnostics::debugEnabled());  // off by default
  DiagnosticsCapture capture;
  Diagnostics::debug("trace %d", 1);
  EXPECT_TRUE(capture.messages().empty());
  Diagnostics::setDebugEnabled(true);
  Diagnostics::debug("trace %d\n", 2);
  // Switched off before the last trace, which must leave no message, and for the tests that run
  // later.
  Diagnostics::setDebugEnabled(false);
  Diagnostics::debug("trace %d", 3);
  ASSERT_EQ(capture.messages().size(), 1u);
  EXPECT_EQ(capture.messages()[0], "trace 2");
}
