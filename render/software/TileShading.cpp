#include "render/software/TileShading.h"

#include <algorithm>
#include <thread>

#include "materials/MaterialX.h"
#include "render/software/KeptShelf.h"
#include "render/software/RenderContext.h"
#include "render/software/Tile.h"
#include "scene/Object.h"
#include "scene/ShadingInfo.h"

namespace {

// The triangles a band takes at a time: few enough that the bands of a
// tile starting together each take a share, many enough that taking one is
// nothing beside building it.
constexpr int kChunkTriangles = 64;

std::size_t bytesOf(const ShadingRecords& r) {
  return static_cast<std::size_t>(std::max(0, r.triangles.capacity)) * sizeof(ShadingInterpTriangle) +
         r.materials.capacity() * sizeof(const RenderMaterial*) + r.rows.capacity() * sizeof(SampleRows);
}

// Records' buffers of tiles done. The tiles of a frame in progress at once
// are about as many as its threads: two for each core serve two renders at
// once; a buffer beyond the byte bound goes back to the system.
constexpr std::size_t kMostRecordBytes = std::size_t{64} << 20;

KeptShelf<std::unique_ptr<ShadingRecords>>& shelf() {
  static KeptShelf<std::unique_ptr<ShadingRecords>> store(2 * std::max(1u, std::thread::hardware_concurrency()),
                                                          kMostRecordBytes);
  return store;
}

// A buffer for n records: a kept one that holds them if there is one, else
// the largest kept, else a new one.
std::unique_ptr<ShadingRecords> takeRecords(int n) {
  std::unique_ptr<ShadingRecords> r;
  const std::size_t wanted =
      static_cast<std::size_t>(n) * (sizeof(ShadingInterpTriangle) + sizeof(void*) + sizeof(SampleRows));
  if ((!shelf().takeFitting(&r, wanted) && !shelf().take(&r)) || !r) r = std::make_unique<ShadingRecords>();
  r->resize(n);
  return r;
}

}  // namespace

void buildShadingRecords(const Tile& tile, const RenderContext& context, const ShadingInfo& frame, int first, int last,
                         ShadingRecords& records) {
  const qrArrayClass<TileTriangle>& triangles = tile.getTriangles();
  ShadingInfo s = frame;
  for (int k = first; k < last; ++k) {
    const TileTriangle& tri = triangles.data[k];
    const Origins& o = tri.origins;
    records.rows[k] = sampleRowsOf(tri);
    records.triangles.data[k] = ShadingInterpTriangle();
    records.materials[k] = nullptr;
    if (!o.object) continue;
    const RenderMaterial* material = context.shadingMaterial(o);
    records.materials[k] = material;
    s.element = o.element;
    s.subTriangle = o.subTriangle;
    s.backFacing = 0;
    // The interpolants the material that shades the triangle wants, and
    // nothing left from the triangle before: an element without a material
    // of its own is shaded by the scene's default.
    s.wanted = 0;
    if (material) material->material->optimizeShadingInfo(&s);
    s.backFacing = (o.flags & Origins::kFacesCamera) ? 0 : 1;
    o.object->getShadingInterpTriangle(&s, &records.triangles.data[k]);
  }
}

const ShadingRecords* SharedTileShading::ready(const Tile& tile, const RenderContext& context, const ShadingInfo& s) {
  const int count = tile.getTriangles().count;
  std::call_once(made, [&] {
    records = takeRecords(count);
    chunks = (count + kChunkTriangles - 1) / kChunkTriangles;
  });
  for (int c = taken.fetch_add(1, std::memory_order_relaxed); c < chunks;
       c = taken.fetch_add(1, std::memory_order_relaxed)) {
    try {
      buildShadingRecords(tile, context, s, c * kChunkTriangles, std::min(count, (c + 1) * kChunkTriangles), *records);
    } catch (...) {
      // The bands waiting for this chunk must not wait for ever.
      failed.store(true, std::memory_order_relaxed);
      builtOne();
      throw;
    }
    builtOne();
  }
  for (int done = built.load(std::memory_order_acquire); done < chunks; done = built.load(std::memory_order_acquire))
    built.wait(done, std::memory_order_acquire);
  return failed.load(std::memory_order_relaxed) ? nullptr : records.get();
}

void SharedTileShading::builtOne() {
  if (built.fetch_add(1, std::memory_order_acq_rel) + 1 == chunks) built.notify_all();
}

void SharedTileShading::release() {
  if (!records) return;
  const std::size_t bytes = bytesOf(*records);
  shelf().give(std::move(records), bytes);
  records.reset();
}

int SharedTileShading::stored() { return static_cast<int>(shelf().size()); }
