#include "core/MemCmdIO.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/hostapi/PF_InData.h"
#include "tests/core/CommandIOSample.h"
#include "tests/core/CommandIOTestStreams.h"
#include "tests/support/FailureExpect.h"

using cmdtest::OwnedHandle;

TEST(MemCmdIO, GrowsByTheInitialFreeSize) {
  OwnedHandle h(10);
  SampleNode root;
  MemCmdIO io(&root);
  ASSERT_EQ(io.openOutput(h.h, 8), 0);  // 2 bytes free: the step is 2
  io.writeLine("ab");                   // " ab\n": 4 bytes, one step more
  EXPECT_EQ(h.size(), 12);
  io.writeLine("c");  // " c\n": 3 more, two steps
  EXPECT_EQ(h.size(), 16);
  EXPECT_EQ(h.text(8, 15), " ab\n c\n");
  io.writeEndOfStream();
  // The start offset, the text and one byte.
  EXPECT_EQ(h.size(), 8 + 7 + 17 + 1);
  EXPECT_EQ(h.text(8, h.size()), std::string(" ab\n c\n **EndOfStream**\n") + '\0');
}

// Each growth at least doubles what lies past the start, so that writing a
// large scene into a small handle copies it a logarithmic number of times.
TEST(MemCmdIO, GrowsGeometrically) {
  OwnedHandle h(10);
  SampleNode root;
  MemCmdIO io(&root);
  ASSERT_EQ(io.openOutput(h.h, 8), 0);
  std::vector<long long> past;  // the handle's size past the start after each growth
  for (int i = 0; i < 2000; ++i) {
    io.writeLine("x");
    if (past.empty() || h.size() - 8 != past.back()) past.push_back(h.size() - 8);
  }
  ASSERT_GE(past.size(), 8u);
  EXPECT_EQ(past[0], 4);
  for (size_t i = 1; i < past.size(); ++i) EXPECT_EQ(past[i], 2 * past[i - 1]) << i;
  io.writeEndOfStream();
  EXPECT_EQ(h.size(), 8 + 2000 * 3 + 17 + 1);
}

TEST(MemCmdIO, AHandleThatCannotGrowThrowsAnAllocationFailure) {
  OwnedHandle h(10);
  SampleNode root;
  MemCmdIO io(&root);
  ASSERT_EQ(io.openOutput(h.h, 10), 0);  // nothing free: no step to grow by
  EXPECT_EQ(io.expandBuffer(1), 100);
  EXPECT_FAILURE(io.writeLine("x"), eFailureKind::kAllocation);
  unsigned char byte = 1;
  EXPECT_FAILURE(io.writeBuffer(&byte, 1), eFailureKind::kAllocation);
  EXPECT_EQ(h.size(), 10);

  MemCmdIO none(&root);  // no output at all
  EXPECT_FAILURE(none.writeLine("x"), eFailureKind::kAllocation);
  EXPECT_EQ(none.openOutput(h.h, 11), -1);  // a start past the end
  EXPECT_EQ(none.openInput(nullptr, 0), -1);
}

TEST(MemCmdIO, RawBytesFollowTheirKeywordLine) {
  OwnedHandle h(4);
  SampleNode root;
  {
    MemCmdIO io(&root);
    io.openOutput(h.h, 0);
    io.writeLine("BinaryThumbnail 5");  // no line feed of its own
    unsigned char bytes[5] = {'\n', 0, '"', '#', 0xFF};
    io.writeBuffer(bytes, 5);
    io.writeLine("count 3");
    io.writeEndOfStream();
  }
  MemCmdIO in(&root);
  ASSERT_EQ(in.openInput(h.h, 0), 0);
  char token[64];
  int n = 0;
  ASSERT_EQ(in.getToken(token, sizeof token), 0);
  EXPECT_STREQ(token, "BinaryThumbnail");
  ASSERT_EQ(in.getInt(&n), 0);
  unsigned char got[5];
  ASSERT_EQ(in.getBuffer(got, 5), 0);
  EXPECT_EQ(std::memcmp(got, "\n\0\"#\xFF", 5), 0);
  EXPECT_EQ(in.getToken(token, sizeof token), 0);
  EXPECT_STREQ(token, "count");
  EXPECT_EQ(in.getInt(&n), 0);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(in.getToken(token, sizeof token), -3);  // the end marker
  EXPECT_FALSE(in.hasInput());
  EXPECT_EQ(in.getBuffer(got, 1), -3);
}

