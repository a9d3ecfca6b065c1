/*
 * Lets the mouse edit how materials are spread over a style's perimeter and hole curves: split
 * points cut each curve into intervals, and chips give an interval or an end face its material. A
 * press clears the drag state and maps the pixel into the view, then TrackSplit or TrackMtl looks
 * for a target; moves track again, and the release commits. Hits are sought on flattened geometry,
 * while positions come from the exact outlines. Edits are preceded by recordUndo, which acts once
 * per drag, and followed by a step of the style's profile or geometry counter. A style and a
 * camera must be set before a press can track anything.
 */
#include "ui/setup/manipulators/ProfileManip.h"

#include "app/undo/VeskUndo.h"
#include "core/Bounds3.h"
#include "core/Vector3.h"
#include "geometry/CompositeCurve2.h"
#include "geometry/InputProfile2.h"
#include "scene/Camera.h"
#include "scene/ChangeCounter.h"
#include "scene/CompCurveProperty.h"
#include "scene/Object.h"
#include "scene/ObjectXStyle.h"
#include "scene/Profile.h"
#include "scene/ProfileGeometry.h"
#include "scene/SceneX.h"

namespace {

double hardAngle() { return Object::getDefaultHardShadingAngle(); }

}  // namespace

ProfileManip::ProfileManip(Camera* c, const MViewport& v) {
  flatness = 0.5;
  feedbackFlags = kShowPoints | kShowMaterials;
  currentChip = 0;
  reset(c, v);
}

// The style, the mode and the split state are kept; only the view changes and the last edited
// element is forgotten.
void ProfileManip::reset(Camera* c, const MViewport& v) {
  camera = c;
  viewport = v;
  viewWidth = double(v.right - v.left);
  viewHeight = double(v.bottom - v.top);
  editedElement = -1;
}

void ProfileManip::setMode(int m) {
  // A mode out of range leaves the old one in force, yet the drag state below is still cleared.
  if (m >= kSplitMode && m <= kNoEditMode) mode = m;
  editedElement = -1;
  dragU = -1.0;
  splitState = kPressed;
  lastParam = -1.0;
  trackCurve = -1;
  trackSplit = -1;
  trackSide = kNoSide;
}

// A null style is ignored and the previous one stays. The anchor lists get one entry per outline,
// empty or not, so an outline's index also finds its anchors.
void ProfileManip::setStyle(ObjectXStyle* s) {
  if (!s) return;
  style = s;
  if (camera) style->flattenProfiles(flatness, hardAngle());
  perimeterAnchors.clear();
  holeAnchors.clear();
  for (int side : {kPerimeterSide, kHoleSide}) {
    Profile* profile = side == kPerimeterSide ? style->getPerimeterProfile() : style->getHoleProfile();
    InputProfile2* input = profile ? profile->profileGeom() : nullptr;
    auto& list = side == kPerimeterSide ? perimeterAnchors : holeAnchors;
    for (int i = 0; input && i < input->outlines.count; ++i) {
      qrArrayClass<double> anchors;
      input->outlines.data[i].anchorUvals(anchors);
      list.emplace_back(anchors.data, anchors.data + anchors.count);
    }
  }
}

void ProfileManip::cameraFitStyle() {
  if (!camera || !style) return;
  Profile* hole = style->getHoleProfile();
  Profile* perimeter = style->getPerimeterProfile();
  Bounds3 box;
  if (hole) {
    const Bounds2 b = hole->localBounds();
    box.expand(Vector3(b.minX, b.minY, 0));
    box.expand(Vector3(b.maxX, b.maxY, 0));
  }
  if (perimeter) {
    const Bounds2 b = perimeter->localBounds();
    // The perimeter is shown mirrored, at view x = -kMirrorShift - x, so its largest local x
    // becomes the smallest view x. This has to agree with toSide, or the camera would frame
    // another place than the one the mouse hits.
    box.expand(Vector3(-kMirrorShift - b.maxX, b.minY, 0));
    box.expand(Vector3(-kMirrorShift - b.minX, b.maxY, 0));
  }
  if (box.isNull()) return;
  qrArrayClass<Vector3> corners;
  // The three bits of k choose max or min for x, y and z: k = 5 takes maxX, minY, maxZ.
  for (int k = 0; k < 8; ++k)
    corners.add(Vector3(k & 1 ? box.maxX : box.minX, k & 2 ? box.maxY : box.minY, k & 4 ? box.maxZ : box.minZ));
  camera->fitBounds(box, corners, 0.2);
}

