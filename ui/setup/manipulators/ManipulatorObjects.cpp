// The manipulator's object moves: tumble, roll, track, dolly and scale of
// the working selection. Each set-up stores the members' starting state,
// each move recomputes their transforms from it and the whole offset.
// Matrices are row-vector: in A·B the transform A applies first.
#include <algorithm>
#include <cmath>

#include "scene/Camera.h"
#include "scene/DAGNode.h"
#include "scene/SceneX.h"
#include "scene/Transform.h"
#include "ui/setup/manipulators/Manipulator.h"

namespace {

// Radians per degree-of-drag of object turns (a full-frame drag of 200
// degrees-of-drag turns by 3 radians).
constexpr double kTurnRate = 0.015;
constexpr double kDragDegrees = 200.0;
// A dolly never slows below that of a selection this far in front.
constexpr double kNearestDollyDepth = 50.0;

Matrix4 translate(const Vector3& v) { return Matrix4::translation(v.x, v.y, v.z); }

// The turn m about the point c.
Matrix4 about(const Vector3& c, const Matrix4& m) { return translate(-c) * m * translate(c); }

// The member's local pivot: its translation plus its origin.
Vector3 localPivot(DAGNode* node) {
  Transform& t = node->localTransform();
  return t.translation() + t.origin();
}

// Lists only grow here, so entries from a larger earlier selection stay behind. The moves
// therefore bound their loops by the selection's count as well as the list's.
template <class T>
void growTo(qrArrayClass<T>& list, int n, const T& fill) {
  while (list.count < n) list.add(fill);
}

}  // namespace

// With several members the centre is the mean of their origins in world space: origins at x 0, 10
// and 20 give 10. Members that are not nodes are left out of both the sum and the count. With a
// single member neither list is grown or written, so the caller must store that start matrix
// itself.
Vector3 Manipulator::getRotationCenter(SceneX*, qrArrayClass<SceneMember*>& members, qrArrayClass<Matrix4>* starts,
                                       qrArrayClass<Matrix4>* second) {
  if (members.count == 0) return Vector3(0, 0, 0);
  if (members.count == 1) {
    DAGNode* node = DAGNode::asNode(members[0]);
    return node ? node->worldMatrix() * node->localTransform().origin() : Vector3(0, 0, 0);
  }
  if (starts) growTo(*starts, members.count, Matrix4::identity());
  if (second) growTo(*second, members.count, Matrix4::identity());
  Vector3 sum(0, 0, 0);
  int nodes = 0;
  for (int i = 0; i < members.count; ++i) {
    DAGNode* node = DAGNode::asNode(members[i]);
    if (!node) continue;
    const Matrix4 world = node->worldMatrix();
    sum += world * node->localTransform().origin();
    ++nodes;
    if (second) {
      if (starts) (*starts)[i] = world;
      (*second)[i] = world;
    }
  }
  return nodes ? sum / nodes : Vector3(0, 0, 0);
}

// In row-vector order world = local · parent, so multiplying by the parent's inverse on the right
// leaves the local matrix. The parent's matrix is read at the moment of writing, not at set-up.
void Manipulator::writeWorld(SceneMember* member, const Matrix4& world) {
  DAGNode* node = DAGNode::asNode(member);
  if (!node) return;
  DAGNode* parent = node->parent();
  const Matrix4 parentWorld = parent ? parent->worldMatrix() : Matrix4::identity();
  node->localTransform().setMatrix(world * inverse(parentWorld));
}

// Start matrices and pivots of the turning set-ups; one member keeps only
// its start matrix.
static void storeStarts(qrArrayClass<SceneMember*>& members, qrArrayClass<Matrix4>& starts,
                        qrArrayClass<Vector3>& pivots) {
  growTo(starts, members.count, Matrix4::identity());
  growTo(pivots, members.count, Vector3(0, 0, 0));
  for (int i = 0; i < members.count; ++i) {
    DAGNode* node = DAGNode::asNode(members[i]);
    if (!node) continue;
    starts[i] = node->worldMatrix();
    if (members.count > 1) pivots[i] = localPivot(node);
  }
}

void Manipulator::tumbleSetup() {
  const int n = workingSelection.count;
  if (n == 0) return;
  DAGNode* first = DAGNode::asNode(workingSelection[0]);
  // Must come before the axes: with several members on object axes, the pivots stored here are
  // replaced below by the first member's.
  storeStarts(workingSelection, startMatrices, pivots);
  if (turnsOnObjectAxes && first) {
    const Matrix4 local = first->localTransform().matrix();
    growTo(axesX, n, Vector3(0, 0, 0));
    growTo(axesY, n, Vector3(0, 0, 0));
    // One member turns on its axes as they stand (their length scales the
    // turn); several on the first member's unit axes about its pivot.
    for (int i = 0; i < n; ++i) {
      axesX[i] = n == 1 ? local.axis(0) : unit(local.axis(0));
      axesY[i] = n == 1 ? local.axis(1) : unit(local.axis(1));
      if (n > 1) pivots[i] = localPivot(first);
    }
  }
  rotationCenter =
      givenCentreFlag ? givenCentre : getRotationCenter(scene(), workingSelection, &startMatrices, &secondMatrices);
}

