#include "render/software/Fragments.h"

#include <ostream>

#include "render/software/TileTriangle.h"

void PrintTo(const SubPixelCoverage& f, std::ostream* os) {
  *os << "fragment{id " << f.id << ", depth " << f.depth << ", opaque " << f.opaque << ", fading " << f.fading
      << ", object " << f.objectIndex << (f.next ? ", more" : "") << "}";
}

void PrintTo(const PixelCoverage& r, std::ostream* os) {
  *os << "coverage{id " << r.id << ", share " << r.coverage << ", s " << r.s << ", t " << r.t
      << (r.next ? ", beside" : "") << (r.behind ? ", behind" : "") << "}";
}

void PrintTo(const TileTriangle& t, std::ostream* os) {
  *os << "triangle{(" << t.points[0].x << ", " << t.points[0].y << ") (" << t.points[1].x << ", " << t.points[1].y
      << ") (" << t.points[2].x << ", " << t.points[2].y << "), element " << t.origins.element << "/"
      << t.origins.subTriangle << ", flags " << t.origins.flags << "}";
}