int ProfileManip::nbChips() const { return style ? style->getMtlListCount(true) : 0; }

NameTag* ProfileManip::getChipName(int i) { return style ? style->getMtlListName(i, true) : nullptr; }

void ProfileManip::setCurrentChip(int i) {
  if (i >= 0 && i < nbChips()) currentChip = i;
}

int ProfileManip::replaceChip(int i, NameTag& material) {
  if (!style) return -1;
  material.checkForwarding();
  style->setMtlListName(i, material.name(), true);
  return 0;
}

void ProfileManip::resetChip(int i) {
  if (style) style->setMtlListName(i, "defaultMtl", true);
}

bool ProfileManip::holesFollowPerimeter() const { return style && style->getTrackProperties(); }

// While the holes follow the perimeter, a hole curve is served by the perimeter property of the
// same index, so an edit through it changes the perimeter's intervals.
CompCurveProperty* ProfileManip::getProperty(bool perimeter, int curve) {
  if (!style) return nullptr;
  if (perimeter || holesFollowPerimeter()) return style->getPerimeterProperty(curve);
  return style->getHoleProperty(curve);
}

CompCurveProperty* ProfileManip::sideProperty(int side, int curve) {
  if (side == kNoSide) return nullptr;
  return getProperty(side == kPerimeterSide, curve);
}

ProfileGeometry* ProfileManip::flattenedSide(int side) const {
  Profile* profile = side == kPerimeterSide ? style->getPerimeterProfile() : style->getHoleProfile();
  return profile ? profile->flattenGeom(flatness, hardAngle(), nullptr) : nullptr;
}

// Returns null past the last curve, which TrackMtl relies on to end its loop. Like flattenedSide,
// it needs a style to be set.
const CompositeCurve2* ProfileManip::outline(int side, int curve) const {
  Profile* profile = side == kPerimeterSide ? style->getPerimeterProfile() : style->getHoleProfile();
  InputProfile2* input = profile ? profile->profileGeom() : nullptr;
  if (!input || curve < 0 || curve >= input->outlines.count) return nullptr;
  return &input->outlines.data[curve];
}

// The mirroring is its own inverse, so the same formula leads back to the view: with a shift of
// 10, view x -15 becomes 5, and 5 becomes -15. Hole coordinates are the view's own.
Vector2 ProfileManip::toSide(const Vector2& view, int side) {
  return side == kPerimeterSide ? Vector2(-(view.x + kMirrorShift), view.y) : view;
}

// Pixel y runs downwards and view y upwards, hence the minus sign. With an orthographic width of
// 200, a window 400 pixels wide and the target at x 0, pixel 100 lands at -100 + 50 = -50, and
// size is 0.5 units per pixel.
void ProfileManip::MapTheMouse(double x, double y, double width, double height, Camera* c, Vector2& out, double* size) {
  const double w = c->getOrthoWidth(), a = c->getAspectRatio();
  const Vector3 t = c->getTarget();
  out = Vector2(t.x - 0.5 * w + w * x / width, t.y + 0.5 * w / a - (w / a) * y / height);
  if (size) *size = w / width;
}

// The best hit is carried from call to call, so a second side wins only when strictly nearer; on a
// tie the side searched first keeps it. An only of 0 or more limits the search to that curve.
void ProfileManip::nearestOn(int side, int only, const Vector2& view, Hit& best) const {
  ProfileGeometry* geometry = flattenedSide(side);
  if (!geometry) return;
  const Vector2 q = toSide(view, side);
  for (int e = 0; e < geometry->elementCount(); ++e) {
    if (only >= 0 && e != only) continue;
    Vector2 xy, ij;
    if (geometry->elemXYtoXYIJ(e, q, &xy, &ij) != 0) continue;
    const double d = distance(q, xy);
    if (best.curve >= 0 && !(d < best.distance)) continue;
    best = Hit{side, e, d, xy, ij};
  }
}

