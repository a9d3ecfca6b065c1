// The manipulator's construction, settings and mouse protocol: what a press
// prepares, what a move dispatches, what the release commits.
#include "ui/setup/manipulators/Manipulator.h"

#include "app/TorvaApp.h"
#include "app/undo/VeskUndo.h"
#include "platform/toolbox/Dialogs.h"
#include "scene/Camera.h"
#include "scene/DAGNode.h"
#include "scene/LightX.h"
#include "scene/SceneX.h"
#include "ui/setup/manipulators/LightingManip.h"
#include "ui/setup/manipulators/ManipulatorServices.h"

namespace {

// The directions a Shift drag keeps to: four for every tool, the last four
// (diagonals) for scaling too.
constexpr double kOctantTangent[8][2] = {{1, 0},         {0, 1},          {-1, 0},          {0, -1},
                                         {0.707, 0.707}, {-0.707, 0.707}, {-0.707, -0.707}, {0.707, -0.707}};

}  // namespace

Manipulator::Manipulator(Camera* c, const MViewport& v, qrArrayClass<SceneMember*>* members, bool centreFlag,
                         Vector3* centre, bool apply) {
  for (qrArrayClass<Vector3>* list : {&pivots, &startTranslations, &axesX, &axesY, &savedPoints}) list->step = 10;
  startMatrices.step = secondMatrices.step = 10;
  // Runs before the arguments below are stored, because reset sets applyFlag back to true and
  // would overwrite the caller's choice.
  reset(c, v);
  groupCentre = centreFlag;
  if (members) {
    ownSelection = *members;
    // Set even for an empty list: drags then act on no members instead of falling back to the
    // scene's selection.
    ownSelectionFlag = true;
  }
  if (centre) {
    givenCentre = *centre;
    givenCentreFlag = true;
  }
  applyFlag = apply;
}

Manipulator::~Manipulator() { delete lightManip; }

// Returns the mode, tool, dolly and ortho limits, axis mode and apply flag to their defaults, so
// callers set their own values afterwards. The own selection, the given centre and groupCentre
// survive.
void Manipulator::reset(Camera* c, const MViewport& v) {
  camera = c;
  viewport = v;
  mode = kCamera;
  tool = kTrack;
  modeAtPress = toolAtPress = -1;
  pressMove = eMove::kNone;
  dollyStop = 1.0;
  minimumOrthoWidth = 2.0;
  objectAxisMode = 0;
  rotationCenter = Vector3(0, 0, 0);
  applyFlag = true;
  delete lightManip;
  // Cleared first so that a failing allocation leaves null, not a deleted pointer that the
  // destructor would delete again.
  lightManip = nullptr;
  lightManip = new LightingManip(c, v);
  // The first light after the ambient one at index 0.
  if (SceneX* s = scene()) lightManip->setLight(dynamic_cast<LightX*>(s->light(1)));
}

void Manipulator::setMode(int m) {
  mode = m;
  // The earlier tool is not remembered, so leaving light mode later keeps tumble.
  if (m == kLight) tool = kTumble;
}

void Manipulator::setLight(int index) {
  SceneX* s = scene();
  if (!s) return;
  if (index < 0 || index >= s->lightCount()) index = 0;
  // If the cast fails the light becomes null, and the light manipulator then ignores presses and
  // moves.
  lightManip->setLight(dynamic_cast<LightX*>(s->light(index)));
}

SceneX* Manipulator::scene() const { return camera ? dynamic_cast<SceneX*>(camera->scene()) : nullptr; }

Manipulator::eMove Manipulator::chooseMove(int toolValue, int controlKey) const {
  switch (toolValue) {
    case kTumble: return controlKey ? eMove::kRoll : eMove::kTumble;
    case kRoll: return controlKey ? eMove::kTumble : eMove::kRoll;
    case kTrack: return controlKey ? eMove::kDolly : eMove::kTrack;
    case kDolly: return controlKey ? eMove::kTrack : eMove::kDolly;
    case kZoom:
    case kSelect: return eMove::kNone;
    // In camera mode the scale tool tumbles the view, with or without Control.
    case kScale: return mode == kCamera ? eMove::kTumble : eMove::kScale;
    default: return eMove::kTumble;
  }
}

