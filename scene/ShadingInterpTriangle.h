// ShadingInterpTriangle: the interpolation record of one rendered triangle.
//
// Every quantity is stored as a base and two edges, so that its value at the
// barycentric weights (a, b) is base + a·edge0 + b·edge1: corner 0 of the
// triangle has the weights (1, 0), the second corner (0, 1), the third (0, 0).
// Objects fill it completely (Object::getShadingInterpTriangle); the
// renderer evaluates it per sample.
#pragma once

#include "core/Vector3.h"

class Object;
class SurfaceMaterial;
struct ShadingInfo;

struct ShadingInterpTriangle {
  // The fields every sample reads come first and together, then those that
  // some samples read in the order they are read: a sample of a flat,
  // textured triangle reads the first 208 bytes alone.
  Vector3 posEdge0 = Vector3::zero();
  Vector3 posEdge1 = Vector3::zero();
  Vector3 posBase = Vector3::zero();
  int wanted = 0;
  bool backFacing = false;
  // Set by keepFlatNormal: every sample's normal is unitNormal, and the
  // unit vector of that is unitOfUnitNormal, both to the bit.
  bool flatNormal = false;
  Object* object = nullptr;  // not owned
  Vector3 unitNormal = Vector3::zero();
  Vector3 unitOfUnitNormal = Vector3::zero();
  Vector3 uvEdge0 = Vector3::zero();
  Vector3 uvEdge1 = Vector3::zero();
  Vector3 uvBase = Vector3::zero();
  Vector3 normEdge0 = Vector3::zero();
  Vector3 normEdge1 = Vector3::zero();
  Vector3 normBase = Vector3::zero();
  SurfaceMaterial* material = nullptr;  // not owned
  Vector3 uGradEdge0 = Vector3::zero();
  Vector3 uGradEdge1 = Vector3::zero();
  Vector3 uGradBase = Vector3::zero();
  Vector3 vGradEdge0 = Vector3::zero();
  Vector3 vGradEdge1 = Vector3::zero();
  Vector3 vGradBase = Vector3::zero();

  // Fills the sample at the weights (a, b): facing, position and unit normal
  // always; with the wanted bits the gradients (not normalised), the (u, v)
  // box over the four footprint corners whose weights cornerA and cornerB
  // hold, and the corner positions with their unit normals.
  void getInfo(ShadingInfo& sample, double a, double b, const double* cornerA, const double* cornerB) const;
  // Whether getInfo reads cornerA and cornerB: only for the footprint and
  // the corners, so a renderer need not work the corners' weights out for
  // the other triangles.
  bool readsCorners() const;
  // Once the normal's base and edges are filled: whether every sample's
  // normal comes out the same, made once here if so.
  void keepFlatNormal();
};