void ProfileManip::mouseDown(double x, double y, int s) {
  press = Vector2(x, y);
  editedElement = -1;
  // Cleared on each press so that the new drag records an undo step of its own.
  undoRecorded = 0;
  moved = 0;
  shift = s;
  splitState = kPressed;
  if (!style || !camera) return;
  Vector2 p;
  MapTheMouse(x, y, viewWidth, viewHeight, camera, p, &pixelSize);
  trackCurve = -1;
  dragU = -1.0;
  lastParam = -1.0;
  trackSplit = -1;
  trackSide = kNoSide;
  if (mode == kSplitMode) {
    // A chip of -2 means that no material has been picked by dragging a split past a neighbour;
    // releaseSplit tests for it.
    currentChip = -2;
    TrackSplit(p);
  } else if (mode == kChipMode) {
    feedbackFlags |= kDraggingChip;
    TrackMtl(p);
  }
}

// A press either grabs an existing split (kMoving) or starts a new one (kPlacing), and later moves
// keep that choice. A grabbed split is followed on its own curve alone, while a new one may wander
// between curves and sides.
void ProfileManip::TrackSplit(const Vector2& view) {
  Hit hit;
  if (splitState == kMoving) {
    nearestOn(trackSide, trackCurve, view, hit);
  } else {
    nearestOn(kPerimeterSide, -1, view, hit);
    if (!holesFollowPerimeter()) nearestOn(kHoleSide, -1, view, hit);
  }
  if (hit.curve < 0) {
    feedbackFlags &= ~kDraggingSplit;
    trackSide = kNoSide;
    return;
  }
  feedbackFlags |= kDraggingSplit;
  if (hit.distance > kDeletePixels * pixelSize) {
    // A dragU of -1 means off the curve. Released like this, a grabbed split is deleted and a new
    // one is not added.
    dragU = -1.0;
    chipPosition = view;
    if (splitState == kPressed) {
      dragNormal = Vector2(0, -1);
      lastParam = -1.0;
      trackCurve = -1;
      splitState = kPlacing;
    }
    return;
  }
  trackSide = hit.side;
  if (splitState == kPressed) {
    trackCurve = hit.curve;
    if (grabSplit(hit, view)) return;
    splitState = kPlacing;
    lastParam = -1.0;
  }
  placeOn(hit, view);
}

bool ProfileManip::grabSplit(const Hit& hit, const Vector2& view) {
  CompCurveProperty* property = sideProperty(hit.side, hit.curve);
  const CompositeCurve2* curve = outline(hit.side, hit.curve);
  ProfileGeometry* geometry = flattenedSide(hit.side);
  if (!property || !curve || !geometry) return false;
  // Starts at 1 because interval 0 begins at the curve's own start, which is no split; the start
  // of interval j is the split between j - 1 and j. Each split is projected onto the flattened
  // curve to be compared with the hit there, and the first one within reach is taken.
  for (int j = 1; j < property->intervals.count; ++j) {
    const double u = property->intervals.data[j].start;
    Vector2 onFlat;
    if (geometry->elemXYtoXYIJ(hit.curve, curve->evaluate(u, nullptr), &onFlat, nullptr) != 0) continue;
    if (distance(onFlat, hit.nearest) > kGrabPixels * pixelSize) continue;
    splitState = kMoving;
    startSplit = lastParam = u;
    geometry->elemXYtoU(hit.curve, toSide(view, hit.side), &dragU);
    feedbackFlags &= ~kDraggingSplit;
    trackSplit = j;
    chipPosition = hit.nearest;
    dragNormal = hit.normal;
    return true;
  }
  return false;
}

void ProfileManip::placeOn(const Hit& hit, const Vector2& view) {
  const CompositeCurve2* curve = outline(hit.side, hit.curve);
  ProfileGeometry* geometry = flattenedSide(hit.side);
  if (!curve || !geometry) return;
  Vector2 point = toSide(view, hit.side);
  double u = 0;
  // With the points shown, an anchor within reach fixes the parameter and the normal comes from
  // the flattened hit. Otherwise the parameter is read off the flattened curve and the exact
  // outline supplies position and normal.
  if ((feedbackFlags & kShowPoints) && curve->SnapToAnchorPnt(&point, kGrabPixels * pixelSize, &u)) {
    dragU = u;
    chipPosition = point;
    dragNormal = hit.normal;
  } else {
    geometry->elemXYtoU(hit.curve, toSide(view, hit.side), &u);
    dragU = u;
    Vector2 normal;
    chipPosition = curve->evaluate(u, &normal);
    dragNormal = normal;
  }
  if (splitState == kPlacing) trackCurve = hit.curve;
}

