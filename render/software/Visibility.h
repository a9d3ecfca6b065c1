// Visibility: the set-up of one software render (a frame, a swatch or a
// shadow map).
//
// It fixes the sub-pixel frame and the projection of the camera, cuts the
// frame into square tiles, turns every polygon of every rendered object into
// camera-space fan triangles, clips them at the near plane, projects them,
// works out the plane coefficients of depth and barycentric weights, and
// files a copy of each triangle in every tile its box touches. The tiles
// scan-convert later, one at a time, as the render fetches them.
#pragma once

#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/Matrix4.h"
#include "render/software/FrameJobs.h"
#include "render/software/Tile.h"

template <class T>
class KeptShelf;
class Camera;
class GeometryInterface;
class MaterialX;
class Object;
class RenderContext;
class Scene;
struct RenderParams;

class Visibility {
 public:
  // A null camera means the scene's camera "dflt_cam", else its first camera;
  // a scene without any camera files nothing. shadowPass is true only for
  // shadow-map renders: hold-out (MATTE) surfaces cast no shadow. With a
  // context, every filed object's materials are resolved into it and the
  // tiles take their materials from there.
  Visibility(Scene* scene, const RenderParams& params, Camera* camera, bool shadowPass,
             RenderContext* context = nullptr);
  // The same set-up, its objects readied on the calling thread but not yet
  // filed: fileTogether files them, with those of other set-ups.
  struct Deferred {};
  Visibility(Scene* scene, const RenderParams& params, Camera* camera, bool shadowPass, RenderContext* context,
             Deferred);
  // Files the readied objects of several set-ups at once on `threads`
  // threads, each set-up's tiles the same as alone, and lists their used
  // tiles. What changes an object happens on the calling thread, set-up
  // after set-up in the order given.
  static void fileTogether(const std::vector<Visibility*>& sets, int threads);
  // The same in steps, so that the filing of some set-ups can share a later
  // stage of the render's threads: made, it has worked out the triangles of
  // every set-up (what changes an object on the calling thread, set-up after
  // set-up in the order given) and lists each set-up's runs of tiles. Every
  // run is filed once, on any thread and in any order, each writing only
  // its own tiles; a set-up is finished once all of its runs are filed.
  class Filing {
   public:
    Filing(const std::vector<Visibility*>& sets, int threads);
    Filing(const Filing&) = delete;
    Filing& operator=(const Filing&) = delete;
    // The runs of tiles of the set-ups `of` (of those given), in their order.
    std::vector<int> runsOf(const std::vector<Visibility*>& of) const;
    void fileRun(int run) const;
    // The triangles run `run` walks (their tile boxes) and those it files,
    // which its time follows.
    struct RunWork {
      long long walked = 0, filed = 0;
    };
    RunWork runWork(int run) const;
    // The runs `which` ordered by their guessed work, the heaviest first
    // (ties in their order): a heavy run taken last leaves the other
    // threads idle while it ends. Runs file tiles or slots of their own,
    // so the order changes no tile's list.
    std::vector<int> heaviestFirst(std::vector<int> which) const;
    // Files the runs on `threads` threads, as one stage.
    void fileRuns(const std::vector<int>& which, int threads) const;
    // Lets the set-up's readied objects go and lists its used tiles.
    static void finish(Visibility* set);

   private:
    struct Run {
      Visibility* set;
      int run;
    };
    std::vector<Run> runs;
  };
  // Whether an object readied here has its silhouette edges worked out from
  // this view: the object keeps those of the last set-up filed, which its
  // line tiles read, so such set-ups are filed and rendered one at a time.
  bool buildsViewEdges() const;
  // A frame without a scene, for filing triangles by hand.
  Visibility(const RenderParams& params, Camera* camera);
  ~Visibility();
  Visibility(const Visibility&) = delete;
  Visibility& operator=(const Visibility&) = delete;

  // Has each filing run guess the cost of every pixel row of its tiles at
  // these weights, on the run's thread, for the jobs the tiles are cut into
  // later; before the set-up is filed.
  void guessCostsWith(const JobCosts& weights);
  // The guessed costs of the i-th used tile's rows at `weights`, when the
  // filing worked them out at those; else none.
  const std::vector<double>* guessedRowCosts(int i, const JobCosts& weights) const;
  // The sample rows of the i-th used tile's triangles, in their order, when
  // the filing guessed its costs and the set-up keeps depths alone (a
  // map's bands each pass over the triangles outside their rows by them);
  // else none.
  const SampleRows* filedSampleRows(int i) const;
  // Lists the tiles that received triangles, in index order; the scene
  // constructor calls it after filing every object.
  void collectUsedTiles();
  // The tiles that received triangles, in index order.
  int tileCount() const { return static_cast<int>(usedTiles.size()); }
  // Lets the i-th used tile scan-convert and answers it; each is fetched
  // once. Its fragment memory comes from `memory` when given (the pool of
  // the thread that renders it), else from the set-up's.
  Tile* getTile(int i, TileMemory* memory = nullptr);
  // The i-th used tile as filed, for its caller to scan-convert; none once
  // removed.
  Tile* usedTile(int i) { return i < 0 || i >= tileCount() ? nullptr : tiles[usedTiles[i]].get(); }
  // Deletes the i-th used tile, when it still exists.
  void removeTile(int i);
  // Every tile, column after column; none for a removed one.
  int allTileCount() const { return static_cast<int>(tiles.size()); }
  const Tile* tileAt(int i) const { return tiles[i].get(); }

