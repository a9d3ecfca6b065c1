// The process-wide yield function and interrupt flag of long operations.
#include <gtest/gtest.h>

#include "scene/VeskInterrupt.h"

namespace {

struct Calls {
  int count = 0;
  int a = 0, b = 0;
  bool raiseAt3 = false;
};

void record(void* data, int a, int b) {
  auto* calls = static_cast<Calls*>(data);
  ++calls->count;
  calls->a = a;
  calls->b = b;
  // Raised during the third call, so VeskIsInterrupted must read the flag after the yield function
  // returns to answer true for that same call.
  if (calls->raiseAt3 && calls->count == 3) VeskSetInterrupted(true, -10000);
}

}  // namespace

TEST(VeskInterrupt, WithoutYieldFunctionOnlyTheFlagAnswers) {
  // Function and flag are process-wide, so both are set here whatever an earlier test left in
  // them.
  VeskSetYieldFunction(nullptr, nullptr);
  VeskSetInterrupted(false, 0);
  EXPECT_FALSE(VeskIsInterrupted(0, 0));
  VeskSetInterrupted(true, 517);
  EXPECT_TRUE(VeskIsInterrupted(0, 0));
  EXPECT_EQ(VeskInterruptError(), 517);
  VeskSetInterrupted(false, 0);
}

TEST(VeskInterrupt, TheYieldFunctionSeesTheProgressAndMayRaiseTheFlag) {
  VeskSetInterrupted(false, 0);
  Calls calls;
  calls.raiseAt3 = true;
  {
    VeskYieldScope scope(record, &calls);
    EXPECT_FALSE(VeskIsInterrupted(1, 10));
    EXPECT_EQ(calls.a, 1);
    EXPECT_EQ(calls.b, 10);
    EXPECT_FALSE(VeskIsInterrupted(2, 10));
    EXPECT_TRUE(VeskIsInterrupted(3, 10));
    EXPECT_EQ(VeskInterruptError(), -10000);
    // The flag stays raised until someone clears it.
    EXPECT_TRUE(VeskIsInterrupted(4, 10));
  }
  EXPECT_EQ(VeskGetYieldFunction(), nullptr);
  // The query made with the flag already up still called record, hence 4 calls and not 3.
  EXPECT_EQ(calls.count, 4);
  VeskSetInterrupted(false, 0);
}

TEST(VeskInterrupt, AScopeRestoresTheFunctionInstalledBeforeItEvenOnAThrow) {
  Calls outer, inner;
  VeskSetYieldFunction(record, &outer);
  try {
    VeskYieldScope scope(record, &inner);
    VeskIsInterrupted(0, 0);
    // Unwinding destroys the scope before the handler runs, so the checks below see what its
    // destructor put back.
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(VeskGetYieldFunction(), &record);
  EXPECT_EQ(VeskGetYieldData(), &outer);
  EXPECT_EQ(inner.count, 1);
  // outer is local to this test; left installed, its address would dangle at the next query.
  VeskSetYieldFunction(nullptr, nullptr);
}