void ProfileManip::mouseMove(double x, double y) {
  if (!style || !camera) return;
  Vector2 p;
  MapTheMouse(x, y, viewWidth, viewHeight, camera, p, nullptr);
  if (mode == kSplitMode) {
    TrackSplit(p);
    if (splitState == kMoving) moveSplit();
  } else if (mode == kChipMode) {
    TrackMtl(p);
  }
  moved = 1;
}

void ProfileManip::moveSplit() {
  CompCurveProperty* property = sideProperty(trackSide, trackCurve);
  if (!property) return;
  // Reset on every move, so a split brought back between its neighbours loses the material picked
  // while it was outside them.
  currentChip = -2;
  const int j = trackSplit;
  if (j < 1 || j >= property->intervals.count) return;
  const MaterialInterval& before = property->intervals.data[j - 1];
  const MaterialInterval& after = property->intervals.data[j];
  // A split may move strictly between its neighbours: with intervals 0–0.3, 0.3–0.7 and 0.7–1,
  // split 1 moves within 0 to 0.7. The property finds the split by its last parameter, so
  // lastParam must follow each change made here.
  if (dragU > before.start && dragU < after.end) {
    const int split = property->getSplitPointInterval(lastParam);
    if (split < 0) return;
    recordUndo(true);
    double t = dragU;
    if (!property->canModifySplitPoint(split, &t)) return;
    property->modifySplitPoint(split, dragU, 0);
    lastParam = dragU;
    feedbackFlags &= ~kDraggingSplit;
    stepProfile();
    return;
  }
  // Off the curve there is no current parameter, so the last accepted one decides. A split grabbed
  // at 0.3 and last at 0.25 picks the material of the interval before it.
  const double compared = dragU < 0 ? lastParam : dragU;
  currentChip = compared <= startSplit ? before.mtlIdx : after.mtlIdx;
  feedbackFlags |= kDraggingSplit;
}

void ProfileManip::TrackMtl(const Vector2& view) {
  trackCurve = -1;
  trackSplit = -1;
  trackTarget = kNoTarget;
  trackSide = kNoSide;
  const double s = pixelSize;
  chipPosition = view - Vector2(kChipHalf * s, kChipHalf * s);
  for (int side : {kPerimeterSide, kHoleSide}) {
    if (side == kHoleSide && holesFollowPerimeter()) break;
    const Vector2 q = toSide(view, side);
    for (int c = 0;; ++c) {
      const CompositeCurve2* curve = outline(side, c);
      if (!curve) break;
      CompCurveProperty* property = sideProperty(side, c);
      // An interval's chip sits at its middle parameter, 0.4 for an interval from 0.2 to 0.6,
      // moved against the normal by a fixed number of pixels. The search does not stop at a match,
      // so a later chip within reach replaces an earlier one.
      for (int i = 0; property && i < property->intervals.count; ++i) {
        const MaterialInterval& interval = property->intervals.data[i];
        Vector2 normal;
        const Vector2 at = curve->evaluate(interval.start + (interval.end - interval.start) * 0.5, &normal);
        const Vector2 chip = at - kChipOffset * s * unit(normal);
        if (distance(q, chip) > kGrabPixels * s) continue;
        trackSplit = i;
        trackCurve = c;
        chipPosition = chip;
        trackTarget = kSegment;
        trackSide = side;
      }
    }
  }
  if (trackTarget == kSegment) return;
  const Vector2 front(-16.5, -kChipOffset * s), back(-16.5, 100 + kChipOffset * s);
  Vector2 chip;
  if (distance(view, front) < kGrabPixels * s) {
    trackTarget = kFrontFace;
    chip = front;
  } else if (distance(view, back) < kGrabPixels * s) {
    trackTarget = kBackFace;
    chip = back;
  } else {
    return;
  }
  chipPosition = chip - Vector2(kChipHalf * s, kChipHalf * s);
  // A face has no curve; 0 only lets the target pass the trackCurve test in releaseChip.
  trackCurve = 0;
}

void ProfileManip::mouseUp() {
  editedElement = -1;
  if (!style) return;
  CompCurveProperty* property = mode <= kChipMode ? sideProperty(trackSide, trackCurve) : nullptr;
  if (mode == kSplitMode && property) releaseSplit(property);
  if (mode == kChipMode) releaseChip(property);
  feedbackFlags &= ~(kDraggingSplit | kDraggingChip | 16);
}

