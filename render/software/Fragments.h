// The fragment and coverage records of the tile stage.
//
// A fragment (SubPixelCoverage) is one surface at one sub-pixel sample, in
// a list sorted front to back. A coverage record (PixelCoverage) is one
// surface's share of one pixel, linked to the records of the other surfaces
// beside it (next) and behind it (behind). Both live in pools that never
// move what they hand out, so the links stay valid until the pool rewinds.
#pragma once

#include <iosfwd>
#include <memory>
#include <vector>

#include "core/qrArrayClass.h"

struct TileTriangle;

struct SubPixelCoverage {
  // Fragment ids below 0.
  static constexpr int kHiddenInterior = -1;  // hidden-line interior without a fill material
  // The fill fragment of triangle k has the id kFillBase - k.
  static constexpr int kFillBase = -2;

  // The fewest bytes a tile's fragments fill, one for every sample a
  // surface covers: the object's position and the two flags share a word.
  // A scene holds far fewer than kMostObjects objects (each takes more than
  // a kilobyte), so positions compare as they would whole.
  static constexpr int kMostObjects = 1 << 29;

  double depth = 0.0;                // camera depth of the sample
  SubPixelCoverage* next = nullptr;  // the next fragment further away
  int id = 0;                        // tile-local triangle index, or one of the codes above
  int objectIndex : 30 = 0;
  unsigned opaque : 1 = 0;
  unsigned fading : 1 = 0;
};
static_assert(sizeof(SubPixelCoverage) == 24, "a fragment without padding");

struct PixelCoverage {
  int id = 0;
  double coverage = 0.0;    // covered samples over samples per pixel
  double s = 0.0, t = 0.0;  // weights of the triangle's first and second vertex at the samples' centroid
  // Weights at the pixel corners (left, bottom), (left, top), (right, top), (right, bottom).
  double sCorners[4] = {0, 0, 0, 0};
  double tCorners[4] = {0, 0, 0, 0};
  PixelCoverage* next = nullptr;    // another surface in other samples of the pixel
  PixelCoverage* behind = nullptr;  // the surfaces behind this one in its samples
};

void PrintTo(const SubPixelCoverage& f, std::ostream* os);
void PrintTo(const PixelCoverage& r, std::ostream* os);

// A pool of records that keeps its chunks when it rewinds: what it hands
// out stays in place until the next rewind, and reuse costs no allocation.
template <class T>
class RecordPool {
 public:
  static constexpr int kChunk = 1024;

  T* add() {
    if (used == chunks.size() * kChunk) chunks.push_back(std::make_unique<T[]>(kChunk));
    T* slot = &chunks[used / kChunk][used % kChunk];
    ++used;
    *slot = T();
    return slot;
  }
  // A slot as the last record there left it, for callers that write every
  // field: a fresh record's zeros would only be written over.
  T* addUnset() {
    if (used == chunks.size() * kChunk) chunks.push_back(std::make_unique<T[]>(kChunk));
    T* slot = &chunks[used / kChunk][used % kChunk];
    ++used;
    return slot;
  }
  void rewind() { used = 0; }
  std::size_t size() const { return used; }

 private:
  std::vector<std::unique_ptr<T[]>> chunks;
  std::size_t used = 0;
};

// The fragment memory of finished tiles, which the next tiles of a render
// take again: a render then touches fresh pages for its largest tile only,
// not for every tile it fetches.
class TileMemory {
 public:
  static constexpr int kChunk = 1024;  // fragments per chunk
  using Chunk = std::unique_ptr<SubPixelCoverage[]>;

  Chunk takeChunk() {
    if (chunks.empty()) return std::make_unique<SubPixelCoverage[]>(kChunk);
    Chunk c = std::move(chunks.back());
    chunks.pop_back();
    return c;
  }
  void giveChunks(std::vector<Chunk>& given) {
    for (Chunk& c : given) chunks.push_back(std::move(c));
    given.clear();
  }
  // A list-head table with the capacity a finished tile left, every head
  // in it empty: a tile gives its table back with its heads emptied, so
  // that the next one need not empty all of them first.
  std::vector<SubPixelCoverage*> takeLists() { return std::move(lists); }
  void giveLists(std::vector<SubPixelCoverage*>& given) {
    if (given.capacity() > lists.capacity()) lists.swap(given);
  }
  // The coverage records of the pixel at hand, for the tiles of one thread,
  // one tile after another.
  RecordPool<PixelCoverage> records;

 private:
  std::vector<Chunk> chunks;
  std::vector<SubPixelCoverage*> lists;
};

// One thread's fragment memory, borrowed for one render from a store the
// renders of the process share and given back when the render ends: the
// next frame's tiles reuse the pages this one's touched instead of
// faulting fresh ones in. Renders on several threads at once each borrow
// their own.
class PooledTileMemory {
 public:
  PooledTileMemory();
  ~PooledTileMemory();
  PooledTileMemory(PooledTileMemory&&) noexcept = default;
  PooledTileMemory& operator=(PooledTileMemory&&) noexcept = default;

  TileMemory* get() const { return memory.get(); }
  // How many are in the store, not borrowed.
  static int stored();

 private:
  std::unique_ptr<TileMemory> memory;
};

// The triangle lists of tiles gone, which the tiles of later set-ups (the
// next shadow map, the next frame) take again: filing then writes into
// pages that are in memory already. Shared by every render of the process.
namespace KeptTriangleLists {
// Gives *list, empty, a kept buffer of room for `room` triangles or more
// when one is kept; else leaves it as it is.
void take(qrArrayClass<TileTriangle>* list, int room);
// Keeps the list's buffer (its triangles dropped) and leaves it empty.
void give(qrArrayClass<TileTriangle>* list);
// How many are kept.
int stored();
}  // namespace KeptTriangleLists
