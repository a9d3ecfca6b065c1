#include "core/mm_MemPtr.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "core/TrackAllocation.h"
#include "platform/hostapi/PF_InData.h"
#include "platform/memory/MemoryManager.h"

namespace {

// A host that counts the calls of its handle callbacks; its handles are Memory Manager
// handles, as the host's are.
struct FakeHost {
  static inline std::vector<std::string> calls;
  static PF_Handle newHandle(A_HandleSize size) {
    calls.push_back("new");
    return NewHandle(size);
  }
  static void* lock(PF_Handle h) {
    calls.push_back("lock");
    HLock(h);
    return *h;
  }
  static void unlock(PF_Handle h) {
    calls.push_back("unlock");
    HUnlock(h);
  }
  static void dispose(PF_Handle h) {
    calls.push_back("dispose");
    DisposeHandle(h);
  }
};

// Sets in_data for the life of the object, as an effect call does.
struct HostCall {
  explicit HostCall(PF_UtilCallbacks* utils) {
    record.utils = utils;
    in_data = &record;
  }
  ~HostCall() { in_data = nullptr; }
  PF_InData record;
};

}  // namespace

TEST(mm_MemPtr, CallocGivesZeroBytesAndMallocReplacesTheBlock) {
  mm_MemPtr block;
  auto* bytes = static_cast<unsigned char*>(block.Calloc(3, 4));
  ASSERT_NE(bytes, nullptr);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(bytes[i], 0);
  std::memset(bytes, 0xAB, 12);
  void* second = block.Malloc(100);  // the first block is released (the leak check sees it)
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(block.data(), second);
  EXPECT_NE(block.Malloc(0), nullptr);
}

TEST(mm_MemPtr, ImpossibleSizesGiveNull) {
  mm_MemPtr block;
  EXPECT_EQ(block.Malloc(-1), nullptr);
  EXPECT_EQ(block.Calloc(-1, 4), nullptr);
  EXPECT_EQ(block.Calloc(LONG_MAX, 3), nullptr);       // the product overflows
  EXPECT_EQ(block.Calloc(INT_MAX, INT_MAX), nullptr);  // fits 64 bits, but no block is that large
  EXPECT_EQ(block.data(), nullptr);
}

TEST(mm_MemPtr, HostCallbacksServeBlocksMadeInAHostCall) {
  PF_UtilCallbacks utils{};
  utils.host_new_handle = &FakeHost::newHandle;
  utils.host_lock_handle = &FakeHost::lock;
  utils.host_unlock_handle = &FakeHost::unlock;
  utils.host_dispose_handle = &FakeHost::dispose;
  FakeHost::calls.clear();
  {
    mm_MemPtr block;
    {
      HostCall call(&utils);
      ASSERT_NE(block.Malloc(64), nullptr);
    }
    // freed outside the call, still through the host that made it
  }
  EXPECT_EQ(FakeHost::calls, (std::vector<std::string>{"new", "lock", "unlock", "dispose"}));

  // callbacks the host leaves empty fall back on the Memory Manager
  PF_UtilCallbacks partial{};
  partial.host_new_handle = &FakeHost::newHandle;
  FakeHost::calls.clear();
  {
    HostCall call(&partial);
    mm_MemPtr block;
    ASSERT_NE(block.Malloc(8), nullptr);
  }
  EXPECT_EQ(FakeHost::calls, (std::vector<std::string>{"new"}));

  // outside a host call the Memory Manager serves
  FakeHost::calls.clear();
  {
    mm_MemPtr block;
    ASSERT_NE(block.Malloc(8), nullptr);
  }
  EXPECT_TRUE(FakeHost::calls.empty());
}

TEST(TrackAllocation, WrappersAllocateAndIgnoreNull) {
  Handle h = TrackNewHandleClear("test", 16);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetHandleSize(h), 16u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ((*h)[i], 0);
  TrackDisposeHandle(h);
  Ptr p = TrackNewPtrClear("test", 4);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[3], 0);
  TrackDisposePtr(p);
  TrackDisposeHandle(nullptr);
  TrackDisposePtr(nullptr);
  TrackKillPicture(nullptr);
  EXPECT_EQ(TrackNewHandle("test", ~0ul), nullptr);
}
