#include "render/software/Fragments.h"

#include <algorithm>
#include <mutex>
#include <ostream>
#include <thread>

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

// The fragment memory no render holds at the moment.
struct Shelf {
  std::mutex mutex;
  std::vector<std::unique_ptr<TileMemory>> memories;
};

Shelf& shelf() {
  static Shelf store;
  return store;
}

// Beyond this many, memory given back is freed: a render on more threads
// than the machine has cores keeps no more than two renders at once need.
std::size_t shelfLimit() { return 2 * std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace

PooledTileMemory::PooledTileMemory() {
  Shelf& s = shelf();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.memories.empty()) {
      memory = std::move(s.memories.back());
      s.memories.pop_back();
    }
  }
  if (!memory) memory = std::make_unique<TileMemory>();
}

PooledTileMemory::~PooledTileMemory() {
  if (!memory) return;
  Shelf& s = shelf();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.memories.size() < shelfLimit()) s.memories.push_back(std::move(memory));
}

int PooledTileMemory::stored() {
  Shelf& s = shelf();
  std::lock_guard<std::mutex> lock(s.mutex);
  return static_cast<int>(s.memories.size());
}
