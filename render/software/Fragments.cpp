#include "render/software/Fragments.h"

#include <algorithm>
#include <ostream>
#include <thread>

#include "render/software/KeptShelf.h"
#include "render/software/TileTriangle.h"

void PrintTo(const SubPixelCoverage& f, std::ostream* os) {
  *os << "fragment{id " << f.id << ", depth " << f.depth << ", opaque " << f.opaque << ", fading " << f.fading
      << ", object " << f.objectIndex << (f.next ? ", more" : "") << "}";
}

void PrintTo(const PixelCoverage& r, std::ostream* os) {
  *os << "coverage{id " << r.id << ", share " << r.coverage << ", s " << r.s << ", t " << r.t
      << (r.next ? ", beside" : "") << (r.behind ? ", behind" : "") << "}";
}

void PrintTo(const TileTriangle& t, std::ostream* os) {
  *os << "triangle{(" << t.points[0].x << ", " << t.points[0].y << ") (" << t.points[1].x << ", " << t.points[1].y
      << ") (" << t.points[2].x << ", " << t.points[2].y << "), element " << t.origins.element << "/"
      << t.origins.subTriangle << ", flags " << t.origins.flags << "}";
}

namespace {

// The fragment memory no render holds at the moment. Beyond two for each
// core, memory given back is freed: a render on more threads than the
// machine has cores keeps no more than two renders at once need.
KeptShelf<std::unique_ptr<TileMemory>>& shelf() {
  static KeptShelf<std::unique_ptr<TileMemory>> store(2 * std::max(1u, std::thread::hardware_concurrency()));
  return store;
}

}  // namespace

PooledTileMemory::PooledTileMemory() {
  if (!shelf().take(&memory) || !memory) memory = std::make_unique<TileMemory>();
}

PooledTileMemory::~PooledTileMemory() {
  if (memory) shelf().give(std::move(memory));
}

namespace {

// A list that moves without copying, as the shelf moves what it keeps.
struct MovedList {
  qrArrayClass<TileTriangle> list;
  MovedList() = default;
  MovedList(MovedList&& other) noexcept : list(std::move(other.list)) {}
  MovedList& operator=(MovedList&& other) noexcept {
    qrArrayClass<TileTriangle> gone(std::move(list));
    list.swap(other.list);
    return *this;
  }
};

// Enough for the tiles of a few frames and their shadow maps; a buffer
// beyond the byte bound goes back to the system.
constexpr std::size_t kMostTriangleLists = 4096;
constexpr std::size_t kMostTriangleListBytes = std::size_t{64} << 20;

KeptShelf<MovedList>& triangleShelf() {
  static KeptShelf<MovedList> store(kMostTriangleLists, kMostTriangleListBytes);
  return store;
}

}  // namespace

void KeptTriangleLists::take(qrArrayClass<TileTriangle>* list, int room) {
  if (list->capacity > 0 || room <= 0) return;
  MovedList kept;
  if (triangleShelf().takeFitting(&kept, static_cast<std::size_t>(room) * sizeof(TileTriangle))) list->swap(kept.list);
}

void KeptTriangleLists::give(qrArrayClass<TileTriangle>* list) {
  if (list->capacity <= 0) return;
  MovedList kept;
  kept.list.swap(*list);
  kept.list.count = 0;
  const std::size_t bytes = static_cast<std::size_t>(kept.list.capacity) * sizeof(TileTriangle);
  triangleShelf().give(std::move(kept), bytes);
}

int KeptTriangleLists::stored() { return static_cast<int>(triangleShelf().size()); }

int PooledTileMemory::stored() { return static_cast<int>(shelf().size()); }
