/*
 * Keeps an outline as an ordered list of Curve2 pieces: reads and writes it as text, joins the
 * pieces by flags, tidies them and evaluates a place along the whole. While reading, the handlers
 * at the top work on the object being read, and each nested curve is pushed on the reader's stack
 * until its own end pops it. Attachment flags tell where one chain stops, and verifyFlags derives
 * them from the pieces' end points. Evaluation by u relies on the length stored in each curve, so
 * lengths must be current before it is asked.
 */
#include "geometry/CompositeCurve2.h"

#include <cmath>
#include <cstring>

#include "core/Bounds2.h"
#include "core/CommandIO.h"
#include "core/Registry.h"

namespace {

// The cast is unchecked, so these handlers may run only on a CompositeCurve2.
CompositeCurve2& self(CommandEnabler* object) { return *static_cast<CompositeCurve2*>(object); }

int readBegin(CommandIO& io, CommandEnabler* object) {
  char word[CommandIO::kTokenSize];
  const int status = io.getToken(word, sizeof word);
  qrArrayClass<Curve2>& curves = self(object).curves;
  Curve2 fresh;
  curves.add(fresh);
  if (status != 0 || std::strcmp(word, "Curve2") != 0) return -1;
  // The pointer leads into the list's own buffer, so nothing may be added to curves until the
  // nested block's end has popped it.
  io.stackPush(&curves.data[curves.count - 1]);
  return 0;
}

int readClosed(CommandIO& io, CommandEnabler* object) {
  int on;
  if (io.getInt(&on) != 0) return -1;
  // Only a nonzero value acts: a 0 leaves a flag that is already set.
  if (on) self(object).closed |= CompositeCurve2::kClosed;
  return 0;
}

// The word after "end" must name this block, so that a misnested end is refused instead of popping
// the wrong object.
int readEnd(CommandIO& io, CommandEnabler* object) {
  char word[CommandIO::kTokenSize];
  if (io.getToken(word, sizeof word) != 0 || std::strcmp(word, "CompositeCurve2") != 0) return -1;
  // An outline without curves has nothing to evaluate: refused.
  if (self(object).curves.count == 0) return -1;
  io.stackPop();
  return 0;
}

}  // namespace

Registry& CompositeCurve2::commands() {
  // Built on first use and shared by all outlines. The handlers are stored as untyped pointers, so
  // whoever looks one up must cast it back to the handler type before calling it.
  static Registry* table = [] {
    auto* r = new Registry(16);
    r->registerThis("begin", reinterpret_cast<void*>(&readBegin));
    r->registerThis("closed", reinterpret_cast<void*>(&readClosed));
    r->registerThis("end", reinterpret_cast<void*>(&readEnd));
    return r;
  }();
  return *table;
}

Registry& CompositeCurve2::commandRegistry() const { return commands(); }

CompositeCurve2::CompositeCurve2() { curves.step = 2; }

CompositeCurve2::CompositeCurve2(const CompositeCurve2& other) : CompositeCurve2() { *this = other; }

CompositeCurve2& CompositeCurve2::operator=(const CompositeCurve2& other) {
  if (this == &other) return *this;
  closed = other.closed;
  curves = other.curves;
  return *this;
}

int CompositeCurve2::saveState(CommandIO& io) const {
  io.writeLine("closed %d\n", (closed & kClosed) ? 1 : 0);
  // The reader refuses shapeless curves and empty outlines, so they are
  // written as the Empty curve they amount to.
  Curve2 empty;
  // A piece with too few points keeps its place in the list this way, so the number and order of
  // the pieces survive saving.
  empty.type = Curve2::kEmpty;
  if (curves.count == 0) return empty.saveWrappedState(io);
  for (int i = 0; i < curves.count; ++i) {
    const Curve2& c = curves.data[i];
    const int result = (c.tooFewPoints() ? empty : c).saveWrappedState(io);
    if (result != 0) return result;
  }
  return 0;
}

void CompositeCurve2::reset() {
  for (int i = 0; i < curves.count; ++i) curves.data[i].reset();
  curves.count = 0;
  curves.resize(0);
}

void CompositeCurve2::append(const CompositeCurve2& other, double dx, double dy) {
  // Appending to itself goes through a copy: the loop below would otherwise chase a count that
  // grows with each added piece and never end.
  if (&other == this) {
    const CompositeCurve2 copy(other);
    append(copy, dx, dy);
    return;
  }
  for (int i = 0; i < other.curves.count; ++i) {
    Curve2 moved;
    // The moved piece keeps the flags of its source; joints between the old and the new pieces are
    // not looked for here.
    moved.assign(other.curves.data[i], dx, dy);
    curves.add(moved);
  }
}

// Both the order of the pieces and each piece itself must turn, or the ends would no longer meet:
// 0 to 1, 1 to 2 becomes 2 to 1, 1 to 0.
void CompositeCurve2::reverseDirection() {
  for (int a = 0, b = curves.count - 1; a < b; ++a, --b) {
    const Curve2 t = curves.data[a];
    curves.data[a] = curves.data[b];
    curves.data[b] = t;
  }
  for (int i = 0; i < curves.count; ++i) curves.data[i].reverseDirection();
}

