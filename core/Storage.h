// Storage<T>: a pool that hands out elements and runs of elements from large
// chunks and frees them only all at once. What it hands out never moves, so
// owners keep plain pointers into it until reset or destruction.
//
// Elements are plain records: chunks are raw storage and no constructor or
// destructor runs for a pool element.
#pragma once

#include <cstring>
#include <type_traits>

#include "core/qrArrayClass.h"

template <class T>
class Storage {
  static_assert(std::is_trivially_copyable_v<T>, "pool elements are plain records");

 public:
  static constexpr int kChunkListStep = 256;

  qrArrayClass<T*> chunks;  // oldest first
  int32_t chunkSize;        // open to the owner; applies to later chunks
  T* nextFree = nullptr;    // next element of the newest chunk
  int32_t freeLeft = 0;     // elements left in the newest chunk

  explicit Storage(int elementsPerChunk) : chunkSize(elementsPerChunk) { chunks.step = kChunkListStep; }

  ~Storage() { freeChunks(); }

  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  // Frees every chunk; the chunk list keeps its buffer.
  void reset() {
    freeChunks();
    chunks.count = 0;
    chunks.step = kChunkListStep;
    nextFree = nullptr;
    freeLeft = 0;
  }

  T* add() { return take(1); }

  T* add(const T& x) {
    T* slot = take(1);
    *slot = x;
    return slot;
  }

  T* add(const T* p, int n) {
    T* run = take(n);
    if (n > 0) std::memcpy(static_cast<void*>(run), p, sizeof(T) * static_cast<std::size_t>(n));
    return run;
  }

 private:
  // A run of n consecutive elements that never spans two chunks.
  T* take(int n) {
    if (n <= 0) return nextFree;
    if (freeLeft >= n) {
      T* run = nextFree;
      nextFree += n;
      freeLeft -= n;
      return run;
    }
    if (n > chunkSize) {
      // Too long for a regular chunk: it gets a chunk of its own size, and
      // the current chunk keeps serving what still fits in it.
      return newChunk(n);
    }
    T* chunk = newChunk(chunkSize);
    nextFree = chunk + n;
    freeLeft = chunkSize - n;
    return chunk;
  }

  // A chunk of size elements, entered in the chunk list. On failure nothing
  // changes and an allocation Failure is thrown.
  T* newChunk(int size) {
    T* chunk = static_cast<T*>(qrRawAllocate(size, sizeof(T)));
    try {
      chunks.add(chunk);
    } catch (...) {
      qrRawFree(chunk);
      throw;
    }
    return chunk;
  }

  void freeChunks() {
    for (int k = 0; k < chunks.count; ++k) qrRawFree(chunks.data[k]);
  }
};