// A new split is added only now, on release. A grabbed one was already moved by moveSplit, so with
// the chip still at -2 there is nothing left to do but report its curve. Dragged past a neighbour,
// it is modified with the picked material, or the drag is undone if the property refuses; left off
// the curve, it is deleted.
void ProfileManip::releaseSplit(CompCurveProperty* property) {
  if (dragU >= 0 && splitState == kPlacing) {
    double t = dragU;
    if (property->canModifySplitPoint(-1, &t)) {
      recordUndo(true);
      property->addSplitPoint(dragU);
      stepProfile();
      editedElement = property->curve;
    } else if (undoRecorded) {
      undoDrag();
    }
  } else if (dragU >= 0 && splitState == kMoving) {
    if (currentChip == -2) {
      editedElement = trackCurve;
      return;
    }
    recordUndo(true);
    const int split = property->getSplitPointInterval(lastParam);
    double t = dragU;
    if (split >= 0 && property->canModifySplitPoint(split, &t)) {
      property->modifySplitPoint(split, dragU, currentChip);
      stepProfile();
      editedElement = trackCurve;
    } else {
      undoDrag();
    }
  } else if (dragU < 0 && splitState == kMoving) {
    const int split = property->getSplitPointInterval(lastParam);
    if (split < 0) return;
    recordUndo(true);
    property->deleteSplitPoint(split, currentChip);
    stepProfile();
    editedElement = trackCurve;
  }
}

// The property may be null here, since the end faces need none. A segment's material steps the
// profile counter, a face's the geometry counter.
void ProfileManip::releaseChip(CompCurveProperty* property) {
  if (trackCurve >= 0) {
    if (trackTarget == kSegment && property && trackSplit >= 0 && trackSplit < property->intervals.count) {
      recordUndo(false);
      property->intervals.data[trackSplit].mtlIdx = currentChip;
      stepProfile();
      editedElement = trackCurve;
    } else if (trackTarget == kFrontFace || trackTarget == kBackFace) {
      recordUndo(false);
      if (trackTarget == kFrontFace)
        style->setFrontFaceMtlidx(currentChip);
      else
        style->setBackFaceMtlidx(currentChip);
      stepGeometry();
      editedElement = 0;
    }
  }
  feedbackFlags &= ~kDraggingChip;
}

// Tells what the last release edited, as -1 and kNoPart when that was nothing. The next press
// clears the answer.
void ProfileManip::postMouseElementID(int* element, int* kind) const {
  *element = -1;
  *kind = kNoPart;
  if (editedElement < 0) return;
  const int sidePart = trackSide == kHoleSide ? kHolePart : kPerimeterPart;
  if (mode == kSplitMode) {
    *element = editedElement;
    *kind = sidePart;
  } else if (mode == kChipMode) {
    if (trackTarget == kSegment) {
      *element = editedElement;
      *kind = sidePart;
    } else if (trackTarget == kFrontFace || trackTarget == kBackFace) {
      *element = 0;
      *kind = trackTarget == kFrontFace ? kFrontPart : kBackPart;
    }
  }
}

// Called before each change, but only the first call in a drag records, so the whole drag is
// undone in one step. It lists the styles of all selected objects, not just the one being edited.
void ProfileManip::recordUndo(bool splits) {
  if (undoRecorded) return;
  undoRecorded = 1;
  auto* scene = dynamic_cast<SceneX*>(style->scene());
  if (!scene) return;
  qrArrayClass<SceneMember*> selected, styles;
  for (int i = 0; i < scene->selectedCount(); ++i) selected.add(scene->selected(i));
  scene->getObjectXStyleList(selected, styles);
  VeskUndoAddModify(styles, splits);
}

void ProfileManip::undoDrag() {
  if (auto* scene = dynamic_cast<SceneX*>(style->scene())) VeskUndo(scene);
}

// setCounters takes both counters, so the geometry counter is passed back unchanged.
void ProfileManip::stepProfile() {
  unsigned counter = style->getProfileCounter();
  stepChangeCounter(counter);
  style->setCounters(style->getGeometryCounter(), counter);
}

void ProfileManip::stepGeometry() {
  unsigned counter = style->getGeometryCounter();
  stepChangeCounter(counter);
  style->setCounters(counter, style->getProfileCounter());
}
