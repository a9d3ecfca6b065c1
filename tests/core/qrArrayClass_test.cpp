/*
 * Pins down growth, ownership and failure behaviour of qrArrayClass through its public count,
 * capacity, step and data. Arrays of int cover sizes and element order, while Counted elements
 * reveal leaks, copy constructions and half-built buffers through static counters that the
 * qrArrayClassCounted fixture resets and checks. Marked elements show what a slot holds before
 * anything is stored in it. Tests that force a failure set Counted::constructionsLeft before the
 * call and restore it right after, since later constructions draw on the same counter.
 */
#include "core/qrArrayClass.h"
#include "tests/support/FailureExpect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <new>
#include <utility>
#include <vector>

namespace {

struct Shape {
  int count, capacity, step;
  bool operator==(const Shape&) const = default;
};

template <class T>
Shape shapeOf(const qrArrayClass<T>& a) {
  return {a.count, a.capacity, a.step};
}

std::ostream& operator<<(std::ostream& os, const Shape& s) {
  return os << "{count " << s.count << ", capacity " << s.capacity << ", step " << s.step << "}";
}

// Fills by single adds, so the capacity comes from the growth rule: iota(10) is exactly full at
// capacity 10, iota(11) has capacity 20.
qrArrayClass<int> iota(int n) {
  qrArrayClass<int> a;
  for (int k = 0; k < n; ++k) a.add(k);
  return a;
}

std::vector<int> items(const qrArrayClass<int>& a) { return std::vector<int>(a.data, a.data + a.count); }

// An element type with a constructor that owns heap memory, counts its live
// objects and fails construction on demand, so that leaks, double frees,
// copy construction and allocation failures all show.
struct Counted {
  static inline int live = 0;
  static inline int copyConstructions = 0;
  // INT_MAX means no limit and is not counted down. With 5, five constructions succeed and the
  // sixth throws.
  static inline int constructionsLeft = INT_MAX;  // fail once this reaches 0

  int* value;

  Counted() {
    // The throw comes before the allocation and the count, so a failed construction leaves nothing
    // to free and live unchanged.
    if (constructionsLeft == 0) throw std::bad_alloc();
    if (constructionsLeft != INT_MAX) --constructionsLeft;
    value = new int(-1);
    ++live;
  }
  explicit Counted(int v) : Counted() { *value = v; }
  Counted(const Counted& other) : Counted() {
    *value = *other.value;
    ++copyConstructions;
  }
  // Writes through the existing pointer, so each object keeps its own heap int. It allocates
  // nothing and so works even when constructionsLeft is 0.
  Counted& operator=(const Counted& other) {
    *value = *other.value;
    return *this;
  }
  ~Counted() {
    delete value;
    --live;
  }
};

// The counters are static and outlive a test, hence the reset in SetUp. TearDown runs after the
// test body's locals are destroyed, so live must be back at 0.
class qrArrayClassCounted : public ::testing::Test {
 protected:
  void SetUp() override {
    Counted::live = 0;
    Counted::copyConstructions = 0;
    Counted::constructionsLeft = INT_MAX;
  }
  void TearDown() override {
    Counted::constructionsLeft = INT_MAX;
    EXPECT_EQ(Counted::live, 0) << "objects leaked or destroyed twice";
    EXPECT_EQ(Counted::copyConstructions, 0) << "elements must only be assigned";
  }
};

std::vector<int> values(const qrArrayClass<Counted>& a) {
  std::vector<int> v;
  for (int k = 0; k < a.count; ++k) v.push_back(*a.data[k].value);
  return v;
}

}  // namespace

TEST(qrArrayClass, NewArrayHasNoBuffer) {
  qrArrayClass<int> a;
  EXPECT_EQ(a.data, nullptr);
  EXPECT_EQ(shapeOf(a), (Shape{0, 0, 10}));
}

