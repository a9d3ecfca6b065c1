/*
 * Holds the control points of one piece of an outline, with its type, flags and stored length, and
 * reads, writes, copies and edits them. A block is read keyword by keyword, and its end handler
 * checks the result and computes the length before the curve leaves the reader's stack. A few
 * points live inside the object and more go into a buffer of the list, so code that sets the
 * number of points must keep the two kinds of storage apart.
 */
#include "geometry/Curve2.h"

#include <cmath>
#include <cstring>

#include "core/CommandIO.h"
#include "core/Registry.h"

namespace {

Curve2& self(CommandEnabler* object) { return *static_cast<Curve2*>(object); }

int readType(CommandIO& io, CommandEnabler* object) {
  char word[CommandIO::kTokenSize];
  if (io.getToken(word, sizeof word) != 0) return -1;
  if (std::strcmp(word, "Bezier") == 0)
    self(object).type = Curve2::kBezier;
  else if (std::strcmp(word, "Linear") == 0)
    self(object).type = Curve2::kLinear;
  else if (std::strcmp(word, "Empty") == 0)
    self(object).type = Curve2::kEmpty;
  else
    return -1;
  return 0;
}

int readPoint(CommandIO& io, CommandEnabler* object) {
  Vector2 p;
  if (io.getVector2(&p) != 0) return -1;
  // A point no arithmetic can use is bad data, not geometry.
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return -1;
  Curve2& c = self(object);
  // Checked before the point is added, so a Bezier curve never grows past its limit here; a Linear
  // one has no limit.
  if (c.type == Curve2::kBezier && c.points() >= Curve2::kMaxBezierPoints) return -1;
  c.appendPoint(p);
  return 0;
}

// Shared by the three flag keywords. A 0 is accepted but clears nothing.
int readFlag(CommandIO& io, CommandEnabler* object, int16_t bit) {
  int on;
  if (io.getInt(&on) != 0) return -1;
  if (on) self(object).flags |= bit;
  return 0;
}

int readHead(CommandIO& io, CommandEnabler* object) { return readFlag(io, object, Curve2::kAttachedHead); }
int readTail(CommandIO& io, CommandEnabler* object) { return readFlag(io, object, Curve2::kAttachedTail); }
int readClosed(CommandIO& io, CommandEnabler* object) { return readFlag(io, object, Curve2::kClosed); }

int readEnd(CommandIO& io, CommandEnabler* object) {
  char word[CommandIO::kTokenSize];
  if (io.getToken(word, sizeof word) != 0 || std::strcmp(word, "Curve2") != 0) return -1;
  Curve2& c = self(object);
  // A curve that cannot have a shape is refused here, before anything
  // evaluates it; so is a Bezier curve whose points came before its type.
  if (c.tooFewPoints() || (c.type == Curve2::kBezier && c.points() > Curve2::kMaxBezierPoints)) return -1;
  // The enclosing outline weighs its pieces by this length, so it must be set before the curve is
  // popped.
  c.computeLength();
  io.stackPop();
  return 0;
}

}  // namespace

Registry& Curve2::commands() {
  static Registry* table = [] {
    auto* r = new Registry(16);
    // The typed handler field lets the compiler check each signature before the cast to an untyped
    // pointer hides it.
    const struct {
      const char* keyword;
      CommandEnabler::Handler handler;
    } entries[] = {{"type", readType},         {"p", readPoint},       {"attachedHead", readHead},
                   {"attachedTail", readTail}, {"closed", readClosed}, {"end", readEnd}};
    for (const auto& e : entries) r->registerThis(e.keyword, reinterpret_cast<void*>(e.handler));
    return r;
  }();
  return *table;
}

Registry& Curve2::commandRegistry() const { return commands(); }

// Starts from a default curve, because the assignment reads the capacity of this curve's list to
// choose where the points go.
Curve2::Curve2(const Curve2& other) : Curve2() { *this = other; }

Curve2& Curve2::operator=(const Curve2& other) {
  if (this == &other) return *this;
  flags = other.flags;
  type = other.type;
  const int n = other.controlPoints.count;
  // Without a buffer of its own the curve keeps few points inside itself.
  if (controlPoints.capacity == 0 && n <= kFewPoints) {
    // The number is set first, which also points data at storage that the loop may write.
    sizePoints(n);
    for (int k = 0; k < n; ++k) controlPoints.data[k] = other.controlPoints.data[k];
  } else {
    controlPoints = other.controlPoints;
  }
  length = other.length;
  return *this;
}

