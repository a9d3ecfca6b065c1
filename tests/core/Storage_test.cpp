/*
 * These tests pin down how a pool hands out elements from fixed-size chunks by looking at its
 * bookkeeping: the chunk list, the next free element and the number of elements left. A request
 * that fits is served from the current chunk; one that does not fit starts a new chunk, and the
 * rest of the old one stays unused. Elements stay where they were handed out, so their addresses
 * can be compared with chunk starts. Most tests follow one pool through a few calls, since what an
 * add does depends on the adds before it.
 */
#include "core/Storage.h"
#include "tests/support/FailureExpect.h"

#include <gtest/gtest.h>

#include <climits>
#include <numeric>
#include <vector>

namespace {

struct Record {
  int a;
  double b;
};

// Counts up from the given start, so a run copied to the wrong place or shifted by one compares
// unequal; sequence(3, 7) gives 7, 8, 9.
std::vector<int> sequence(int n, int from = 0) {
  std::vector<int> v(n);
  std::iota(v.begin(), v.end(), from);
  return v;
}

}  // namespace

// Making a pool allocates nothing, and reset must cope with that state, where there is no list
// buffer and no current chunk.
TEST(Storage, NewPoolHoldsNoChunk) {
  Storage<int> pool(1024);
  EXPECT_EQ(pool.chunks.count, 0);
  EXPECT_EQ(pool.chunks.data, nullptr);
  EXPECT_EQ(pool.chunks.step, 256);
  EXPECT_EQ(pool.nextFree, nullptr);
  EXPECT_EQ(pool.freeLeft, 0);
  pool.reset();
  EXPECT_EQ(pool.chunks.count, 0);
  EXPECT_EQ(pool.chunks.data, nullptr);
}

TEST(Storage, RunsNeverSpanChunks) {
  struct Case {
    const char* what;
    std::vector<int> runs;  // run lengths in order
    int chunks;             // chunks afterwards
    int freeLeft;           // afterwards
    int lastRunChunk;       // chunk whose first element the last run begins at, or -1
  };
  // In the first case 600 of 1024 leaves 424, too few for the second 600, so a second chunk is
  // started and again 424 remain. A run may use up a chunk to the last element: 512 and 512 leave
  // 0 without a second chunk.
  const Case cases[] = {
      {"two runs of 600", {600, 600}, 2, 424, 1},
      {"one run of exactly chunk size", {1024}, 1, 0, 0},
      {"a full chunk, then one more", {1024, 1}, 2, 1023, 1},
      {"runs filling a chunk exactly", {512, 512}, 1, 0, -1},
      {"run of 0 before any chunk", {0}, 0, 0, -1},
  };
  for (const Case& c : cases) {
    Storage<int> pool(1024);
    int* last = nullptr;
    for (int n : c.runs) {
      std::vector<int> src = sequence(n, 7);
      last = pool.add(src.data(), n);
      if (n > 0) {
        EXPECT_EQ(std::vector<int>(last, last + n), src) << c.what;
      }
    }
    EXPECT_EQ(pool.chunks.count, c.chunks) << c.what;
    EXPECT_EQ(pool.freeLeft, c.freeLeft) << c.what;
    if (c.lastRunChunk >= 0) {
      EXPECT_EQ(last, pool.chunks.data[c.lastRunChunk]) << c.what;
    }
  }
}

// A run of 0 takes nothing, so freeLeft stays at 1023 after the single add. The pointer it returns
// is only a position: null before there is a chunk, then the element after the last one handed
// out.
TEST(Storage, EmptyRunReturnsNextFree) {
  Storage<int> pool(1024);
  EXPECT_EQ(pool.add(nullptr, 0), nullptr);
  int* first = pool.add();
  EXPECT_EQ(pool.add(nullptr, 0), first + 1);
  EXPECT_EQ(pool.freeLeft, 1023);
}

TEST(Storage, SingleAddsFillAChunkExactly) {
  Storage<Record> pool(1024);
  std::vector<Record*> handed;
  for (int k = 0; k < 1024; ++k) handed.push_back(pool.add(Record{k, k * 0.5}));
  EXPECT_EQ(pool.chunks.count, 1);
  EXPECT_EQ(pool.freeLeft, 0);
  EXPECT_EQ(handed.back(), pool.chunks.data[0] + 1023);
  // The full chunk is not replaced until this add needs room, which is why the count was still 1
  // above.
  Record* next = pool.add();
  EXPECT_EQ(pool.chunks.count, 2);
  EXPECT_EQ(next, pool.chunks.data[1]);
  for (int k = 0; k < 1024; ++k) {  // nothing handed out moved or was overwritten
    EXPECT_EQ(handed[k]->a, k);
    EXPECT_EQ(handed[k]->b, k * 0.5);
  }
}

