// ScratchArray<T>: a working list of the outline engine whose buffers come
// from a per-thread pool and go back to it when the list goes, so that the
// union's passes (and the next union) reuse memory already touched instead of
// allocating, faulting in and freeing fresh pages for every list.
//
// Only plain element types (raw slots): a pooled buffer is raw memory and
// serves lists of any such type. A list grown through its own expandTo or
// add takes the smallest pooled buffer that holds what it needs (else it
// grows as any qrArrayClass does, also when grown through a plain
// qrArrayClass reference); new slots start undefined, like a fresh buffer's.
// The pool keeps up to kSessionBytes while a ScratchSession is open; when
// the outermost session ends (or a buffer comes back outside any session)
// it keeps no more than kKeptBytes, so a large union leaves no memory behind.
#pragma once

#include <cstddef>

#include "core/qrArrayClass.h"

namespace scratch {

// Bytes the pool may keep between sessions (a glyph's union needs far
// less), and within one: the oldest buffers go first.
constexpr std::size_t kKeptBytes = std::size_t(4) << 20;
constexpr std::size_t kSessionBytes = std::size_t(8) << 20;
// A new list starts in the latest buffer given back when it is no larger
// than this (a function's lists get back the buffers they had on its
// previous call); larger ones wait for a list that needs them.
constexpr std::size_t kSmallBytes = std::size_t(64) << 10;

struct Buffer {
  void* data = nullptr;
  std::size_t bytes = 0;
};

// The smallest pooled buffer of at least `bytes` and not far larger (the
// latest given back among equals), or none.
Buffer take(std::size_t bytes);
// The latest buffer given back if it is no larger than kSmallBytes, or none.
Buffer takeLatestSmall();
void give(void* data, std::size_t bytes);
// What the pool holds now.
std::size_t pooledBytes();

}  // namespace scratch

// Open for the length of a union: the pool keeps up to kSessionBytes.
class ScratchSession {
 public:
  ScratchSession();
  ~ScratchSession();
  ScratchSession(const ScratchSession&) = delete;
  ScratchSession& operator=(const ScratchSession&) = delete;
};

template <class T>
class ScratchArray : public qrArrayClass<T> {
  static_assert(qrArrayClass<T>::kRawSlots, "pooled buffers are raw memory");

 public:
  ScratchArray() {
    const scratch::Buffer b = scratch::takeLatestSmall();
    if (b.bytes >= sizeof(T))
      adopt(b);
    else if (b.data)
      scratch::give(b.data, b.bytes);
  }
  ~ScratchArray() {
    if (this->capacity > 0) scratch::give(this->data, static_cast<std::size_t>(this->capacity) * sizeof(T));
    this->data = nullptr;
    this->capacity = this->count = 0;
  }
  ScratchArray(const ScratchArray&) = delete;
  ScratchArray& operator=(const ScratchArray&) = delete;

  void expandTo(int n) {
    if (n > this->capacity) borrow(n);
    qrArrayClass<T>::expandTo(n);
  }
  int add(const T& x) {
    // With room to spare, in place: the union's passes append in their
    // innermost loops, where the list's own add is not always built in.
    if (this->count < this->capacity) {
      this->data[this->count] = x;
      return this->count++;
    }
    return addGrowing(x);
  }

 private:
  // The rest of add: the list grows first (rarely, and kept out of the
  // callers' loops).
  __attribute__((noinline)) int addGrowing(const T& x) {
    borrow(this->capacity < 8 ? 16 : 2 * this->capacity);
    return qrArrayClass<T>::add(x);
  }
  // Moves the list into a pooled buffer of at least n slots, when there is one.
  void borrow(int n) {
    const scratch::Buffer b = scratch::take(static_cast<std::size_t>(n) * sizeof(T));
    if (!b.data) return;
    T* fresh = static_cast<T*>(b.data);
    for (int k = 0; k < this->count; ++k) fresh[k] = this->data[k];
    if (this->capacity > 0) scratch::give(this->data, static_cast<std::size_t>(this->capacity) * sizeof(T));
    adopt(b);
  }
  void adopt(const scratch::Buffer& b) {
    const std::size_t slots = b.bytes / sizeof(T);
    this->data = static_cast<T*>(b.data);
    this->capacity = static_cast<int32_t>(slots < INT32_MAX ? slots : INT32_MAX);
  }
};