// The type goes out before the points because the reader needs it to apply the Bezier limit. An
// Empty curve is its type alone, without points or flags, and an unknown type fails with nothing
// written.
int Curve2::saveState(CommandIO& io) const {
  switch (type) {
    case kEmpty: io.writeLine("type Empty"); return 0;
    case kBezier: io.writeLine("type Bezier\n"); break;
    case kLinear: io.writeLine("type Linear\n"); break;
    default: return -1;
  }
  for (int k = 0; k < controlPoints.count; ++k)
    io.writeLine("p %f %f\n", controlPoints.data[k].x, controlPoints.data[k].y);
  io.writeLine("attachedHead %d\n", (flags & kAttachedHead) ? 1 : 0);
  io.writeLine("attachedTail %d\n", (flags & kAttachedTail) ? 1 : 0);
  io.writeLine("closed %d\n", (flags & kClosed) ? 1 : 0);
  return 0;
}

void Curve2::assign(const Curve2& other, double dx, double dy) {
  *this = other;
  offset(dx, dy);
}

void Curve2::reset() {
  type = kEmpty;
  flags = 0;
  clearPoints();
}

void Curve2::insertPoint(const Vector2& p, int i) {
  // Out-of-range places are clamped: with 4 points, 9 becomes 3 and -5 becomes -1. In an empty
  // list every place becomes -1.
  if (i < -1) i = -1;
  if (i > controlPoints.count - 1) i = controlPoints.count - 1;
  controlPoints.insert(p, i);
}

void Curve2::removePoint(int i) {
  // An index outside the list is ignored.
  if (i < 0 || i >= controlPoints.count) return;
  controlPoints.del(i, 1, false);
}

void Curve2::clearPoints() {
  controlPoints.count = 0;
  controlPoints.resize(0);
}

// Sets the number of points without keeping their values: the caller must write all n afterwards.
void Curve2::sizePointsInBuffer(int n) {
  if (n > kFewPoints) {
    controlPoints.count = 0;
    controlPoints.resize(n);
    controlPoints.expandTo(n);
    return;
  }
  // Must come before data is redirected, or the only pointer to the buffer would be lost.
  if (controlPoints.capacity > 0) clearPoints();  // its own buffer goes
  // The list now points into this very object, so a curve must be copied by assignment: a copy of
  // its bytes would still refer to the source's points.
  controlPoints.data = fewPoints_.v;
  controlPoints.count = n;
}

void Curve2::scale(double sx, double sy) {
  for (int k = 0; k < controlPoints.count; ++k) {
    controlPoints.data[k].x *= sx;
    controlPoints.data[k].y *= sy;
  }
}

// A shift leaves all distances alone, so the stored length stays valid.
void Curve2::offset(double dx, double dy) {
  for (int k = 0; k < controlPoints.count; ++k) controlPoints.data[k] += Vector2(dx, dy);
}

void Curve2::reverseDirection() {
  for (int a = 0, b = controlPoints.count - 1; a < b; ++a, --b) {
    const Vector2 t = controlPoints.data[a];
    controlPoints.data[a] = controlPoints.data[b];
    controlPoints.data[b] = t;
  }
  const bool headSet = flags & kAttachedHead, tailSet = flags & kAttachedTail;
  // Head and tail trade places with the points. If just one flag is set, flipping both moves it to
  // the other end; if both or neither are set, the swap changes nothing.
  if (headSet != tailSet) flags ^= kAttachedHead | kAttachedTail;
}

// The direction points out of the curve: for points (0, 0) and (1, 0) it is (-1, 0). On a Bezier
// curve that is also the line of the end tangent. With a single point the direction stays at its
// default, and either output may be null.
void Curve2::head(Vector2* point, Vector2* direction) const {
  Vector2 p, d;
  if ((type == kLinear || type == kBezier) && controlPoints.count >= 1) {
    p = controlPoints.data[0];
    if (controlPoints.count >= 2) d = unit(controlPoints.data[0] - controlPoints.data[1]);
  }
  if (point) *point = p;
  if (direction) *direction = d;
}

// Mirrors head at the other end, again pointing outward: points (3, 0) and (5, 0) give (1, 0).
void Curve2::tail(Vector2* point, Vector2* direction) const {
  Vector2 p, d;
  const int n = controlPoints.count;
  if ((type == kLinear || type == kBezier) && n >= 1) {
    p = controlPoints.data[n - 1];
    if (n >= 2) d = unit(controlPoints.data[n - 1] - controlPoints.data[n - 2]);
  }
  if (point) *point = p;
  if (direction) *direction = d;
}
