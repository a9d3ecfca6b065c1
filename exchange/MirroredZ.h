// The model files' z axis points the other way from the scene's: a point
// (x, y, z) of the scene is (x, y, -z) in the file and back.
#pragma once

#include "core/Vector3.h"

inline Vector3 mirroredZ(const Vector3& v) { return Vector3(v.x, v.y, -v.z); }
