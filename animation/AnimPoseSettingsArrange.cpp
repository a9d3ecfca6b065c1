// Carrying out a pose's settings: the members' nodes moved into the
// arrangement, and the centre about which the global scale and turn, and
// the pose's action, act.
#include <cmath>
#include <map>
#include <vector>

#include "animation/AnimGroup.h"
#include "animation/AnimPose.h"
#include "animation/AnimRefs.h"
#include "animation/CalcDistributeCircleSquare.h"
#include "core/zRand.h"
#include "scene/Object.h"
#include "scene/Scene.h"

namespace {

using S = AnimPoseSettings;

// What the distributions know of the members, measured once.
struct Measures {
  // The three lists run parallel to the members: index j means the same member in each.
  qrArrayClass<Bounds3> bounds;   // B
  qrArrayClass<Vector3> sizes;    // Z
  qrArrayClass<Vector3> centers;  // C
  // Sum of the members' sizes per axis, the length against which rowOf measures a member's place.
  Vector3 total{0.0, 0.0, 0.0};   // W
};

// One row (or column) of a line distribution.
struct Row {
  // Margins kept free before the row's first member and after its last, so that their edges rather
  // than their pivots meet the ends.
  double lead = 0.0;
  double trail = 0.0;
  int first = 0;
  int count = 0;
};

Object* objectOf(SceneMember* m) { return dynamic_cast<Object*>(m); }

// Returns a reference, so callers move the node directly. Members without a node share one static
// transform, whose contents mean nothing and carry over between calls.
Transform& placement(SceneMember* m) {
  static Transform none("trs", "xyz");
  DAGNode* node = animrefs::node(m);
  return node ? node->localTransform() : none;
}

// The point where the member's pivot stands. Setting the translation to p - origin puts the pivot
// at p.
Vector3 pivot(Transform& t) { return t.translation() + t.origin(); }

// A member without a measurable extent counts as a point at its origin.
Measures measure(qrArrayClass<SceneMember*>& members, bool lineMode, bool older) {
  Measures m;
  for (int j = 0; j < members.count; ++j) {
    Object* o = objectOf(members.data[j]);
    Vector3 c(0.0, 0.0, 0.0);
    // The older measurement supplies no centre, so c stays 0 for it.
    Bounds3 b = o ? (older ? o->getMeasuredBounds_V3() : o->getMeasuredBounds(&c, lineMode)) : Bounds3();
    if (b.isNull()) {
      b = Bounds3(Vector3(0.0, 0.0, 0.0), Vector3(0.0, 0.0, 0.0));
      c = Vector3(0.0, 0.0, 0.0);
    }
    const Vector3 z = b.maxCorner() - b.minCorner();
    m.bounds.add(b);
    m.sizes.add(z);
    m.centers.add(c);
    m.total = m.total + z;
  }
  return m;
}

// The fraction q / total as a row index below `rows`; a line without extent
// puts everything in row 0.
int rowOf(double q, double total, double step, int rows) {
  // Written as a negated test so that NaN lands in row 0 as well.
  if (!(total > 0.0)) return 0;
  const double r = (q / total) / step;
  if (!(r > 0.0)) return 0;
  // Compares before converting, so a huge quotient cannot overflow the int. With q = 60, total =
  // 100 and step = 0.25 the quotient is 2.4, which is row 2.
  return r >= rows - 1 ? rows - 1 : static_cast<int>(r);
}

void placeOnLine(Transform& t, double x, double y) {
  // Starting from a fresh transform drops the member's rotation and scale; only its pivot offset
  // is carried over.
  Transform fresh("trs", "xyz");
  fresh.setOrigin(t.origin());
  fresh.setTranslation(Vector3(x, y, 0.0) - t.origin());
  t = fresh;
}

// Rows across (horizontal) or columns down (vertical) the distribution's
// width, members spaced evenly within each between its margins.
void distributeOnLines(const S& s, qrArrayClass<SceneMember*>& members, const Measures& m, bool older) {
  const bool horizontal = s.distributeType == S::eHorizontalLine;
  const int n = s.lineCount();
  // With fewer members than rows the length is divided by the member count, so 4 members and 50
  // rows give a step of 0.25. Older poses keep the step of 1 / n. The caller returns early on an
  // empty list, so k is at least 1.
  const int k = older || n < members.count ? n : members.count;
  const double step = 1.0 / k;
  const double total = horizontal ? m.total.x : m.total.y;
  // The place along the line, the margin a member leaves before itself and
  // the one it leaves after.
  auto along = [&](int j, const Vector3& P) {
    const Vector3& z = m.sizes.data[j];
    if (older) return horizontal ? z.x / 2 + P.x : z.y / 2 + P.y;
    // P is the summed size of the members before j, so this is where the pivot would stand with
    // the boxes end to end: a box from -10 to 10 after 40 units gives 50.
    return horizontal ? P.x - m.bounds.data[j].minX : z.y / 2 + P.y;
  };
  auto lead = [&](int j) {
    if (older) return (horizontal ? m.sizes.data[j].x : m.sizes.data[j].y) / 2;
    return horizontal ? -m.bounds.data[j].minX : m.sizes.data[j].y / 2;
  };
  auto trail = [&](int j) {
    if (older) return (horizontal ? m.sizes.data[j].x : m.sizes.data[j].y) / 2;
    return horizontal ? m.bounds.data[j].maxX : m.sizes.data[j].y / 2;
  };

  std::map<int, Row> rows;
  std::vector<int> rowOfMember(members.count);
  Vector3 P(0.0, 0.0, 0.0);
  for (int j = 0; j < members.count; ++j) {
    const int r = rowOf(along(j, P), total, step, n);
    rowOfMember[j] = r;
    // Adding rows[r - 1] below does not invalidate this reference, because std::map leaves its
    // existing nodes in place.
    Row& row = rows[r];
    if (row.count == 0) {
      row.lead = lead(j);
      row.first = j;
      // A row's end margin is known only once the next row opens; the final row is closed after
      // the loop.
      if (r != 0 && j > 0) rows[r - 1].trail = trail(j - 1);
    }
    ++row.count;
    P = P + m.sizes.data[j];
  }
  if (members.count > 0) rows[rowOfMember[members.count - 1]].trail = trail(members.count - 1);

  const double L = s.distributeParam2;
  // The rows span L around 0. For n = 3 and L = 100, g and h are both 50, so horizontal rows sit
  // at y = 50, 0 and -50 from the top, before the member's own offset.
  const double g = n > 1 ? L / (n - 1) : 0.0;
  const double h = n > 1 ? L / 2 : 0.0;
  const double size = s.distributeSize;
  for (int j = 0; j < members.count; ++j) {
    const int r = rowOfMember[j];
    const Row& row = rows[r];
    // Three members get 0, 0.5 and 1; a member alone in its row is centred.
    const double w = row.count >= 2 ? static_cast<double>(j - row.first) / (row.count - 1) : 0.5;
    // Size 200 with margins 10 and 20 leaves 170, so horizontal members run from x = -90 to 80 and
    // the outer edges meet -100 and 100.
    double free = size - row.lead - row.trail;
    if (older && free < 0.0) free = 0.0;
    Transform& t = placement(members.data[j]);
    if (horizontal) {
      const double base = older ? m.sizes.data[j].y / 2 : m.centers.data[j].y + m.bounds.data[j].minY;
      placeOnLine(t, -size / 2 + row.lead + w * free, (n - r - 1) * g - h + base);
    } else {
      placeOnLine(t, r * g - h, (size / 2 - row.lead) - w * free);
    }
  }
}

void distributeOnRing(const S& s, qrArrayClass<SceneMember*>& members, Measures& m, bool older) {
  const int type = s.distributeType;
  qrArrayClass<EllipseStruct> table;
  double Lt = 0.0;
  // Built once for all members. The square needs no table and passes it empty, with a length of 0.
  if (type != S::eSquare) Lt = BuildEllipseTable(table, s.distributeSize, s.distributeParam1);
  Vector3 P(0.0, 0.0, 0.0);
  Vector3 largest(0.0, 0.0, 0.0);
  for (int j = 0; j < members.count; ++j) {
    DAGNode* node = animrefs::node(members.data[j]);
    Transform& t = placement(members.data[j]);
    if (older) {
      CircleSquareCursorBefore_V3(type, j, P, m.sizes);
      t = CalcDistributeCircleSquare_V3(node, t, type, s.distributeSize, s.distributeParam1, s.distributeParam2, j,
                                        members.count, P, m.total, largest, m.sizes, table, Lt);
      CircleSquareCursorAfter_V3(type, j, P, m.sizes);
    } else {
      // The cursor P moves on before and after each placement, so members must be handled in list
      // order; a place depends on the sizes of those before it.
      CircleSquareCursorBefore(type, j, P, m.bounds, m.sizes, m.centers);
      t = CalcDistributeCircleSquare(node, t, type, s.distributeSize, s.distributeParam1, s.distributeParam2,
                                     s.endAngle(), j, members.count, P, m.total, m.bounds, m.sizes, m.centers, table,
                                     Lt);
      CircleSquareCursorAfter(type, j, P, m.bounds, m.sizes, m.centers);
    }
  }
}

// The cylinder's radius for the bend k about the given axis, and the arc
// length Q of a full turn before bending.
double cylinderArc(const S& s, double k) {
  // Blends from 850 or 1100 at k = 0 down to 300 at k = 1 or -1. Beyond that the blend goes on
  // falling and can reach 0, which distributeOnCylinder checks for.
  const double beta = std::fabs(k * k * k);
  return s.distributeMenu1 == S::eYAxis ? beta * 300 + (1 - beta) * 850 : beta * 300 + (1 - beta) * 1100;
}

double cylinderRadius(const S& s) {
  const double k = s.distributeSize * 0.01156;
  // Size 50 about the X axis gives k = 0.578, an arc of about 945.5 and a radius of about 260. A
  // negative size gives a negative radius, which bends the other way.
  return k != 0.0 ? (cylinderArc(s, k) / k) * 0.5 * 0.3183098 : 0.0;
}

// Wraps the members onto a cylinder whose axis lies at depth -R, arc length
// equal to each member's distance from the centre line.
void distributeOnCylinder(const S& s, qrArrayClass<SceneMember*>& members) {
  if (s.distributeSize == 0.0) return;
  Bounds3 all;
  for (int j = 0; j < members.count; ++j)
    if (Object* o = objectOf(members.data[j])) {
      const Bounds3 b = o->worldBounds(0);
      // Members without bounds must not pull the centre of the bend towards them.
      if (b.isNull()) continue;
      all.expand(b.minCorner());
      all.expand(b.maxCorner());
    }
  if (all.isNull()) all = Bounds3(Vector3(0.0, 0.0, 0.0), Vector3(0.0, 0.0, 0.0));
  const double X = (all.minX + all.maxX) / 2;
  const double Y = (all.minY + all.maxY) / 2;
  const double k = s.distributeSize * 0.01156;
  const double Q = cylinderArc(s, k);
  const double R = cylinderRadius(s);
  // A bend so strong that the turn is no number leaves the members alone.
  if (Q == 0.0 || !std::isfinite(Q) || !std::isfinite(R)) return;
  const bool aroundY = s.distributeMenu1 == S::eYAxis;
  for (int j = 0; j < members.count; ++j) {
    Transform& t = placement(members.data[j]);
    const Vector3 p = pivot(t);
    Matrix4 first, turn, last;
    if (aroundY) {
      first = Matrix4::translation(-p.x, 0, R);
      // The angle grows with the distance from the centre line: at size 50, a pivot 100 units off
      // it turns by about 28 degrees. At the centre line the angle is 0 and the two depth shifts
      // of R cancel, so that member keeps its depth.
      turn = Matrix4::rotation(0, k * 360 * (p.x - X) / Q, 0, nullptr);
      last = Matrix4::translation(X, 0, -R);
    } else {
      first = Matrix4::translation(0, -p.y, R);
      turn = Matrix4::rotation(k * -360 * (p.y - Y) / Q, 0, 0, nullptr);
      last = Matrix4::translation(0, Y, -R);
    }
    t.setMatrix(t.matrix() * first * turn * last);
  }
}

}  // namespace

