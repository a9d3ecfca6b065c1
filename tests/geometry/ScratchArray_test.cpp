#include "geometry/ScratchArray.h"

#include <gtest/gtest.h>

namespace {

// More than the pool keeps between sessions.
constexpr int kLarge = static_cast<int>(scratch::kKeptBytes / sizeof(double)) + 1000;

}  // namespace

TEST(ScratchArray, AListGrowsIntoTheBufferALikeSizedListGaveBackWhateverItsType) {
  const ScratchSession session;
  void* first = nullptr;
  int capacity = 0;
  {
    ScratchArray<int> a;
    a.expandTo(50000);
    for (int k = 0; k < a.count; ++k) a.data[k] = k;
    first = a.data;
    capacity = a.capacity;
  }
  ScratchArray<double> b;
  b.expandTo(25000);  // the same bytes
  EXPECT_EQ(static_cast<void*>(b.data), first);
  EXPECT_EQ(b.capacity, capacity / 2);
  // Lists alive at once never share a buffer; what a list held moves with
  // it into a larger one.
  ScratchArray<int> c, d;
  for (int k = 0; k < 3000; ++k) c.add(k);
  d.expandTo(3000);
  EXPECT_NE(c.data, d.data);
  EXPECT_NE(static_cast<void*>(c.data), static_cast<void*>(b.data));
  c.expandTo(60000);
  EXPECT_EQ(c.data[2999], 2999);
  EXPECT_EQ(c.data[0], 0);
}

TEST(ScratchArray, ThePoolKeepsLargeBuffersOnlyWhileASessionIsOpen) {
  {
    const ScratchSession session;
    void* big = nullptr;
    {
      ScratchArray<double> a;
      a.expandTo(kLarge);
      big = a.data;
    }
    EXPECT_GT(scratch::pooledBytes(), scratch::kKeptBytes);
    ScratchArray<double> again;
    again.expandTo(kLarge);  // reused within the session
    EXPECT_EQ(static_cast<void*>(again.data), big);
  }
  EXPECT_LE(scratch::pooledBytes(), scratch::kKeptBytes);
  {
    ScratchArray<double> after;
    after.expandTo(kLarge);
  }  // given back outside a session: freed at once
  EXPECT_LE(scratch::pooledBytes(), scratch::kKeptBytes);
}