void Manipulator::mouseDown(double x, double y, int shiftKey, int controlKey, int commandKey, int optionKey, int) {
  objectsMovedFlag = cameraMovedFlag = 0;
  pressX = currentX = x;
  pressY = currentY = y;
  moved = 0;
  shift = shiftKey;
  control = controlKey;
  command = commandKey;
  option = optionKey;
  if (camera) {
    const Matrix4 world = camera->worldMatrix();
    camX = world.axis(0);
    camY = world.axis(1);
    camZ = world.axis(2);
  }
  // These two mark the drag as open, so they are set before the early returns below. mouseMove and
  // mouseUp follow them, and a tool chosen during the drag takes effect only at the next press.
  modeAtPress = mode;
  toolAtPress = tool;
  pressMove = eMove::kNone;
  // The list is filled once per press; a change to the scene's selection during the drag does not
  // alter which members it holds.
  workingSelection.count = 0;
  if (ownSelectionFlag) {
    workingSelection = ownSelection;
  } else if (SceneX* s = scene()) {
    for (int i = 0; i < s->selectedCount(); ++i) workingSelection.add(s->selected(i));
  }
  if (mode == kCamera) {
    const eMove move = chooseMove(tool, control);
    // Zoom and selection move nothing at the press: a zoom click is refused
    // (with its one beep) at the release, a selection is never refused.
    if (move == eMove::kNone) return;
    if (manipservices::cameraTrackRefuses()) {
      // The drag stays open; its moves and its release are refused alike.
      SysBeep(0);
      return;
    }
    pressMove = move;
    runCameraSetup(pressMove);
  } else if (mode == kLight) {
    lightManip->mouseDown(x, y, shift);
  } else {
    pressMove = chooseMove(tool, control);
    runObjectSetup(pressMove);
  }
}

void Manipulator::runCameraSetup(eMove move) {
  switch (move) {
    case eMove::kTumble: cameraTumbleSetup(); break;
    case eMove::kRoll: cameraRollSetup(); break;
    case eMove::kTrack: cameraTrackSetup(); break;
    case eMove::kDolly: cameraDollySetup(); break;
    default: break;
  }
}

void Manipulator::runObjectSetup(eMove move) {
  // Kept from the press because mouseMove overwrites command with every event.
  turnsOnObjectAxes = useObjectAxes();
  switch (move) {
    case eMove::kTumble: tumbleSetup(); break;
    case eMove::kRoll: rollSetup(); break;
    case eMove::kTrack: trackSetup(); break;
    case eMove::kDolly: dollySetup(); break;
    case eMove::kScale: scaleSetup(); break;
    default: break;
  }
}

void Manipulator::runCameraMove(eMove move, double x, double y, int step) {
  switch (move) {
    case eMove::kTumble: cameraTumbleMove(x, y, step); break;
    case eMove::kRoll: cameraRollMove(x, y, step); break;
    case eMove::kTrack: cameraTrackMove(x, y, step); break;
    case eMove::kDolly: cameraDollyMove(x, y, step); break;
    default: return;
  }
  // Reached only when a move has run; commitDrag reads this flag to decide whether there is a
  // camera edit to turn into tweaks.
  cameraMovedFlag = 1;
}

void Manipulator::runObjectMove(eMove move, double x, double y, int step) {
  switch (move) {
    case eMove::kTumble: tumbleMove(x, y, step); break;
    case eMove::kRoll: rollMove(x, y, step); break;
    case eMove::kTrack: trackMove(x, y, step); break;
    case eMove::kDolly: dollyMove(x, y, step); break;
    case eMove::kScale: scaleMove(x, y, step); break;
    default: return;
  }
  objectsMovedFlag = 1;
}

// Projects the offset since the press onto each allowed direction and keeps the longest
// projection. With four directions, an offset of (30, 10) scores 30 on the first and 10 on the
// second, so the point becomes 30 pixels right of the press and level with it.
void Manipulator::constrainToDirection(double& x, double& y) const {
  const int n = toolAtPress == kScale ? 8 : 4;
  const double ox = x - pressX, oy = y - pressY;
  // The best projection is at least 0, so starting at -1 guarantees a choice. A zero offset picks
  // the first direction with length 0 and gives back the press point.
  double best = -1.0;
  int which = 0;
  for (int i = 0; i < n; ++i) {
    const double along = ox * kOctantTangent[i][0] + oy * kOctantTangent[i][1];
    // A tie keeps the earlier entry: with four directions, an offset of (10, 10) stays horizontal.
    if (along > best) {
      best = along;
      which = i;
    }
  }
  double dx = kOctantTangent[which][0];
  const double dy = kOctantTangent[which][1];
  // Scaling diagonals stretch to the frame's shape, so that both
  // normalised offsets have the same size.
  if (toolAtPress == kScale)
    dx *= static_cast<double>(viewport.right - viewport.left) / (viewport.bottom - viewport.top);
  x = pressX + best * dx;
  y = pressY + best * dy;
}

