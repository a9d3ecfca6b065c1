// The writer of LightWave LWO2 files: the tag table of the sections'
// materials, one layer per section (points, bounding box, faces, their
// surface tags and the texture map), then one surface per tag. Chunk sizes
// are patched once their contents are out; the file replaces an old one
// only when it is whole.
#include <algorithm>
#include <string>
#include <vector>

#include "core/AFile.h"
#include "core/Diagnostics.h"
#include "core/WaitCursor.h"
#include "exchange/ChunkFileWriter.h"
#include "exchange/ExportSections.h"
#include "exchange/LWOChunks.h"
#include "exchange/VeskLWO.h"
#include "geometry/MeshConversions.h"
#include "geometry/ObjDB.h"
#include "materials/MaterialX.h"
#include "platform/memory/MacTypes.h"
#include "scene/Object.h"
#include "scene/Scene.h"
#include "scene/Transform.h"

using namespace lwo;

namespace {

constexpr long kWriteBuffer = 512000;
// Sections without a material of their own show the system's default material.
constexpr const char* kDefaultMaterial = "defaultMtl";
constexpr double kRadiansPerDegree = 0.017453292519943295;

// One object writes one file, since the tag list and counters build up over the run: write() fills
// the tags first, layer() looks its tag up there, and surface() runs last over the finished list.
class LWOWriter {
 public:
  LWOWriter(AFile& file, float angleDegrees, bool bakeWorld) : out(file), angle(angleDegrees), bake(bakeWorld) {}

  bool write(const qrArrayClass<Object*>& objects, int detail);

 private:
  // Returns the place of the size field. Keep it and hand it to patchSize() once the chunk's
  // contents are out; FORM stays open this way around all the others.
  long begin(const char* id) {
    out.id(id);
    return out.sizePlaceholder();
  }
  // The terminating zero is written too, and a second zero when that leaves an odd length: "ab"
  // takes 2 + 1 + 1 = 4 bytes, "abc" takes 3 + 1 = 4.
  void string(const std::string& s) {
    out.bytes(s.c_str(), static_cast<long>(s.size()) + 1);
    if ((s.size() + 1) & 1) out.u8(0);
  }
  // An index below the limit takes two bytes, a larger one four with 0xFF on top as the mark:
  // 70000 (0x11170) goes out as 0xFF011170. Only 24 bits are left for the index, so layer() checks
  // its counts first.
  void vx(uint32_t index) {
    if (index < kShortIndexLimit)
      out.u16(index);
    else
      out.u32(0xFF000000u | index);
  }
  // The size of 6 is fixed: four bytes of float and a two-byte envelope index, where 0 means no
  // envelope.
  void value(const char* id, float v) {
    out.id(id);
    out.u16(6);
    out.f32(v);
    out.u16(0);
  }
  // Materials are told apart by name alone, so sections whose materials share a name share one tag
  // and one surface.
  static std::string tagOf(const ExportSection& s) { return s.material ? s.material->name() : kDefaultMaterial; }

  bool layer(const ExportSection& section, int number);
  void surface(const std::string& name, const MaterialX* material);

