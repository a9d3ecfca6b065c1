// The shadow-map render of the lights, before a frame render with shadows.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "render/software/ShadowDepthMap.h"
#include "render/software/TileWorkers.h"

class LightX;
class RenderContext;
class Scene;
class Visibility;
struct RenderParams;

// A spot map's field of view stays below a straight angle, where the lens
// would reach zero.
constexpr double kMaxSpotMapFieldOfView = 179.0;

// Renders the depth map of a directional light (an orthographic view fitted
// around every rendered object) or a spot light (a perspective view of its
// cone). None for point and ambient lights and when interrupted through the
// installed yield function. Only the parameters' shadowMapSize and thread
// count are read. The frame's context, when given, receives the objects'
// materials; without one the map makes its own.
std::unique_ptr<ShadowDepthMap> VeskRenderShadowMap(Scene* scene, LightX* light, const RenderParams& params,
                                                    RenderContext* context = nullptr);

// The maps of several lights made side by side, their stages sharing the
// render's threads: (*maps)[i] is what VeskRenderShadowMap gives for
// lights[i], each the same as made alone. False when interrupted, *maps
// left as it was.
bool VeskRenderShadowMaps(Scene* scene, const std::vector<LightX*>& lights, const RenderParams& params,
                          RenderContext* context, std::vector<std::unique_ptr<ShadowDepthMap>>* maps);

// Jobs that run on the maps' threads after the maps' own cells, taken as
// threads run out of the maps' jobs: a frame's tiles, whose scan conversion
// reads no map, so that no thread idles while the maps are finished.
struct JobsAfterMaps {
  // On the calling thread, once every set-up is filed and finished and
  // before any cell is filled: cuts the jobs, and gives their count.
  std::function<int()> cut;
  // Job j of them (numbered from 0) and what the yield function hears of
  // it, as a runTiles call of their own would.
  TileJobs jobs;
  // On the thread that finished the last map, before any job's awaitMaps
  // goes on: every map, in the order make gives them, still held by make.
  std::function<void(const std::vector<const ShadowDepthMap*>& maps)> made;
  // On the calling thread, once the yield function was asked after the
  // maps (their every row and tile answered) and when every map was made:
  // the maps, as make gives them, to keep until the jobs are done.
  std::function<void(std::vector<std::unique_ptr<ShadowDepthMap>>& maps)> held;
  // Set by make when the jobs ran (else make gave the maps as without them).
  bool ran = false;
};

// The same in two steps, so that a frame's own set-up, which reads no map,
// shares the maps' stages: the maps' set-ups are readied when it is made,
// on the calling thread.
class ShadowMapRender {
 public:
  ShadowMapRender(Scene* scene, const std::vector<LightX*>& lights, const RenderParams& params, RenderContext* context);
  ~ShadowMapRender();
  ShadowMapRender(const ShadowMapRender&) = delete;
  ShadowMapRender& operator=(const ShadowMapRender&) = delete;

  // Whether a frame of these parameters builds its objects at the detail
  // its maps do, so that readying it leaves their meshes as they are.
  static bool sharesGeometry(const RenderParams& params);

  // Files the maps' set-ups and `others` (set-ups readied but not filed,
  // after the maps'), then fills the maps: the others' objects are filed
  // alongside the maps' where the maps are filed side by side, else after
  // every map; each set-up's tiles are the same as filed alone. False when
  // interrupted, *maps left as it was.
  bool make(const std::vector<Visibility*>& others, std::vector<std::unique_ptr<ShadowDepthMap>>* maps);
  // The same, where the maps are filed side by side with others on several
  // threads: the jobs `after` are cut and run on the maps' threads as they
  // run out of the maps' jobs, and the maps go to `after.made` (*maps stays
  // empty); after.ran tells whether they did. False when interrupted.
  bool make(const std::vector<Visibility*>& others, std::vector<std::unique_ptr<ShadowDepthMap>>* maps,
            JobsAfterMaps& after);
  // Within one of the jobs after the maps: helps finish the maps until every
  // one is made and handed to after.made; false when the maps stopped
  // (the job leaves). It waits only for the maps' jobs, every one taken
  // before any job after them.
  bool awaitMaps();

 private:
  struct Passes;
  // make's way when the maps are filed side by side and there are others.
  bool makeMaps(const std::vector<Visibility*>& others, std::vector<std::unique_ptr<ShadowDepthMap>>* maps,
                JobsAfterMaps* after);
  bool makeWithOthers(const std::vector<Visibility*>& others, JobsAfterMaps* after);
  void settleEmptyMaps();
  void giveMaps(std::vector<std::unique_ptr<ShadowDepthMap>>* maps);
  std::unique_ptr<Passes> passes;
};
