/*
 * Writes scene meshes as OBJ text into one output file. The export opens the file, walks the
 * objects and, for each pass of an object, fetches its geometry, prints the vertices, texture
 * vertices and normals, and then prints the elements group by group. OBJ indices count through the
 * whole file, so a shared record of offsets moves on after each written pass and shifts the
 * indices of the next one. A failed write raises a flag on the text writer; the loops stop on it,
 * and the closing step is handed that flag.
 */
#include "exchange/VeskExportObj.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/AFile.h"
#include "core/Diagnostics.h"
#include "core/WaitCursor.h"
#include "exchange/ExportFile.h"
#include "exchange/ExportPasses.h"
#include "geometry/ElementView.h"
#include "geometry/GeometryInterface.h"
#include "geometry/ObjTextWriter.h"
#include "geometry/xfmNormal.h"
#include "platform/memory/MacTypes.h"
#include "scene/Object.h"

namespace {

constexpr long kWriteBuffer = 512000;
constexpr int kSlots = 6;
// Far beyond any ordinary face, and far below what the OBJ reader takes in one line.
constexpr size_t kLongestLine = size_t(1) << 20;

// The OBJ export's lines: formatted text and the caller's line end.
class Out : public ObjTextWriter {
 public:
  using ObjTextWriter::ObjTextWriter;
  void put(const std::string& s) { ObjTextWriter::put(s.data(), static_cast<long>(s.size())); }
  using ObjTextWriter::put;
  // The format attribute counts the implicit `this` as argument 1, so the format string is 2 and
  // the values begin at 3.
  void line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    vprint(format, args);
    va_end(args);
    end();
  }
};

int writeGroup(Out& out, const GeometryInterface& mesh, int slot, const char* name, int vertexBase, int textureBase,
               int normalBase) {
  std::string group = name;
  for (char& c : group)
    if (c == ' ') c = '_';
  out.line("#");
  out.put("g " + group);  // whole: a name may be longer than a formatted line
  out.end();
  out.line("#");
  static const char* const kKeyword[3] = {"f", "l", "p"};
  ElementView e;
  std::string text;
  char number[40];
  for (int i = 0; i < mesh.elementCount() && !out.failed; ++i) {
    // The type indexes kKeyword, so anything outside 0 to 2 has to be dropped before the lookup.
    if (!e.read(mesh, i) || e.type < 0 || e.type > 2 || e.count == 0) continue;
    if (slot != -1 && e.property != slot) continue;
    text = kKeyword[e.type];
    for (int k = 0; k < e.count; ++k) {
      // With all bases 1, a corner with vertex 4, texture 2 and normal 7 becomes " 5/3/8", without
      // textures " 5//8", and without normals " 5/3". Three full-length ints with their separators
      // still fit the 40 characters.
      int n = std::snprintf(number, sizeof number, " %d", e.vertices[k] + vertexBase);
      if (e.textures) n += std::snprintf(number + n, sizeof number - n, "/%d", e.textures[k] + textureBase);
      if (e.normals)
        std::snprintf(number + n, sizeof number - n, e.textures ? "/%d" : "//%d", e.normals[k] + normalBase);
      text += number;
      // The test on k keeps a backslash from following the last corner, where it would join the
      // next statement to this element.
      if (text.size() > kLongestLine && k + 1 < e.count) {
        // The element goes on over a backslashed line end.
        out.put(text + " \\");
        out.end();
        text.clear();
      }
    }
    out.put(text);
    out.end();
  }
  return out.failed ? -1 : 0;
}

// The polygons of each slot: counts[0] those without one, counts[1 + s] slot s.
bool countPolygons(const GeometryInterface& mesh, int (&counts)[kSlots + 1]) {
  for (int& c : counts) c = 0;
  ElementView e;
  bool any = false;
  for (int i = 0; i < mesh.elementCount(); ++i) {
    // The property becomes an array index shifted by one, so -1 lands in counts[0] and 5 in
    // counts[6]; values outside that range would write past the array.
    if (!e.read(mesh, i) || e.type != GeometryInterface::kPolygon || e.property < -1 || e.property >= kSlots) continue;
    ++counts[e.property + 1];
    any = true;
  }
  return any;
}

struct Bases {
  int vertex = 1, texture = 1, normal = 1;
};

