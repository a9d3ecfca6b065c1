/*
 * Reads, writes and edits a set of outlines and flattens them into a Geo2Interface. Stored blocks
 * come in through the command table: begin appends an outline and pushes it on the reader's stack,
 * end pops that stack, and infileObj adds outlines taken from a mesh. Everything works on the one
 * outlines array, and the editing methods change its curves in place.
 */
#include "geometry/InputProfile2.h"

#include <cstring>

#include "core/AFileSpec.h"
#include "core/CommandIO.h"
#include "core/Registry.h"
#include "geometry/ObjDB.h"
#include "geometry/read_obj.h"

namespace {

// The cast is unchecked, so the handlers below may only be run on an InputProfile2.
InputProfile2& self(CommandEnabler* object) { return *static_cast<InputProfile2*>(object); }

// A file location token of up to 260 characters.
constexpr int kLocationSize = 261;

int readBegin(CommandIO& io, CommandEnabler* object) {
  char word[CommandIO::kTokenSize];
  const int status = io.getToken(word, sizeof word);
  qrArrayClass<CompositeCurve2>& outlines = self(object).outlines;
  CompositeCurve2 fresh;
  outlines.add(fresh);
  if (status != 0 || std::strcmp(word, "CompositeCurve2") != 0) return -1;
  // Pushes the entry stored in the array, not the local fresh, which ends with this call.
  io.stackPush(&outlines.data[outlines.count - 1]);
  return 0;
}

int readEnd(CommandIO& io, CommandEnabler* object) {
  (void)object;
  char word[CommandIO::kTokenSize];
  // A closing word other than this class's name answers -1 and leaves the stack as it was.
  if (io.getToken(word, sizeof word) != 0 || std::strcmp(word, "InputProfile2") != 0) return -1;
  io.stackPop();
  return 0;
}

int readObj(CommandIO& io, CommandEnabler* object) {
  char location[kLocationSize];
  if (io.getToken(location, sizeof location) != 0) return -1;
  return self(object).importObj(location);
}

int readIllustrator(CommandIO& io, CommandEnabler*) {
  char location[kLocationSize];
  io.getToken(location, sizeof location);
  return -1;
}

}  // namespace

Registry& InputProfile2::commands() {
  // Built on the first call and kept until the process ends. The handlers are stored as void
  // pointers, so they must be cast back to this exact signature before being called.
  static Registry* table = [] {
    auto* r = new Registry(16);
    r->registerThis("begin", reinterpret_cast<void*>(&readBegin));
    r->registerThis("end", reinterpret_cast<void*>(&readEnd));
    r->registerThis("infileObj", reinterpret_cast<void*>(&readObj));
    r->registerThis("infileIllustrator", reinterpret_cast<void*>(&readIllustrator));
    return r;
  }();
  return *table;
}

Registry& InputProfile2::commandRegistry() const { return commands(); }

InputProfile2::InputProfile2() { outlines.step = 2; }

InputProfile2::InputProfile2(const InputProfile2& other) : InputProfile2() { *this = other; }

InputProfile2::InputProfile2(const InputProfile2* other) : InputProfile2() {
  // A null source gives an empty profile.
  if (other) *this = *other;
}

InputProfile2& InputProfile2::operator=(const InputProfile2& other) {
  // Without this test, reset would empty the source before it is copied.
  if (this == &other) return *this;
  reset();
  for (int i = 0; i < other.outlines.count; ++i) outlines.add(other.outlines.data[i]);
  return *this;
}

int InputProfile2::saveState(CommandIO& io) const {
  for (int i = 0; i < outlines.count; ++i) {
    // The first outline that fails ends the writing, and its result is passed on.
    const int result = outlines.data[i].saveWrappedState(io);
    if (result != 0) return result;
  }
  return 0;
}

void InputProfile2::reset() {
  for (int i = 0; i < outlines.count; ++i) outlines.data[i].reset();
  outlines.count = 0;
  outlines.resize(0);
}

void InputProfile2::append(const InputProfile2& other, double dx, double dy) {
  // Appending to itself would raise other.outlines.count with every add, so the loop below would
  // never reach its end; a copy keeps the bound fixed.
  if (&other == this) {
    const InputProfile2 copy(other);
    append(copy, dx, dy);
    return;
  }
  for (int i = 0; i < other.outlines.count; ++i) {
    CompositeCurve2 outline;
    outline.append(other.outlines.data[i], dx, dy);
    outlines.add(outline);
  }
}

void InputProfile2::scale(double sx, double sy) {
  for (int i = 0; i < outlines.count; ++i)
    for (int c = 0; c < outlines.data[i].curves.count; ++c) outlines.data[i].curves.data[c].scale(sx, sy);
}

