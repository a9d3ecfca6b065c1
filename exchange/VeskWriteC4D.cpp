// The writer of Cinema 4D version 5 documents: the materials of the
// sections first, then one polygon object per section, then the fixed
// document and render-settings chunks. Every chunk's length is patched once
// its contents are out; the file replaces an old one only when it is whole.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/AFile.h"
#include "core/Diagnostics.h"
#include "core/WaitCursor.h"
#include "exchange/C4DChunks.h"
#include "exchange/ChunkFileWriter.h"
#include "exchange/ExportSections.h"
#include "exchange/VeskC4D.h"
#include "geometry/MeshConversions.h"
#include "geometry/ObjDB.h"
#include "materials/MaterialX.h"
#include "platform/memory/MacTypes.h"
#include "scene/Object.h"
#include "scene/Transform.h"

using namespace c4d;

namespace {

constexpr long kWriteBuffer = 512000;
// Entry 0 of the names list. Because it occupies that place, the materials written to the file are
// numbered from 1, and number 0 in a texture tag stands for a section without a material of its
// own.
constexpr const char* kDefaultMaterial = "defaultMtl";
constexpr double kRadiansPerDegree = 0.017453292519943295;

// The preview picture every material carries: a small grey JPEG, padded
// after its end marker to the length the format's readers expect.
constexpr int kPreviewBytes = 1458;
constexpr unsigned char kPreviewJpeg[] = {
    0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00,
    0x00, 0xff, 0xdb, 0x00, 0x43, 0x00, 0x10, 0x0b, 0x0c, 0x0e, 0x0c, 0x0a, 0x10, 0x0e, 0x0d, 0x0e, 0x12, 0x11, 0x10,
    0x13, 0x18, 0x28, 0x1a, 0x18, 0x16, 0x16, 0x18, 0x31, 0x23, 0x25, 0x1d, 0x28, 0x3a, 0x33, 0x3d, 0x3c, 0x39, 0x33,
    0x38, 0x37, 0x40, 0x48, 0x5c, 0x4e, 0x40, 0x44, 0x57, 0x45, 0x37, 0x38, 0x50, 0x6d, 0x51, 0x57, 0x5f, 0x62, 0x67,
    0x68, 0x67, 0x3e, 0x4d, 0x71, 0x79, 0x70, 0x64, 0x78, 0x5c, 0x65, 0x67, 0x63, 0xff, 0xdb, 0x00, 0x43, 0x01, 0x11,
    0x12, 0x12, 0x18, 0x15, 0x18, 0x2f, 0x1a, 0x1a, 0x2f, 0x63, 0x42, 0x38, 0x42, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63,
    0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63,
    0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63,
    0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0xff, 0xc0, 0x00, 0x11, 0x08, 0x00, 0x08, 0x00, 0x08, 0x03, 0x01, 0x22, 0x00,
    0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xff, 0xc4, 0x00, 0x15, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0xff, 0xc4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xc4, 0x00, 0x14, 0x01, 0x01,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xc4, 0x00,
    0x14, 0x11, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0xff, 0xda, 0x00, 0x0c, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3f, 0x00, 0xa4, 0x00, 0x1f, 0xff, 0xd9};

// Builds the whole document through one chunk stream. write() walks the export sections twice: the
// first walk only collects materials, the second writes an object for each section. The list of
// names ties the two together, since an object refers to its material by the position of its name
// there. Chunks nest, so each begin() result has to reach its matching end() once the contents are
// out.
class C4DWriter {
 public:
  C4DWriter(AFile& file, float angleDegrees) : out(file), angle(angleDegrees) {}

  bool write(const qrArrayClass<Object*>& objects, int detail);