// Vertices come first and groups after them, both from the same mesh. A mesh without countable
// polygons returns before writing a line, and so leaves the bases alone.
void writePass(Out& out, Object* object, const GeometryInterface& mesh, int pass, bool cycling, bool bake,
               Bases& bases) {
  int counts[kSlots + 1];
  if (!countPolygons(mesh, counts)) {
    Diagnostics::report("OBJ export: \"%s\" has no polygon to export, left out.", object->name());
    return;
  }
  out.line("# Object '%s'", object->name());
  out.line("#");
  out.line("# %d vertices.", mesh.vertexCount());
  out.line("# %d texture vertices.", mesh.textureVertexCount());
  out.line("# %d normals.", mesh.normalCount());
  out.line("# %d polygons.", mesh.elementCount());
  out.line("#");
  const Matrix4 world = bake ? object->worldMatrix() : Matrix4::identity();
  const Matrix4 normalMatrix = inverse(world);
  // The whole vertex list is written, even where no group uses a vertex, because the elements
  // index into the complete mesh.
  for (int i = 0; i < mesh.vertexCount(); ++i) out.vector("v", bake ? world * mesh.getVertex(i) : mesh.getVertex(i));
  for (int i = 0; i < mesh.textureVertexCount(); ++i) out.vector("vt", mesh.getTextureVertex(i));
  for (int i = 0; i < mesh.normalCount(); ++i)
    out.vector("vn", bake ? unit(xfmNormal(normalMatrix, mesh.getNormal(i))) : mesh.getNormal(i));

  char name[600];
  if (counts[1] + counts[2] + counts[3] + counts[4] + counts[5] + counts[6] == 0) {
    // Only polygons without a slot: one group of the whole mesh.
    if (cycling)
      std::snprintf(name, sizeof name, "%s-Frame %d", object->name(), pass);
    else
      std::snprintf(name, sizeof name, "%s", object->name());
    writeGroup(out, mesh, -1, name, bases.vertex, bases.texture, bases.normal);
  } else {
    for (int s = 0; s < kSlots; ++s) {
      if (counts[s + 1] == 0) continue;
      if (cycling)
        std::snprintf(name, sizeof name, "%s-Frm%d-Section %d", object->name(), pass, s + 1);
      else
        std::snprintf(name, sizeof name, "%s-Section %d", object->name(), s + 1);
      writeGroup(out, mesh, s, name, bases.vertex, bases.texture, bases.normal);
    }
  }
  // Only now may the bases move, since the groups above needed the old values: after a first mesh
  // of 8 vertices the next one starts at 9.
  bases.vertex += mesh.vertexCount();
  bases.texture += mesh.textureVertexCount();
  bases.normal += mesh.normalCount();
}

}  // namespace

// Appends to a file the caller has already opened and leaves it open. The bases are the file-wide
// numbers of the mesh's first vertex, texture vertex and normal, so they start at 1.
int write_obj_group(AFile& file, const GeometryInterface& mesh, int slot, const char* name, int vertexBase,
                    int textureBase, int normalBase, bool, const char* lineEnd) {
  Out out(file, lineEnd);
  return writeGroup(out, mesh, slot, name, vertexBase, textureBase, normalBase);
}

int VeskExportObj(AFileSpec& file, const qrArrayClass<Object*>& objects, int detail, bool bake, const char* lineEnd) {
  AFile output(&file);
  char shown[AFileSpec::kNameSize];
  file.getFileName(shown, sizeof shown);
  if (output.openFileWrite(FourCC("TEXT"), FourCC("HVN1"), kWriteBuffer) != 0) {
    Diagnostics::report("Cannot open '%s'.", shown);
    return -1;
  }
  Out out(output, lineEnd);
  out.line("#");
  out.line("# *** Halvoren Orbixandrel generated OBJ file ***");
  out.line("#");
  WaitCursor cursor(true);
  Bases bases;
  for (int i = 0; i < objects.count && !out.failed; ++i) {
    Object* object = objects.data[i];
    bool cycling = false;
    // Called only for the cycling flag, which decides whether group names carry a frame number.
    exportPassCount(object, &cycling);
    forEachExportPass(object, [&](int frame) {
      const GeometryInterface* mesh = object->geometry(detail, nullptr);
      // A missing or empty mesh is passed over without a report. The failure test is needed here
      // as well because the outer loop can't end the passes of the current object.
      if (!mesh || mesh->elementCount() == 0 || out.failed) return;
      cursor.SpinCursor(0);
      writePass(out, object, *mesh, frame + 1, cycling, bake, bases);
    });
  }
  return finishExportFile(output, out.failed, "OBJ export", shown);
}
