// Manipulator: turns presses, drags, releases and arrow keys in a 3D viewer
// into edits of the scene. In object mode it tumbles, rolls, tracks, dollies
// or scales the selection; in light mode it turns a light through its
// LightingManip; in camera mode it moves the viewing camera. Zoom clicks and
// click and rectangle selection complete it.
//
// A press runs the set-up of one move and stores what the drag starts from;
// every move recomputes the result from those values and the whole offset
// since the press, so a drag can go back and forth without drift. The first
// change of a drag records one undo step; the release turns the edit into
// pose tweaks of the current segment and evaluates the current frame again.
//
// The move of a drag is the one whose set-up ran at the press: Control
// swaps tumble with roll and track with dolly at the press only, so that a
// move never reads values its own set-up did not store.
#pragma once

#include "core/Matrix4.h"
#include "core/Vector3.h"
#include "core/qrArrayClass.h"
#include "ui/setup/manipulators/MViewport.h"

class Camera;
class LightingManip;
class Object;
class SceneMember;
class SceneX;

class Manipulator {
 public:
  enum eMode { kObjects = 0, kLight = 1, kCamera = 2 };
  enum eTool { kTumble = 0, kRoll = 1, kTrack = 2, kDolly = 3, kZoom = 4, kSelect = 5, kScale = 6 };
  // The move whose set-up the press ran.
  enum class eMove { kNone, kTumble, kRoll, kTrack, kDolly, kScale };

  // Keyboard step sizes: camera turns in degrees, object turns in radians
  // (5 and 15 degrees), track and dolly in units, scale as a factor step.
  static constexpr double kCameraTurnStep = 5.0, kCameraTurnShiftStep = 15.0;
  static constexpr double kObjectTurnStep = 0.0872664638888889, kObjectTurnShiftStep = 0.26179939166666666;
  static constexpr double kSlideStep = 1.0, kSlideShiftStep = 10.0;
  static constexpr double kScaleStep = 0.01, kScaleShiftStep = 0.1;

  // With `members` the drags act on a copy of that list instead of the
  // scene's selection; with `centre` object turns and scales use it.
  Manipulator(Camera* camera, const MViewport& viewport, qrArrayClass<SceneMember*>* members = nullptr,
              bool groupCentre = true, Vector3* centre = nullptr, bool apply = true);
  ~Manipulator();
  Manipulator(const Manipulator&) = delete;
  Manipulator& operator=(const Manipulator&) = delete;

  void reset(Camera* camera, const MViewport& viewport);
  void setView(const MViewport& v) { viewport = v; }
  const MViewport& getView() const { return viewport; }
  // Mode 1 (light) also resets the tool to tumble.
  void setMode(int m);
  int getMode() const { return mode; }
  void setTool(int t) { tool = t; }
  int getTool() const { return tool; }
  void setObjectAxisMode(int m) { objectAxisMode = m; }
  int getObjectAxisMode() const { return objectAxisMode; }
  void setDollyStop(double d) { dollyStop = d; }
  double getDollyStop() const { return dollyStop; }
  void setMinimumOrthoWidth(double w) { minimumOrthoWidth = w; }
  double getMinimumOrthoWidth() const { return minimumOrthoWidth; }
  Camera* getCamera() const { return camera; }
  LightingManip* getLightingManip() const { return lightManip; }
  // Hands the scene's light at `index` to the light manipulator; an index
  // out of range becomes 0.
  void setLight(int index);

  // The mouse protocol, in the viewport's pixel space. `extra` is not read.
  void mouseDown(double x, double y, int shift, int control, int command, int option, int extra);
  // 1 while a selection rectangle is dragged (the caller draws it from the
  // press point to the current point), else 0. With `step` the point is a
  // keyboard step; `axisLock` forces a one-axis drag (0: none).
  int mouseMove(double x, double y, int shift, int control, int command, int option, int extra, int step, int axisLock);
  void mouseUp(int pickGroups, int* groupOut, bool option, bool command, bool ownWindow);
  // One keyboard step: direction 0 left, 1 right, 2 up, 3 down.
  void nudge(int direction, int shift, int control, int command, int option, int flag);

  // Whether a drag is in progress (from a press to its release).
  bool inDrag() const { return modeAtPress >= 0 && toolAtPress >= 0; }
  eMove moveAtPress() const { return pressMove; }
  bool objectsMoved() const { return objectsMovedFlag != 0; }
  bool cameraMoved() const { return cameraMovedFlag != 0; }
  const Vector3& getRotationCenterValue() const { return rotationCenter; }
  // The last drag's transform of a single member while the apply flag is clear.
  const Matrix4& getResultMatrix() const { return resultMatrix; }
  const qrArrayClass<SceneMember*>& getWorkingSelection() const { return workingSelection; }