 private:
  // Writes the id and an empty length, and returns the position of that length. Each open chunk
  // keeps its own position in a local variable, so inner chunks can be opened and closed without
  // disturbing the outer one.
  long begin(uint32_t id) {
    out.u32(id);
    return out.sizePlaceholder();
  }
  void end(long at) { out.patchSize(at); }
  // Closes a list of sub-chunks with an empty end chunk. In materials and objects it has to come
  // before the outer end(), so that the outer length covers it as well.
  void endChunk() {
    out.u32(kEnd);
    out.u32(0);
  }
  // A 16-bit length followed by the bytes, with no terminator. Text longer than 65535 bytes is cut
  // to that, since a greater length would not fit the field and the reader would lose its place.
  void string(const std::string& s) {
    const size_t n = s.size() < 0xFFFF ? s.size() : 0xFFFF;
    out.u16(static_cast<unsigned>(n));
    out.bytes(s.data(), static_cast<long>(n));
  }
  void vector(const Vector3& v) {
    out.f32(float(v.x));
    out.f32(float(v.y));
    out.f32(float(v.z));
  }
  // Negative values keep their bit pattern: -1 goes out as 0xFFFFFFFF.
  void words(std::initializer_list<int32_t> values) {
    for (int32_t v : values) out.u32(static_cast<uint32_t>(v));
  }
  void booleans(std::initializer_list<int> values) {
    for (int v : values) out.u8(v ? 1 : 0);
  }
  void floats(std::initializer_list<float> values) {
    for (float v : values) out.f32(v);
  }
  // The channel layout shared by the colour and specular channels.
  void channel(const Vector3& colour) {
    vector(colour);
    out.f32(1.0f);
    string("");
    out.f32(0.0f);
    out.u32(2);
    vector(Vector3(0.5, 0.5, 0.5));
    words({-1, 0, 0, 0, 0, 1, 0});
  }

  void material(const std::string& name, const MaterialX& m);
  void section(const ExportSection& section);
  void polygonChunk(uint32_t id, const std::vector<int>& indices, int corners, bool wide);
  void documentChunks();

