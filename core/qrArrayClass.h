// qrArrayClass<T>: the growable list type used everywhere.
//
// One contiguous buffer, reallocated with a grow step that scales with the
// buffer so that appending is amortised constant time. The fields are open:
// owners read `data` and `count` directly, index `data` unchecked, empty a
// list by setting `count` to 0 and may set `step` before growth.
//
// Elements are never copy-constructed; every copy is an assignment into an
// already constructed slot. For element types with a destructor or a copy of
// their own every slot of the buffer (all `capacity` of them) is a live
// object; plain values and pointers live in raw storage. Plain values with a
// default of their own (a constructor that sets fields, nothing else) live in
// raw storage too: `resize` and every exact-size buffer build all their
// slots, growth builds the slots it brings into use and leaves the rest to be
// built when the count first reaches them, so a slot past the count still
// holds its default or a value left behind. Pointer elements are never
// deleted by the array.
//
// A list may view storage it does not own: data set, capacity 0. It is
// never freed by the list; growing the list or assigning to it moves the
// elements into a buffer of the list's own first.
//
// Out of memory is reported by throwing an allocation Failure.
#pragma once

#include <cassert>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "core/Failure.h"

// Largest single buffer we hand out. Anything bigger is treated as out of
// memory rather than passed to the allocator, so an absurd count from bad
// input fails cleanly instead of aborting or overcommitting.
constexpr std::size_t qrMaxAllocationBytes = std::size_t(1) << 32;

// Raw storage of count * width bytes (multiplied in 64 bits); null for an
// empty request. Throws an allocation Failure when the memory cannot be had.
inline void* qrRawAllocate(long long count, std::size_t width) {
  if (count <= 0 || width == 0) return nullptr;
  if (static_cast<unsigned long long>(count) > qrMaxAllocationBytes / width)
    throw Failure::allocation("a buffer beyond the largest one handed out");
  void* p = std::malloc(static_cast<std::size_t>(count) * width);
  if (!p) throw Failure::allocation("list or buffer storage");
  return p;
}

inline void qrRawFree(void* p) { std::free(p); }

template <class T>
class qrArrayClass {
 public:
  using CompareFn = int (*)(const void*, const void*);

  T* data = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
  int32_t step = kDefaultStep;

  static constexpr int32_t kDefaultStep = 10;

  // Slots of a plain element type need no construction or destruction.
  static constexpr bool kRawSlots = std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>;
  // Plain values with a default of their own: raw storage whose slots are
  // built as they come into use (copying one is copying its bytes).
  static constexpr bool kBuiltOnUse = !kRawSlots && std::is_trivially_copyable_v<T> &&
                                      std::is_trivially_destructible_v<T> && alignof(T) <= alignof(std::max_align_t);

  qrArrayClass() = default;

  qrArrayClass(const qrArrayClass<T>& other) : step(other.step) { adoptCopyOf(other.data, other.count); }

  qrArrayClass(const T* p, int n) : step(1024) { adoptCopyOf(p, n); }

  // Moving hands the buffer over; the source is left empty and unbuffered.
  qrArrayClass(qrArrayClass<T>&& other) noexcept
      : data(other.data), count(other.count), capacity(other.capacity), step(other.step), built_(other.built_) {
    other.data = nullptr;
    other.count = 0;
    other.capacity = 0;
    other.built_ = 0;
  }

  ~qrArrayClass() {
    if (capacity > 0) deleteMemory(data, capacity);
  }

  // A new buffer of n slots; live objects for types with constructors.
  static T* allocateMemory(int n) {
    if (n <= 0) return nullptr;
    if constexpr (kRawSlots) {
      return static_cast<T*>(qrRawAllocate(n, sizeof(T)));
    } else if constexpr (kBuiltOnUse) {
      return buildFresh(static_cast<T*>(qrRawAllocate(n, sizeof(T))), 0, n);
    } else {
      if (static_cast<std::size_t>(n) > qrMaxAllocationBytes / sizeof(T))
        throw Failure::allocation("a list beyond the largest buffer handed out");
      try {
        return new T[n];
      } catch (const std::bad_alloc&) {
        throw Failure::allocation("list storage");
      }
    }
  }

  // Destroys every slot (last first) and frees the buffer; n is its capacity.
  // Storage of no capacity is only viewed, never the list's own.
  static void deleteMemory(T* p, int n) {
    if (!p || n <= 0) return;
    if constexpr (kRawSlots || kBuiltOnUse)
      qrRawFree(p);
    else
      delete[] p;  // destroys the slots in reverse order
  }

