/*
 * Checks the exception type used for failures and the functions that put a caught exception into
 * words. A Failure carries a kind, a number and a text held in a fixed-size buffer, built by named
 * factory functions. The helpers below throw something, catch it with a catch-all and ask about it
 * while it is still being handled. The last test follows the same wording out to a program's error
 * output and exit status.
 */
#include "core/Failure.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "core/ProgramEntry.h"

namespace {

// What a catch block of a program's main would say about f's throw.
std::string describeThrowOf(const std::function<void()>& f) {
  // describeCurrentException takes no argument and looks at the exception being handled, so it has
  // to be called inside the catch block.
  try {
    f();
  } catch (...) {
    return describeCurrentException();
  }
  return "nothing thrown";
}

// A function that returns normally gives false, the same as one that throws something other than
// an allocation failure.
bool allocationThrownBy(const std::function<void()>& f) {
  try {
    f();
  } catch (...) {
    return isCurrentExceptionAllocation();
  }
  return false;
}

}  // namespace

TEST(Failure, KindNumberAndTextSurviveThrowAndCatch) {
  struct Case {
    Failure thrown;
    eFailureKind kind;
    int32_t number;
    const char* text;
  };
  // Two factories supply a fixed number themselves, 101 and 208. A cancellation without a number
  // gets 0, and a null reason becomes an empty text instead of a null pointer.
  const Case cases[] = {
      {Failure::allocation("image pixels"), eFailureKind::kAllocation, 0, "image pixels"},
      {Failure::osError(-43, "swap file"), eFailureKind::kOSError, -43, "swap file"},
      {Failure::hostError(-1000000, "host refused"), eFailureKind::kHostError, -1000000, "host refused"},
      {Failure::unsupportedImage("16-bit channels"), eFailureKind::kBaseError, 101, "16-bit channels"},
      {Failure::memberMissing("group 5"), eFailureKind::kTorvaError, 208, "group 5"},
      {Failure::cancelled("render"), eFailureKind::kCancelled, 0, "render"},
      {Failure::cancelled("render", 517), eFailureKind::kCancelled, 517, "render"},
      {Failure::allocation(nullptr), eFailureKind::kAllocation, 0, ""},
  };
  for (const Case& c : cases) {
    try {
      // The throw copies the object, so the text checked below is the copy's and must not depend
      // on the original.
      throw c.thrown;
    } catch (const Failure& caught) {
      EXPECT_EQ(caught.kind, c.kind) << c.text;
      EXPECT_EQ(caught.number, c.number) << c.text;
      EXPECT_STREQ(caught.text, c.text);
      EXPECT_EQ(caught.isAllocation(), c.kind == eFailureKind::kAllocation) << c.text;
    }
  }
}

TEST(Failure, ALongReasonIsCutAtACharacterAndMarked) {
  // Two-byte characters all the way, so that the cut falls inside one
  // whatever the buffer's size: the cut must back off to its first byte.
  std::string reason = "x";
  while (reason.size() < 3 * Failure::kTextSize) reason += "\xC3\xA9";  // é
  // The leading "x" puts the two-byte characters at odd offsets, and the text is over three times
  // the buffer's size, so it must be cut.
  const Failure f = Failure::osError(-36, reason.c_str());
  // The bounded search proves that a terminating zero lies inside the buffer before the text is
  // used as a C string.
  const size_t n = strnlen(f.text, sizeof f.text);
  ASSERT_LT(n, sizeof f.text);
  ASSERT_GT(n, 3u);
  EXPECT_STREQ(f.text + n - 3, "...");
  // What stands before the dots must be an unchanged beginning of the reason.
  EXPECT_EQ(std::string(f.text, n - 3), reason.substr(0, n - 3));
  // After taking off the three dots and the one-byte "x", an even number of bytes must remain. A
  // text of 12 bytes in all leaves 8, which is four whole characters; 13 would leave 9 and half a
  // character.
  EXPECT_EQ((n - 3 - 1) % 2, 0u) << "a character was cut in two";

  // A reason that just fits is kept whole.
  const std::string fits(Failure::kTextSize - 1, 'a');
  // One byte less than the buffer is the longest text that leaves room for the terminating zero.
  EXPECT_EQ(std::string(Failure::allocation(fits.c_str()).text), fits);
}