  // The centre of object turns: the world pivot of one member, the mean of
  // several members' world pivots (their world matrices go to `starts` and
  // `second` when given), zero for none.
  static Vector3 getRotationCenter(SceneX* scene, qrArrayClass<SceneMember*>& members, qrArrayClass<Matrix4>* starts,
                                   qrArrayClass<Matrix4>* second);

  // Camera moves (camera mode).
  void cameraTumbleSetup();
  void cameraTumbleMove(double x, double y, int step);
  void cameraRollSetup();
  void cameraRollMove(double x, double y, int step);
  void cameraTrackSetup();
  void cameraTrackMove(double x, double y, int step);
  void cameraDollySetup();
  void cameraDollyMove(double x, double y, int step);

  // Object moves (object mode).
  void tumbleSetup();
  void tumbleMove(double x, double y, int step);
  void rollSetup();
  void rollMove(double x, double y, int step);
  void trackSetup();
  void trackMove(double x, double y, int step);
  void dollySetup();
  void dollyMove(double x, double y, int step);
  void scaleSetup();
  void scaleMove(double x, double y, int step);

 private:
  // Press, move and release steps.
  eMove chooseMove(int toolValue, int control) const;
  void runCameraSetup(eMove move);
  void runObjectSetup(eMove move);
  void runCameraMove(eMove move, double x, double y, int step);
  void runObjectMove(eMove move, double x, double y, int step);
  void constrainToDirection(double& x, double& y) const;
  void commitDrag();
  void zoomClick(double x, double y);
  void rectangleSelect();
  void clickSelect(int* groupOut, bool option, bool command);

  // Offsets since the press as fractions of the frame.
  double dxn(double x) const { return (x - pressX) / (viewport.right - viewport.left); }
  double dyn(double y) const { return (y - pressY) / (viewport.top - viewport.bottom); }
  SceneX* scene() const;
  bool useObjectAxes() const { return objectAxisMode != 0 || command != 0; }
  // The scene box's diagonal, or a finite stand-in when the scene has no box.
  double sceneScale() const;
  // A member's new world matrix written into its local transform.
  static void writeWorld(SceneMember* member, const Matrix4& world);
  // Turns every member by m (or, per pivot, by the mouse rotation r).
  void applyTurn(const Matrix4& m, const Matrix4& r);
  void slideMembers(double x, double y, int step);
  // The first entry of the X axis list; the slide vectors of track and dolly.
  void setFirstAxis(const Vector3& v);
  void setSlideAxes(const Vector3& x, const Vector3& y);
  // Stores the start translations and answers the depth of the selection's
  // centre in front of the camera (a group measured by its children's
  // boxes when asked).
  double slideSetup(bool groupsByChildren);

  Camera* camera = nullptr;  // not owned
  MViewport viewport;
  bool groupCentre = true;
  LightingManip* lightManip = nullptr;  // owned
  // Work arrays the set-ups fill and the moves read.
  qrArrayClass<Vector3> pivots, startTranslations, axesX, axesY, savedPoints;
  qrArrayClass<Matrix4> startMatrices, secondMatrices;
  Vector3 rotationCenter;
  Vector3 savedAngles;  // tumble left-right, up-down, roll (LOOKAT tumble: target to eye)
  double savedOrthoWidth = 0;
  double pressX = 0, pressY = 0, currentX = 0, currentY = 0;
  int moved = 0;
  int shift = 0, command = 0, control = 0, option = 0;
  int mode = kCamera, tool = kTrack;
  int modeAtPress = -1, toolAtPress = -1;
  eMove pressMove = eMove::kNone;
  double dollyStop = 1.0;
  double minimumOrthoWidth = 2.0;
  int objectAxisMode = 0;
  Vector3 camX, camY, camZ;
  int scaleKind = 0;
  bool ownSelectionFlag = false;
  qrArrayClass<SceneMember*> ownSelection;
  qrArrayClass<SceneMember*> workingSelection;
  bool givenCentreFlag = false;
  Vector3 givenCentre;
  bool applyFlag = true;
  Matrix4 resultMatrix = Matrix4::identity();
  bool turnsOnObjectAxes = false;  // chosen at the press
  unsigned char objectsMovedFlag = 0, cameraMovedFlag = 0;
};