  // Reallocates to exactly n slots; never below the count. A failure leaves
  // the buffer, count and capacity unchanged.
  void resize(int n) {
    if (count > n || n == capacity) return;
    T* fresh = allocateMemory(n);
    try {
      for (int k = 0; k < count; ++k) fresh[k] = data[k];
    } catch (...) {
      deleteMemory(fresh, n);
      throw;
    }
    takeBuffer(fresh, n, n);
  }

  // Sets the count to n, growing to the next multiple of the (doubled) step
  // strictly above n when n exceeds the capacity.
  void expandTo(int n) {
    if (n > capacity) {
      // Growth divides by the step: a non-positive one falls back to the default.
      if (step <= 0) step = kDefaultStep;
      if (capacity >= 1) step = step > INT32_MAX / 2 ? INT32_MAX : step * 2;
      long long wanted = static_cast<long long>(step) * (n / step + 1);
      const int slots = wanted > INT32_MAX ? INT32_MAX : static_cast<int>(wanted);
      if constexpr (kBuiltOnUse)
        grow(slots, n);
      else
        resize(slots);
    } else if constexpr (kBuiltOnUse) {
      // Slots past both the count and every slot built so far are raw.
      const int from = built_ > count ? built_ : count;
      if (n > from) {
        buildSlots(data, from, n);
        built_ = n;
      }
    }
    count = n;
  }

  int add(const T& x) {
    // With room to spare nothing moves, so x may be one of our own slots.
    if (count < capacity) {
      data[count] = x;
      return count++;
    }
    if (owns(&x)) {
      T copy;
      copy = x;
      return add(copy);
    }
    int i = count;
    expandTo(i + 1);
    data[i] = x;
    return i;
  }

  int add(const qrArrayClass<T>& other) {
    int i = count;
    int n = other.count;
    expandTo(i + n);
    // other may be this array: read its (possibly new) buffer after growth.
    for (int k = 0; k < n; ++k) data[i + k] = other.data[k];
    return i;
  }

  int add(const T* p, int n) {
    if (n > 0 && owns(p)) {
      qrArrayClass<T> copy(p, n);
      return add(copy.data, n);
    }
    int i = count;
    expandTo(i + n);
    for (int k = 0; k < n; ++k) data[i + k] = p[k];
    return i;
  }

  // Inserts x after index i, so x lands at index i + 1.
  void insert(const T& x, int i) {
    if (owns(&x)) {
      T copy;
      copy = x;
      insert(copy, i);
      return;
    }
    int c = count;
    expandTo(c + 1);
    for (int k = c; k >= i + 2; --k) data[k] = data[k - 1];
    data[i + 1] = x;
  }

  // Removes n elements from index i; with shrink the buffer is cut to the count.
  void del(int i, int n, bool shrink) {
    count -= n;
    for (int k = i; k < count; ++k) data[k] = data[k + n];
    if (shrink) resize(count);
  }

  qrArrayClass<T>& operator=(const qrArrayClass<T>& other) {
    if (data == other.data) return *this;
    if (other.count >= capacity) {
      // The new buffer is made before the old one goes, so a failure leaves
      // this array exactly as it was.
      T* fresh = allocateMemory(other.count);
      try {
        for (int k = 0; k < other.count; ++k) fresh[k] = other.data[k];
      } catch (...) {
        deleteMemory(fresh, other.count);
        throw;
      }
      deleteMemory(data, capacity);
      data = fresh;
      count = capacity = built_ = other.count;
      step = other.step;
      return *this;
    }
    count = other.count;
    for (int k = 0; k < count; ++k) data[k] = other.data[k];
    if (count > built_) built_ = count;
    return *this;
  }

  // Exchanges buffers, counts and steps: a rebuilt list takes its place
  // without a copy.
  void swap(qrArrayClass<T>& other) noexcept {
    std::swap(data, other.data);
    std::swap(count, other.count);
    std::swap(capacity, other.capacity);
    std::swap(step, other.step);
    std::swap(built_, other.built_);
  }

  qrArrayClass<T> operator+(const qrArrayClass<T>& other) const {
    qrArrayClass<T> sum;
    sum = *this;
    sum.add(other);
    return sum;
  }

