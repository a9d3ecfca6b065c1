// ProfileManip: edits, in the flat profile view, how an extrusion style
// spreads its materials over its bevel profiles. In split mode a press near
// a split point grabs it, a press near a curve places a new one, a drag far
// off the curves deletes the grabbed one; in chip mode a dragged material
// slot lands on a curve interval or on the front or back face.
//
// The view shows the hole profile as it is and the perimeter profile
// mirrored about x = -16.5: a view point p is the perimeter point
// (-(p.x + 33), p.y). What the view draws (markers, highlights, anchors)
// lives in the base, which the moves keep up to date.
#pragma once

#include "core/NameTag.h"
#include "core/Vector2.h"
#include "core/qrArrayClass.h"
#include "render/opengl/ProfileManipView.h"
#include "ui/setup/manipulators/MViewport.h"

class Camera;
class CompCurveProperty;
class CompositeCurve2;
class ProfileGeometry;
class Vector2;

class ProfileManip : public ProfileManipView {
 public:
  enum eMode { kSplitMode = 0, kChipMode = 1, kNoEditMode = 2 };
  // The split state of a press.
  enum eSplitState { kPressed = 0, kPlacing = 1, kMoving = 2 };
  // The parts SetCurrentSplitsByElement takes (postMouseElementID).
  enum ePart { kNoPart = 0, kFrontPart = 1, kBackPart = 2, kPerimeterPart = 4, kHolePart = 8 };
  // Pixels: how near a press grabs a split point or snaps to an anchor,
  // how far from every curve a release deletes, and where chips sit.
  static constexpr double kGrabPixels = 5, kDeletePixels = 30, kChipOffset = 9.5, kChipHalf = 6.5;
  // The perimeter's mirror: x in the view is -(x + kMirrorShift).
  static constexpr double kMirrorShift = 33;

  ProfileManip(Camera* camera, const MViewport& viewport);

  void reset(Camera* camera, const MViewport& viewport);
  // Modes 0 to 2 (others keep the mode); clears the tracking state.
  void setMode(int mode);
  int getMode() const { return mode; }
  Camera* getCamera() const { return camera; }
  // Null is ignored; refills the anchor lists.
  void setStyle(ObjectXStyle* style);
  // Frames both profiles, as the view lays them out, in the camera.
  void cameraFitStyle();

  int nbChips() const;
  NameTag* getChipName(int i);
  void setCurrentChip(int i);
  int replaceChip(int i, NameTag& material);
  void resetChip(int i);
  // The intervals of a curve of a side; the hole side reads the
  // perimeter's list while the style's hole intervals follow it.
  CompCurveProperty* getProperty(bool perimeter, int curve);
  void zoomIn(int, int) {}
  void zoomOut(int, int) {}

  void mouseDown(double x, double y, int shift);
  void mouseMove(double x, double y);
  void mouseUp();
  // After a release: the curve edited and its part, (-1, 0) when none.
  void postMouseElementID(int* element, int* kind) const;

  // A viewport pixel on the profile plane through the camera's orthographic
  // window; pixelSize receives the units of one pixel.
  static void MapTheMouse(double x, double y, double width, double height, Camera* camera, Vector2& out,
                          double* pixelSize);

  int getSplitState() const { return splitState; }
  double getPixelSize() const { return pixelSize; }

 private:
  // The curve nearest a view point.
  struct Hit {
    int side = kNoSide;
    int curve = -1;
    double distance = 0;
    Vector2 nearest, normal;  // on the flattened curve, in the side's coordinates
  };

  bool holesFollowPerimeter() const;
  ProfileGeometry* flattenedSide(int side) const;
  const CompositeCurve2* outline(int side, int curve) const;
  CompCurveProperty* sideProperty(int side, int curve);
  static Vector2 toSide(const Vector2& view, int side);
  // Searches one side (only the given curve, when not negative).
  void nearestOn(int side, int only, const Vector2& view, Hit& best) const;
  void TrackSplit(const Vector2& view);
  void TrackMtl(const Vector2& view);
  // Places the marker on the hit curve: an anchor within reach or the
  // nearest point.
  void placeOn(const Hit& hit, const Vector2& view);
  bool grabSplit(const Hit& hit, const Vector2& view);
  void moveSplit();
  void releaseSplit(CompCurveProperty* property);
  void releaseChip(CompCurveProperty* property);
  // One undo step a drag at most: the styles of the selected objects.
  void recordUndo(bool splits);
  // Takes back the drag's own step.
  void undoDrag();
  void stepProfile();
  void stepGeometry();

  Camera* camera = nullptr;
  MViewport viewport{0, 0, 0, 0};
  double viewWidth = 0, viewHeight = 0;
  Vector2 press;
  int moved = 0, shift = 0, undoRecorded = 0;
  double pixelSize = 1;
  double startSplit = -1;
  int mode = kSplitMode;
  int splitState = kPressed;
  int editedElement = -1;
  double lastParam = -1;
};
