// Whole scene files: read one, build every object's geometry, bake and
// play its animation tracks, write it, read that and write again. The two written texts must be the same: a
// save and a load never change a scene.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "animation/AnimGlobalsSetup.h"
#include "animation/AnimTrack.h"
#include "materials/MaterialsSetup.h"
#include "scene/SceneText.h"
#include "scene/SceneX.h"

namespace {

// Read, build and write, as a load, a render and a save do.
std::string loadAndSave(const std::string& text) {
  static const bool setUp = (setUpMaterials(), setUpAnimGlobals(), true);
  (void)setUp;
  SceneX scene;
  qrArrayClass<CString> messages;
  readSceneText(scene, text, &messages);
  buildSceneGeometry(scene);
  // Play the tracks at a few whole and fractional frames; a track's baked
  // state is never written, so the second save still matches the first.
  for (int i = 0; i < scene.animTrackCount(); ++i) {
    auto* track = dynamic_cast<AnimTrack*>(scene.animTrack(i));
    if (!track) continue;
    track->calculateCache(-1);
    for (double frame : {-1.0, 0.0, 2.5, 10.0, 31.25, 1000.0}) track->evaluate(frame);
  }
  scene.determineUsedMembers(1);
  return sceneText(scene);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string first = loadAndSave(std::string(reinterpret_cast<const char*>(data), size));
  const std::string second = loadAndSave(first);
  if (first != second) {
    std::fprintf(stderr, "The scene changed between two saves.\n--- first\n%s\n--- second\n%s\n", first.c_str(),
                 second.c_str());
    std::abort();
  }
  return 0;
}
