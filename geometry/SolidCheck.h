// Whether a mesh is a closed solid, as an extruded object must be: its
// positions welded within a small share of its size, every directed edge
// used once and its reverse once (closed, every face turned the same way),
// the signed volume positive (turned outward), and no face that spans no
// area. Used by the tests and by the tools that sweep fonts and styles.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "geometry/ObjDB.h"

struct SolidCheck {
  int faces = 0;            // polygon elements with three or more corners after welding
  int openEdges = 0;        // directed edges used other than once, or whose reverse is
  int degenerateFaces = 0;  // polygon elements left without area by the weld
  double volume = 0;        // signed: positive when the faces turn outward
  double weld = 0;          // the distance within which positions were one
  // The first few open edges (welded positions, as they run), to find where.
  std::vector<std::pair<Vector3, Vector3>> openSample;

  bool closed() const { return faces > 0 && openEdges == 0; }
  bool outward() const { return volume > 0; }
  bool solid() const { return closed() && outward() && degenerateFaces == 0; }
  // "closed outward solid, volume ..." or what is wrong with it.
  std::string describe() const;
};
void PrintTo(const SolidCheck& check, std::ostream* os);

// The check with positions welded within weldShare of the mesh's largest
// extent (0: only equal positions are one point).
SolidCheck checkSolid(const ObjDB& mesh, double weldShare = 1e-6);

// The polygon elements with their corners mapped to positions welded within
// `tolerance` (0: only equal positions), repeats in a row dropped; elements
// left with fewer than three corners go (counted in *collapsed when given).
std::vector<std::vector<int>> weldedFaces(const ObjDB& mesh, double tolerance, int* collapsed = nullptr);

// The signed volume enclosed by the polygon elements (positive when they
// turn outward), measured about the centre of the mesh's box.
double signedVolume(const ObjDB& mesh);