  qrArrayClass<T> subset(int first, int last) const {
    qrArrayClass<T> part;
    int n = last - first + 1;
    if (n > 0) {
      part.data = allocateMemory(n);
      part.capacity = part.built_ = n;
      part.add(data + first, n);
    }
    return part;
  }

  void sort(CompareFn cmp) {
    if (count < 2) return;
    if constexpr (std::is_trivially_copyable_v<T>) {
      std::qsort(data, count, sizeof(T), cmp);
    } else {
      // qsort moves bytes; objects that own memory are reordered by assignment.
      qrArrayClass<int> order;
      sortIndex(order, cmp);
      T* fresh = allocateMemory(capacity);
      try {
        for (int k = 0; k < count; ++k) fresh[k] = data[order.data[k]];
      } catch (...) {
        deleteMemory(fresh, capacity);
        throw;
      }
      deleteMemory(data, capacity);
      data = fresh;
    }
  }

  // Fills index with the element order under cmp; the elements stay in place.
  // The comparison carries its own context, so cmp may itself sort (or
  // another thread may sort) while this runs.
  void sortIndex(qrArrayClass<int>& index, CompareFn cmp) const {
    index.expandTo(count);
    for (int k = 0; k < count; ++k) index.data[k] = k;
    if (count < 2) return;
    IndexOrder order{reinterpret_cast<const char*>(data), sizeof(T), cmp};
    qsort_r(index.data, count, sizeof(int), IndexOrder::compare, &order);
  }

  // Indexed access; checked only in debug builds.
  T& operator[](int i) {
    assert(i >= 0 && i < count);
    return data[i];
  }
  const T& operator[](int i) const {
    assert(i >= 0 && i < count);
    return data[i];
  }

 private:
  // Slots of the buffer that were built (all of them but for kBuiltOnUse
  // types after growth); past both this and the count the slots are raw.
  int32_t built_ = 0;

  // Default-builds slots [from, to) of raw storage as a new T[] would.
  static void buildSlots(T* p, int from, int to) {
    for (int k = from; k < to; ++k) ::new (static_cast<void*>(p + k)) T;
  }
  // The same in a buffer of our own making, which goes when a slot fails.
  static T* buildFresh(T* fresh, int from, int to) {
    try {
      buildSlots(fresh, from, to);
    } catch (const std::bad_alloc&) {
      qrRawFree(fresh);
      throw Failure::allocation("list storage");
    } catch (...) {
      qrRawFree(fresh);
      throw;
    }
    return fresh;
  }

  // Takes over a buffer of n slots with the elements in place, the first
  // `built` of them built; the old buffer goes and the step follows the size.
  void takeBuffer(T* fresh, int n, int built) {
    deleteMemory(data, capacity);
    data = fresh;
    capacity = n;
    built_ = built;
    step = n > 39 ? (n >> 2) : kDefaultStep;
  }

  // Growth of a kBuiltOnUse buffer to n slots for a count of `used`: the
  // elements move bytewise and only the slots up to `used` are built.
  void grow(int n, int used) {
    T* fresh = static_cast<T*>(qrRawAllocate(n, sizeof(T)));
    if (count > 0)
      std::memcpy(static_cast<void*>(fresh), static_cast<const void*>(data), sizeof(T) * std::size_t(count));
    takeBuffer(buildFresh(fresh, count, used), n, used);
  }

  // What one sortIndex compares: indices into its own elements.
  struct IndexOrder {
    const char* base;
    std::size_t width;
    CompareFn cmp;
    static int compare(const void* a, const void* b, void* context) {
      const IndexOrder& o = *static_cast<const IndexOrder*>(context);
      return o.cmp(o.base + o.width * std::size_t(*static_cast<const int*>(a)),
                   o.base + o.width * std::size_t(*static_cast<const int*>(b)));
    }
  };

  // True when p points into this array's buffer (std::less orders any pointers).
  bool owns(const T* p) const {
    if (!data) return false;
    std::less<const T*> before;
    return !before(p, data) && before(p, data + capacity);
  }

  // Copy construction: exactly n slots, the n elements assigned in order.
  void adoptCopyOf(const T* p, int n) {
    if (n <= 0) return;
    T* fresh = allocateMemory(n);
    try {
      for (int k = 0; k < n; ++k) fresh[k] = p[k];
    } catch (...) {
      deleteMemory(fresh, n);
      throw;
    }
    data = fresh;
    count = capacity = built_ = n;
  }
};
