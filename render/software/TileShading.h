// TileShading: the shading records of one tile's triangles, built once per
// frame and read by every band of the tile.
//
// Each band that starts on a tile takes chunks of its triangles that no
// band has taken yet and builds their records, then scan-converts its rows,
// which read no record, and only then waits for the chunks the others took:
// bands of one tile that start together share the build, and one that
// starts later finds it done. Each record follows from its own
// triangle alone, so no frame depends on which band built what.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "core/qrArrayClass.h"
#include "render/software/TileTriangle.h"
#include "scene/ShadingInterpTriangle.h"

class RenderContext;
class Tile;
struct RenderMaterial;
struct ShadingInfo;

// What the bands of a tile read, each in the order of the tile's triangles.
struct ShadingRecords {
  qrArrayClass<ShadingInterpTriangle> triangles;
  // The material that shades each triangle; none: it shows nothing.
  std::vector<const RenderMaterial*> materials;
  // The sample rows each triangle covers, so that a band skips those
  // outside its own without reading the triangles.
  std::vector<SampleRows> rows;
  // Whether the shading reads the corner weights of each triangle's
  // coverage records (1) or not (0), for the tile to weigh.
  std::vector<unsigned char> corners;
  // Whether each triangle's own material draws lines (wireframe or hidden
  // line: 1) or not (0), so that a band scan-converts the others without
  // looking their materials up again.
  std::vector<unsigned char> lines;

  // Room for n of each, every one to be built.
  void resize(int n) {
    triangles.expandTo(n);
    materials.resize(static_cast<std::size_t>(n));
    rows.resize(static_cast<std::size_t>(n));
    corners.resize(static_cast<std::size_t>(n));
    lines.resize(static_cast<std::size_t>(n));
  }
};

// Builds the records of triangles first to last - 1 of the tile, from the
// frame's sample `s` (its camera), into records sized for the tile.
void buildShadingRecords(const Tile& tile, const RenderContext& context, const ShadingInfo& s, int first, int last,
                         ShadingRecords& records);

// A thread's records' buffer between tiles: the next tile it starts is
// built into the memory its last one used, still in its core's cache. Kept
// for later renders when the thread's render ends.
struct SpareRecords {
  SpareRecords() = default;
  ~SpareRecords();
  SpareRecords(SpareRecords&&) noexcept = default;
  SpareRecords& operator=(SpareRecords&&) noexcept = default;
  std::unique_ptr<ShadingRecords> buffer;
};

class SharedTileShading {
 public:
  SharedTileShading() = default;
  ~SharedTileShading() { release(); }
  SharedTileShading(const SharedTileShading&) = delete;
  SharedTileShading& operator=(const SharedTileShading&) = delete;

  // Builds the tile's records that no band took yet, with the other bands
  // calling at the same time (into the calling thread's spare buffer when
  // it is the first to call and has one). Every call for one tile passes
  // the same tile, context and sample.
  void start(const Tile& tile, const RenderContext& context, const ShadingInfo& s, SpareRecords& spare);
  // After start: the records once every part is built, by whichever band;
  // none when a band failed while building them (its failure goes to its
  // caller). built() does not wait: none until then.
  const ShadingRecords* finish();
  const ShadingRecords* built() const;
  // start, then finish.
  const ShadingRecords* ready(const Tile& tile, const RenderContext& context, const ShadingInfo& s,
                              SpareRecords& spare);
  // Keeps the records' memory, once no band reads them: as the calling
  // thread's spare buffer when it has none, else for later tiles and frames.
  void release(SpareRecords& spare);
  void release();

  // How many records' buffers are kept for later tiles.
  static int stored();

 private:
  // A chunk is built: the last wakes the bands that wait.
  void builtOne();

  std::once_flag made;
  std::unique_ptr<ShadingRecords> records;
  int chunks = 0;
  std::atomic<int> chunksTaken{0};
  std::atomic<int> chunksBuilt{0};
  std::atomic<bool> failed{false};
};