TEST(qrArrayClass, AppendingOneAtATimeReallocatesAtTheDocumentedCapacities) {
  // These values fit two rules: a full array grows to the next multiple of twice its step, and the
  // step then becomes a quarter of the new capacity, at least 10. Capacity 90 has step 90 / 4 =
  // 22, and the first multiple of 44 above 90 is 132. The first buffer has just one step of 10.
  const std::vector<int> expected = {10, 20, 40, 60, 90, 132, 198, 294, 438, 654, 978, 1464, 2196};
  std::vector<int> seen;
  qrArrayClass<int> a;
  for (int k = 0; k < 2196; ++k) {
    int before = a.capacity;
    EXPECT_EQ(a.add(k), k);
    if (a.capacity != before) seen.push_back(a.capacity);
  }
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(items(a), items(iota(2196)));
}

TEST(qrArrayClass, ShapeAfterGrowth) {
  struct Case {
    const char* what;
    qrArrayClass<int> (*make)();
    Shape expected;
  };
  // On a new array expandTo takes the next multiple of the plain step above the request: 1000
  // gives 1010, whose quarter is the step 252. An array made from a pointer starts with step 1024,
  // so its first growth goes to 2 x 1024 = 2048 slots and leaves step 512.
  const Case cases[] = {
      {"one add", [] { return iota(1); }, {1, 10, 10}},
      {"eleven adds", [] { return iota(11); }, {11, 20, 10}},
      {"forty-one adds", [] { return iota(41); }, {41, 60, 15}},
      {"expandTo(10)",
       [] {
         qrArrayClass<int> a;
         a.expandTo(10);
         return a;
       },
       {10, 20, 10}},
      {"expandTo(1000)",
       [] {
         qrArrayClass<int> a;
         a.expandTo(1000);
         return a;
       },
       {1000, 1010, 252}},
      {"from pointer, 3 elements",
       [] {
         int p[] = {1, 2, 3};
         return qrArrayClass<int>(p, 3);
       },
       {3, 3, 1024}},
      {"from pointer, 3 elements, then one add",
       [] {
         int p[] = {1, 2, 3};
         qrArrayClass<int> a(p, 3);
         a.add(4);
         return a;
       },
       {4, 2048, 512}},
      {"from pointer, 0 elements",
       [] {
         int p[] = {1};
         return qrArrayClass<int>(p, 0);
       },
       {0, 0, 1024}},
      {"expandTo(0) keeps the buffer",
       [] {
         qrArrayClass<int> a = iota(15);
         a.expandTo(0);
         return a;
       },
       {0, 20, 10}},
      {"expandTo below the count only sets the count",
       [] {
         qrArrayClass<int> a = iota(15);
         a.expandTo(3);
         return a;
       },
       {3, 20, 10}},
  };
  for (const Case& c : cases) {
    qrArrayClass<int> a = c.make();
    EXPECT_EQ(shapeOf(a), c.expected) << c.what;
  }
}

TEST(qrArrayClass, NonPositiveStepFallsBackToTheDefault) {
  // A fresh array meets the bad step on its first allocation, a full one on a growth; both must
  // act as if it were 10.
  for (int badStep : {0, -1, -1000}) {
    qrArrayClass<int> fresh;
    fresh.step = badStep;
    fresh.add(7);
    EXPECT_EQ(shapeOf(fresh), (Shape{1, 10, 10})) << badStep;

    qrArrayClass<int> full = iota(10);  // capacity 10
    full.step = badStep;
    full.add(10);
    EXPECT_EQ(shapeOf(full), (Shape{11, 20, 10})) << badStep;
    EXPECT_EQ(items(full), items(iota(11)));
  }
}

TEST(qrArrayClass, HugeStepDoesNotOverflow) {
  qrArrayClass<int64_t> a;
  for (int k = 0; k < 10; ++k) a.add(k);  // full
  a.step = INT_MAX - 1;
  // Doubling and rounding up would overflow 32 bits; the request is capped
  // at INT_MAX slots, which is more than one buffer may hold.
  EXPECT_FAILURE(a.add(10), eFailureKind::kAllocation);
  EXPECT_EQ(a.count, 10);
  EXPECT_EQ(a.capacity, 10);
}

