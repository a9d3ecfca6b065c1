// Tile: a rectangle of sub-pixels of one render.
//
// The visibility set-up files in it every triangle whose box touches it.
// When the render fetches it, it scan-converts them: every sample whose
// centre lies inside a triangle gets a fragment in that sample's depth-sorted
// list. Per pixel it then groups the fragments of the pixel's samples into
// coverage records, one per visible surface, for shading; the shadow-map
// render reads the fragment lists directly.
#pragma once

#include <vector>

#include "core/Matrix4.h"
#include "core/qrArrayClass.h"
#include "render/software/EdgeLine.h"
#include "render/software/Fragments.h"
#include "render/software/TileTriangle.h"
#include "scene/VWindow.h"

class GeometryInterface;
class MaterialX;
class RenderContext;
class Visibility;
struct RenderMaterial;

// Which samples of a triangle get a fragment, and at what depth, from the
// value of its depth plane there.
struct TileDepthRule {
  bool perspective;  // the plane gives one over the depth
  bool zeroTest;     // a value of 0 (no depth) leaves the sample out
  bool clip;         // depths outside near to far leave it out
  double nearDepth, farDepth;
};

// What every tile of one render shares with the set-up.
struct TileSetup {
  bool perspective = true;
  double nearDistance = 0.0;
  double farDistance = 0.0;  // 0: no fragment is dropped by depth
  // The set-up that projects mesh vertices for the lines of wireframe and
  // hidden-line materials; without one, no lines are made.
  const Visibility* visibility = nullptr;
  bool renderProcess = true;  // render-quality geometry (true) or draft
  // Where tiles return their fragment memory when they go; none: each
  // tile frees its own.
  TileMemory* memory = nullptr;
  // The render's resolved materials; without one, each triangle's material
  // is asked of its object.
  const RenderContext* context = nullptr;
};

class Tile {
 public:
  // Fragment lists are cut after this many entries when a pixel is resolved.
  static constexpr int kMaxListLength = 257;

  // The window is in sub-pixels, inclusive; samples per pixel side 1 to 5.
  Tile(const TileSetup* setup, const VWindow& window, int samples);
  // A tile over the window of `whole` that scan-converts the triangles filed
  // in it (which must stay while this one lives) and files none of its own:
  // threads may each render rows of one costly tile this way, every sample's
  // list the same as the whole tile's.
  struct RowsOf {
    const Tile& whole;
  };
  explicit Tile(RowsOf rows);
  ~Tile();
  Tile(const Tile&) = delete;
  Tile& operator=(const Tile&) = delete;

  bool isEmpty() const { return scanned->count == 0; }
  void addTriangle(const TileTriangle& t) { triangles.add(t); }
  // Room for n more triangles, so that adding them moves none; a tile
  // without a list yet takes a kept one that holds them, when there is one.
  void reserveTriangles(int n) {
    const int filed = triangles.count;
    if (triangles.capacity == 0) KeptTriangleLists::take(&triangles, filed + n);
    triangles.expandTo(filed + n);
    triangles.count = filed;
  }
  // Counts n more triangles filed at once and answers the first of their
  // slots, which filing runs on several threads then fill, each its own.
  TileTriangle* fileInPlace(int n) {
    reserveTriangles(n);
    TileTriangle* first = triangles.data + triangles.count;
    triangles.count += n;
    return first;
  }
  const qrArrayClass<TileTriangle>& getTriangles() const { return *scanned; }
  const VWindow& getWindow() const { return window; }
  // The pixels the tile covers, inclusive.
  const VWindow& getPixelWindow() const { return pixelWindow; }
  int getSamples() const { return samples; }

  // Scan-converts every filed triangle; once, when the render fetches the
  // tile. Its fragment memory comes from `memory` (the worker's pool) when
  // given, else from the set-up's, and goes back there with the tile; the
  // worker's pool also holds the tile's coverage records.
  void renderTriangles(TileMemory* memory = nullptr);
  // The same for pixel rows first to last only (clamped to the tile): the
  // fragments, lists and coverage records of those rows, each sample's list
  // the same as the whole tile's. Rows rendered before are let go, so that
  // a tile rendered band after band holds the memory of one band. With the
  // sample rows of every triangle scanned (in their order) the triangles
  // outside the rows are passed over without reading them. With whether
  // each triangle draws lines (drawsLines of its own material as the
  // set-up's context resolves it, in their order) the others' materials
  // are not looked up again.
  void renderPixelRows(TileMemory* memory, int first, int last, const SampleRows* triangleRows = nullptr,
                       const unsigned char* triangleLines = nullptr);
  // Whether the triangles of an element whose own material is `own` (none:
  // the element has none) are scan-converted under their polygon's lines.
  static bool drawsLines(const RenderMaterial* own);
  // One triangle, with the line state the last triangle's material left.
  void scanConvert(int triangle);
  // Inserts a copy of a fragment into the list of sub-pixel (x, y).
  void insertCoverage(int x, int y, const SubPixelCoverage& f);
  // The front fragment at sub-pixel (x, y), or none.
  const SubPixelCoverage* fragmentsAt(int x, int y) const;

