// EXPECT_FAILURE(statement, kind): the statement throws a Failure of that
// kind. A mismatch names what was thrown (or that nothing was).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/Failure.h"

namespace halvoren_test {

template <class Statement>
testing::AssertionResult ThrowsFailureOfKind(Statement&& statement, eFailureKind kind) {
  try {
    statement();
  } catch (const Failure& failure) {
    if (failure.kind == kind) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "threw " << failure.describe() << ", not " << failureKindName(kind);
  } catch (...) {
    return testing::AssertionFailure() << "threw " << describeCurrentException() << ", not a Failure";
  }
  return testing::AssertionFailure() << "threw nothing, not " << failureKindName(kind);
}

}  // namespace halvoren_test

#define EXPECT_FAILURE(statement, kind) \
  EXPECT_TRUE(::halvoren_test::ThrowsFailureOfKind([&] { statement; }, kind)) << #statement