TEST(Storage, ChunkListGrowsFromStep256) {
  Storage<char> pool(1);
  pool.add('x');
  EXPECT_EQ(pool.chunks.capacity, 256);
  // With a chunk size of 1 each add makes its own chunk, so 1 + 256 adds need 257 list entries,
  // one more than the first capacity.
  for (int k = 0; k < 256; ++k) pool.add('y');
  EXPECT_EQ(pool.chunks.count, 257);
  // The first resize set the step to 256 / 4; doubled, the next multiple above 257.
  EXPECT_EQ(pool.chunks.capacity, 384);
}

TEST(Storage, ResetKeepsTheChunkListAndChunkSize) {
  Storage<int> pool(1024);
  for (int k = 0; k < 3; ++k) pool.add();
  // Three single adds left 1021 free, so this run needs a second chunk and reset has more than one
  // to drop.
  pool.add(sequence(1024).data(), 1024);
  int** listBuffer = pool.chunks.data;
  int listCapacity = pool.chunks.capacity;
  // Any value other than 256 would do here; it shows that reset sets the step again instead of
  // leaving it alone.
  pool.chunks.step = 3;
  pool.reset();
  EXPECT_EQ(pool.chunks.count, 0);
  EXPECT_EQ(pool.chunks.data, listBuffer);
  EXPECT_EQ(pool.chunks.capacity, listCapacity);
  EXPECT_EQ(pool.chunks.step, 256);
  EXPECT_EQ(pool.nextFree, nullptr);
  EXPECT_EQ(pool.freeLeft, 0);
  EXPECT_EQ(pool.chunkSize, 1024);
  pool.add(5);
  EXPECT_EQ(pool.chunks.count, 1);
  EXPECT_EQ(pool.freeLeft, 1023);
}

TEST(Storage, NewChunkSizeAppliesToLaterChunks) {
  Storage<int> pool(1024);
  pool.add(1);
  // The chunk in use keeps its old size, so 1023 are still free. The 1500 do not fit there and
  // start a chunk of 2048, which leaves 548.
  pool.chunkSize = 2048;
  EXPECT_EQ(pool.freeLeft, 1023);
  pool.add(sequence(1500).data(), 1500);
  EXPECT_EQ(pool.chunks.count, 2);
  EXPECT_EQ(pool.freeLeft, 548);
}

TEST(Storage, RunLongerThanAChunkGetsAChunkOfItsOwn) {
  Storage<int> pool(1024);
  // The source vector is gone at the end of this statement, so the last comparison of the test
  // holds only if the pool copied the values.
  int* before = pool.add(sequence(10).data(), 10);
  std::vector<int> big = sequence(5000, 100);
  int* run = pool.add(big.data(), 5000);
  EXPECT_EQ(pool.chunks.count, 2);
  EXPECT_EQ(run, pool.chunks.data[1]);
  EXPECT_EQ(std::vector<int>(run, run + 5000), big);
  // The regular chunk keeps serving what fits.
  EXPECT_EQ(pool.freeLeft, 1014);
  EXPECT_EQ(pool.add(), before + 10);
  EXPECT_EQ(std::vector<int>(before, before + 10), sequence(10));
}

TEST(Storage, ChunkThatCannotBeAllocatedThrowsAnAllocationFailureAndChangesNothing) {
  Storage<double> pool(16);
  double* first = pool.add(1.0);
  // The size is changed while a chunk is in use, so the next 15 values still fill the old chunk of
  // 16 and only the add after them asks for the impossible one.
  pool.chunkSize = INT_MAX;  // more than one buffer may hold
  std::vector<double> fill(15, 2.0);
  pool.add(fill.data(), 15);
  EXPECT_FAILURE(pool.add(3.0), eFailureKind::kAllocation);
  EXPECT_EQ(pool.chunks.count, 1);
  EXPECT_EQ(pool.freeLeft, 0);
  // One past the end of the full chunk, the same place as before the failed add.
  EXPECT_EQ(pool.nextFree, first + 16);
}
