#include <cmath>
#include <cstring>

#include "app/TorvaApp.h"
#include "app/cameras/TorvaCameraManager.h"
#include "core/BoundedText.h"
#include "core/CommandIO.h"
#include "core/Registry.h"
#include "scene/Camera.h"

namespace {

TorvaCameraView* self(CommandEnabler* object) { return static_cast<TorvaCameraView*>(object); }

TorvaCameraManager* manager() { return GetApp() ? GetApp()->GetCameraManager() : nullptr; }

// Copies a text into a field of N bytes, cutting what does not fit.
template <int N>
void copyText(char (&field)[N], const char* text) {
  BoundedText(field, N).append("%s", text ? text : "");
}

// A view that takes a camera somewhere unreachable is refused as a whole
// line, as the camera's own lines are.
int readFinite(CommandIO& io, double* value) {
  double v = 0;
  if (io.getFloat(&v) != 0 || !std::isfinite(v)) return -1;
  *value = v;
  return 0;
}

template <double TorvaCameraView::*Field>
int numberCommand(CommandIO& io, CommandEnabler* object) {
  return readFinite(io, &(self(object)->*Field));
}

template <Vector3 TorvaCameraView::*Field>
int vectorCommand(CommandIO& io, CommandEnabler* object) {
  Vector3 v;
  if (readFinite(io, &v.x) != 0 || readFinite(io, &v.y) != 0 || readFinite(io, &v.z) != 0) return -1;
  self(object)->*Field = v;
  return 0;
}

// The name, then the view joins the camera manager's list, which owns it
// from then on; without a manager nothing can own it and the line fails.
int nameCommand(CommandIO& io, CommandEnabler* object) {
  char name[TorvaCameraView::kNameSize];
  if (io.getToken(name, sizeof name) != 0) return -1;
  copyText(self(object)->name, name);
  TorvaCameraManager* owner = manager();
  if (!owner) return -1;
  owner->AppendView(self(object));
  return 0;
}

// A lens type longer than the field keeps its first 31 characters, as the
// camera's own lens-type line does.
int lensTypeCommand(CommandIO& io, CommandEnabler* object) {
  char text[CommandIO::kTokenSize];
  if (io.getToken(text, sizeof text) != 0) return -1;
  copyText(self(object)->lensType, text);
  return 0;
}

// A block without a "Name" line still ends in the manager's list (as
// "tempname"), so that every view read has an owner.
int endCommand(CommandIO& io, CommandEnabler* object) {
  char word[64];
  if (io.getToken(word, sizeof word) != 0 || std::strcmp(word, object->className()) != 0) return -1;
  io.stackPop();
  TorvaCameraManager* owner = manager();
  if (owner) owner->AppendView(self(object));
  return 0;
}

}  // namespace

TorvaCameraView::TorvaCameraView(Camera* camera, const char* viewName) {
  registerCommand("Name", nameCommand);
  registerCommand("Lens-type", lensTypeCommand);
  registerCommand("Eye", vectorCommand<&TorvaCameraView::eye>);
  registerCommand("Target", vectorCommand<&TorvaCameraView::target>);
  registerCommand("Distance", numberCommand<&TorvaCameraView::distance>);
  registerCommand("Tumble-left-right", numberCommand<&TorvaCameraView::tumbleLeftRight>);
  registerCommand("Tumble-up-down", numberCommand<&TorvaCameraView::tumbleUpDown>);
  registerCommand("Roll", numberCommand<&TorvaCameraView::roll>);
  registerCommand("OrthoWidth", numberCommand<&TorvaCameraView::orthoWidth>);
  registerCommand("end", endCommand);
  copyText(name, viewName ? viewName : "tempname");
  if (camera) takeFrom(*camera);
}

void TorvaCameraView::takeFrom(const Camera& camera) {
  camera.getLensType(lensType);
  eye = camera.getEye();
  target = camera.getTarget();
  distance = camera.getDistance();
  tumbleLeftRight = camera.getTumbleLeftRight();
  tumbleUpDown = camera.getTumbleUpDown();
  roll = camera.getRoll();
  orthoWidth = camera.getOrthoWidth();
  lens = camera.getLens();
}

Registry& TorvaCameraView::commandRegistry() const {
  static Registry commands(16);
  return commands;
}

int TorvaCameraView::saveState(CommandIO& io) const {
  char shown[kDisplayableNameSize];
  copyText(shown, name);
  makeDisplayableName(shown);
  io.writeLine("Name \"%s\"\n", shown);
  // Escaped like the name: a lens type read from a file may hold a quote,
  // and every lens type the lens menu makes is written unchanged.
  copyText(shown, lensType);
  makeDisplayableName(shown);
  io.writeLine("Lens-type \"%s\"\n", shown);
  io.writeLine("Eye %lf %lf %lf\n", eye.x, eye.y, eye.z);
  io.writeLine("Target %lf %lf %lf\n", target.x, target.y, target.z);
  io.writeLine("Distance %lf\n", distance);
  io.writeLine("Tumble-left-right %lf\n", tumbleLeftRight);
  io.writeLine("Tumble-up-down %lf\n", tumbleUpDown);
  io.writeLine("Roll %lf\n", roll);
  io.writeLine("OrthoWidth %lf\n", orthoWidth);
  return 0;
}
