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

int PooledTileMemory::stored() { return static_cast<int>(shelf().size()); }