  // The first coverage record of pixel (px, py), or none when no sample holds
  // a fragment. The records stay valid until the next call.
  PixelCoverage* getPixelCoverage(int px, int py);
  // The pixel columns of pixel row py whose samples may hold a fragment
  // (none when first > last): every other pixel of the row has no record.
  struct Columns {
    int first, last;
  };
  Columns coveredPixels(int py);

  // Scan-converts and weighs the coverage records on the lanes every
  // processor has, whatever this one has, and makes the records by loops
  // made for any number of samples; fragments and records are the same to
  // the bit either way.
  void useNarrowLanes() {
    narrowLanes = true;
    wideRecords = false;
  }

  // Which triangles' records the shading reads the corner weights of
  // (wanted[k], indexed like the tile's triangles; it must stay while
  // records are asked): the others' records get the weights at their
  // samples' centroid alone, their corners left 0. None: every record
  // gets its corners.
  void weighCornersOf(const unsigned char* wanted) { cornersWanted = wanted; }

 private:
  // The rows of a triangle on the wide lanes.
  friend struct TileRows;
  // Which samples get a fragment at what depth, from the set-up, into
  // depthRule; makes room for a row's depths. Once for the rows at hand,
  // not per triangle: the set-up and the window stay.
  void readyDepthRule();
  SubPixelCoverage*& listAt(int x, int y);
  // A copy of f at the given depth, linked to next.
  SubPixelCoverage* newFragment(double depth, const SubPixelCoverage& f, SubPixelCoverage* next);
  // Inserts copies of a fragment at the depths rowDepths left, into the
  // lists of n samples of a row, the first at `row`: every sample, or
  // (kSomeDropped) those it kept.
  template <bool kSomeDropped>
  void insertRow(SubPixelCoverage** row, int n, const SubPixelCoverage& fragment);
  // Inserts a copy of a fragment into the list that starts at head, unless
  // the set-up's depth range leaves it out.
  void insertInto(SubPixelCoverage*& head, const SubPixelCoverage& f);
  // The same for a fragment inside the depth range, at the given depth (its
  // own is not read).
  void insertSorted(SubPixelCoverage*& head, double depth, const SubPixelCoverage& f);
  // Keeps the first entry of the object and unlinks its later ones.
  static void keepNearestOfObject(SubPixelCoverage* head, int objectIndex);
  // The records of a pixel whose samples hold one fragment at most, of
  // several triangles: one record per triangle, linked side by side.
  // `corner` is the head of its first sample, `stride` the heads of a row.
  PixelCoverage* recordsOfFronts(int cornerX, int cornerY, SubPixelCoverage* const* corner, std::size_t stride);
  // The records of a pixel whose samples' lists hold several fragments or
  // more than one triangle: its lists cut to their longest, then walked.
  __attribute__((noinline)) PixelCoverage* recordsOfLists(int cornerX, int cornerY);
  // The records of one set of sample lists, built without recursion.
  PixelCoverage* recordPixelCoverage(int cornerX, int cornerY, SubPixelCoverage** heads);
  // The same for kSamples samples a side (0: the tile's own count).
  template <int kSamples>
  PixelCoverage* recordsOfSamples(int cornerX, int cornerY, SubPixelCoverage** heads);
  // A record whose id, coverage and weights its maker writes next.
  PixelCoverage* newRecord() {
    PixelCoverage* r = records->addUnset();
    r->next = r->behind = nullptr;
    return r;
  }
  // The record's weights from the triangle that its id names; made in the
  // body of the record's maker, only the corners' weights called for.
  inline void setWeights(PixelCoverage* r, double cx, double cy, int cornerX, int cornerY) const;
  // The weights at the pixel's corners, of the triangle tri (the record's).
  void setCornerWeights(PixelCoverage* r, const TileTriangle& tri, int cornerX, int cornerY) const;
  // Takes the line state from the material of the triangle's element.
  void setLineMaterial(const Origins& origins);
  // The lines of the triangle's polygon (its edges, or the edges of its wire
  // group that can cross it), in sub-pixels.
  void makeLines(const Origins& origins);
  bool insideLines(double x, double y) const;

