#include "scene/GeometryCmd.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/BoundedText.h"
#include "core/CommandIO.h"
#include "core/Registry.h"
#include "core/Vector3.h"
#include "geometry/GI_Element.h"
#include "geometry/GeometryInterface.h"
#include "scene/MeshRenumbering.h"

namespace {

constexpr int kTokenSize = 257;  // tokens of at most 256 characters

// The lists of an element, as the mesh holds them.
struct ElementView {
  int type, property, nv, nt, nn;
  int *v, *t, *n;

  ElementView(const GeometryInterface& mesh, int e) {
    mesh.getElement2(e, &type, &property, &nv, &v, &nt, &t, &nn, &n, nullptr);
  }
};

// Appends to the stream's line buffer. A long element goes on over several
// lines (tokens, not lines, make an element): breakIfLong, asked between
// tokens, writes out a line that has grown long.
class LineWriter {
 public:
  explicit LineWriter(CommandIO& stream) : io(stream), line(stream.buffer(), stream.bufferSize()) {}
  void add(const char* text) { line.append("%s", text); }
  void add(const char* format, int a) { line.append(format, a); }
  void breakIfLong() {
    if (line.room() < 128) flush();
  }
  void flush() {
    line.append("\n");
    io.writeInfo();
    line.clear();
  }

 private:
  CommandIO& io;
  BoundedText line;
};

// One decimal integer (with an optional sign) at p, advancing p. False when
// there are no digits or the value does not fit an int.
bool parseInt(const char*& p, int* value) {
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return false;
  long long v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    if (v > INT_MAX) return false;
  }
  *value = static_cast<int>(negative ? -v : v);
  return true;
}

// A corner token: "v", "v/t", "v//n" or "v/t/n". Absent indices are -1.
bool parseCorner(const char* token, int* v, int* t, int* n) {
  const char* p = token;
  *t = *n = -1;
  if (!parseInt(p, v)) return false;
  if (*p == 0) return true;
  if (*p++ != '/') return false;
  if (*p != '/' && !parseInt(p, t)) return false;
  if (*p == 0) return true;
  if (*p++ != '/') return false;
  if (*p >= '0' && *p <= '9' && !parseInt(p, n)) return false;
  return *p == 0;
}

GeometryCmd* asBlock(CommandEnabler* object) { return static_cast<GeometryCmd*>(object); }

}  // namespace

GeometryCmd::GeometryCmd(GeometryInterface* mesh) : target(mesh) { registerGeometryCommands(); }

GeometryCmd::GeometryCmd(GeometryInterface* mesh, CommandEnabler* blockOwner, CloseOwner close)
    : target(mesh), owner(blockOwner), closeOwner(close) {
  registerGeometryCommands();
}

Registry& GeometryCmd::commandRegistry() const {
  static Registry commands(4093);
  return commands;
}

void GeometryCmd::registerGeometryCommands() {
  registerCommand("v", vCommand);
  registerCommand("vt", vtCommand);
  registerCommand("vn", vnCommand);
  registerCommand("f3", f3Command);
  registerCommand("f4", f4Command);
  registerCommand("fn", fnCommand);
  registerCommand("l2", l2Command);
  registerCommand("l3", l3Command);
  registerCommand("l4", l4Command);
  registerCommand("ln", lnCommand);
  registerCommand("p", pCommand);
  registerCommand("pn", pnCommand);
  registerCommand("end", endCommand);
}

int GeometryCmd::saveState(CommandIO& io) const {
  const GeometryInterface& mesh = *target;
  const MeshRenumbering used(mesh, nullptr, nullptr);
  used.writeVectorLines(
      mesh, [&io](const char* keyword, const Vector3& p) { io.writeLine("%s %f %f %f\n", keyword, p.x, p.y, p.z); });
  io.writeLine("# %d vertices  %d texture vertices  %d normals\n", used.vertices.order.count, used.textures.order.count,
               used.normals.order.count);

  int written = 0;
  for (int e = 0; e < mesh.elementCount(); ++e) {
    if (!used.kept(e)) continue;
    const ElementView el(mesh, e);
    LineWriter line(io);
    static const char* const kCounted[3] = {"fn %d", "ln %d", "pn %d"};
    if (el.type == GeometryInterface::kPolygon && (el.nv == 3 || el.nv == 4))
      line.add(el.nv == 3 ? "f3" : "f4");
    else if (el.type == GeometryInterface::kLine && el.nv >= 2 && el.nv <= 4)
      line.add(el.nv == 2 ? "l2" : el.nv == 3 ? "l3" : "l4");
    else if (el.type == GeometryInterface::kPoint && el.nv == 1)
      line.add("p");
    else
      line.add(kCounted[el.type], el.nv);
    line.add(" %d", el.property);
    for (int k = 0; k < el.nv; ++k) {
      line.breakIfLong();
      line.add(" %d", used.vertices.number.data[el.v[k]]);
      if (el.nt > 0) line.add("/%d", used.textures.number.data[el.t[k]]);
      if (el.nn > 0) {
        if (el.nt == 0) line.add("/");
        line.add("/%d", used.normals.number.data[el.n[k]]);
      }
    }
    line.flush();
    ++written;
  }
  io.writeLine("# %d elements\n", written);
  return 0;
}

