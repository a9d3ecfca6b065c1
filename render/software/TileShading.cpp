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
         r.materials.capacity() * sizeof(const RenderMaterial*) + r.rows.capacity() * sizeof(SampleRows) +
         r.corners.capacity() + r.lines.capacity();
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

// A buffer for n records: the spare one, else a kept one that holds them
// if there is one, else the largest kept, else a new one.
std::unique_ptr<ShadingRecords> takeRecords(int n, SpareRecords& spare) {
  std::unique_ptr<ShadingRecords> r = std::move(spare.buffer);
  const std::size_t wanted =
      static_cast<std::size_t>(n) * (sizeof(ShadingInterpTriangle) + sizeof(void*) + sizeof(SampleRows) + 2);
  if (!r && ((!shelf().takeFitting(&r, wanted) && !shelf().take(&r)) || !r)) r = std::make_unique<ShadingRecords>();
  r->resize(n);
  return r;
}

void keep(std::unique_ptr<ShadingRecords>& records) {
  if (!records) return;
  const std::size_t bytes = bytesOf(*records);
  shelf().give(std::move(records), bytes);
  records.reset();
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
    records.materials[k] = nullptr;
    records.corners[k] = 0;
    records.lines[k] = 0;
    ShadingInterpTriangle& record = records.triangles.data[k];
    if (!o.object) {
      record = ShadingInterpTriangle();
      continue;
    }
    // The triangle's own material (its lines, as the tile's scan conversion
    // asks them), else the scene's default, which draws no lines here.
    const RenderMaterial* own = context.ownMaterial(o);
    const RenderMaterial* material = own ? own : context.shadingMaterial(o);
    records.materials[k] = material;
    records.lines[k] = Tile::drawsLines(own) ? 1 : 0;
    s.element = o.element;
    s.subTriangle = o.subTriangle;
    s.backFacing = 0;
    // The interpolants the material that shades the triangle wants, and
    // nothing left from the triangle before: an element without a material
    // of its own is shaded by the scene's default.
    s.wanted = 0;
    if (material) material->material->optimizeShadingInfo(&s);
    s.backFacing = (o.flags & Origins::kFacesCamera) ? 0 : 1;
    // The context's fill starts from a fresh record itself.
    if (!context.fillShadingRecord(o, &s, &record)) {
      record = ShadingInterpTriangle();
      o.object->getShadingInterpTriangle(&s, &record);
    }
    record.keepFlatNormal();
    // Of those, the samples make only what the shading reads over the
    // maps it looks up.
    if (material) record.wanted &= material->wanted;
    records.corners[k] = record.readsCorners() ? 1 : 0;
  }
}

SpareRecords::~SpareRecords() { keep(buffer); }

void SharedTileShading::start(const Tile& tile, const RenderContext& context, const ShadingInfo& s,
                              SpareRecords& spare) {
  const int count = tile.getTriangles().count;
  std::call_once(made, [&] {
    records = takeRecords(count, spare);
    chunks = (count + kChunkTriangles - 1) / kChunkTriangles;
  });
  for (int c = chunksTaken.fetch_add(1, std::memory_order_relaxed); c < chunks;
       c = chunksTaken.fetch_add(1, std::memory_order_relaxed)) {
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
}

const ShadingRecords* SharedTileShading::finish() {
  for (int done = chunksBuilt.load(std::memory_order_acquire); done < chunks;
       done = chunksBuilt.load(std::memory_order_acquire))
    chunksBuilt.wait(done, std::memory_order_acquire);
  return failed.load(std::memory_order_relaxed) ? nullptr : records.get();
}

const ShadingRecords* SharedTileShading::built() const {
  if (chunksBuilt.load(std::memory_order_acquire) < chunks) return nullptr;
  return failed.load(std::memory_order_relaxed) ? nullptr : records.get();
}

const ShadingRecords* SharedTileShading::ready(const Tile& tile, const RenderContext& context, const ShadingInfo& s,
                                               SpareRecords& spare) {
  start(tile, context, s, spare);
  return finish();
}

void SharedTileShading::builtOne() {
  if (chunksBuilt.fetch_add(1, std::memory_order_acq_rel) + 1 == chunks) chunksBuilt.notify_all();
}

void SharedTileShading::release(SpareRecords& spare) {
  if (!spare.buffer) spare.buffer = std::move(records);
  keep(records);
}

void SharedTileShading::release() { keep(records); }

int SharedTileShading::stored() { return static_cast<int>(shelf().size()); }
