// A style whose perimeter profile is a chamfer 12 wide and 100 high, shared
// by the tests that draw and edit the profile view.
#pragma once

#include "core/Vector2.h"
#include "geometry/CompositeCurve2.h"
#include "geometry/Curve2.h"
#include "scene/ObjectXStyle.h"
#include "scene/ProfileL.h"
#include "scene/SceneX.h"

namespace chamfer {

// Adds the profile "chamfer" and the style "style" using it to the scene.
inline ObjectXStyle* makeStyle(SceneX& scene) {
  auto* chamfer = new ProfileL(&scene, "chamfer");
  Curve2 path;
  for (const Vector2& p : {Vector2(0, 0), Vector2(12, 12), Vector2(12, 88), Vector2(0, 100)}) path.appendPoint(p);
  path.computeLength();
  CompositeCurve2 outline;
  outline.curves.add(path);
  chamfer->profileGeom()->outlines.add(outline);
  chamfer->forceRebuild();
  auto* style = new ObjectXStyle(&scene, "style", 15);
  style->setPerimProfile("chamfer");
  style->setTrackProfile(true);
  style->setTrackProperties(false);
  return style;
}

}  // namespace chamfer