TEST(MemCmdIO, TokenizerRules) {
  struct Case {
    const char* text;
    std::vector<std::string> tokens;
  } cases[] = {
      {"a b\tc\r\nd", {"a", "b", "c", "d"}},
      {"\n\n  # comment \"x\n x", {"x"}},
      {"\"quoted words\" after", {"quoted words", "after"}},
      {"\"open to the end\nnext", {"open to the end", "next"}},  // a quote ends with its line
      {"\"say \\\"hi\\\"\"", {"say \"hi\""}},
      {"\"ends\\\\\" x", {"ends\\", "x"}},
      {"\"\\**EndOfStream**\" \"**EndOfStream**\" kept", {"\\**EndOfStream**", "**EndOfStream**", "kept"}},
      {"a#b", {"a#b"}},
      {"before **EndOfStream** after", {"before"}},
  };
  for (const Case& c : cases) {
    OwnedHandle h{std::string(c.text)};
    SampleNode root;
    MemCmdIO io(&root);
    io.openInput(h.h, 0);
    std::vector<std::string> got;
    char token[256];
    while (io.getToken(token, sizeof token) == 0) got.push_back(token);
    EXPECT_EQ(got, c.tokens) << c.text;
  }
  // NUL bytes inside the data separate tokens.
  OwnedHandle h(std::string("one\0two", 7));
  SampleNode root;
  MemCmdIO io(&root);
  io.openInput(h.h, 0);
  char token[16];
  ASSERT_EQ(io.getToken(token, sizeof token), 0);
  EXPECT_STREQ(token, "one");
  ASSERT_EQ(io.getToken(token, sizeof token), 0);
  EXPECT_STREQ(token, "two");
}

TEST(MemCmdIO, LongTokensAreCutAndSkipped) {
  std::string text = "\"" + std::string(600, 'q') + "\" " + std::string(70000, 'w') + " end";
  OwnedHandle h(text);
  for (int start : {0, 8}) {  // 8: inside the quoted string, so it reads unquoted
    SampleNode root;
    MemCmdIO io(&root);
    io.openInput(h.h, start);
    std::vector<std::string> got;
    char token[8];
    while (io.getToken(token, sizeof token) == 0) got.push_back(token);
    EXPECT_EQ(got, (std::vector<std::string>{"qqqqqqq", "wwwwwww", "end"})) << start;
  }
}

namespace {

// A host that serves handles through its callbacks and counts them.
struct CountingHost {
  static inline int locks = 0, unlocks = 0, resizes = 0;
  static inline bool failResize = false;
  static void* lock(PF_Handle h) {
    ++locks;
    HLock(h);
    return *h;
  }
  static void unlock(PF_Handle h) {
    ++unlocks;
    HUnlock(h);
  }
  static A_HandleSize size(PF_Handle h) { return GetHandleSize(h); }
  static PF_Err resize(A_HandleSize n, PF_Handle* h) {
    ++resizes;
    if (failResize) return PF_Err_OUT_OF_MEMORY;
    SetHandleSize(*h, n);
    return MemError() == noErr ? PF_Err_NONE : PF_Err_OUT_OF_MEMORY;
  }
};

struct HostCall {
  PF_UtilCallbacks utils{};
  PF_InData record;
  PF_InData* saved;
  HostCall() : saved(in_data) {
    utils.host_lock_handle = CountingHost::lock;
    utils.host_unlock_handle = CountingHost::unlock;
    utils.host_get_handle_size = CountingHost::size;
    utils.host_resize_handle = CountingHost::resize;
    record.utils = &utils;
    in_data = &record;
    CountingHost::locks = CountingHost::unlocks = CountingHost::resizes = 0;
    CountingHost::failResize = false;
  }
  ~HostCall() { in_data = saved; }
};

}  // namespace

TEST(MemCmdIO, InsideAHostCallTheHostServesTheHandle) {
  HostCall call;
  OwnedHandle h(8);
  SampleNode root;
  {
    MemCmdIO io(&root);
    io.openOutput(h.h, 0);
    io.writeLine("a line longer than eight bytes");
    io.writeEndOfStream();
  }
  EXPECT_GT(CountingHost::resizes, 0);
  EXPECT_EQ(CountingHost::locks, CountingHost::unlocks);
  EXPECT_FALSE(HIsLocked(h.h));

  CountingHost::failResize = true;
  MemCmdIO io(&root);
  io.openOutput(h.h, static_cast<int>(h.size()) - 1);
  EXPECT_FAILURE(io.writeLine("no room"), eFailureKind::kAllocation);

  // A host without a lock callback: the Memory Manager locks.
  call.utils.host_lock_handle = nullptr;
  call.utils.host_unlock_handle = nullptr;
  MemCmdIO reader(&root);
  ASSERT_EQ(reader.openInput(h.h, 0), 0);
  EXPECT_TRUE(HIsLocked(h.h));
}
