/*
 * Keeps the flattened polylines of one outline at several flatnesses and rebuilds them on demand.
 * A request goes through flatten, which picks a slot, ages it by a use clock and calls
 * rebuildContents when the slot's outline version or tolerance is out of date. Two counters run
 * side by side: version tells whether a slot still matches the curves, while stamp tells outside
 * holders that something changed or was built.
 */
#include "scene/ProfileCache.h"

#include <cmath>

#include "scene/ChangeCounter.h"

namespace {

// Half the absolute shoelace sum over the element's corners as a closed loop.
double loopArea(const Shape2DB& shape, const Shape2Element& element) {
  const int n = element.vertices.count;
  double sum = 0;
  // The modulo joins the last corner to the first. Corners (0,0), (1,0), (1,1), (0,1) add 0 + 1 +
  // 1 + 0 = 2, giving area 1; fabs makes the winding direction irrelevant.
  for (int i = 0; i < n; ++i) {
    const Vector2& a = shape.vertices.data[element.vertices.data[i]];
    const Vector2& b = shape.vertices.data[element.vertices.data[(i + 1) % n]];
    sum += a.x * b.y - a.y * b.x;
  }
  return std::fabs(sum) / 2;
}

bool hasUnattachedJoints(const InputProfile2& curves) {
  for (int i = 0; i < curves.outlines.count; ++i)
    if (curves.outlines.data[i].hasUnattachedJoints()) return true;
  return false;
}

}  // namespace

ProfileCache::ProfileCache(Loops l, double firstTolerance) : loops(l), tolerance(firstTolerance) {}

ProfileCache::ProfileCache(const ProfileCache& source) : loops(source.loops) {
  assign(source);
  // assign has advanced the stamp, so it is set back to 1 afterwards.
  stamp = 1;
}

void ProfileCache::assign(const ProfileCache& source) {
  if (&source == this) return;
  curves = source.curves;
  for (int i = 0; i < kFlatnesses; ++i) {
    slots[i].geometry = source.slots[i].geometry;
    slots[i].tolerance = source.slots[i].tolerance;
    slots[i].lastUse = source.slots[i].lastUse;
  }
  current = source.current;
  clock = source.clock;
  tolerance = source.tolerance;
  forgetBuilds();
  stepChangeCounter(stamp);
}

void ProfileCache::forgetBuilds() {
  // Version 0 stands for no build: copied polylines can still serve bounds(), but the next flatten
  // builds them again.
  for (Slot& s : slots) s.version = 0;
  stepChangeCounter(version);
}

unsigned ProfileCache::changed() {
  stepChangeCounter(version);
  stepChangeCounter(stamp);
  return stamp;
}

// A slot used at this exact tolerance wins, then an unused one, then the one used longest ago.
// After requests at 1, 2, 3, 4 and 1 again the last uses are 5, 2, 3, 4, so a request at 5 takes
// the slot of 2.
ProfileCache::Slot& ProfileCache::slotFor(double t) {
  int pick = -1;
  for (int i = 0; i < kFlatnesses && pick < 0; ++i)
    if (slots[i].lastUse != 0 && slots[i].tolerance == t) pick = i;
  for (int i = 0; i < kFlatnesses && pick < 0; ++i)
    if (slots[i].lastUse == 0) pick = i;
  if (pick < 0) {
    pick = 0;
    for (int i = 1; i < kFlatnesses; ++i)
      if (slots[i].lastUse < slots[pick].lastUse) pick = i;
  }
  return slots[pick];
}

ProfileGeometry* ProfileCache::flatten(double t, double angle, unsigned* stampOut) {
  tolerance = t;
  Slot& slot = slotFor(t);
  current = static_cast<int>(&slot - slots);
  if (++clock == 0) {
    // The use clock wrapped: start every slot's age afresh.
    for (Slot& s : slots) s.lastUse = s.lastUse ? 1 : 0;
    // Used slots now hold 1, so 2 makes the requested slot the newest.
    clock = 2;
  }
  slot.lastUse = clock;
  if (slot.version != version || slot.tolerance != t) {
    slot.tolerance = t;
    if (rebuildContents(angle) != 0) return nullptr;
  }
  if (stampOut) *stampOut = stamp;
  return &slot.geometry;
}

int ProfileCache::rebuildContents(double angle) {
  if (current < 0) current = static_cast<int>(&slotFor(tolerance) - slots);
  Slot& slot = slots[current];
  // Cleared before flattening, so that a flattening error leaves the slot unbuilt and the next
  // request tries again.
  slot.version = 0;
  slot.tolerance = tolerance;
  if (slot.lastUse == 0) slot.lastUse = ++clock;
  ProfileGeometry& g = slot.geometry;
  g.reset();
  // An outline is one chain of pieces end to end: pieces that meet are
  // flattened as attached, whatever flags they were made or stored with, so
  // that every outline gives one element (a bevel sweeps each outline as one
  // path, and would otherwise sweep only its first piece).
  int error;
  if (hasUnattachedJoints(curves)) {
    InputProfile2 chained(curves);
    for (int i = 0; i < chained.outlines.count; ++i) chained.outlines.data[i].attachMeetingPieces();
    error = chained.polylineFlatten(tolerance, angle, &g);
  } else {
    error = curves.polylineFlatten(tolerance, angle, &g);
  }
  if (error != 0) return error;
  for (int e = 0; e < g.elements.count;) {
    const Shape2Element& element = g.elements.data[e];
    if (loops == Loops::kDropSlivers && element.vertices.count >= 3 && loopArea(g, element) < kMinArea) {
      // The following element moves into index e, so e stays put.
      g.elements.del(e, 1, false);
      continue;
    }
    g.elemUpdateArclen(e);
    ++e;
  }
  stepChangeCounter(stamp);
  slot.version = version;
  return loops == Loops::kDropSlivers && g.elements.count == 0 ? -1 : 0;
}

Bounds2 ProfileCache::bounds() const {
  Bounds2 box;
  if (current < 0) return box;
  const ProfileGeometry& g = slots[current].geometry;
  for (int e = 0; e < g.elements.count; ++e) {
    const Bounds2 b = g.elementBounds(e);
    if (e == 0) {
      box = b;
    } else if (!b.isNull()) {
      box.expand(b.minX, b.minY);
      box.expand(b.maxX, b.maxY);
    }
  }
  return box;
}
