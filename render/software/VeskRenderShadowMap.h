// The shadow-map render of the lights, before a frame render with shadows.
#pragma once

#include <memory>
#include <vector>

#include "render/software/ShadowDepthMap.h"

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

 private:
  struct Passes;
  // make's way when the maps are filed side by side and there are others.
  bool makeWithOthers(const std::vector<Visibility*>& others);
  std::unique_ptr<Passes> passes;
};
