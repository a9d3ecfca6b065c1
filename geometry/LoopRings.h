// The closed loops of a PolyShape2 walked as rings, for the union's steps
// that keep or drop whole loops or pieces of them.
#pragma once

#include <cmath>

#include "core/Bounds2.h"
#include "core/Vector2.h"
#include "core/qrArrayClass.h"
#include "geometry/PolyShape2.h"

struct LoopRing {
  int start = -1;
  int orientation = 0;  // +1 counter-clockwise, -1 clockwise
  int size = 0;         // links
  Bounds2 box;
};

// Walks the loop through link s, marking its links `ring` in ringOf and
// calling onLink(link, next) for each (false stops the walk), and describes
// it in r. False when the loop does not close, onLink stopped it, or it has
// no area.
template <class OnLink>
bool walkRing(const PolyShape2& shape, int s, int ring, qrArrayClass<int>& ringOf, LoopRing& r, OnLink onLink) {
  r = LoopRing();
  r.start = s;
  double twice = 0;
  int cur = s;
  do {
    const int nxt = shape.liveNext(cur);
    if (nxt < 0 || ringOf.data[cur] >= 0) return false;  // not a closed loop
    ringOf.data[cur] = ring;
    if (!onLink(cur, nxt)) return false;
    r.box.expand(shape.pointOf(cur));
    twice += cross(shape.pointOf(cur), shape.pointOf(nxt));
    ++r.size;
    cur = nxt;
  } while (cur != s);
  if (!(twice != 0) || !std::isfinite(twice)) return false;
  r.orientation = twice > 0 ? 1 : -1;
  return true;
}

// outside[r]: the winding of every loop but ring r about probes[r], a point
// of ring r off every other loop. Only loops whose boxes hold a probe are
// walked (found by pairing boxes, so that thousands of loops do not each
// test every other); each walk takes its loop's links off budget (null: no
// limit). False, with outside undefined, when the budget runs out.
bool loopWindings(const PolyShape2& shape, const qrArrayClass<LoopRing>& rings, const qrArrayClass<Vector2>& probes,
                  long* budget, qrArrayClass<int>& outside);
