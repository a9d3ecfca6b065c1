// The light lines of a scene file: reading each keyword and writing them all.
#include <cmath>

#include "core/CommandIO.h"
#include "scene/LightX.h"
#include "scene/RealText.h"

namespace {

// Each word's index here and in kFalloffWords is its enum value in LightX: the handlers pass
// readWord's index straight to the setter, and saveState indexes by the field. SPOT is 2 both
// ways, so reordering a table or enum alone would change what scene files mean.
const char* const kTypeWords[] = {"POINT", "DIRECTIONAL", "SPOT", "AMBIENT"};
const char* const kFalloffWords[] = {"ABRUPT", "LINEAR", "INVERSE_SQUARE", "NONE"};

LightX* self(CommandEnabler* object) { return static_cast<LightX*>(object); }

// An integer within [low, high]; -1 for anything else.
int readIntIn(CommandIO& io, int low, int high, int* value) {
  int v = 0;
  // On failure *value stays unwritten; the callers leave theirs uninitialised and return before
  // reading it. Out of range is refused, not clamped: 1025 against a high of 1024 gives -1.
  if (io.getInt(&v) != 0 || v < low || v > high) return -1;
  *value = v;
  return 0;
}

}  // namespace

void LightX::registerAllCommands() {
  // The camera's keywords first; "distance" and "end" are then replaced by
  // the light's own.
  Camera::registerAllCommands();
  registerCommand("type", typeCommand);
  registerCommand("color", colorCommand);
  registerCommand("intensity", intensityCommand);
  registerCommand("falloff", falloffCommand);
  registerCommand("distance", falloffDistanceCommand);
  registerCommand("angles", anglesCommand);
  registerCommand("shadow", shadowCommand);
  registerCommand("shadow-softness", shadowSoftnessCommand);
  registerCommand("shadow-darkness", shadowDarknessCommand);
  registerCommand("shadowmap-xres", shadowMapXResCommand);
  registerCommand("shadowmap-yres", shadowMapYResCommand);
  registerCommand("end", endCommand);
}

// As in the handlers below, the setter runs only once the line's values have been read and
// accepted, so a -1 leaves the light as it was.
int LightX::typeCommand(CommandIO& io, CommandEnabler* object) {
  const int type = readWord(io, kTypeWords, 4);
  if (type < 0) return -1;
  self(object)->setLightType(type);
  return 0;
}

int LightX::colorCommand(CommandIO& io, CommandEnabler* object) {
  // Read aside, so that a bad line leaves the colour whole.
  Color c = self(object)->color;
  if (io.getColor(&c, 4) != 0) return -1;
  if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b) || !std::isfinite(c.a)) return -1;
  self(object)->setColor(c);
  return 0;
}

int LightX::intensityCommand(CommandIO& io, CommandEnabler* object) {
  double v;
  if (readFinite(io, &v) != 0) return -1;
  self(object)->setIntensity(v);
  return 0;
}

int LightX::falloffCommand(CommandIO& io, CommandEnabler* object) {
  const int type = readWord(io, kFalloffWords, 4);
  if (type < 0) return -1;
  self(object)->setFalloffType(type);
  return 0;
}

int LightX::falloffDistanceCommand(CommandIO& io, CommandEnabler* object) {
  double v;
  if (readFinite(io, &v) != 0) return -1;
  self(object)->setDistance(v);
  return 0;
}

int LightX::anglesCommand(CommandIO& io, CommandEnabler* object) {
  double inner, outer;
  if (readFinite(io, &inner) != 0 || readFinite(io, &outer) != 0) return -1;
  // Unit 0 means degrees. Both angles go in together because setSpotAngles holds the outer cone
  // against the inner one.
  self(object)->setSpotAngles(0, inner, outer);
  return 0;
}

int LightX::shadowCommand(CommandIO& io, CommandEnabler* object) {
  int v = 0;
  if (io.getInt(&v) != 0) return -1;
  // Only 1 turns shadows on; 0, 2 and -1 all turn them off without an error.
  self(object)->setCastsShadows(v == 1);
  return 0;
}

int LightX::shadowSoftnessCommand(CommandIO& io, CommandEnabler* object) {
  int v;
  if (readIntIn(io, 0, kMaxShadowSoftness, &v) != 0) return -1;
  self(object)->setShadowSoftness(v);
  return 0;
}

int LightX::shadowDarknessCommand(CommandIO& io, CommandEnabler* object) {
  double v;
  // Finite shares outside [0, 1] pass too; factorsWithinOne tests that range itself. With 0.8, a
  // map answer of 0 becomes 1 - (1 - 0) * 0.8 = 0.2.
  if (readFinite(io, &v) != 0) return -1;
  self(object)->setShadowDarkness(v);
  return 0;
}

int LightX::shadowMapXResCommand(CommandIO& io, CommandEnabler* object) {
  int v;
  if (readIntIn(io, 1, kMaxShadowMapRes, &v) != 0) return -1;
  self(object)->setShadowMapXRes(v);
  return 0;
}

int LightX::shadowMapYResCommand(CommandIO& io, CommandEnabler* object) {
  int v;
  if (readIntIn(io, 1, kMaxShadowMapRes, &v) != 0) return -1;
  self(object)->setShadowMapYRes(v);
  return 0;
}

int LightX::saveState(CommandIO& io) const {
  const int result = Camera::saveState(io);
  if (result != 0) return result;
  // Guards the kTypeWords index below; the camera's lines are already written by then.
  if (lightType < POINT || lightType > AMBIENT) return -1;
  io.writeLine("type %s\n", kTypeWords[lightType]);
  if (lightType != AMBIENT) {
    writeReals(io, "distance", {falloffDistance});
    if (lightType == SPOT) {
      double inner, outer;
      // The cone is kept as cosines; unit 0 turns them back into the degrees anglesCommand reads.
      getSpotAngles(0, &inner, &outer);
      io.writeLine("angles %f %f\n", inner, outer);
    }
    // A value outside the enum is written as NONE, matching attenuation's default case, which
    // gives the full intensity.
    io.writeLine("falloff %s\n", kFalloffWords[falloffType >= ABRUPT && falloffType <= NONE ? falloffType : NONE]);
  }
  writeFloats(io, "color", {color.r, color.g, color.b, color.a});
  writeReals(io, "intensity", {intensity});
  // An ambient light's shadow settings are left out, like its distance and falloff above: termsIn
  // and arriving return before reading them.
  if (lightType == AMBIENT) return 0;
  io.writeLine("shadow %d\n", lightFlags & 1);
  io.writeLine("shadow-softness %d\n", shadowSoftness);
  writeReals(io, "shadow-darkness", {shadowDarkness});
  io.writeLine("shadowmap-xres %d\n", shadowMapXRes);
  io.writeLine("shadowmap-yres %d\n", shadowMapYRes);
  return 0;
}