// Throws away the flags as they stand and derives them again from the end points, so it also drops
// attachments whose pieces have since moved apart.
void CompositeCurve2::verifyFlags() {
  const int16_t attachAndClose = Curve2::kAttachedHead | Curve2::kAttachedTail | Curve2::kClosed;
  for (int i = 0; i < curves.count; ++i) curves.data[i].flags &= ~attachAndClose;
  closed &= ~kClosed;
  const int n = curves.count;
  if (n == 0) return;
  auto first = [this](int i, Vector2* p) {
    const Curve2& c = curves.data[i];
    if (c.points() == 0) return false;
    *p = c.getPoint(0);
    return true;
  };
  auto last = [this](int i, Vector2* p) {
    const Curve2& c = curves.data[i];
    if (c.points() == 0) return false;
    *p = c.getPoint(c.points() - 1);
    return true;
  };
  Vector2 a, b;
  // A lone piece is closed by its own flag instead of being attached to itself.
  if (n == 1) {
    if (first(0, &a) && last(0, &b) && coincide(a, b)) {
      curves.data[0].flags |= Curve2::kClosed;
      closed |= kClosed;
    }
    return;
  }
  bool broken = false;
  for (int i = 0; i + 1 < n; ++i) {
    if (last(i, &a) && first(i + 1, &b) && coincide(a, b)) {
      curves.data[i].flags |= Curve2::kAttachedTail;
      curves.data[i + 1].flags |= Curve2::kAttachedHead;
    } else {
      broken = true;
    }
  }
  // The joint from last to first is flagged even when there is a gap elsewhere, but only an
  // unbroken run counts as closed. With three pieces, a gap after the first and the third meeting
  // the first, the outline stays open.
  if (last(n - 1, &a) && first(0, &b) && coincide(a, b)) {
    curves.data[n - 1].flags |= Curve2::kAttachedTail;
    curves.data[0].flags |= Curve2::kAttachedHead;
    if (!broken) closed |= kClosed;
  }
}

bool CompositeCurve2::coincide(const Vector2& a, const Vector2& b) {
  // A NaN coordinate fails both comparisons, so such a point meets nothing.
  return std::fabs(a.x - b.x) <= 0.0001 && std::fabs(a.y - b.y) <= 0.0001;
}

// Needs i + 1 to be a valid index. A closed piece is a loop of its own and is never joined onward;
// a joint with only one of its two flags set still counts as unattached.
bool CompositeCurve2::meetsUnattached(int i) const {
  const Curve2 &c = curves.data[i], &next = curves.data[i + 1];
  if ((c.flags & Curve2::kClosed) || c.points() == 0 || next.points() == 0) return false;
  if ((c.flags & Curve2::kAttachedTail) && (next.flags & Curve2::kAttachedHead)) return false;
  return coincide(c.getPoint(c.points() - 1), next.getPoint(0));
}

bool CompositeCurve2::hasUnattachedJoints() const {
  for (int i = 0; i + 1 < curves.count; ++i)
    if (meetsUnattached(i)) return true;
  return false;
}

// Looks at neighbours in the list only: the last piece is not joined to the first, and the closed
// flag is left alone.
void CompositeCurve2::attachMeetingPieces() {
  for (int i = 0; i + 1 < curves.count; ++i) {
    if (!meetsUnattached(i)) continue;
    curves.data[i].flags |= Curve2::kAttachedTail;
    curves.data[i + 1].flags |= Curve2::kAttachedHead;
  }
}

void CompositeCurve2::cleanMe() {
  // Runs backwards so that a deletion does not shift the pieces still to be visited. A piece goes
  // only if cleaning took points from it and left it Empty.
  for (int i = curves.count - 1; i >= 0; --i) {
    int removed = 0;
    curves.data[i].cleanMe(&removed);
    if (removed > 0 && curves.data[i].type == Curve2::kEmpty) curves.del(i, 1, false);
  }
  // Snap every curve's end onto the start of the next (the last onto the first's).
  const int n = curves.count;
  // With no pieces left the loop does not run, so the remainder by n never divides by zero. A
  // single piece is its own next, so its end snaps onto its own start.
  for (int i = n - 1; i >= 0; --i) {
    Curve2& c = curves.data[i];
    const Curve2& next = curves.data[(i + 1) % n];
    if (c.points() == 0 || next.points() == 0) continue;
    const Vector2 joint = next.getPoint(0);
    // An end at (9.95, 0) before a start at (10, 0) is 0.05 away and moves to (10, 0); at 0.1 or
    // more it stays.
    if (distance(c.getPoint(c.points() - 1), joint) < 0.1) c.replacePoint(joint, c.points() - 1);
  }
  curves.resize(curves.count);
}

double CompositeCurve2::totalLength() const {
  double sum = 0;
  for (int i = 0; i < curves.count; ++i) sum += curves.data[i].length;
  return sum;
}

