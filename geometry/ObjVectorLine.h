// The "v", "vt" and "vn" lines of the OBJ writers: each number in the
// shortest form that reads back as the same double, in the C locale
// whatever the user's locale, so that a written mesh reads back unchanged.
#pragma once

#include "core/Vector3.h"

// Enough for a keyword, three numbers and a line end of up to 4 characters.
constexpr int kObjVectorLineSize = 96;

// Writes "keyword x y z" and the line end into the buffer (at least
// kObjVectorLineSize bytes) and answers its length.
int formatObjVector(char* buffer, const char* keyword, const Vector3& p, const char* lineEnd);
