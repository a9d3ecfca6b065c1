// The camera lines of a scene file: reading each keyword and writing them all.
#include <cmath>
#include <cstring>

#include "core/CommandIO.h"
#include "scene/Camera.h"
#include "scene/RealText.h"

namespace {

// Indexed by Camera::Mode, so the order must follow the enum: LOOKAT is 2 in both. The words are
// what scene files hold.
const char* const kModeWords[] = {"ORBIT", "HANDHELD", "LOOKAT", "TRANSFORM"};
// Indexed by Camera::Projection in the same way.
const char* const kProjectionWords[] = {"PERSPECTIVE", "ORTHOGRAPHIC"};

// An unknown value is written as the word it behaves like.
template <int N>
const char* wordOf(int value, const char* const (&words)[N], int fallback) {
  // setCameraMode takes any integer, so the index may lie outside the table: mode 7 is written as
  // TRANSFORM, which is how placementMatrix treats it.
  return value >= 0 && value < N ? words[value] : words[fallback];
}

// The cast is unchecked, so these handlers may be registered only for a Camera or a class derived
// from it.
Camera* self(CommandEnabler* object) { return static_cast<Camera*>(object); }

// A lens type with blanks or quotes in it must be quoted to read back whole.
bool needsQuotes(const char* text) {
  // Without the unsigned cast, bytes above 127 would be negative where char is signed and would
  // count as blanks.
  for (const char* c = text; *c; ++c)
    if (static_cast<unsigned char>(*c) <= ' ' || *c == '"' || *c == '\\') return true;
  return false;
}

}  // namespace

// The comparison is case-sensitive. A failed read and an unknown word both give -1, which fails
// the line in the handlers.
int Camera::readWord(CommandIO& io, const char* const* words, int count) {
  char token[CommandIO::kTokenSize];
  if (io.getToken(token, sizeof token) != 0) return -1;
  for (int i = 0; i < count; ++i)
    if (std::strcmp(token, words[i]) == 0) return i;
  return -1;
}

// Writes value only on success, so handlers may leave their variable unset as long as they return
// on -1 before using it.
int Camera::readFinite(CommandIO& io, double* value) {
  double v = 0.0;
  if (io.getFloat(&v) != 0 || !std::isfinite(v)) return -1;
  *value = v;
  return 0;
}

// Each camera keyword here except "end" has its line in saveState below; a field added to one
// needs the other, or its value is lost on reopening.
void Camera::registerAllCommands() {
  DAGNode::registerAllCommands();
  registerCommand("mode", modeCommand);
  registerCommand("lens-type", lensTypeCommand);
  registerCommand("projection", projectionCommand);
  registerCommand("aspect", aspectCommand);
  registerCommand("lens", lensCommand);
  registerCommand("aperture", apertureCommand);
  registerCommand("clip", clipCommand);
  registerCommand("eye", eyeCommand);
  registerCommand("target", targetCommand);
  registerCommand("distance", distanceCommand);
  registerCommand("tumble-left-right", tumbleLeftRightCommand);
  registerCommand("tumble-up-down", tumbleUpDownCommand);
  registerCommand("roll", rollCommand);
  registerCommand("ortho-width", orthoWidthCommand);
  registerCommand("under-scan", underScanCommand);
  registerCommand("scale-vertically", scaleVerticallyCommand);
  registerCommand("end", endCommand);
}

// The word's index is the mode itself, so "HANDHELD" stores 1. An unknown word leaves the old
// mode.
int Camera::modeCommand(CommandIO& io, CommandEnabler* object) {
  const int mode = readWord(io, kModeWords, 4);
  if (mode < 0) return -1;
  self(object)->setCameraMode(mode);
  return 0;
}

int Camera::lensTypeCommand(CommandIO& io, CommandEnabler* object) {
  char token[CommandIO::kTokenSize];
  if (io.getToken(token, sizeof token) != 0) return -1;
  // A token longer than 31 characters is cut by setLensType without failing the line.
  self(object)->setLensType(token);
  return 0;
}

int Camera::projectionCommand(CommandIO& io, CommandEnabler* object) {
  const int type = readWord(io, kProjectionWords, 2);
  if (type < 0) return -1;
  self(object)->setProjectionType(type);
  return 0;
}

// The divisors (aspect, lens, aperture, ortho width) are refused by their
// setters unless positive, which fails the line.
int Camera::aspectCommand(CommandIO& io, CommandEnabler* object) {
  double v;
  // The setter's own 0 or -1 becomes the result of the line, so an aspect of 0 fails and the old
  // ratio stays.
  return readFinite(io, &v) != 0 ? -1 : self(object)->setAspectRatio(v);
}

int Camera::lensCommand(CommandIO& io, CommandEnabler* object) {
  double v;
  return readFinite(io, &v) != 0 ? -1 : self(object)->setLens(v);
}

int Camera::apertureCommand(CommandIO& io, CommandEnabler* object) {
  double v;
  return readFinite(io, &v) != 0 ? -1 : self(object)->setAperture(v);
}

