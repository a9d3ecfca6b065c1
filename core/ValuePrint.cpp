// How the core value types read in a failing test's message.
#include <ostream>

#include "core/Bounds2.h"
#include "core/Bounds3.h"
#include "core/Matrix4.h"
#include "core/Vector2.h"
#include "core/Vector3.h"

namespace {

// Enough digits to tell apart values that a tolerance would not.
std::ostream& precise(std::ostream* os) {
  os->precision(12);
  return *os;
}

}  // namespace

void PrintTo(const Vector2& v, std::ostream* os) { precise(os) << '(' << v.x << ", " << v.y << ')'; }

void PrintTo(const Vector3& v, std::ostream* os) { precise(os) << '(' << v.x << ", " << v.y << ", " << v.z << ')'; }

void PrintTo(const Bounds2& b, std::ostream* os) {
  precise(os) << "x [" << b.minX << ", " << b.maxX << "] y [" << b.minY << ", " << b.maxY << ']';
}

void PrintTo(const Bounds3& b, std::ostream* os) {
  precise(os) << "x [" << b.minX << ", " << b.maxX << "] y [" << b.minY << ", " << b.maxY << "] z [" << b.minZ << ", "
              << b.maxZ << ']';
}

void PrintTo(const Matrix4& m, std::ostream* os) {
  precise(os) << '[';
  for (int i = 0; i < 4; ++i) {
    *os << (i ? "; " : "");
    for (int j = 0; j < 4; ++j) *os << (j ? " " : "") << m.m[i][j];
  }
  *os << ']';
}
