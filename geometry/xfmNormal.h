#pragma once

#include "core/Matrix4.h"

// Component i is the dot product of row i of the matrix's upper-left 3×3 with
// the vector: with the inverse of a world matrix (row vectors) it turns a
// normal into world space.
inline Vector3 xfmNormal(const Matrix4& m, const Vector3& n) {
  return Vector3(m.m[0][0] * n.x + m.m[0][1] * n.y + m.m[0][2] * n.z,
                 m.m[1][0] * n.x + m.m[1][1] * n.y + m.m[1][2] * n.z,
                 m.m[2][0] * n.x + m.m[2][1] * n.y + m.m[2][2] * n.z);
}
