// The shadow-map render of the lights, before a frame render with shadows.
#pragma once

#include <memory>
#include <vector>

#include "render/software/ShadowDepthMap.h"

class LightX;
class RenderContext;
class Scene;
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