  Camera* getCamera() const { return camera; }
  int getSubWidth() const { return subWidth; }
  int getSubHeight() const { return subHeight; }
  int getSamples() const { return samples; }
  bool isPerspective() const { return setup.perspective; }
  // The triangles filed so far (clipped pieces counted one by one).
  int triangleCount() const { return sceneTriangles; }
  // The world matrix's inverse of the camera: world to camera space.
  const Matrix4& worldToCamera() const { return cameraInverse; }
  // An object's mesh and its placement in camera space as the set-up took
  // them (no mesh for an object it did not take): the tiles read these, and
  // never the object, whose matrices mark its arrays stale when asked.
  struct Placement {
    GeometryInterface* mesh = nullptr;
    Matrix4 toCamera = Matrix4::identity();
  };
  Placement placementOf(const Object* object) const {
    const auto found = placements.find(object);
    return found == placements.end() ? Placement() : found->second;
  }

  // Camera space to (sub-pixel x, sub-pixel y, depth).
  Vector3 subPixelCoordinate(const Vector3& p) const;
  // The depth (orthographic) or one-over-depth (perspective) coefficients of
  // the camera-space plane A·x + B·y + C·z + D = 0; -1 when the plane is seen
  // edge-on or passes through the eye.
  int findDepthCoefs(double A, double B, double C, double D, Vector3* out) const;
  // The weight coefficients of the first and second of three projected
  // points; -1 for a triangle of no projected area.
  int findUVCoefs(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& depthCoefs, Vector3* u,
                  Vector3* v) const;
  // Whether three projected points span any area, as findUVCoefs decides.
  static bool hasProjectedArea(const Vector3& p0, const Vector3& p1, const Vector3& p2);
  // The camera-space triangle cut at the near plane: 0, 3 or 4 points.
  void nearClip(const Vector3& a, const Vector3& b, const Vector3& c, int* count, Vector3* out) const;
  // Clips, then files the one or two pieces with the given coefficients.
  void clipAndAddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, double A, double B, double C, double D,
                          Origins origins, const Vector3& depthCoefs, const Vector3& uCoefs, const Vector3& vCoefs);
  // Projects a camera-space triangle and files it in every tile its box touches.
  void addTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Origins& origins,
                   const Vector3& depthCoefs, const Vector3& uCoefs, const Vector3& vCoefs);
  // Every polygon of the object's mesh.
  void addObject(Object* object, int index, bool renderProcess, bool shadowPass);

 private:
  struct ObjectJob;
  // The pending objects of the set-ups, filed: what reads or changes an
  // object happens on the calling thread, object after object; the
  // triangles of the objects are worked out on the render's threads, each
  // object's on its own, and then filed in object order, so the tiles are
  // the same on any thread count.
  static void filePending(const std::vector<Visibility*>& sets, int threads);
  // The pending objects' triangles worked out on the threads, then their
  // lines on the calling thread.
  static void triangulatePending(const std::vector<Visibility*>& sets, int threads);
  // Lets the filed objects go, their buffers kept for later set-ups.
  void releasePending();
  // The buffers of filed jobs, which the objects of later set-ups (the
  // next shadow map, the next frame) work out their triangles in again,
  // their pages in memory already; shared by every render of the process.
  struct JobBuffers;
  static KeptShelf<JobBuffers>& keptBuffers();
  // Gives the job kept buffers with room for `triangles` triangles, when
  // there are; keeps the job's buffers once it is filed.
  static void takeBuffers(ObjectJob& job, std::size_t triangles);
  static void keepBuffers(ObjectJob& job);
  // Readies every rendered object of the scene as a pending job.
  void prepareScene(Scene* scene, const RenderParams& params, bool shadowPass);
  // The calling thread's part before the triangles: the mesh (built when
  // stale), the context's entry, the placement and what each element's
  // material makes of its triangles. False for an object without a mesh.
  bool prepareObject(ObjectJob& job, bool renderProcess, bool shadowPass);
  // The job's triangles in filing order; reads only the job and the frame.
  void triangulate(ObjectJob& job) const;
  template <bool kDepthsOnly>
  void triangulateFor(ObjectJob& job) const;
  // The near-plane pieces of a triangle, projected, after `out`; the
  // pieces tried are counted in *tried. `projected`, when given, holds the
  // corners' sub-pixel coordinates, which a triangle wholly past the near
  // plane takes as they are. With `coveringOnly`, pieces between two sample
  // rows are left out.
  void clipTriangle(const Vector3& a, const Vector3& b, const Vector3& c, double C, double D, Origins origins,
                    const Vector3& depthCoefs, const Vector3& uCoefs, const Vector3& vCoefs,
                    std::vector<TileTriangle>& out, int* tried, const Vector3* const* projected = nullptr,
                    bool coveringOnly = false) const;
  // placeTriangle's triangle from the corners' sub-pixel coordinates, after
  // `out`; nothing when it has no place (or, with `coveringOnly`, lies
  // between two sample rows).
  static void placeInto(std::vector<TileTriangle>& out, const Vector3& a, const Vector3& b, const Vector3& c,
                        const Origins& origins, const Vector3& depthCoefs, const Vector3& uCoefs, const Vector3& vCoefs,
                        bool coveringOnly);
  // A camera-space triangle projected; false when a corner projects to no
  // finite point.
  bool projectTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Origins& origins,
                       const Vector3& depthCoefs, const Vector3& uCoefs, const Vector3& vCoefs,
                       TileTriangle* out) const;
  // The same from the corners' sub-pixel coordinates.
  static bool placeTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Origins& origins,
                            const Vector3& depthCoefs, const Vector3& uCoefs, const Vector3& vCoefs, TileTriangle* out);
  // Files a projected triangle in every tile its box touches; of the tiles
  // from `from` to before `to` only.
  void fileTriangle(const TileTriangle& tri);
  void fileTriangle(const TileTriangle& tri, int from, int to);
  // The columns and rows of the tiles a triangle's box reaches (none when
  // a first exceeds its last).
  struct TileBox {
    int iFrom, iTo, jFrom, jTo;
  };
  TileBox tileBoxOf(const TileTriangle& tri) const;
  // Calls visit with the index of every tile of the box from `from` to
  // before `to`, in filing order.
  template <class Visit>
  void forTilesOf(const TileBox& box, int from, int to, Visit visit) const;
  // Cuts the tiles into the runs that filing files, each on a thread: as
  // many as the triangles filed per triangle make worth their walks over
  // every triangle, at most a few per thread, each filing about as many
  // triangles, and a tile that holds more than a thread's share filed in
  // slices; answers their count.
  int filingRuns(int threads);
  // The jobs' triangles into the tiles of one run.
  void fileRun(const std::vector<ObjectJob>& jobs, int run);
  // Cuts tile t's filing into about `slices` runs of the pending objects,
  // its list counted at its full size.
  void sliceTile(int t, int slices);
  Filing::RunWork filingRunWork(int run) const;
  // Whether a reach may hold a tile from `from` to before `to`: else none
  // of the object's triangles is filed there.
  bool reachMeets(const TileBox& reach, int from, int to) const;
  struct FilingRun;
  void fileSlice(const std::vector<ObjectJob>& jobs, const FilingRun& slice);
  // The line material that thickens silhouettes, first of the object's line
  // materials that does, else none; and whether it has line materials.
  static MaterialX* silhouetteMaterial(Object* object, bool* lines);
  void setUpFrame(const RenderParams& params, Camera* camera);
  // Wire groups and silhouette edges for the job's line materials.
  void prepareLines(const ObjectJob& job);

  std::unordered_map<const Object*, Placement> placements;
  std::vector<ObjectJob> pending;  // readied, not yet filed
  // A shadow map's set-up, whose triangles carry no weights.
  bool depthsOnly = false;
  int allowOpaque = 1;
  double pixelAspect = 1.0;
  // Declared before the tiles, which hand their memory back when they go.
  TileMemory tileMemory;
  std::vector<std::unique_ptr<Tile>> tiles;
  std::vector<int> usedTiles;
  // Per tile, the triangles the pending objects file in it; the filing
  // runs: tiles `from` to before `to` whole, or the slice of one tile's
  // list that pending objects `objectFrom` to before `objectTo` file in it,
  // from slot `slot` on.
  std::vector<int> filedPerTile;
  struct FilingRun {
    int from, to;
    int objectFrom = 0, objectTo = -1;  // -1: the tiles whole
    TileTriangle* slot = nullptr;
    int sliceOf = -1;  // the sliced tile's place among slicesLeft
  };
  std::vector<FilingRun> filingRunList;
  // Per sliced tile, the slices not yet filed: the last guesses its costs.
  std::vector<std::unique_ptr<std::atomic<int>>> slicesLeft;
  // Per tile, its rows' guessed costs at costWeights, when guessing.
  bool guessing = false;
  JobCosts costWeights;
  std::vector<std::vector<double>> rowCost;
  // Per tile, its triangles' sample rows, when guessing for depths alone.
  std::vector<std::vector<SampleRows>> sampleRows;
  double scaleX = 1.0, scaleY = 1.0;
  int subWidth = 0, subHeight = 0;
  int samples = 1;
  int tileSide = 1;
  int tileColumns = 0, tileRows = 0;
  double lens = 1.0;
  TileSetup setup;
  RenderContext* context = nullptr;
  Camera* camera = nullptr;
  Matrix4 cameraInverse = Matrix4::identity();
  int sceneTriangles = 0;
};
