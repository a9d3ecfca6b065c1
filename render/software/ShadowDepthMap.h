// ShadowDepthMap: the depth map of one shadow-casting light for one frame.
//
// A square image seen from the light whose cells hold the depth half-way
// between the first surface and the next one behind it (0 for none), so that
// surfaces never shadow themselves. Lookups are a percentage-closer filter
// whose kernel follows the light's shadow softness.
#pragma once

#include <vector>

#include "core/Bounds2.h"
#include "scene/ShadowMap.h"

class ShadowDepthMap : public ShadowMap {
 public:
  // Stored depths at or below this mean no surface.
  static constexpr double kNoSurface = 1e-5;
  // A point this much behind a stored depth is in its shadow.
  static constexpr double kBias = 0.001;

  // cameraWorld is the map camera's world matrix; the map keeps its
  // inverse. Sizes are capped by LightX::kMaxShadowMapRes; a softness below
  // 1 counts as 1 (a single tap).
  ShadowDepthMap(bool orthographic, const Matrix4& cameraWorld, int width, int height, int softness);
  // The same with cells that hold anything until clearRows has cleared
  // every row: a render clears them on its threads, each its own rows.
  struct Uncleared {};
  ShadowDepthMap(bool orthographic, const Matrix4& cameraWorld, int width, int height, int softness, Uncleared);
  // The depth buffer is kept for the next map.
  ~ShadowDepthMap() override;
  ShadowDepthMap(const ShadowDepthMap&) = default;
  ShadowDepthMap& operator=(const ShadowDepthMap&) = default;

  int width() const override { return mapWidth; }
  int height() const override { return mapHeight; }
  const Matrix4& getMatrix() const override { return matrix; }
  void getBBox(double* xmin, double* ymin, double* zmin, double* xmax, double* ymax, double* zmax) const override;
  void setBBox(double xmin, double ymin, double zmin, double xmax, double ymax, double zmax);
  // The spot map camera's lens; 1 for other maps.
  double getProjectionScale() const override { return lens; }
  double shadowFactor(int x, int y, double depth) const override;

  // Stores a depth at cell (x, y); a depth above 0 joins the valid area.
  void setDepth(int x, int y, double depth);
  // Stores a depth and leaves the valid area alone: tiles filled at once
  // keep their own areas, which addValidArea joins afterwards. False for a
  // cell outside the map.
  bool storeDepth(int x, int y, double depth);
  void addValidArea(const Bounds2& area);
  // Stores 0 (no surface) in rows first to last (clamped to the map) and
  // leaves the valid area alone; rows apart may be cleared at once. Only
  // the cells of cellsToClear are written: the rest hold 0 already.
  void clearRows(int first, int last);
  // The cells of a map made uncleared that may hold anything but 0 until
  // clearRows clears them: those the buffer's last map wrote (empty for a
  // new buffer).
  const Bounds2& cellsToClear() const { return stale; }
  // Once every row is cleared and every depth stored through storeDepth:
  // the cells holding anything but 0 lie in `cells`. The next map that
  // takes the buffer clears only those; without this call, every cell.
  void settleWritten(const Bounds2& cells);
  double getDepth(int x, int y) const;
  // Grows the valid area by the cells on every side (after the render, by
  // the kernel's reach).
  void growValidArea(int cells);
  // Works out, for the lookups of the valid area whose kernels lie on the
  // map, each cell's bound (the depth beyond which a point counts it) and
  // the least and the greatest bound under each kernel: a lookup wholly lit
  // or wholly shadowed is answered from those, any other compares its taps
  // with the bounds; either way the bits the taps give. Once the map is
  // filled; a depth stored or a valid area changed afterwards sets them
  // aside until the next call.
  void buildDepthRanges();
  // The same in steps, so that several threads share the pass along the
  // rows: startDepthRanges makes room and gives the rows to pass (0 when
  // there is nothing to build: the map is then as buildDepthRanges leaves
  // it); passRangeRows passes rows first to last with the caller's scratch
  // (rangeScratch's size), each row once, on any thread; endDepthRanges,
  // once every row is passed, joins them down the columns. The bits are
  // buildDepthRanges' however the rows were shared.
  int startDepthRanges();
  std::size_t rangeScratch() const;
  void passRangeRows(int first, int last, double* scratch);
  void endDepthRanges();
  const Bounds2& getValidArea() const { return validArea; }
  int getKernelSize() const { return kernelSize; }
  float kernelWeight(int row, int column) const { return kernel[static_cast<std::size_t>(row) * kernelSize + column]; }

  bool isOrthographic() const { return orthographic; }
  double spotAngle = 0.0;  // spot maps: the outer spot angle in degrees
  double lens = 1.0;       // spot maps: the map camera's lens

 private:
  ShadowDepthMap(bool orthographic, const Matrix4& cameraWorld, int width, int height, int softness, bool cleared);
  // Stores a depth on the map; false for a cell outside it.
  bool putDepth(int x, int y, double depth);
  bool orthographic;
  int mapWidth, mapHeight;
  std::vector<double> depths;  // row after row from the bottom; 0 for no surface
  // The cells the buffer's last map may have left a depth in, until
  // cleared (a map made uncleared); and those this map stored anything but
  // 0 in, while `heldKnown`: storeDepth, which threads call at once, leaves
  // that to settleWritten.
  Bounds2 stale, held;
  bool heldKnown = false;
  Bounds2 validArea;
  Matrix4 matrix;
  double bbox[6] = {0, 0, 0, 0, 0, 0};
  int kernelSize;
  std::vector<float> kernel;  // kernelSize squared weights summing to 1
  std::vector<double> taps;   // the same weights as doubles, each row padded with weights of 0
  // The weights of the taps in front of depth, for a cell whose kernel lies
  // wholly on the map; only with exactSums.
  double occludingShare(int x, int y, double depth) const;
  // The lookup of a cell inside the valid area without ranges, tap by tap.
  double tappedFactor(int x, int y, double depth) const;
  // Whether every sum of weights is exact in a double, so that the taps of a
  // lookup may be added in any order and give the same bits.
  bool exactSums = false;
  // What a lookup whose every tap occludes gives (exactSums only).
  double fullShadow = 0.0;
  // From buildDepthRanges, for the lookups of the rectangle from (rangeX,
  // rangeY), rangeWidth cells a row: each cell's bound, the depth beyond
  // which a point counts it (infinite for an empty cell), for the cells
  // their kernels cover, boundStride a row; and per lookup the least bound
  // under its kernel and the negated greatest, then the build's scratch.
  std::vector<double> bounds, ranges;
  std::size_t boundStride = 0;
  int boundSide = 0;  // the padded taps of a kernel row
  int rangeX = 0, rangeY = 0, rangeWidth = 0, rangeHeight = 0;
  bool ranged = false;

 public:
  // The weights of the taps in front of depth over `rows` kernel rows of
  // `side` padded taps each, the first at `cells`, rows `stride` cells apart.
  using ShareFunction = double (*)(const double* cells, std::size_t stride, const double* weights, int rows, int side,
                                   double depth);
  // The lanes a lookup takes its taps on: those every processor has, four
  // lanes of doubles, or eight with compare masks; each where the processor
  // has them, else the next narrower. A map takes the widest.
  enum class Lanes { narrow, wide, widest };
  // Looks up on at most those lanes (for tests: the bits are the same).
  void useLanes(Lanes lanes);

 private:
  // The one for this map's kernel on this processor, chosen once.
  ShareFunction share = nullptr;
  // The same over the cells' bounds.
  ShareFunction boundShare = nullptr;
};