// In a drag, dxn of 0.5 gives a = 100 and so 1.5 radians about a unit axis. In a step, x and y are
// the angles themselves and the axes are brought to unit length first.
void Manipulator::tumbleMove(double x, double y, int step) {
  if (workingSelection.count == 0) return;
  const double a = kDragDegrees * dxn(x), b = kDragDegrees * dyn(y);
  Matrix4 r1, r2;
  const Matrix4 viewR1 = Matrix4::rotation(-kTurnRate * b * camX);
  const Matrix4 viewR2 = Matrix4::rotation(Vector3(0, kTurnRate * a, 0));
  if (!turnsOnObjectAxes || axesX.count < 1) {
    r1 = step ? Matrix4::rotation(-y * unit(camX)) : viewR1;
    r2 = step ? Matrix4::rotation(Vector3(0, x, 0)) : viewR2;
  } else {
    r1 = Matrix4::rotation(step ? -y * unit(axesX[0]) : -kTurnRate * b * axesX[0]);
    r2 = Matrix4::rotation(step ? x * unit(axesY[0]) : kTurnRate * a * axesY[0]);
  }
  // The turn r2 applies before the tilt r1. The second argument is built on the view's axes even
  // when object axes are in use; applyTurn takes it for members that turn about their own pivots.
  applyTurn(about(rotationCenter, r2 * r1), viewR2 * viewR1);
}

void Manipulator::rollSetup() {
  const int n = workingSelection.count;
  if (n == 0) return;
  if (turnsOnObjectAxes) {
    if (DAGNode* first = DAGNode::asNode(workingSelection[0])) setFirstAxis(first->worldMatrix().axis(2));
  }
  storeStarts(workingSelection, startMatrices, pivots);
  rotationCenter =
      givenCentreFlag ? givenCentre : getRotationCenter(scene(), workingSelection, &startMatrices, &secondMatrices);
}

void Manipulator::setFirstAxis(const Vector3& v) {
  if (axesX.count < 1) axesX.add(v);
  axesX[0] = v;
}

// Only horizontal drag counts. A drag keeps the length of the stored object axis, so an axis of
// length 2 turns twice as far, while a step divides the length out.
void Manipulator::rollMove(double x, double, int step) {
  if (workingSelection.count == 0) return;
  const double a = kDragDegrees * dxn(x);
  const Vector3 axis = turnsOnObjectAxes && axesX.count > 0 ? axesX[0] : camZ;
  const Matrix4 r = Matrix4::rotation(step ? -x * unit(axis) : -kTurnRate * a * axis);
  applyTurn(about(rotationCenter, r), Matrix4::rotation(-kTurnRate * a * camZ));
}

// With applyFlag off, the members stay untouched and only resultMatrix receives the turn.
// Otherwise the turn multiplies the start matrix and not the current one, so repeated moves within
// a drag do not add up.
void Manipulator::applyTurn(const Matrix4& m, const Matrix4& mouseTurn) {
  if (!applyFlag) {
    resultMatrix = m;
    return;
  }
  const int n = std::min(workingSelection.count, startMatrices.count);
  for (int i = 0; i < n; ++i) {
    if (!DAGNode::asNode(workingSelection[i])) continue;
    // Without the group centre each member turns about its own pivot.
    const Matrix4 turn = n == 1 || groupCentre ? m : about(pivots[i], mouseTurn);
    writeWorld(workingSelection[i], startMatrices[i] * turn);
  }
}

// Besides storing the start translations, it returns the depth of the box's centre along the
// viewing direction. With the camera at z 100 looking down -z and the box centred on the world
// origin, (0, 0, -100)·(0, 0, -1) = 100; a centre behind the camera gives a negative depth. The
// caller must have checked that there is a camera.
double Manipulator::slideSetup(bool groupsByChildren) {
  const int n = workingSelection.count;
  Bounds3 box;
  auto grow = [&box](const Bounds3& b) {
    if (!b.isNull()) box.expand(b.minCorner()), box.expand(b.maxCorner());
  };
  growTo(startTranslations, n, Vector3(0, 0, 0));
  for (int i = 0; i < n; ++i) {
    DAGNode* node = DAGNode::asNode(workingSelection[i]);
    if (!node) continue;
    if (groupsByChildren && node->children() > 0) {
      for (int c = 0; c < node->children(); ++c)
        if (DAGNode* child = node->child(c)) grow(child->worldBounds());
    } else {
      grow(node->worldBounds());
    }
    startTranslations[i] = node->localTransform().translation();
  }
  const Vector3 centre = (box.minCorner() + box.maxCorner()) * 0.5;
  return dot(centre - camera->worldMatrix().origin(), unit(-camZ));
}

void Manipulator::setSlideAxes(const Vector3& x, const Vector3& y) {
  setFirstAxis(x);
  if (axesY.count < 1) axesY.add(y);
  axesY[0] = y;
}

