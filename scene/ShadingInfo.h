// ShadingInfo: one shading sample of the software renderer.
//
// The renderer names the triangle (element, fan triangle, facing); the
// material says which interpolants it wants; the object's interpolation
// record (ShadingInterpTriangle) fills the surface values at the sample.
#pragma once

#include "core/Matrix4.h"
#include "core/Vector3.h"

struct ShadingInfo {
  // Bits of `wanted`.
  static constexpr int kWantFootprint = 1;  // uvMin and uvMax
  static constexpr int kWantGradients = 2;  // texCoord and texCoord2
  static constexpr int kWantCorners = 4;    // cornerPositions and cornerNormals

  int element = 0;      // mesh element of the sample
  int subTriangle = 0;  // fan triangle k: the element's corners 0, k + 1, k + 2
  int backFacing = 0;   // non-zero when the triangle faces away from the eye
  int wanted = 0;       // interpolants the material needs
  Vector3 eye = Vector3::zero();
  Matrix4 cameraMatrix = Matrix4::identity();
  bool cameraSet = false;  // eye and cameraMatrix hold the render camera
  Vector3 position = Vector3::zero();
  Vector3 normal = Vector3::zero();
  Vector3 uvMin = Vector3::zero();  // (u, v, 0) box of the pixel footprint
  Vector3 uvMax = Vector3::zero();
  Vector3 texCoord = Vector3::zero();
  Vector3 texCoord2 = Vector3::zero();
  Vector3 cornerPositions[4] = {Vector3::zero(), Vector3::zero(), Vector3::zero(), Vector3::zero()};
  Vector3 cornerNormals[4] = {Vector3::zero(), Vector3::zero(), Vector3::zero(), Vector3::zero()};
  // unitOfNormal is unit(normalOfUnit) to the bit, for a shader whose normal
  // has normalOfUnit's bits: the samples of a flat triangle share it.
  // Whoever sets one sets both.
  Vector3 normalOfUnit = Vector3::zero();
  Vector3 unitOfNormal = Vector3::zero();
};