void InputProfile2::offset(double dx, double dy) {
  for (int i = 0; i < outlines.count; ++i)
    for (int c = 0; c < outlines.data[i].curves.count; ++c) outlines.data[i].curves.data[c].offset(dx, dy);
}

// Moves points lying close to (0, 0) or (0, 100) exactly onto them, then measures, so the lengths
// belong to the moved points. For example (0.3, -0.2) becomes (0, 0) and (0.3, 99.97) becomes (0,
// 100), while (0.3, 99.9) stays because the upper band begins at 99.95. The stored points
// themselves are changed.
void InputProfile2::computeLengths() {
  auto within = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
  for (int i = 0; i < outlines.count; ++i)
    for (int c = 0; c < outlines.data[i].curves.count; ++c) {
      Curve2& curve = outlines.data[i].curves.data[c];
      for (int k = 0; k < curve.points(); ++k) {
        Vector2& p = curve.getPointRef(k);
        if (within(p.x, -0.5, 0.5) && within(p.y, -0.5, 0.5))
          p = Vector2(0, 0);
        else if (within(p.x, -0.5, 0.5) && within(p.y, 99.95, 100.5))
          p = Vector2(0, 100);
      }
      curve.computeLength();
    }
}

// Looks for the first open outline that starts higher than it ends, with both ends at y of 0 or
// more; a head at y 100 and a tail at y 0 qualify. All outlines are then reversed together, closed
// ones included, which keeps their directions relative to each other. The search stops there,
// since a second pass of reversals would undo the first.
void InputProfile2::validateDirection() {
  for (int i = 0; i < outlines.count; ++i) {
    const CompositeCurve2& o = outlines.data[i];
    if ((o.closed & CompositeCurve2::kClosed) || o.curves.count == 0) continue;
    Vector2 head, tail;
    o.curves.data[0].head(&head, nullptr);
    o.curves.data[o.curves.count - 1].tail(&tail, nullptr);
    if (head.y >= 0 && tail.y >= 0 && head.y > tail.y) {
      for (int j = 0; j < outlines.count; ++j) outlines.data[j].reverseDirection();
      break;
    }
  }
  computeLengths();
}

// Builds a square frame with walls 0.1 thick: the outer ring spans 0 to 0.9, the inner one 0.1 to
// 0.8. The fifth point of each ring repeats the first to close it. The caller owns the result.
InputProfile2* InputProfile2::createEmptyBox() {
  auto* box = new InputProfile2();
  CompositeCurve2 outline;
  const Vector2 outer[] = {{0, 0}, {0.9, 0}, {0.9, 0.9}, {0, 0.9}, {0, 0}};
  const Vector2 inner[] = {{0.1, 0.1}, {0.8, 0.1}, {0.8, 0.8}, {0.1, 0.8}, {0.1, 0.1}};
  for (const Vector2* ring : {outer, inner}) {
    Curve2 c;
    for (int k = 0; k < 5; ++k) c.appendPoint(ring[k]);
    outline.curves.add(c);
  }
  box->outlines.add(outline);
  return box;
}

int InputProfile2::polylineFlatten(double flatness, double crease, Geo2Interface* output) const {
  for (int i = 0; i < outlines.count; ++i) {
    const int result = outlines.data[i].polylineFlatten(flatness, crease, output);
    if (result != 0) return result;
  }
  return 0;
}

int InputProfile2::importObj(const char* displayableLocation) {
  AFileSpec location(displayableLocation, true);
  ObjDB mesh;
  // No outline has been added yet at this point, so a failed read leaves the profile unchanged.
  if (read_obj(mesh, nullptr, location, nullptr) < 0) return -1;
  for (int e = 0; e < mesh.elementCount(); ++e) {
    int type, property, nv, nt, nn, group;
    int *v, *t, *n;
    mesh.getElement2(e, &type, &property, &nv, &v, &nt, &t, &nn, &n, &group);
    Curve2 curve;
    curve.flags = Curve2::kClosed;
    for (int k = 0; k < nv; ++k) {
      const int index = v[k];
      // A corner whose index lies outside the mesh is dropped, and the outline goes on with the
      // remaining ones.
      if (index < 0 || index >= mesh.vertexCount()) continue;
      const Vector3& p = mesh.getVertex(index);
      // The outline is the element seen along the z axis: z is discarded.
      curve.appendPoint(Vector2(p.x, p.y));
    }
    curve.computeLength();
    CompositeCurve2 outline;
    outline.closed = CompositeCurve2::kClosed;
    outline.curves.add(curve);
    outlines.add(outline);
  }
  return 0;
}