int Manipulator::mouseMove(double x, double y, int shiftKey, int controlKey, int commandKey, int optionKey, int,
                           int step, int axisLock) {
  shift = shiftKey;
  control = controlKey;
  command = commandKey;
  option = optionKey;
  currentX = x;
  currentY = y;
  // Without an open press there is no stored start to measure from, so the event changes nothing
  // in the scene.
  if (modeAtPress < 0 || toolAtPress < 0) return 0;

  // A camera roll reads only x and a camera dolly only y, so snapping could wipe out the one
  // coordinate that counts: (30, 20) would snap to horizontal and leave a dolly with no movement.
  const bool oneDimensional = (toolAtPress == kRoll || toolAtPress == kDolly) && !control;
  if (shift && !oneDimensional) constrainToDirection(currentX, currentY);
  // A forced one-axis drag keeps the press's move: only its offset is held.
  if (axisLock == 1 || axisLock == 2 || axisLock == 4) {
    // Lock 1 keeps the vertical part of the offset, 2 and 4 the horizontal part. The new
    // toolAtPress lasts until the release, so a drag begun with the zoom or select tool no longer
    // ends as a zoom click or a rectangle.
    toolAtPress = axisLock == 4 ? kRoll : kTumble;
    if (axisLock == 1)
      currentX = pressX;
    else
      currentY = pressY;
    shift = control = command = option = 0;
  }

  int answer = 0;
  // The undo step is taken at the first move that moves something, so that
  // zoom and rectangle drags leave none of their own.
  if (modeAtPress == kCamera) {
    if (toolAtPress == kSelect) {
      answer = 1;
    } else if (pressMove != eMove::kNone && !manipservices::cameraTrackRefuses()) {
      // Recorded before the camera changes, and moved is set only at the end of this method, so
      // the test still sees the state before this event.
      if (!moved) manipservices::recordCameraUndo(camera);
      runCameraMove(pressMove, currentX, currentY, step);
    }
  } else if (mode == kLight) {
    lightManip->mouseMove(currentX, currentY);
  } else {
    if (toolAtPress == kSelect) {
      answer = 1;
    } else if (pressMove != eMove::kNone) {
      if (!moved && workingSelection.count > 0) manipservices::recordObjectsUndo(workingSelection);
      runObjectMove(pressMove, currentX, currentY, step);
    }
  }
  // Once set, moved stays set for the drag. Returning to the press point therefore still ends in a
  // commit and not in a click selection.
  if (moved || currentX != pressX || currentY != pressY) moved = 1;
  return answer;
}

void Manipulator::mouseUp(int, int* groupOut, bool optionKey, bool commandKey, bool) {
  // Tested before moved, so a zoom press that was dragged also zooms, at the last point mouseMove
  // stored; the release brings no coordinates of its own.
  if (toolAtPress == kZoom) {
    zoomClick(currentX, currentY);
  } else if (moved || mode == kLight) {
    // In light mode a release without a move also arrives here and, unless the select tool was in
    // use, does nothing, so pressing on a light view does not change the selection.
    if (toolAtPress == kSelect)
      rectangleSelect();
    else if (moved)
      commitDrag();
  } else {
    clickSelect(groupOut, optionKey, commandKey);
  }
  modeAtPress = toolAtPress = -1;
  pressMove = eMove::kNone;
  workingSelection.count = 0;
}

// Turns the finished drag into tweaks. A light drag sets neither flag, so its release calculates
// none and the light simply keeps its rotation.
void Manipulator::commitDrag() {
  TorvaApp* app = GetApp();
  if (!app) return;
  TorvaTrackManager& tracks = app->trackManager;
  if (objectsMovedFlag) {
    // The tweaks come before SetFrame, so that evaluating the current frame again already takes
    // the dragged pose into account.
    tracks.CalculateTweakTransforms(false, true, false, nullptr, nullptr, true);
    tracks.SetFrame(tracks.GetCurrFrame());
  } else if (cameraMovedFlag) {
    if (manipservices::cameraTrackRefuses()) {
      SysBeep(0);
      return;
    }
    // An off-line camera is not animated: nothing to tweak.
    if (manipservices::cameraOffline()) return;
    tracks.CalculateTweakTransforms(true, false, false, nullptr, nullptr, true);
    // The tweak may have taken the camera off line at the user's request.
    if (!manipservices::cameraOffline()) tracks.SetFrame(tracks.GetCurrFrame());
  }
}

void Manipulator::nudge(int direction, int shiftKey, int controlKey, int commandKey, int optionKey, int flag) {
  if (tool == kZoom || tool == kSelect || tool > kScale) return;
  // Pressing at (0, 0) makes the coordinates of the move below equal to the offset itself. The
  // keyboard step thus runs through the same set-up, undo and commit as a drag.
  mouseDown(0, 0, shiftKey, controlKey, commandKey, optionKey, flag);
  double s = 0;
  // Control may swap tumble with roll or track with dolly at the press, but both tools of a pair
  // share their step sizes, so the tool alone decides.
  if (tool == kTumble || tool == kRoll) {
    if (mode == kCamera)
      s = shiftKey ? kCameraTurnShiftStep : kCameraTurnStep;
    else
      s = shiftKey ? kObjectTurnShiftStep : kObjectTurnStep;
  } else if (tool == kTrack || tool == kDolly) {
    s = shiftKey ? kSlideShiftStep : kSlideStep;
  } else {
    s = shiftKey ? kScaleShiftStep : kScaleStep;
  }
  // The step is an offset, not a point: Shift must not bend it to a direction.
  static constexpr double kSteps[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
  // Up is +1 here although pixel y grows downwards, because a step skips the division by (top -
  // bottom) that flips the sign for drags. Shift with the dolly tool and direction 2 gives (0,
  // 10), which brings the camera closer.
  if (direction >= 0 && direction <= 3)
    mouseMove(kSteps[direction][0] * s, kSteps[direction][1] * s, 0, controlKey, commandKey, optionKey, flag, 1, 0);
  int group = 0;
  mouseUp(0, &group, false, false, false);
}
