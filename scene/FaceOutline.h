// The face of an extruded object on its way to caps and bevels: the
// flattened face profile read into an outline, oriented, offset by the
// style's front-face offset (with sharp corners doubled so the bevel can give
// each copy its own edge's normal) and freed of spikes.
#pragma once

#include "geometry/Shape2DB.h"
#include "geometry/PolyShape2.h"

// What the preparation reads of the object and its style.
struct FaceSettings {
  double frontFaceOffset = 0;
  double spikeAngle = 0;
  double pullBackDistance = 0;
  double hardShadingAngle = 40;  // degrees; 0 or below doubles every turning corner
  int mitreFan = 2;
};

// Why a face gave no outline.
enum class FaceOutcome {
  kLoops,        // at least one loop
  kNoLoop,       // no element of three points or more with its normals
  kUnionFailed,  // the offset loops could not be merged into one outline
};

// Offsets smaller than this (either sign) are replaced by +kMinimumFrontOffset:
// the cap and the first bevel ring must never share an edge exactly.
inline constexpr double kMinimumFrontOffset = 0.03;

// Reads every element of the flattened face (three points or more, one
// normal per point) into the outline, each loop starting at its lowest point,
// then orients, offsets and de-spikes it.
FaceOutcome prepareFaceOutline(const Shape2DB& flat, const FaceSettings& settings, PolyShape2& outline);

// Replaces the outline by its offset: every loop moved by `offset`,
// overlapping loops merged, corners turning by more than `angle` degrees
// doubled. 0, or -1 when the loops cannot be merged (the outline is then left as it was).
int offsetFrontFace(PolyShape2& outline, double offset, double angle, int mitreFan);

// The points of every loop of an outline with its nesting depth (0 outer,
// 1 hole, ...), read out of a copy oriented by orientHoles.
struct OutlineLoop {
  qrArrayClass<Vector2> points;
  int depth = 0;
};
void takeLoops(PolyShape2& outline, qrArrayClass<OutlineLoop>& loops);