  ChunkFileWriter out;
  float angle;
  // The place of a name is the number of its material chunk: names[1] belongs to the first one
  // written, names[2] to the second. Reordering either list alone would give objects the wrong
  // materials.
  std::vector<std::string> names{kDefaultMaterial};  // entry 0 stands for none
  WaitCursor cursor{true};
  // Counts over all sections, not per section, so the cursor also turns in a document of many
  // small sections.
  long elementsWritten = 0;
};

// One material chunk: the header with name and preview, the colour channel, the specular channel,
// then the end chunk. The inner lengths are patched before the outer one.
void C4DWriter::material(const std::string& name, const MaterialX& m) {
  const long chunk = begin(kMaterial);
  const long header = begin(kMaterialName);
  string(name);
  booleans({1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
  out.u8(1);
  out.u32(kPreviewBytes);
  // Zero-filled first, so whatever follows the picture is padding of zeros. The picture must not
  // grow beyond kPreviewBytes, because the copy takes its full size.
  unsigned char preview[kPreviewBytes] = {};
  std::memcpy(preview, kPreviewJpeg, sizeof kPreviewJpeg);
  out.bytes(preview, kPreviewBytes);
  end(header);

  const Color& diffuse = m.getDiffuse();
  const long colour = begin(kColour);
  channel(Vector3(diffuse.r, diffuse.g, diffuse.b));
  end(colour);

  double exponent, strength;
  m.getSpecular(&exponent, &strength);
  const long specular = begin(kSpecular);
  channel(Vector3(1, 1, 1));
  // The exponent is turned into a falling value: 0 gives 1, 50 gives 0.75 and 200 gives 0. The
  // strength follows separately, as the channel's own colour is fixed white.
  out.f32(float(1 - exponent / 200));
  out.f32(float(strength));
  out.u32(0);
  end(specular);
  endChunk();
  end(chunk);
}

// The indices are one flat run, so 12 indices with 4 corners make a count of 3. An empty list
// writes no chunk at all. The id and the wide flag must be chosen together, as the id is what
// tells 16-bit from 32-bit indices.
void C4DWriter::polygonChunk(uint32_t id, const std::vector<int>& indices, int corners, bool wide) {
  if (indices.empty()) return;
  const long chunk = begin(id);
  out.u32(static_cast<uint32_t>(indices.size() / corners));
  out.u32(0);
  for (int i : indices) wide ? out.u32(static_cast<uint32_t>(i)) : out.u16(static_cast<unsigned>(i));
  end(chunk);
}

void C4DWriter::section(const ExportSection& s) {
  // One corner index for position and texture, polygons of three and four corners.
  ObjDB part, mesh;
  sectionFaces(s, 4, &part);
  createUnifiedGeometry(&part, &mesh);
  std::vector<int> triangles, quadrangles;
  for (int e = 0; e < mesh.elementCount(); ++e) {
    if (++elementsWritten % 5000 == 0) cursor.SpinCursor(0);
    int type, property, nv, nt, nn;
    int *v, *t, *n;
    mesh.getElement2(e, &type, &property, &nv, &v, &nt, &t, &nn, &n, nullptr);
    // Anything but a polygon of three or four corners is passed over; its vertices still go out
    // with the points, so the indices of the other faces stay valid.
    if (type != GeometryInterface::kPolygon || (nv != 3 && nv != 4)) continue;
    (nv == 3 ? triangles : quadrangles).insert((nv == 3 ? triangles : quadrangles).end(), v, v + nv);
  }

  // Every section is an object of its own at the top of the document: each
  // carries the object's world placement, and its points are taken about the
  // object's pivot.
  Transform transform = s.object->localTransform();
  // The pivot is taken out of the points and put into the placement, so both places must use the
  // same one. With pivot x = 1 and a world shift of 5, the object stands at 6; a vertex at 3 is
  // written as 2, and 6 + 2 gives its world position, 8.
  const Vector3 pivot = transform.origin();
  const Matrix4& world = s.object->worldMatrix();
  const long chunk = begin(kObject);
  out.u32(kObjectStart);
  out.u32(0);
  const long info = begin(kObjectInfo);
  out.u32(s.slot == 0 ? 0 : 1);
  out.u32(4);
  vector(mirroredZ(world * pivot));
  vector(mirroredZ(world.axis(0)));
  vector(mirroredZ(world.axis(1)));
  // The third axis needs a helper of its own. Mirrored like the other two, an unturned (0, 0, 1)
  // would become (0, 0, -1), and points whose z is already mirrored would be flipped back.
  vector(mirroredZAxis(world.axis(2)));
  vector(mirroredZ(pivot));
  vector(transform.scale());
  vector(transform.rotation());
  string(s.name);
  end(info);

  // 65535 vertices still fit 16-bit indices, as the highest index is 65534; one more vertex
  // switches to 32 bits. Both polygon chunks follow this one choice.
  const bool wide = mesh.vertexCount() > 0xFFFF;
  polygonChunk(wide ? kQuads32 : kQuads16, quadrangles, 4, wide);
  polygonChunk(wide ? kTriangles32 : kTriangles16, triangles, 3, wide);

  // There must be exactly one entry per vertex, since faces use the same index for position and
  // texture. Vertices beyond the texture table get zero.
  const long uvs = begin(kUVs);
  out.u32(static_cast<uint32_t>(mesh.vertexCount()));
  out.u32(0);
  booleans({0, 0});
  for (int i = 0; i < mesh.vertexCount(); ++i) {
    const Vector3& uv = i < mesh.textureVertexCount() ? mesh.getTextureVertex(i) : Vector3::zero();
    out.f32(float(uv.x));
    out.f32(float(uv.y));
  }
  end(uvs);

  const long points = begin(kPoints);
  out.u32(static_cast<uint32_t>(mesh.vertexCount()));
  out.u32(0);
  for (int i = 0; i < mesh.vertexCount(); ++i) vector(mirroredZ(mesh.getVertex(i) - pivot));
  end(points);

  if (s.slot > 0) {
    const long mark = begin(kSectionMark);
    words({0, 0});
    end(mark);
  }
  // The phong angle in radians.
  const long phong = begin(kPhong);
  words({0, 0});
  out.f32(float(angle * kRadiansPerDegree));
  end(phong);

  // The first walk has already put the name of every section's material on the list, so this finds
  // its number. No material gives -1, which is written as 0 below, the same as the default entry.
  const int number = s.material ? indexOfName(names, s.material->name()) : -1;
  const long tag = begin(kTextureTag);
  words({0, 0});
  vector(Vector3(0, 0, 0));
  vector(Vector3(100, 100, 100));
  vector(Vector3(0, 0, 0));
  floats({0, 0, 1, 1});
  booleans({1, 0, 0});
  out.u32(2);
  out.u32(number > 0 ? static_cast<uint32_t>(number) : 0);
  end(tag);
  endChunk();
  end(chunk);
}

// These values are constants and take nothing from the scene. The closing end chunk finishes the
// document's own list, so it stands outside both chunks.
void C4DWriter::documentChunks() {
  const long document = begin(kDocument);
  vector(Vector3(600, 400, -600));
  vector(Vector3(1, 1, 1));
  vector(Vector3(0.7853982, -0.4363323, 0));
  out.f32(50);
  words({0, 0, 3});
  out.f32(1);
  vector(Vector3(0, 0, 0));
  out.u32(5);
  booleans({0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1});
  out.u32(25);
  floats({0, 1});
  words({0, 0, 0, 5});
  for (int i = 0; i < 5; ++i) booleans({1, 1, 1, 0});
  end(document);

  const long render = begin(kRenderSettings);
  words({3, 320, 240, 3, 1, 6, 2, 2, 2, 0, 6, 6, 0, 0, 25});
  string("");
  string("");
  words({0, 3, 0, 0, 0, 0, 0});
  booleans({0, 1});
  out.u32(4);
  out.f32(1);
  booleans({1, 1, 1, 1, 1, 0, 0, 0, 0});
  floats({4, 3, 1, 1, 1, 0.15f, 0, 1, 0, 1});
  words({0, 36, 3});
  end(render);
  endChunk();
}

bool C4DWriter::write(const qrArrayClass<Object*>& objects, int detail) {
  out.id("MC50");
  // Stays open until everything is out; the total is patched in at the very end.
  const long size = out.sizePlaceholder();
  out.id("DOK5");
  out.u32(kVersionWritten);

  // The materials of the sections, each once, before every object.
  std::vector<const MaterialX*> materials;
  // Materials are told apart by name alone: when two share a name, the first one met is written
  // and serves both. This walk writes nothing, so it has no failure to stop for.
  forEachExportSection(objects, detail, false, [&](const ExportSection& s) {
    if (s.material && indexOfName(names, s.material->name()) < 0) {
      names.push_back(s.material->name());
      materials.push_back(s.material);
    }
    return true;
  });
  // Entry 0 is the default name, hence the shift by one: materials[0] goes with names[1].
  for (size_t i = 0; i < materials.size(); ++i) material(names[i + 1], *materials[i]);

  // Returning false ends the walk, so a failed write does not run through the remaining sections.
  const int sections = forEachExportSection(objects, detail, true, [&](const ExportSection& s) {
    section(s);
    return !out.failed();
  });
  if (out.failed()) return false;
  // Materials may already be out by now, but the false result makes the caller abandon the file.
  if (sections == 0) {
    Diagnostics::report("VeskWriteC4D: no object has polygons to write");
    return false;
  }
  documentChunks();
  // The length counts what follows the header, so the header's own bytes are taken off the end
  // position.
  out.patch(size, static_cast<uint32_t>(out.position() - kHeaderBytes));
  return !out.failed();
}

}  // namespace

// Returns 0 only when every chunk was written and the file also closed without error; otherwise
// -1. An unfinished document is abandoned, not closed.
int VeskWriteC4D(AFileSpec& spec, qrArrayClass<Object*> objects, float angle, int detail) {
  AFile file(&spec);
  if (file.openFileWrite(FourCC("C4DC"), FourCC("C4D1"), kWriteBuffer) != 0) return -1;
  C4DWriter writer(file, angle);
  if (!writer.write(objects, detail)) {
    file.abandonFile();
    return -1;
  }
  return file.closeFile() == 0 ? 0 : -1;
}