void Manipulator::trackSetup() {
  if (workingSelection.count == 0 || !camera) return;
  // A group's box is the union of its children's.
  const double depth = slideSetup(true);
  DAGNode* first = DAGNode::asNode(workingSelection[0]);
  Vector3 x, y;
  if (turnsOnObjectAxes && first) {
    const Matrix4 local = first->localTransform().matrix();
    x = local.axis(0);
    y = local.axis(1);
  } else {
    // The camera's axes in the space of the first member's parent.
    DAGNode* parent = first ? first->parent() : nullptr;
    const Matrix4 parentWorld = parent ? parent->worldMatrix() : Matrix4::identity();
    // The product takes parent space to camera space, which leaves the camera's axes in its
    // columns. The transpose makes rows of them, so that axis() can read them.
    const Matrix4 inParent = transpose(parentWorld * inverse(camera->worldMatrix()));
    x = inParent.axis(0);
    y = inParent.axis(1);
  }
  // Half the visible width at the depth of the selection's centre.
  const double k = camera->getProjectionType() == Camera::PERSPECTIVE
                       ? depth * 0.5 * camera->getAperture() / camera->getLens()
                       : camera->getOrthoWidth() * 0.5;
  setSlideAxes(k * unit(x), (k / camera->getAspectRatio()) * unit(y));
}

void Manipulator::trackMove(double x, double y, int step) { slideMembers(x, y, step); }

void Manipulator::dollySetup() {
  if (workingSelection.count == 0 || !camera) return;
  const double depth = slideSetup(false);
  DAGNode* first = DAGNode::asNode(workingSelection[0]);
  Vector3 push = -camZ;
  if (turnsOnObjectAxes && first) push = -first->localTransform().matrix().axis(2);
  // The absolute value keeps the push pointing the same way for a selection behind the camera. A
  // depth of 10 counts as 50, which with aperture 36 and lens 50 gives 18.
  const double s = std::max(kNearestDollyDepth, std::fabs(depth)) * 0.5 * camera->getAperture() / camera->getLens();
  setSlideAxes(Vector3(0, 0, 0), s * unit(push));
}

void Manipulator::dollyMove(double x, double y, int step) { slideMembers(x, y, step); }

void Manipulator::slideMembers(double x, double y, int step) {
  if (workingSelection.count == 0 || axesX.count < 1 || axesY.count < 1) return;
  // Track axes span half the frame, hence the factor 2: with a half width of 36, a dxn of 1 slides
  // by 72, the whole visible width. A step takes x and y as distances along the unit axes.
  const Vector3 d =
      step ? x * unit(axesX[0]) + y * unit(axesY[0]) : (2.0 * dxn(x)) * axesX[0] + (2.0 * dyn(y)) * axesY[0];
  const int n = std::min(workingSelection.count, startTranslations.count);
  for (int i = 0; i < n; ++i)
    if (DAGNode* node = DAGNode::asNode(workingSelection[i]))
      node->localTransform().setTranslation(startTranslations[i] + d);
}

void Manipulator::scaleSetup() {
  if (workingSelection.count == 0) return;
  // Control alone scales z, control with shift scales uniformly, and anything else, shift alone
  // included, scales x and y. scaleMove goes by this stored kind, not by the keys.
  scaleKind = shift && control ? 2 : control ? 1 : 0;
  storeStarts(workingSelection, startMatrices, pivots);
  rotationCenter =
      givenCentreFlag ? givenCentre : getRotationCenter(scene(), workingSelection, &startMatrices, &secondMatrices);
}

void Manipulator::scaleMove(double x, double y, int step) {
  if (workingSelection.count == 0) return;
  const double a = kDragDegrees * dxn(x), b = kDragDegrees * dyn(y);
  double sx = 1, sy = 1, sz = 1;
  switch (scaleKind) {
    case 0:
      // The exponential keeps a dragged factor above zero and lets opposite drags cancel: a = 100
      // gives about 2.72 and a = -100 about 0.37, whose product is 1. A step of 0.1 gives 1.1.
      sx = step ? 1 + x : std::exp(0.01 * a);
      sy = step ? 1 + y : std::exp(0.01 * b);
      break;
    case 1: sz = step ? 1 + y : std::exp(0.01 * b); break;
    default: sx = sy = sz = step ? 1 + x : std::exp(0.01 * a); break;
  }
  const Matrix4 s = Matrix4::scale(sx, sy, sz);
  const int n = std::min(workingSelection.count, startMatrices.count);
  for (int i = 0; i < n; ++i) {
    if (!DAGNode::asNode(workingSelection[i])) continue;
    // Stretched along the member's own axes about the common centre.
    Transform t(startMatrices[i], Vector3(0, 0, 0), "trs", "xyz");
    const Vector3 r = t.rotation();
    // Negated angles in reversed order make the inverse of turn. It lays the member's axes back on
    // the world's, s stretches along them, and turn restores the orientation.
    const Matrix4 unturn = Matrix4::rotation(-r.x, -r.y, -r.z, "zyx");
    const Matrix4 turn = Matrix4::rotation(r.x, r.y, r.z, "xyz");
    writeWorld(workingSelection[i], startMatrices[i] * about(rotationCenter, unturn * s * turn));
  }
}
