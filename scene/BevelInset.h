// How far the bevels may move a face's loops sideways. A bevel that insets
// a loop by more than half a stroke's width carries its ring across the
// middle of the stroke: the ring folds over itself there, or runs into the
// ring of another loop, and the solid turns inside out (its volume shrinks
// below nothing, or swells as the folded parts count twice). Moving out,
// the offsetting's fold repair pulls most folds back, but it leaves some
// (a notch that closes far along the loop) and nothing keeps two loops that
// grow into each other apart. Such a bevel is narrowed instead, loop by
// loop (a thin accent keeps its letter's bevel as it is), to a little less
// than the share of its width at which every ring still stands clear.
#pragma once

#include "core/qrArrayClass.h"
#include "scene/FaceOutline.h"

// How far a side's rings move: the most inward (0 or below) and the most
// outward (0 or above) distance of its paths, in model units, and how the
// sweep places them (method 0 blends each ring between the loop and one
// ring at the farthest distance, method 1 offsets every ring).
struct BevelReach {
  double inward = 0, outward = 0;
};

// Per loop, the share of its bevel's width to build with: 1 where the rings
// of the loop's side (outer loops, 0 deep, the perimeter; the others the
// holes) stand clear all the way.
void bevelWidthShares(const qrArrayClass<OutlineLoop>& loops, const BevelReach& perimeter, const BevelReach& holes,
                      int method, int mitreFan, qrArrayClass<double>& shares);

// The ring of every loop at its target distance as the sweep places it
// (method 0: a blend between the loop and its ring at the fast distance;
// 0 leaves the loop as it is), and whether they all keep their edges'
// directions (an edge the fold repair shrank to nothing included) and cross
// neither themselves nor, unless `alone` names one loop to look at by
// itself, each other, each ring inside the rings its loop was inside.
bool ringsStandClear(const qrArrayClass<OutlineLoop>& loops, const qrArrayClass<double>& fast,
                     const qrArrayClass<double>& target, int method, int mitreFan, int alone = -1);