TEST(qrArrayClass, ResizeChangesNothingBelowTheCountOrAtTheCapacity) {
  qrArrayClass<int> a = iota(41);  // capacity 60, step 15
  int* before = a.data;
  a.step = 7;
  // 40 is below the count of 41 and 60 equals the capacity, so neither call reallocates and the
  // step stays 7.
  a.resize(40);
  a.resize(60);
  EXPECT_EQ(a.data, before);
  EXPECT_EQ(shapeOf(a), (Shape{41, 60, 7}));
  // A request equal to the count trims the buffer to 41 slots and works the step out anew, 41 / 4
  // = 10.
  a.resize(41);
  EXPECT_EQ(shapeOf(a), (Shape{41, 41, 10}));
  EXPECT_EQ(items(a), items(iota(41)));
}

TEST(qrArrayClass, Delete) {
  struct Case {
    int size, at, n;
    bool shrink;
    Shape expected;
    std::vector<int> items;
  };
  // With shrink the capacity is trimmed to the new count. Removing one of 61 elements takes it
  // from 90 to 60, with step 60 / 4 = 15.
  const Case cases[] = {
      {5, 1, 1, false, {4, 10, 10}, {0, 2, 3, 4}},
      {5, 1, 1, true, {4, 4, 10}, {0, 2, 3, 4}},
      {5, 0, 5, true, {0, 0, 10}, {}},
      {5, 3, 2, false, {3, 10, 10}, {0, 1, 2}},
      {61, 0, 1, true, {60, 60, 15}, {}},
  };
  for (const Case& c : cases) {
    qrArrayClass<int> a = iota(c.size);
    a.del(c.at, c.n, c.shrink);
    EXPECT_EQ(shapeOf(a), c.expected) << c.size << " del " << c.at << "," << c.n;
    if (c.size < 10) {
      EXPECT_EQ(items(a), c.items);
    }
  }
  // Shrinking when the capacity already equals the new count reallocates
  // nothing and keeps the step.
  qrArrayClass<int> exact = iota(5);
  exact.resize(5);
  exact.step = 3;
  int* before = exact.data;
  exact.del(2, 0, true);
  EXPECT_EQ(exact.data, before);
  EXPECT_EQ(shapeOf(exact), (Shape{5, 5, 3}));
}

TEST(qrArrayClass, Insert) {
  qrArrayClass<int> a;
  // The index names the element to insert after, and -1 stands for the front. The array goes from
  // {5} to {5, 9}, then {1, 5, 9}, and 7 after index 1 gives {1, 5, 7, 9}.
  a.insert(5, -1);
  EXPECT_EQ(items(a), (std::vector<int>{5}));
  a.insert(9, 0);   // append
  a.insert(1, -1);  // front
  a.insert(7, 1);   // lands at index 2
  EXPECT_EQ(items(a), (std::vector<int>{1, 5, 7, 9}));
}