  ChunkFileWriter out;
  float angle;
  bool bake;
  // A tag's position here is the number its faces store, so the order must not change once TAGS is
  // out.
  std::vector<std::string> tags;
  // Parallel to tags. An entry may be null, and surface() then writes its built-in values.
  std::vector<const MaterialX*> tagMaterials;
  WaitCursor cursor{true};
  // Runs on across layers, so many small sections still turn the cursor.
  long elementsWritten = 0;
};

bool LWOWriter::layer(const ExportSection& s, int number) {
  // A face of more corners than the format counts is split (fans, or triangles for a concave one).
  ObjDB part, mesh;
  sectionFaces(s, int(kCornerCountMask), &part);
  // A face stores one index per corner, and the texture map below is keyed by that same index, so
  // points and texture vertices must share their numbering here.
  createUnifiedGeometry(&part, &mesh);
  if (uint32_t(mesh.vertexCount()) > kLargestIndex || uint32_t(mesh.elementCount()) > kLargestIndex) {
    Diagnostics::report("VeskWriteLWO: section \"%s\" has more points or faces than a layer holds", s.name.c_str());
    return false;
  }

  Transform& transform = s.object->localTransform();
  const Matrix4& world = s.object->worldMatrix();
  const long layr = begin("LAYR");
  out.u16(static_cast<unsigned>(number));
  out.u16(0);
  const Vector3 pivot = mirroredZ(world * transform.origin());
  out.f32(float(pivot.x));
  out.f32(float(pivot.y));
  out.f32(float(pivot.z));
  string(s.name);
  out.u16(kNoParent);
  out.patchSize(layr);

  Bounds3 box;
  const long pnts = begin("PNTS");
  for (int i = 0; i < mesh.vertexCount(); ++i) {
    const Vector3 p = bake ? world * mesh.getVertex(i) : mesh.getVertex(i);
    // The box gathers the points before the mirroring; the BBOX line mirrors its limits instead.
    box.expand(p);
    const Vector3 q = mirroredZ(p);
    out.f32(float(q.x));
    out.f32(float(q.y));
    out.f32(float(q.z));
  }
  out.patchSize(pnts);

  const long bbox = begin("BBOX");
  // Negating z swaps its ends: a box from z = 2 to 5 becomes -5 to -2, so the minimum comes from
  // maxZ.
  for (double v : {box.minX, box.minY, -box.maxZ, box.maxX, box.maxY, -box.minZ}) out.f32(float(v));
  out.patchSize(bbox);

  // Corners in reverse: the file's faces run clockwise seen from the front.
  const long pols = begin("POLS");
  out.id("FACE");
  for (int e = 0; e < mesh.elementCount(); ++e) {
    if (++elementsWritten % 5000 == 0) cursor.SpinCursor(0);
    int type, property, nv, nt, nn;
    int *v, *t, *n;
    mesh.getElement2(e, &type, &property, &nv, &v, &nt, &t, &nn, &n, nullptr);
    out.u16(static_cast<unsigned>(nv));
    for (int k = nv - 1; k >= 0; --k) vx(static_cast<uint32_t>(v[k]));
  }
  out.patchSize(pols);

  // Found because write() entered the names of the sections through the same tagOf() before any
  // layer.
  const int tag = indexOfName(tags, tagOf(s));
  const long ptag = begin("PTAG");
  out.id("SURF");
  // Faces are numbered by their order in POLS, so both loops must walk the mesh alike.
  for (int e = 0; e < mesh.elementCount(); ++e) {
    vx(static_cast<uint32_t>(e));
    out.u16(static_cast<unsigned>(tag));
  }
  out.patchSize(ptag);

  const long vmap = begin("VMAP");
  out.id("TXUV");
  out.u16(2);
  string(s.name + ".Uvs");
  for (int i = 0; i < mesh.vertexCount(); ++i) {
    // Points beyond the texture vertices get (0, 0), so the map has an entry for each point of the
    // layer.
    const Vector3& uv = i < mesh.textureVertexCount() ? mesh.getTextureVertex(i) : Vector3::zero();
    vx(static_cast<uint32_t>(i));
    out.f32(float(uv.x));
    out.f32(float(uv.y));
  }
  out.patchSize(vmap);
  return !out.failed();
}

// A null material leaves the values set here: light grey, with a slight highlight, opaque and not
// reflective.
void LWOWriter::surface(const std::string& name, const MaterialX* material) {
  Color diffuse(0.8f, 0.8f, 0.8f, 1.0f);
  double exponent = 80, strength = 0.2, transparency = 0, reflectivity = 0;
  if (material) {
    diffuse = material->getDiffuse();
    material->getSpecular(&exponent, &strength);
    transparency = material->getTransparency();
    reflectivity = material->getReflectivity();
  }
  const long surf = begin("SURF");
  string(name);
  string("");
  out.id("COLR");
  // Three floats and the envelope index: 3 * 4 + 2 = 14.
  out.u16(14);
  out.f32(diffuse.r);
  out.f32(diffuse.g);
  out.f32(diffuse.b);
  out.u16(0);
  value("DIFF", 1.0f);
  value("TRAN", float(transparency));
  value("REFL", float(reflectivity));
  value("SPEC", float(strength));
  // Glossiness as the reader turns it back into the specular exponent.
  value("GLOS", float(std::clamp((exponent - kGlossOffset) / kGlossScale, 0.0, 1.0)));
  // The smoothing angle in radians.
  out.id("SMAN");
  // Just the float, with no envelope index after it.
  out.u16(4);
  out.f32(float(angle * kRadiansPerDegree));
  out.patchSize(surf);
}

// Goes over the sections twice, because TAGS comes ahead of the layers that refer to it by number.
// On false the file is incomplete and the caller must abandon it.
bool LWOWriter::write(const qrArrayClass<Object*>& objects, int detail) {
  out.id("FORM");
  const long form = out.sizePlaceholder();
  out.id("LWO2");

  forEachExportSection(objects, detail, false, [&](const ExportSection& s) {
    if (indexOfName(tags, tagOf(s)) < 0) {
      tags.push_back(tagOf(s));
      const MaterialX* m = s.material;
      // Null when the scene has no material of that name.
      if (!m) m = dynamic_cast<MaterialX*>(s.object->scene()->material(kDefaultMaterial));
      tagMaterials.push_back(m);
    }
    return true;
  });
  // PTAG stores the tag number in 16 bits.
  if (tags.size() > 0xFFFF) {
    Diagnostics::report("VeskWriteLWO: more materials than a file can name");
    return false;
  }
  const long tagChunk = begin("TAGS");
  for (const std::string& tag : tags) string(tag);
  out.patchSize(tagChunk);

  int number = 0;
  // Layers are numbered from 0 in section order.
  const int sections =
      forEachExportSection(objects, detail, true, [&](const ExportSection& s) { return layer(s, number++); });
  if (sections < 0 || out.failed()) return false;
  if (sections == 0) {
    Diagnostics::report("VeskWriteLWO: no object has polygons to write");
    return false;
  }
  for (size_t i = 0; i < tags.size(); ++i) surface(tags[i], tagMaterials[i]);
  // Patched last, as the FORM size takes in all the chunks above.
  out.patchSize(form);
  return !out.failed();
}

}  // namespace

// Returns 0 on success and -1 on any failure, including one that shows only when the file is
// closed.
int VeskWriteLWO(AFileSpec& spec, qrArrayClass<Object*> objects, float angle, bool bake, int detail) {
  AFile file(&spec);
  if (file.openFileWrite(FourCC("LWOB"), FourCC("LWMD"), kWriteBuffer) != 0) return -1;
  LWOWriter writer(file, angle, bake);
  if (!writer.write(objects, detail)) {
    file.abandonFile();
    return -1;
  }
  return file.closeFile() == 0 ? 0 : -1;
}