// The order of the steps matters, as each starts from the placements the last one left: centring,
// spread, distribution, random offsets, move, choice of centre, then scales and turns. An empty
// list returns before globalCenter and the action's centre are touched.
void AnimPose::applyPoseSettings(qrArrayClass<SceneMember*>& members, qrArrayClass<AnimElementCache*>&,
                                 qrArrayClass<int>&) {
  if (members.count == 0) return;
  const S& s = settings;
  const bool older = versionMajor < 4;
  const int type = s.distributeType;
  Measures m;
  if (type != S::eDistributeNone) m = measure(members, s.isLine(), older);

  auto each = [&](auto f) {
    for (int j = 0; j < members.count; ++j) f(j, placement(members.data[j]));
  };
  // Measures afresh at each call because the steps in between move the members. Loops take the
  // result once beforehand, so members already moved do not shift the centre for the rest.
  auto center = [&] { return manipGetRotationCenter(scene, members, nullptr, nullptr); };

  if (s.moveToCenter && scene->cameraCount() > 0) {
    const Vector3 r = center();
    each([&](int, Transform& t) { t.setTranslation(t.translation() - r); });
  }
  if (s.spread != 0.0) {
    const Vector3 r = center();
    each([&](int, Transform& t) {
      const Vector3 p = pivot(t) - r;
      // Spreads along x only: at 50 percent, a pivot 20 units right of the centre moves 10 further
      // right.
      t.setTranslation(t.translation() + Vector3(s.spread / 100.0 * p.x, 0.0, 0.0));
    });
  }

  const bool ring = type == S::eCircleX || type == S::eCircleY || type == S::eCircleZ || type == S::eSquare;
  if (s.isLine())
    distributeOnLines(s, members, m, older);
  else if (ring)
    distributeOnRing(s, members, m, older);
  else if (type == S::eCylinder && !older)
    distributeOnCylinder(s, members);

  if (s.randomizeDistance > 0.0) {
    const double D = s.randomizeDistance;
    each([&](int j, Transform& t) {
      // Seeding by index and stored seed gives each member an offset of its own that repeats at
      // every bake.
      zRand(static_cast<long>(j) + s.randomizeSeed + 1);
      // Drawn into named values because C++ leaves the evaluation order of constructor arguments
      // open, which could swap the axes. With D = 10, a draw of 0.75 becomes an offset of 5.
      const double r1 = zRand(0), r2 = zRand(0), r3 = zRand(0);
      t.setTranslation(t.translation() + Vector3(2 * D * r1 - D, 2 * D * r2 - D, 2 * D * r3 - D));
    });
  }
  Vector3 move(0.0, 0.0, 0.0);
  if (s.moveDistance > 0.0) {
    // Kept beyond the loop because the centres chosen below have to follow the same move.
    move = s.moveDirectionVector * s.moveDistance;
    each([&](int, Transform& t) { t.setTranslation(t.translation() + move); });
  }

  if (older) {
    globalCenter = center();
  } else if (type == S::eCircleX || type == S::eCircleZ || type == S::eSquare) {
    // These layouts are centred on the origin whatever their members measure, so the move alone
    // gives their centre.
    globalCenter = move;
  } else if (type == S::eCircleY) {
    globalCenter = Vector3(move.x, center().y, move.z);
  } else if (type == S::eCylinder) {
    // With distributeCheck1 set the centre is the cylinder's axis, which lies one radius behind
    // the layout; otherwise it stays at the front.
    globalCenter = s.distributeCheck1 ? move + Vector3(0.0, 0.0, -cylinderRadius(s)) : move;
  } else {
    globalCenter = center();
  }
  // Hands the centre to the action, which calcFinalTransform applies on top of the baked entries.
  poseAction.commonCenter = globalCenter;

  // Objects in an animation group skip the global scale and turn, because bakeEntries gives both
  // to the group and they would otherwise count twice.
  auto ungrouped = [&](int j) { return findGroup(groups, objectOf(members.data[j]), nullptr) == nullptr; };
  if (s.globalScale != Vector3(100.0, 100.0, 100.0)) {
    const Vector3 G = S::usableScale(s.globalScale);
    const Matrix4 scale = calcScaleTransform(true, G, &globalCenter).matrix();
    each([&](int j, Transform& t) {
      if (!ungrouped(j)) return;
      const Vector3 origin = t.origin();
      // The pivot moves about the centre and the origin is taken out again; the next line scales
      // the member itself by the same percentages.
      t.setTranslation(scale * pivot(t) - origin);
      t.setScale(S::timesPercent(t.scale(), G));
    });
  }
  if (s.localScale != Vector3(100.0, 100.0, 100.0)) {
    const Vector3 L = S::usableScale(s.localScale);
    // Changes the size but not the place, and includes grouped objects.
    each([&](int, Transform& t) { t.setScale(S::timesPercent(t.scale(), L)); });
  }
  if (s.globalCenterRotation != Vector3(0.0, 0.0, 0.0)) {
    const Matrix4 turn = calcRotationTransform(true, &globalCenter).matrix();
    each([&](int j, Transform& t) {
      // Multiplying on the right applies the turn after the member's own placement, so position
      // and orientation swing about the centre together.
      if (ungrouped(j)) t.setMatrix(t.matrix() * turn);
    });
  }
  // Adds the angles to each member's own rotation and leaves its translation alone; grouped
  // objects take part here too.
  if (s.localCenterRotation != Vector3(0.0, 0.0, 0.0))
    each([&](int, Transform& t) { t.setRotation(t.rotation() + s.localCenterRotation); });
}
