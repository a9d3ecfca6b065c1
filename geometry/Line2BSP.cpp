/*
 * Builds a binary tree of segments and searches it for the one nearest a point. Inserting walks
 * down from the root, sending a segment to the side of each node's line it lies on and cutting it
 * where it straddles, so one id can stand in several nodes. The search takes the near side first,
 * because each hit lowers the limit that decides whether the far side is visited.
 */
#include "geometry/Line2BSP.h"

#include <cmath>

int Line2BSP::appendNode(int id, const Vector2& a, const Vector2& b) {
  Line2Node n;
  n.line.set(a, b);
  n.id = id;
  return add(n);
}

void Line2BSP::addLine(int id, const Vector2& a, const Vector2& b) {
  if (count == 0)
    appendNode(id, a, b);
  else
    addLine(0, id, a, b);
}

void Line2BSP::addLine(int node, int id, const Vector2& a0, const Vector2& b0) {
  struct Piece {
    int node;
    Vector2 a, b;
  };
  qrArrayClass<Piece> work;
  work.add(Piece{node, a0, b0});
  while (work.count > 0) {
    // A copy, since send adds to work and would overwrite this popped slot.
    const Piece piece = work.data[--work.count];
    if (piece.node < 0 || piece.node >= count) continue;
    const Line2& split = data[piece.node].line;
    if (split.length2() < 0.001) continue;
    const double d0 = split.distance(piece.a), d1 = split.distance(piece.b);
    // Sends a part to one side: below that child, or as that child.
    auto send = [&](bool front, const Vector2& a, const Vector2& b) {
      const int child = front ? data[piece.node].front : data[piece.node].back;
      if (child >= 0) {
        work.add(Piece{child, a, b});
      } else {
        // Appending may move the node array, so the index is made first and the parent looked up
        // afresh afterwards.
        const int made = appendNode(id, a, b);
        (front ? data[piece.node].front : data[piece.node].back) = made;
      }
    };
    const bool front0 = d0 > 0, front1 = d1 > 0;
    if (d0 == d1) {
      send(d0 > 0, piece.a, piece.b);
    } else if (front0 == front1) {
      send(front0, piece.a, piece.b);
    } else {
      // The ends lie on different sides, so d0 / (d0 - d1) is the fraction of the way to the line:
      // d0 = 3 and d1 = -1 cut at 3/4.
      const Vector2 m = piece.a + (piece.b - piece.a) * (d0 / (d0 - d1));
      send(front0, piece.a, m);
      send(front1, m, piece.b);
    }
  }
}

bool Line2BSP::closestHit(const Vector2& p, double maxDistance, int* id) const {
  if (count == 0) return false;
  return hasLineCloserThan(maxDistance, 0, p, id);
}

bool Line2BSP::hasLineCloserThan(double limit, int node, const Vector2& p, int* id) const {
  // Each frame is one visit of the recursive search: stage 0 tests the node
  // and descends to the near side, stage 1 decides on the far side.
  struct Frame {
    int node;
    int stage;
    double d;
  };
  qrArrayClass<Frame> stack;
  bool found = false;
  if (node >= 0 && node < count) stack.add(Frame{node, 0, 0.0});
  while (stack.count > 0) {
    Frame& f = stack.data[stack.count - 1];
    const Line2Node& n = data[f.node];
    if (f.stage == 0) {
      f.d = n.line.distance(p);
      if (limit > std::fabs(f.d)) {
        const double t = n.line.tValue(p);
        const double segment = t < 0 ? distance(p, n.line(0)) : t > 1 ? distance(p, n.line(1)) : std::fabs(f.d);
        if (limit > segment) {
          if (id) *id = n.id;
          limit = segment;
          found = true;
        }
      }
      // Set before the add below, which may move the stack's array and leave f dangling.
      f.stage = 1;
      const int nearSide = f.d > 0 ? n.front : n.back;
      if (nearSide >= 0 && nearSide < count) stack.add(Frame{nearSide, 0, 0.0});
    } else {
      // Nothing across the line is nearer than the line itself: if the near side lowered the limit
      // from 5 to 2, a line at distance 3 rules out its far side.
      const bool farWorth = f.d > 0 ? limit > f.d : limit > -f.d;
      const int farSide = f.d > 0 ? n.back : n.front;
      --stack.count;  // f is finished; the far side replaces it
      if (farWorth && farSide >= 0 && farSide < count) stack.add(Frame{farSide, 0, 0.0});
    }
  }
  return found;
}