namespace {

int readPoint(CommandIO& io, Vector3* p) {
  if (io.getVector(p) != 0) return -1;
  // A coordinate that is not a finite number would spread through bounds,
  // normals and every renderer's arithmetic.
  if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z)) return -1;
  return 0;
}

}  // namespace

int GeometryCmd::vCommand(CommandIO& io, CommandEnabler* object) {
  Vector3 p;
  if (readPoint(io, &p) != 0) return -1;
  asBlock(object)->target->addVertex(p);
  return 0;
}

int GeometryCmd::vtCommand(CommandIO& io, CommandEnabler* object) {
  Vector3 p;
  if (readPoint(io, &p) != 0) return -1;
  asBlock(object)->target->addTextureVertex(p);
  return 0;
}

int GeometryCmd::vnCommand(CommandIO& io, CommandEnabler* object) {
  Vector3 p;
  if (readPoint(io, &p) != 0) return -1;
  asBlock(object)->target->addNormal(p);
  return 0;
}

int GeometryCmd::elementCommand(CommandIO& io, CommandEnabler* object, int type, int n) {
  GeometryInterface* mesh = asBlock(object)->target;
  if (n < 0 && (io.getInt(&n) != 0 || n < 1 || n > kMaxCorners)) return -1;
  int property;
  if (io.getInt(&property) != 0) return -1;
  GI_Element element(mesh, type);
  element.begin();
  element.setProperty(property);
  const int vertices = mesh->vertexCount(), textures = mesh->textureVertexCount(), normals = mesh->normalCount();
  bool inside = true;
  char token[kTokenSize];
  // Every corner is read, also after an index outside the mesh, so that the
  // next line starts where it should; a token that is no corner at all may
  // be the next keyword and ends the line at once.
  for (int k = 0; k < n; ++k) {
    int v, t, nr;
    if (io.getToken(token, sizeof token) != 0 || !parseCorner(token, &v, &t, &nr)) return -1;
    inside = inside && v >= 0 && v < vertices && t < textures && nr < normals;
    if (!inside) continue;
    element.addVertex(v);
    if (t >= 0) element.addTextureVertex(t);
    if (nr >= 0) element.addNormal(nr);
  }
  if (!inside) return -1;
  element.end();
  return 0;
}

int GeometryCmd::f3Command(CommandIO& io, CommandEnabler* o) { return elementCommand(io, o, 0, 3); }
int GeometryCmd::f4Command(CommandIO& io, CommandEnabler* o) { return elementCommand(io, o, 0, 4); }
int GeometryCmd::fnCommand(CommandIO& io, CommandEnabler* o) { return elementCommand(io, o, 0, -1); }
int GeometryCmd::l2Command(CommandIO& io, CommandEnabler* o) { return elementCommand(io, o, 1, 2); }
int GeometryCmd::l3Command(CommandIO& io, CommandEnabler* o) { return elementCommand(io, o, 1, 3); }
int GeometryCmd::l4Command(CommandIO& io, CommandEnabler* o) { return elementCommand(io, o, 1, 4); }
int GeometryCmd::lnCommand(CommandIO& io, CommandEnabler* o) { return elementCommand(io, o, 1, -1); }
int GeometryCmd::pCommand(CommandIO& io, CommandEnabler* o) { return elementCommand(io, o, 2, 1); }
int GeometryCmd::pnCommand(CommandIO& io, CommandEnabler* o) { return elementCommand(io, o, 2, -1); }

int GeometryCmd::endCommand(CommandIO& io, CommandEnabler* object) {
  char word[kTokenSize];
  if (io.getToken(word, sizeof word) != 0) return -1;
  GeometryCmd* block = asBlock(object);
  if (std::strcmp(word, "GeometryCmd") == 0) {
    io.stackPop();
    return 0;
  }
  // The owner's own end while the block is open: the block was cut short.
  // Both close, so that the lines after them reach the scene again.
  if (block->owner && block->closeOwner && std::strcmp(word, block->owner->className()) == 0) {
    CommandEnabler* owner = block->owner;
    CloseOwner close = block->closeOwner;
    io.stackPop();
    io.setErrorMsg("Scene error: mesh block of <<%s>> not closed at byte %d.", word, io.curPos());
    close(owner, io);  // deletes the block: nothing of it is touched after this
    return 0;
  }
  return -1;
}