TEST(Failure, DescribeNamesKindNumberAndReason) {
  EXPECT_EQ(Failure::allocation("image pixels").describe(), "out of memory: image pixels");
  // An empty reason also drops the colon.
  EXPECT_EQ(Failure::allocation("").describe(), "out of memory");
  EXPECT_EQ(Failure::osError(-43, "swap file").describe(), "system error -43: swap file");
  EXPECT_EQ(Failure::hostError(-5000, "host").describe(), "host error -5000: host");
  EXPECT_EQ(Failure::unsupportedImage("16-bit").describe(), "unsupported image (code 101): 16-bit");
  EXPECT_EQ(Failure::memberMissing("group 5").describe(), "member missing (code 208): group 5");
  // The number 0 means that no code was given, so it is not printed; 517 on the next line is.
  EXPECT_EQ(Failure::cancelled("render").describe(), "cancelled: render");
  EXPECT_EQ(Failure::cancelled("render", 517).describe(), "cancelled (code 517): render");
  // These two check how the test framework prints the types when an expectation fails.
  EXPECT_EQ(testing::PrintToString(Failure::osError(-43, "swap file")), "Failure{system error -43: swap file}");
  EXPECT_EQ(testing::PrintToString(eFailureKind::kCancelled), "cancelled");
}

TEST(Failure, TheCurrentExceptionIsNamedWhateverWasThrown) {
  EXPECT_EQ(describeThrowOf([] { throw Failure::osError(-43, "swap file"); }), "system error -43: swap file");
  EXPECT_EQ(describeThrowOf([] { throw Failure::cancelled("render", 517); }), "cancelled (code 517): render");
  EXPECT_EQ(describeThrowOf([] { throw std::bad_alloc(); }), "out of memory");
  EXPECT_EQ(describeThrowOf([] { throw std::runtime_error("headless screen ran idle"); }), "headless screen ran idle");
  EXPECT_EQ(describeThrowOf([] { throw 7; }), "an unknown failure");
  // Outside a catch block there is no current exception, and that is an answer of its own, not an
  // error.
  EXPECT_EQ(describeCurrentException(), "no failure");
}

TEST(Failure, OnlyRunningOutOfMemoryCountsAsAllocation) {
  EXPECT_TRUE(allocationThrownBy([] { throw Failure::allocation("buffer"); }));
  EXPECT_TRUE(allocationThrownBy([] { throw std::bad_alloc(); }));
  // Having a Failure in hand is not enough: its kind decides, while std::bad_alloc counts by its
  // type.
  EXPECT_FALSE(allocationThrownBy([] { throw Failure::osError(-43, "swap file"); }));
  EXPECT_FALSE(allocationThrownBy([] { throw Failure::cancelled("render"); }));
  EXPECT_FALSE(allocationThrownBy([] { throw std::runtime_error("x"); }));
  EXPECT_FALSE(isCurrentExceptionAllocation());
}

TEST(ProgramEntry, AFailureEscapingTheBodyIsNamedAndEndsWithOne) {
  EXPECT_EQ(runProgram("bench", [] { return 3; }), 3);
  // Capturing has to start before the program runs, and reading the captured text also ends the
  // capture, so the second run needs a new one.
  testing::internal::CaptureStderr();
  // The return type is spelled out because a body that only throws would otherwise be deduced to
  // return void.
  const int status = runProgram("bench", []() -> int { throw Failure::osError(-43, "swap file"); });
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "bench: system error -43: swap file\n");
  EXPECT_EQ(status, 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(runProgram("bench", []() -> int { throw 7; }), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "bench: an unknown failure\n");
}
