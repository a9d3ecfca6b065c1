/*
 * Exports scene objects by building the whole 3D Studio file in a ThreeDSChunkBuffer and writing
 * it to disk in one call at the end. VeskWrite3DS() opens the main and editor chunks, adds the
 * material table, then prepares and appends a mesh for each export pass of each object. A chunk's
 * length is patched when it ends, so a chunk must be ended before its next sibling begins. Size
 * limits are checked before the output file is opened, so an export that is too large leaves the
 * disk untouched.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/AFile.h"
#include "core/Diagnostics.h"
#include "core/UserAlerts.h"
#include "core/WaitCursor.h"
#include "exchange/ExportFile.h"
#include "exchange/ExportPasses.h"
#include "exchange/ThreeDSChunkBuffer.h"
#include "exchange/ThreeDSChunks.h"
#include "exchange/Vesk3DS.h"
#include "geometry/ElementView.h"
#include "geometry/MeshConversions.h"
#include "geometry/ObjDB.h"
#include "materials/MaterialX.h"
#include "platform/memory/MacTypes.h"
#include "scene/Object.h"

using namespace ThreeDS;

namespace {

// The material slots looked at per object. A triangle's property is matched against the slot
// number, so only properties 0 to 5 get a face material list.
constexpr int kSlots = 6;
// Object names of the format hold 10 characters.
constexpr int kNameLength = 10;
constexpr const char* kTooLarge =
    "Warning: This export contains more data per object than the file format supports. Use settings that create "
    "fewer polygons or export to a different file format.";

// Null when the slot yields no MaterialX; both callers skip such a slot.
MaterialX* slotMaterial(Object* object, int slot) {
  return dynamic_cast<MaterialX*>(object->getMtlListMtl(slot, true));
}

// Every material of the objects' slots, once each by name, in order.
std::vector<MaterialX*> materialTable(const qrArrayClass<Object*>& objects) {
  std::vector<MaterialX*> table;
  for (int i = 0; i < objects.count; ++i)
    for (int s = 0; s < kSlots; ++s) {
      MaterialX* m = slotMaterial(objects.data[i], s);
      if (!m) continue;
      // Faces refer to materials by name alone, so a second material of the same name could not be
      // told apart. The first one found supplies the values.
      const bool known =
          std::any_of(table.begin(), table.end(), [m](MaterialX* t) { return std::strcmp(t->name(), m->name()) == 0; });
      if (!known) table.push_back(m);
    }
  return table;
}

// Clamped to 0 .. 100 with the fraction dropped: 0.375 gives 37, 1.7 gives 100 and -0.2 gives 0.
int percent(double value) {
  const double p = value * 100;
  return p > 100 ? 100 : p < 0 ? 0 : static_cast<int>(p);
}

// Clamped before the cast, as a value outside 0 .. 255 does not fit the byte. 0.5 gives 127.
unsigned char colorByte(float value) {
  const double b = value * 255.0;
  return b > 255 ? 255 : b < 0 ? 0 : static_cast<unsigned char>(b);
}

// The entry chunk stays open around its children, while c is reused because each child ends before
// the next begins. A color takes 15 bytes: two 6-byte headers and three components.
void writeMaterial(ThreeDSChunkBuffer& out, const MaterialX& material) {
  const size_t entry = out.begin(kMaterial);
  size_t c = out.begin(kMaterialName);
  out.string(material.name());
  out.end(c);
  const Color& d = material.getDiffuse();
  const unsigned char diffuse[3] = {colorByte(d.r), colorByte(d.g), colorByte(d.b)};
  const unsigned char white[3] = {255, 255, 255};
  for (const auto& [id, rgb] : {std::pair{kDiffuse, diffuse}, std::pair{kSpecular, white}}) {
    c = out.begin(id);
    const size_t bytes = out.begin(kColorBytes);
    for (int k = 0; k < 3; ++k) out.u8(rgb[k]);
    out.end(bytes);
    out.end(c);
  }
  // Only the strength is stored, under the shininess id; the exponent is not written, and the
  // reader puts 50 in its place.
  double exponent, strength;
  material.getSpecular(&exponent, &strength);
  for (const auto& [id, value] :
       {std::pair{kShininess, strength}, std::pair{kTransparency, material.getTransparency()}}) {
    c = out.begin(id);
    const size_t p = out.begin(kPercentInt);
    out.u16(static_cast<unsigned>(percent(value)));
    out.end(p);
    out.end(c);
  }
  out.end(entry);
}

// Triangles with one index per corner for the vertex and its texture
// vertex, as the format keeps them. Normals are dropped first: the format
// has none, and corners that differ only in their normal would otherwise
// split vertices. Answers whether any triangle had texture vertices.
bool prepareMesh(const GeometryInterface& source, ObjDB& unified) {
  ObjDB triangles;
  quadrangulate(&source, &triangles, 3);
  ObjDB plain;
  // All vertices are copied in their order, used or not, so the indices in the elements stay valid
  // in the new mesh.
  for (int i = 0; i < triangles.vertexCount(); ++i) plain.addVertex(triangles.getVertex(i));
  for (int i = 0; i < triangles.textureVertexCount(); ++i) plain.addTextureVertex(triangles.getTextureVertex(i));
  bool textured = false;
  ElementView e;
  for (int i = 0; i < triangles.elementCount(); ++i) {
    // Elements other than triangles are dropped here. An object made only of those ends up empty,
    // and the caller reports it and leaves it out.
    if (!e.read(triangles, i) || e.type != GeometryInterface::kPolygon || e.count != 3) continue;
    plain.addElement(GeometryInterface::kPolygon, e.property, 3, e.vertices, e.textures ? 3 : 0, e.textures, 0, nullptr,
                     -1);
    textured = textured || e.textures;
  }
  createUnifiedGeometry(&plain, &unified);
  return textured;
}

// The object's name as the format holds it: cut to leave room for a frame
// suffix, and a cycling object's frame number (from 1) after it.
std::string meshName(const char* name, int frame, int frames) {
  char suffix[16];
  // The room is taken from the highest frame number, so all frames share the same stem. With 12
  // frames, "Cylinder01" gives "Cylinde.1" up to "Cylinde.12", which is exactly 10 characters.
  // Without frames (a negative frame) it becomes "Cylinder".
  const int reserved = frame < 0 ? 2 : std::snprintf(suffix, sizeof suffix, ".%d", frames);
  std::string cut(name, std::min(std::strlen(name), static_cast<size_t>(kNameLength - reserved)));
  if (frame >= 0) {
    std::snprintf(suffix, sizeof suffix, ".%d", frame + 1);
    cut += suffix;
  }
  return cut;
}

// Expects a mesh from prepareMesh() whose vertex and triangle counts the caller has checked, so
// that these counts and the corner indices fit in 16 bits.
void writeMesh(ThreeDSChunkBuffer& out, Object* object, const ObjDB& mesh, bool textured, const std::string& name,
               bool world) {
  const size_t named = out.begin(kNamedObject);
  out.string(name.c_str());
  const size_t triangles = out.begin(kTriangleMesh);

  size_t c = out.begin(kVertices);
  out.u16(static_cast<unsigned>(mesh.vertexCount()));
  const Matrix4& matrix = world ? object->worldMatrix() : Matrix4::identity();
  for (int i = 0; i < mesh.vertexCount(); ++i) {
    const Vector3 p = world ? matrix * mesh.getVertex(i) : mesh.getVertex(i);
    out.f32(static_cast<float>(p.x));
    // Turns the scene's y-up axes into the file's z-up ones: (1, 3, -2) is written as (1, 2, 3),
    // which the reader turns back.
    out.f32(static_cast<float>(-p.z));
    out.f32(static_cast<float>(p.y));
  }
  out.end(c);

  if (textured) {
    c = out.begin(kTextureVertices);
    out.u16(static_cast<unsigned>(mesh.textureVertexCount()));
    for (int i = 0; i < mesh.textureVertexCount(); ++i) {
      out.f32(static_cast<float>(mesh.getTextureVertex(i).x));
      out.f32(static_cast<float>(mesh.getTextureVertex(i).y));
    }
    out.end(c);
  }

  // Stays open past the triangle list, because the face material and smoothing chunks are its
  // sub-chunks and follow the list directly.
  const size_t faces = out.begin(kFaces);
  const int n = mesh.elementCount();
  out.u16(static_cast<unsigned>(n));
  for (int i = 0; i < n; ++i) {
    const ObjElement& e = mesh.elements.data[i];
    for (int k = 0; k < 3; ++k) out.u16(static_cast<unsigned>(e.vertices[k]));
    out.u16(0xFFFF);
  }
  for (int s = 0; s < kSlots; ++s) {
    MaterialX* material = slotMaterial(object, s);
    // The count stands before the list in the chunk, so the triangles are counted first. With
    // properties 0, 1, 0, slot 0 writes count 2 and faces 0 and 2, and slot 1 writes count 1 and
    // face 1.
    const int used = static_cast<int>(std::count_if(mesh.elements.data, mesh.elements.data + n,
                                                    [s](const ObjElement& e) { return e.property == s; }));
    if (!material || used == 0) continue;
    c = out.begin(kFaceMaterial);
    out.string(material->name());
    out.u16(static_cast<unsigned>(used));
    for (int i = 0; i < n; ++i)
      if (mesh.elements.data[i].property == s) out.u16(static_cast<unsigned>(i));
    out.end(c);
  }
  c = out.begin(kSmoothing);
  // One 32-bit word per triangle, in the order of the face list; the same value puts them all into
  // one smoothing group.
  for (int i = 0; i < n; ++i) out.u32(1);
  out.end(c);
  out.end(faces);

  c = out.begin(kMeshMatrix);
  // The vertices are written in their final coordinates, so the matrix has unit axes and a zero
  // origin.
  const float identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  for (float f : identity) out.f32(f);
  out.end(c);

  out.end(triangles);
  out.end(named);
}

}  // namespace

int VeskWrite3DS(AFileSpec& file, const qrArrayClass<Object*>& objects, float, bool worldCoordinates, int level) {
  WaitCursor cursor(true);
  ThreeDSChunkBuffer out;
  const size_t main = out.begin(kMain);
  // Other programs look for materials and meshes in the editor chunk.
  const size_t editor = out.begin(kEditor);
  // Materials go in before the meshes because a reader may resolve face material names as it meets
  // them, as the reader here does.
  for (MaterialX* material : materialTable(objects)) writeMaterial(out, *material);

  // Both the stop flag and the name to report. The callback cannot end the pass loop, so remaining
  // passes return at once and the object loop stops at its condition.
  const char* tooLarge = nullptr;
  for (int i = 0; i < objects.count && !tooLarge; ++i) {
    Object* object = objects.data[i];
    bool cycling = false;
    const int frames = exportPassCount(object, &cycling);
    forEachExportPass(object, [&](int frame) {
      if (tooLarge) return;
      cursor.SpinCursor(0);
      const GeometryInterface* source = object->geometry(level, nullptr);
      ObjDB mesh;
      // An object without geometry at this level leaves the mesh empty and takes the same way out
      // as one without polygons.
      const bool textured = source ? prepareMesh(*source, mesh) : false;
      if (mesh.elementCount() == 0) {
        Diagnostics::report("3DS export: \"%s\" has no polygon to export, left out.", object->name());
        return;
      }
      // Tested before anything of this mesh is appended: 65535 still passes, while 65536 would be
      // stored as 0 in the 16-bit count.
      if (mesh.elementCount() > kMaxCount || mesh.vertexCount() > kMaxCount) {
        tooLarge = object->name();
        return;
      }
      writeMesh(out, object, mesh, textured, meshName(object->name(), frame, frames), worldCoordinates);
    });
  }
  if (tooLarge) {
    Diagnostics::report("3DS export: \"%s\" has more than %d vertices or triangles; no file was written.", tooLarge,
                        kMaxCount);
    UserAlerts::show(kTooLarge);
    return -1;
  }
  out.end(editor);
  out.end(main);

  char shown[AFileSpec::kNameSize];
  file.getFileName(shown, sizeof shown);
  // Can be judged only now, since end() sets the flag and the main chunk, which spans all the
  // others, has just been ended.
  if (out.overflow) {
    Diagnostics::report("3DS export: '%s' would be larger than the format allows; no file was written.", shown);
    return -1;
  }
  AFile output(&file);
  if (output.openFileWrite(FourCC("3DS "), FourCC("3DS "), 512000) != 0) {
    Diagnostics::report("3DS export: cannot create '%s'.", shown);
    return -1;
  }
  const long size = static_cast<long>(out.bytes.size());
  // A write that delivers fewer bytes than the buffer holds is passed on as a failure.
  return finishExportFile(output, output.writeData(out.bytes.data(), size) != size, "3DS export", shown);
}