bool CompositeCurve2::endsChain(int i) const {
  const Curve2& c = curves.data[i];
  // The last piece ends its chain even when its tail is attached to the first, so a walk over the
  // pieces always finishes the chain it has open.
  return !(c.flags & Curve2::kAttachedTail) || (c.flags & Curve2::kClosed) || i == curves.count - 1;
}

Vector2 CompositeCurve2::evaluate(double u, Vector2* normal) const {
  const int n = curves.count;
  if (n == 0) return Vector2();
  if (u <= 0) return curves.data[0].evaluate(0, normal);
  if (u >= 1) return curves.data[n - 1].evaluate(1, normal);
  // u is a share of the whole length. With pieces of length 3 and 1, u = 0.875 gives a target of
  // 3.5, which lies past the first piece and at (3.5 - 3) / 1 = 0.5 of the second.
  const double target = u * totalLength();
  double before = 0;
  for (int i = 0; i < n; ++i) {
    const double len = curves.data[i].length;
    if (target <= before + len) return curves.data[i].evaluate(len > 0 ? (target - before) / len : 0, normal);
    before += len;
  }
  // Reached when no comparison holds, as for a NaN u; the normal is then not written.
  return Vector2();
}

double CompositeCurve2::evaluateX(double x, Vector2* normal) const {
  for (int i = 0; i < curves.count; ++i) {
    const Curve2& c = curves.data[i];
    if (c.points() == 0) continue;
    const double x0 = c.getPoint(0).x, x1 = c.getPoint(c.points() - 1).x;
    // The first piece whose end points span x answers, whichever way it runs; a bulge beyond its
    // ends is not considered. If none does, the result is 0 and the normal is untouched.
    if (std::fmin(x0, x1) <= x && x <= std::fmax(x0, x1)) return c.evaluateX(x, normal).y;
  }
  return 0;
}

void CompositeCurve2::anchorUvals(qrArrayClass<double>& list) const {
  const double total = totalLength();
  double before = 0;
  for (int i = 0; i < curves.count; ++i) {
    curves.data[i].anchorUvals(before, total, list);
    before += curves.data[i].length;
  }
}

// The first piece that snaps wins, even if a later one has a nearer anchor. One running length is
// handed through the pieces and becomes a share of the whole on success; without a hit u is not
// written.
bool CompositeCurve2::SnapToAnchorPnt(Vector2* point, double tolerance, double* u) const {
  double accumulated = 0;
  for (int i = 0; i < curves.count; ++i) {
    if (curves.data[i].SnapToAnchorPnt(point, tolerance, &accumulated)) {
      const double total = totalLength();
      if (u) *u = total > 0 ? accumulated / total : 0;
      return true;
    }
  }
  return false;
}

// Fits the outline into the unit square, running from left to right.
void CompositeCurve2::normalize() {
  const int n = curves.count;
  if (n == 0) return;
  const Curve2& firstCurve = curves.data[0];
  const Curve2& lastCurve = curves.data[n - 1];
  if (firstCurve.points() > 0 && lastCurve.points() > 0 &&
      firstCurve.getPoint(0).x > lastCurve.getPoint(lastCurve.points() - 1).x)
    reverseDirection();
  // Bounds over the points on the outline: inner control points of cubic
  // and quadratic Bezier curves only pull it.
  Bounds2 box;
  for (int i = 0; i < n; ++i) {
    const Curve2& c = curves.data[i];
    const bool bezier = c.type == Curve2::kBezier;
    for (int k = 0; k < c.points(); ++k) {
      const bool inner = bezier && ((c.points() == 3 && k == 1) || (c.points() == 4 && (k == 1 || k == 2)));
      if (!inner) box.expand(c.getPoint(k));
    }
  }
  double wx = box.maxX - box.minX, wy = box.maxY - box.minY;
  // A flat outline has almost no extent on one axis; dividing by 1 there keeps its coordinates
  // from blowing up.
  if (std::fabs(wx) < 0.001) wx = 1;
  if (std::fabs(wy) < 0.001) wy = 1;
  for (int i = 0; i < n; ++i) {
    Curve2& c = curves.data[i];
    for (int k = 0; k < c.points(); ++k) {
      Vector2& p = c.getPointRef(k);
      p = Vector2((p.x - box.minX) / wx, (p.y - box.minY) / wy);
      // Makes the outer x values exactly 0 and 1 despite rounding, and pulls in Bezier control
      // points lying outside the bounds. For x from 10 to 30, 15 becomes 0.25.
      if (p.x < 0.0001) p.x = 0;
      if (p.x > 0.9999) p.x = 1;
    }
  }
  Curve2& endCurve = curves.data[n - 1];
  const Curve2& startCurve = curves.data[0];
  if (endCurve.points() > 0 && startCurve.points() > 0) {
    Vector2& end = endCurve.getPointRef(endCurve.points() - 1);
    const double y0 = startCurve.getPoint(0).y;
    // Measured after scaling, so 0.1 is a tenth of the outline's height.
    if (std::fabs(end.y - y0) < 0.1) end.y = y0;
  }
  // The points were changed through references, so the stored lengths must be worked out again
  // before evaluate uses them.
  for (int i = 0; i < n; ++i) curves.data[i].computeLength();
}