  // Prepares the list heads, every one empty.
  void clearLists();
  // Empties the heads the rows held touched: every head is then empty.
  void emptyTouched();
  // Notes that row y's heads from sub-pixel x0 to x1 may be set.
  void touch(int x0, int x1, int y);

  // Where the fragment memory comes from and goes back to; none: the tile's own.
  TileMemory* memory;
  // The fragment pool: chunks that never move while the tile lives.
  std::vector<TileMemory::Chunk> fragmentChunks;
  std::size_t chunksUsed = 0;  // chunks holding fragments of the rows at hand
  // The unused fragments at the end of the last chunk used.
  SubPixelCoverage* nextFree = nullptr;
  SubPixelCoverage* chunkEnd = nullptr;
  std::vector<SubPixelCoverage*> lists;  // one head per sub-pixel of rows rowsFrom to rowsTo, from the bottom
  // The columns of each row of lists whose heads may be set (offsets from
  // the window's left; none when low > high); every other head is empty:
  // the next rows clear only those.
  struct Touched {
    int low = 1 << 30, high = -1;
  };
  std::vector<Touched> touched;
  // The union of the touched columns of the sample rows of pixel row
  // spanCorner (its first sample row), kept while no head is set; kNoSpan
  // when none is worked out.
  static constexpr int kNoSpan = -(1 << 30);
  int spanCorner = kNoSpan;
  Touched touchedSpan;
  // That union for the pixel row whose first sample row is cornerY (inside
  // the rows held).
  const Touched& touchedOf(int cornerY);
  RecordPool<PixelCoverage> pixelRecords;  // used without a thread's memory
  RecordPool<PixelCoverage>* records = &pixelRecords;
  struct Span {
    double low, high;
  };
  std::vector<Span> rowSpans;  // per row rowsFrom to rowsTo
  // The depths of the samples of the row at hand, from its first covered
  // one, and whether each is kept (inside the depth range); room for a
  // window's row and a few lanes past it.
  std::vector<double> rowDepths;
  std::vector<unsigned char> rowKept;
  TileDepthRule depthRule{};
  bool narrowLanes = false;
  // Whether the records are made on the wide lanes: the processor has them
  // and the narrow ones were not asked for (asked once, not per pixel).
  bool wideRecords = false;
  // Whether a list of the rows at hand may hold more than one fragment:
  // until one is linked behind or before another, every sample holds its
  // front fragment alone.
  bool linked = false;
  const unsigned char* cornersWanted = nullptr;
  const TileSetup* setup;
  VWindow pixelWindow;
  VWindow window;
  int samples;
  // The sub-pixel rows the lists hold, inclusive: the window's, or those of
  // the band of pixel rows rendered last.
  int rowsFrom, rowsTo;
  qrArrayClass<TileTriangle> triangles;
  // The triangles scan-converted: this tile's own, or those of the whole tile
  // whose rows it renders.
  const qrArrayClass<TileTriangle>* scanned = &triangles;
  // The pending sample groups of recordPixelCoverage, reused for every pixel.
  struct Group {
    SubPixelCoverage* heads[25];
    PixelCoverage** slot;
  };
  std::vector<Group> pending;

  // The line state of the triangle being converted: its material's style,
  // the half-width of its lines in sub-pixels and the lines of its polygon,
  // which the polygon's later triangles reuse.
  MaterialX* lineMaterial = nullptr;
  // The element whose material set the line state last, in the rows at
  // hand (none: no state set): its later triangles take that state
  // without looking the material up again.
  const Object* stateObject = nullptr;
  int stateIndex = 0, stateElement = 0;
  bool stateWireframe = false, stateHiddenLine = false;
  bool wireframe = false;
  bool hiddenLine = false;
  bool hiddenFill = false;  // hidden line with a fill material
  double lineHalfWidth = 0.0;
  std::vector<EdgeLine> lineStencil;
  const Object* lineObject = nullptr;  // whose element the lines belong to
  int lineElement = -1;
  GeometryInterface* lineMesh = nullptr;
  Matrix4 lineToCamera = Matrix4::identity();
};