int Camera::clipCommand(CommandIO& io, CommandEnabler* object) {
  double nearDistance, farDistance;
  if (readFinite(io, &nearDistance) != 0 || readFinite(io, &farDistance) != 0) return -1;
  // The far clip is raised before the near < far test: "1 5000" stores 1 and 30000, and "8000
  // 5000" is accepted too, while "40000 5000" fails.
  return self(object)->setClipDistance(nearDistance, std::fmax(farDistance, kMinFileFarClip));
}

// The eye is set only after all three numbers are read, so a short line leaves it whole.
int Camera::eyeCommand(CommandIO& io, CommandEnabler* object) {
  Vector3 v;
  if (readFinite(io, &v.x) != 0 || readFinite(io, &v.y) != 0 || readFinite(io, &v.z) != 0) return -1;
  self(object)->setEye(v);
  return 0;
}

// As for the eye, no partly read target is stored.
int Camera::targetCommand(CommandIO& io, CommandEnabler* object) {
  Vector3 v;
  if (readFinite(io, &v.x) != 0 || readFinite(io, &v.y) != 0 || readFinite(io, &v.z) != 0) return -1;
  self(object)->setTarget(v);
  return 0;
}

// Nothing divides by the distance in placementMatrix, so zero and negative values are not refused
// here.
int Camera::distanceCommand(CommandIO& io, CommandEnabler* object) {
  double v;
  if (readFinite(io, &v) != 0) return -1;
  self(object)->setDistance(v);
  return 0;
}

// Degrees are passed on as read, with no wrapping: 450 is not turned into 90.
int Camera::tumbleLeftRightCommand(CommandIO& io, CommandEnabler* object) {
  double v;
  if (readFinite(io, &v) != 0) return -1;
  self(object)->setTumbleLeftRight(v);
  return 0;
}

int Camera::tumbleUpDownCommand(CommandIO& io, CommandEnabler* object) {
  double v;
  if (readFinite(io, &v) != 0) return -1;
  self(object)->setTumbleUpDown(v);
  return 0;
}

int Camera::rollCommand(CommandIO& io, CommandEnabler* object) {
  double v;
  if (readFinite(io, &v) != 0) return -1;
  self(object)->setRoll(v);
  return 0;
}

int Camera::orthoWidthCommand(CommandIO& io, CommandEnabler* object) {
  double v;
  return readFinite(io, &v) != 0 ? -1 : self(object)->setOrthoWidth(v);
}

// Unlike the divisors, a border of 0 is accepted; a negative one fails the line.
int Camera::underScanCommand(CommandIO& io, CommandEnabler* object) {
  double v;
  return readFinite(io, &v) != 0 ? -1 : self(object)->setUnderScanBorder(v);
}

// Any non-zero integer switches the flag on, though saveState writes only 1 or 0.
int Camera::scaleVerticallyCommand(CommandIO& io, CommandEnabler* object) {
  int v = 0;
  if (io.getInt(&v) != 0) return -1;
  self(object)->setScaleVertically(v != 0);
  return 0;
}

// The node's own lines come first; if they fail, no camera line is written and the error is passed
// on.
int Camera::saveState(CommandIO& io) const {
  const int result = DAGNode::saveState(io);
  if (result != 0) return result;
  io.writeLine("mode %s\n", wordOf(cameraMode, kModeWords, TRANSFORM));
  // An empty text would leave the keyword without a token to read, so the default is written; such
  // a camera reads back as type 3.
  if (lensType[0] == 0) {
    io.writeLine("lens-type 3\n");
  } else if (needsQuotes(lensType)) {
    // makeDisplayableName changes the text in place, so it gets a copy and the camera's own stays
    // as it is.
    char shown[kDisplayableNameSize];
    std::strncpy(shown, lensType, sizeof shown - 1);
    // strncpy adds no closing zero when the text fills the space, so the last byte is set by hand.
    shown[sizeof shown - 1] = 0;
    makeDisplayableName(shown);
    io.writeLine("lens-type \"%s\"\n", shown);
  } else {
    io.writeLine("lens-type %s\n", lensType);
  }
  io.writeLine("projection %s\n", wordOf(projectionType, kProjectionWords, PERSPECTIVE));
  // The setters keep these three positive and finite, which the handlers require when the lines
  // are read back.
  writeReals(io, "aspect", {aspectRatio});
  writeReals(io, "lens", {lens});
  writeReals(io, "aperture", {aperture});
  // Written as the reader will take it, so that a camera of a short far
  // clip (a new scene's) writes the same text before and after a reopening.
  writeReals(io, "clip", {nearClip, std::fmax(farClip, kMinFileFarClip)});
  // The placement fields are written whatever the mode, so values the current mode does not use
  // survive a reopening and are there when the mode changes.
  writeReals(io, "eye", {eye.x, eye.y, eye.z});
  writeReals(io, "target", {target.x, target.y, target.z});
  writeReals(io, "distance", {distance});
  writeReals(io, "tumble-left-right", {tumbleLeftRight});
  writeReals(io, "tumble-up-down", {tumbleUpDown});
  writeReals(io, "roll", {roll});
  writeReals(io, "ortho-width", {orthoWidth});
  writeReals(io, "under-scan", {underScanBorder});
  // Written as an integer because scaleVerticallyCommand reads it with getInt.
  io.writeLine("scale-vertically %i\n", scaleVertically ? 1 : 0);
  return 0;
}
