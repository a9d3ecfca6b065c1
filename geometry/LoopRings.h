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

enum class RingWalk {
  kClosed,  // a closed loop with area
  kOpen,    // the links do not close, or the walk was stopped
  kFlat,    // a closed loop of no area
};

// Walks the loop through link s, marking its links `ring` in ringOf and
// calling onLink(link, next) for each (false stops the walk), and describes
// it in r.
template <class OnLink>
RingWalk walkRing(const PolyShape2& shape, int s, int ring, qrArrayClass<int>& ringOf, LoopRing& r, OnLink onLink) {
  r = LoopRing();
  r.start = s;
  Bounds2 box;  // (in a local: written through r, it might alias the points)
  double twice = 0;
  int cur = s, size = 0;
  const Vector2* p = &shape.pointOf(s);  // cur's point
  do {
    const int nxt = shape.liveNext(cur);
    if (nxt < 0 || ringOf.data[cur] >= 0) return RingWalk::kOpen;
    ringOf.data[cur] = ring;
    if (!onLink(cur, nxt)) return RingWalk::kOpen;
    const Vector2& q = shape.pointOf(nxt);
    box.expand(*p);
    twice += cross(*p, q);
    ++size;
    cur = nxt;
    p = &q;
  } while (cur != s);
  r.box = box;
  r.size = size;
  if (!(twice != 0) || !std::isfinite(twice)) return RingWalk::kFlat;
  r.orientation = twice > 0 ? 1 : -1;
  return RingWalk::kClosed;
}

// outside[r]: the winding of every loop but ring r about probes[r], a point
// of ring r off every other loop, for every ring r asked (null: all of
// them; the others' stay 0). Only loops whose boxes hold a probe are walked
// (found by pairing boxes, so that thousands of loops do not each test
// every other); each walk takes its loop's links off budget (null: no
// limit). False, with outside undefined, when the budget runs out.
bool loopWindings(const PolyShape2& shape, const qrArrayClass<LoopRing>& rings, const qrArrayClass<Vector2>& probes,
                  const qrArrayClass<bool>* asked, long* budget, qrArrayClass<int>& outside);