TEST(qrArrayClass, AddingItsOwnElementsSurvivesReallocation) {
  qrArrayClass<int> a = iota(10);  // full: the next add reallocates
  // The argument refers into the buffer that this add replaces, so its value must not be read from
  // there once that buffer is freed. The same holds for b and c below.
  a.add(a.data[3]);
  EXPECT_EQ(a.data[10], 3);

  qrArrayClass<int> b = iota(10);
  b.add(b);
  EXPECT_EQ(items(b), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

  qrArrayClass<int> c = iota(10);
  c.add(c.data + 8, 2);
  EXPECT_EQ(c.data[10], 8);
  EXPECT_EQ(c.data[11], 9);

  qrArrayClass<int> d = iota(4);  // room left: insertion shifts, no reallocation
  // Shifting right by one puts 2 into slot 3, where the argument still points. Reading it only
  // after the shift would insert 2 instead of 3.
  d.insert(d.data[3], -1);
  EXPECT_EQ(items(d), (std::vector<int>{3, 0, 1, 2, 3}));
}

TEST(qrArrayClass, Assignment) {
  qrArrayClass<int> five = iota(5);
  five.step = 33;

  qrArrayClass<int> roomy = iota(11);  // capacity 20, step 10
  int* roomyData = roomy.data;
  // Five elements fit into 20 slots with room to spare, so the buffer and the step of 10 stay and
  // the source's step of 33 is not taken over.
  roomy = five;
  EXPECT_EQ(roomy.data, roomyData);
  EXPECT_EQ(shapeOf(roomy), (Shape{5, 20, 10}));
  EXPECT_EQ(items(roomy), items(five));

  int p[] = {9, 9, 9, 9, 9};
  qrArrayClass<int> tight(p, 5);  // capacity 5
  // Here the capacity equals the source's count, and unlike roomy the target takes over the
  // source's step of 33.
  tight = five;
  EXPECT_EQ(shapeOf(tight), (Shape{5, 5, 33}));
  EXPECT_EQ(items(tight), items(five));
  EXPECT_NE(tight.data, five.data);

  qrArrayClass<int>& alias = tight;
  tight = alias;
  EXPECT_EQ(shapeOf(tight), (Shape{5, 5, 33}));
  EXPECT_EQ(items(tight), items(five));

  qrArrayClass<int> emptyA, emptyB;
  emptyA.step = 20;
  emptyA = emptyB;
  EXPECT_EQ(shapeOf(emptyA), (Shape{0, 0, 20}));

  // An empty source with a buffer empties an unbuffered target and gives it its step.
  qrArrayClass<int> buffered = iota(3);
  buffered.count = 0;
  buffered.step = 4;
  emptyA = buffered;
  EXPECT_EQ(emptyA.data, nullptr);
  EXPECT_EQ(shapeOf(emptyA), (Shape{0, 0, 4}));
}

TEST(qrArrayClass, CopyConstructionTakesExactlyTheCount) {
  qrArrayClass<int> a = iota(11);
  a.step = 77;
  qrArrayClass<int> b(a);
  EXPECT_EQ(shapeOf(b), (Shape{11, 11, 77}));
  EXPECT_EQ(items(b), items(a));

  qrArrayClass<int> none;
  qrArrayClass<int> c(none);
  EXPECT_EQ(c.data, nullptr);
}

TEST(qrArrayClass, PlusAndSubset) {
  qrArrayClass<int> a = iota(3), b = iota(2);
  qrArrayClass<int> sum = a + b;
  EXPECT_EQ(items(sum), (std::vector<int>{0, 1, 2, 0, 1}));
  EXPECT_EQ(items(a), (std::vector<int>{0, 1, 2}));

  qrArrayClass<int> ten = iota(10);
  // Both bounds are inclusive, so 2 to 4 gives three elements. A first index above the last, as in
  // subset(5, 4), gives an empty array without a buffer.
  qrArrayClass<int> part = ten.subset(2, 4);
  EXPECT_EQ(items(part), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(shapeOf(part), (Shape{3, 3, 10}));

  qrArrayClass<int> empty = ten.subset(5, 4);
  EXPECT_EQ(empty.data, nullptr);
  EXPECT_EQ(shapeOf(empty), (Shape{0, 0, 10}));
}

namespace {
int compareInts(const void* a, const void* b) {
  int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
  // The difference of two comparisons gives -1, 0 or 1 and cannot overflow, as x - y could.
  return (x > y) - (x < y);
}
int compareCounted(const void* a, const void* b) {
  return compareInts(static_cast<const Counted*>(a)->value, static_cast<const Counted*>(b)->value);
}
}  // namespace

TEST(qrArrayClass, SortAndSortIndex) {
  int p[] = {30, 10, 20, 0};
  qrArrayClass<int> a(p, 4);
  qrArrayClass<int> index;
  // index.data[k] is the position in a of the k-th smallest element, counted from 0. The smallest
  // value 0 sits at position 3 and 30 at position 0, giving {3, 1, 2, 0}, while a itself keeps its
  // order.
  a.sortIndex(index, compareInts);
  EXPECT_EQ(items(index), (std::vector<int>{3, 1, 2, 0}));
  EXPECT_EQ(items(a), (std::vector<int>{30, 10, 20, 0}));
  a.sort(compareInts);
  EXPECT_EQ(items(a), (std::vector<int>{0, 10, 20, 30}));

  qrArrayClass<int> empty;
  qrArrayClass<int> stale = iota(4);
  empty.sortIndex(stale, compareInts);
  EXPECT_EQ(stale.count, 0);
  empty.sort(compareInts);
  EXPECT_EQ(empty.count, 0);
}

namespace {
// Groups of values; a group is ordered by its smallest value, which the
// comparator finds with a sort of its own over an array of the same type.
const std::vector<std::vector<int>> kGroups = {{95, 40}, {70, 15, 30, 60, 20}, {25}, {80, 60, 5}};
// order.data[0] is the position of the smallest value: for group 1 it is 1, where 15 stands. A
// group must not be empty, since order would then have no first entry.
int smallestOf(int group) {
  const std::vector<int>& values = kGroups[group];
  qrArrayClass<int> inner(values.data(), static_cast<int>(values.size()));
  qrArrayClass<int> order;
  inner.sortIndex(order, compareInts);
  return inner.data[order.data[0]];
}
int compareGroups(const void* a, const void* b) {
  const int x = smallestOf(*static_cast<const int*>(a)), y = smallestOf(*static_cast<const int*>(b));
  return compareInts(&x, &y);
}
}  // namespace

// A comparator that sorts: the outer sort keeps its own order and elements.
TEST(qrArrayClass, SortIndexInsideSortIndex) {
  int groups[] = {0, 1, 2, 3};
  qrArrayClass<int> a(groups, 4);
  qrArrayClass<int> index;
  // Each comparison runs two more sortIndex calls inside this one, so sorting state shared between
  // calls would be overwritten. The smallest values are 40, 15, 25 and 5, hence the order 3, 1, 2,
  // 0.
  a.sortIndex(index, compareGroups);
  EXPECT_EQ(items(index), (std::vector<int>{3, 1, 2, 0}));
}

TEST(qrArrayClass, OversizedRequestThrowsAnAllocationFailureAndKeepsState) {
  qrArrayClass<double> a;
  a.add(1.5);
  EXPECT_FAILURE(a.resize(INT_MAX), eFailureKind::kAllocation);
  EXPECT_EQ(shapeOf(a), (Shape{1, 10, 10}));
  EXPECT_EQ(a.data[0], 1.5);
}

TEST_F(qrArrayClassCounted, EverySlotIsALiveObjectAndNothingLeaks) {
  {
    qrArrayClass<Counted> a;
    for (int k = 0; k < 100; ++k) a.add(Counted(k));
    // Unused slots hold constructed objects too, so live matches the capacity, not the count. The
    // temporaries passed to add are gone by the end of their statement.
    EXPECT_EQ(Counted::live, a.capacity);
    a.insert(Counted(-5), -1);
    a.del(10, 20, false);
    EXPECT_EQ(Counted::live, a.capacity);
    a.del(0, 5, true);
    EXPECT_EQ(Counted::live, a.capacity);
    EXPECT_EQ(a.capacity, a.count);

    qrArrayClass<Counted> b(a);
    qrArrayClass<Counted> c;
    c = a;
    qrArrayClass<Counted> d = a + b;
    qrArrayClass<Counted> e = d.subset(3, 40);
    qrArrayClass<Counted>& same = e;
    e = same;
    c = e;  // fits: assigned in place
    b.add(b);
    b.add(b.data[0]);
    a.sort(compareCounted);
    for (int k = 1; k < a.count; ++k) EXPECT_LE(*a.data[k - 1].value, *a.data[k].value);
    EXPECT_EQ(Counted::live, a.capacity + b.capacity + c.capacity + d.capacity + e.capacity);
  }
}

TEST_F(qrArrayClassCounted, SortIndexAndPlainCopiesKeepValues) {
  qrArrayClass<Counted> a;
  for (int v : {4, 1, 3}) a.add(Counted(v));
  qrArrayClass<int> index;
  a.sortIndex(index, compareCounted);
  EXPECT_EQ(items(index), (std::vector<int>{1, 2, 0}));
  a.sort(compareCounted);
  EXPECT_EQ(values(a), (std::vector<int>{1, 3, 4}));
}

TEST_F(qrArrayClassCounted, FailedGrowthLeavesTheArrayAsItWas) {
  qrArrayClass<Counted> a;
  for (int k = 0; k < 10; ++k) a.add(Counted(k));
  // Built before the limit is set, so that it does not use up one of the five constructions.
  Counted extra(10);
  // Growing from 10 needs 20 slots. Five are built, the sixth throws, and those five must be
  // destroyed again for the live count to come out at 0.
  Counted::constructionsLeft = 5;  // the next buffer cannot be completed
  EXPECT_FAILURE(a.add(extra), eFailureKind::kAllocation);
  Counted::constructionsLeft = INT_MAX;
  EXPECT_EQ(a.count, 10);
  EXPECT_EQ(a.capacity, 10);
  EXPECT_EQ(values(a), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  a.add(extra);
  EXPECT_EQ(a.count, 11);
}

TEST_F(qrArrayClassCounted, FailedAssignmentLeavesTargetIntactAndDestroyable) {
  qrArrayClass<Counted> source;
  for (int k = 0; k < 30; ++k) source.add(Counted(k));
  qrArrayClass<Counted> target;
  for (int k = 0; k < 3; ++k) target.add(Counted(100 + k));
  // Thirty elements do not fit into 10 slots, and the first construction for a new buffer throws.
  // The old buffer must not be released before the new one is complete.
  Counted::constructionsLeft = 0;
  EXPECT_FAILURE(target = source, eFailureKind::kAllocation);
  Counted::constructionsLeft = INT_MAX;
  EXPECT_EQ(values(target), (std::vector<int>{100, 101, 102}));
  EXPECT_EQ(target.capacity, 10);
  // Destroying both at scope end must free each slot exactly once (ASan, live count).
}

TEST_F(qrArrayClassCounted, FailedCopyConstructionLeaksNothing) {
  qrArrayClass<Counted> source;
  for (int k = 0; k < 30; ++k) source.add(Counted(k));
  // The copy needs 30 slots and fails on the 13th. Its destructor does not run, because
  // construction did not finish, so the 12 finished objects have to be destroyed on the way out.
  Counted::constructionsLeft = 12;
  EXPECT_FAILURE(qrArrayClass<Counted> copy(source), eFailureKind::kAllocation);
  Counted::constructionsLeft = INT_MAX;
  EXPECT_EQ(Counted::live, source.capacity);
}

namespace {
// A plain value with a default of its own: the array builds its slots as
// they come into use, so a slot never used reads as the default.
struct Marked {
  int v = 7;
};
// The cases below depend on this mode; if Marked stopped qualifying, they would no longer test
// slots built late.
static_assert(qrArrayClass<Marked>::kBuiltOnUse);

qrArrayClass<Marked> marked(std::initializer_list<int> vs) {
  qrArrayClass<Marked> a;
  for (int v : vs) a.add(Marked{v});
  return a;
}
}  // namespace

// Every way of making or growing a buffer, then the count raised to the
// capacity: the elements stay and every other slot holds the default.
TEST(qrArrayClass, SlotsComingIntoUseHoldTheDefault) {
  struct Case {
    const char* what;
    qrArrayClass<Marked> (*make)();
    std::vector<int> kept;
  };
  const Case cases[] = {
      {"expandTo on a new array",
       [] {
         qrArrayClass<Marked> a;
         a.expandTo(3);
         return a;
       },
       {7, 7, 7}},
      {"adds across a growth",
       [] {
         return marked({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
       },
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"expandTo in steps",
       [] {
         qrArrayClass<Marked> a = marked({1, 2});
         a.expandTo(5);
         // Slot 4 is set by hand; its 4 must survive both later expansions, while slots 2 and 3
         // keep the default 7.
         a.data[4].v = 4;
         a.expandTo(12);
         a.expandTo(30);
         return a;
       },
       {1, 2, 7, 7, 4}},
      {"insert at the front of a full array",
       [] {
         qrArrayClass<Marked> a = marked({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
         a.insert(Marked{-1}, -1);
         return a;
       },
       {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"resize",
       [] {
         qrArrayClass<Marked> a = marked({5});
         a.resize(30);
         return a;
       },
       {5}},
      {"moved from a grown array",
       [] {
         qrArrayClass<Marked> a = marked({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
         qrArrayClass<Marked> b(std::move(a));
         a.add(Marked{1});  // the source is usable again
         return b;
       },
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"swapped with a fully built buffer",
       [] {
         qrArrayClass<Marked> grown = marked({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
         qrArrayClass<Marked> full = marked({1});
         full.resize(20);
         full.swap(grown);
         return full;
       },
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"subset then adds",
       [] {
         qrArrayClass<Marked> a = marked({0, 1, 2, 3}).subset(1, 2);
         a.add(Marked{9});
         return a;
       },
       {1, 2, 9}},
  };
  for (const Case& c : cases) {
    qrArrayClass<Marked> a = c.make();
    // The std::copy below writes kept into a vector of capacity elements, so a smaller capacity
    // would overrun it. ASSERT ends the test before that.
    ASSERT_GE(a.capacity, static_cast<int>(c.kept.size())) << c.what;
    a.expandTo(a.capacity);
    std::vector<int> expected(a.capacity, 7);
    std::copy(c.kept.begin(), c.kept.end(), expected.begin());
    std::vector<int> seen;
    for (int k = 0; k < a.count; ++k) seen.push_back(a.data[k].v);
    EXPECT_EQ(seen, expected) << c.what;
  }
}

// A list viewing storage it does not own (capacity 0) leaves it alone: every
// change that needs room moves the elements into a buffer of the list's own,
// and neither that nor the list's end frees or destroys the storage (the
// sanitizer reports a free of storage never allocated).
template <class T, class Make, class Value>
void checkViews(Make make, Value value) {
  using Change = void (*)(qrArrayClass<T>&, const T&);
  const struct {
    const char* what;
    Change change;
    std::vector<int> kept;
  } cases[] = {
      {"added to", [](qrArrayClass<T>& a, const T& x) { a.add(x); }, {10, 11, 12, 9}},
      {"inserted into", [](qrArrayClass<T>& a, const T& x) { a.insert(x, 0); }, {10, 9, 11, 12}},
      {"expanded", [](qrArrayClass<T>& a, const T&) { a.expandTo(5); }, {10, 11, 12}},
      {"resized", [](qrArrayClass<T>& a, const T&) { a.resize(3); }, {10, 11, 12}},
      {"assigned to",
       [](qrArrayClass<T>& a, const T& x) {
         qrArrayClass<T> other;
         other.add(x);
         a = other;
       },
       {9}},
      {"swapped",
       [](qrArrayClass<T>& a, const T& x) {
         qrArrayClass<T> other;
         other.add(x);
         // The view's pointer moves into other, whose destructor must then leave the storage
         // alone.
         other.swap(a);
       },
       {9}},
      {"left as it is", [](qrArrayClass<T>&, const T&) {}, {10, 11, 12}},
  };
  for (const auto& c : cases) {
    // This automatic array destroys its own elements, so a list that destroyed them too would make
    // Counted delete its int twice.
    T storage[3] = {make(10), make(11), make(12)};
    {
      qrArrayClass<T> view;
      // Setting data and count by hand leaves the capacity at 0, which marks the elements as not
      // owned.
      view.data = storage;
      view.count = 3;
      c.change(view, make(9));
      std::vector<int> seen;
      // After expandTo(5) the list has more elements than kept, and the extra ones are not
      // compared. The bound on view.count stops reads past a list that came out too short.
      for (int k = 0; k < static_cast<int>(c.kept.size()) && k < view.count; ++k) seen.push_back(value(view.data[k]));
      EXPECT_EQ(seen, c.kept) << c.what;
      const qrArrayClass<T> copy(view);
      EXPECT_EQ(copy.count, view.count) << c.what;
      if (view.data != storage) {
        EXPECT_GE(view.capacity, view.count) << c.what;
      }
    }
    // Read after the view has been destroyed, so harm done by its destructor shows here too.
    std::vector<int> left = {value(storage[0]), value(storage[1]), value(storage[2])};
    EXPECT_EQ(left, (std::vector<int>{10, 11, 12})) << c.what << ": the storage changed";
  }
}

TEST_F(qrArrayClassCounted, ViewedStorageIsNeverFreed) {
  // The same changes run on a plain int, a value with its own default and an element that owns
  // memory; for the last, TearDown also checks the live and copy counts.
  checkViews<int>([](int v) { return v; }, [](int v) { return v; });
  checkViews<Marked>([](int v) { return Marked{v}; }, [](const Marked& m) { return m.v; });
  checkViews<Counted>([](int v) { return Counted(v); }, [](const Counted& c) { return *c.value; });
}
