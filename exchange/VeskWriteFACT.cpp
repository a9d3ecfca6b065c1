// The writer of FACT files: a header form, then one group per material
// section with its name, matrices, placement and material, its vertex,
// normal and texture tables (one entry per distinct corner) and its faces as
// quads and triangles. Sizes are patched once their contents are out; the
// file replaces an old one only when it is whole.
#include <algorithm>
#include <string>

#include "core/AFile.h"
#include "core/Bounds3.h"
#include "core/Diagnostics.h"
#include "core/Matrix4.h"
#include "core/WaitCursor.h"
#include "exchange/ChunkFileWriter.h"
#include "exchange/ExportFile.h"
#include "exchange/ExportSections.h"
#include "exchange/ExtendedReal.h"
#include "exchange/FACTChunks.h"
#include "exchange/MirroredZ.h"
#include "exchange/VeskFACT.h"
#include "geometry/MeshConversions.h"
#include "geometry/ObjDB.h"
#include "materials/MaterialX.h"
#include "platform/memory/MacTypes.h"
#include "scene/Object.h"
#include "scene/Transform.h"

using namespace fact;

namespace {

constexpr long kWriteBuffer = 512000;
constexpr Color kGrey(0.5f, 0.5f, 0.5f, 1.0f);
constexpr Color kWhite(1, 1, 1, 1);

// Writes one group form per export section into a single outer form. group() first joins the
// section's corners into one mesh, then writes the header chunks, the three vertex tables and the
// faces from that same mesh, so all indices and counts agree. Only an object's first section
// carries its placement; later ones are written without one of their own. VeskReadFACT relies on
// the chunk order and on the fixed layouts used here.
class FACTWriter {
 public:
  explicit FACTWriter(AFile& file) : out(file) {}

  bool write(const qrArrayClass<Object*>& objects, int detail);

 private:
  long begin(const char* id) {
    out.id(id);
    return out.sizePlaceholder();
  }
  // The type name comes after the length and so counts as part of the form's contents, which is
  // how the reader takes it.
  long form(const char* type) {
    const long at = begin("FORM");
    out.id(type);
    return at;
  }
  void extended(double v) {
    uint8_t bytes[kExtendedSize];
    ConvertFloat8To12(v, bytes);
    out.bytes(bytes, kExtendedSize);
  }
  void extended(const Vector3& v) {
    extended(v.x);
    extended(v.y);
    extended(v.z);
  }
  void matrix(const Matrix4& m) {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) extended(m[r][c]);
  }
  // Alpha goes first, then red, green and blue, the order in which readColour takes them.
  void colour(const Color& c, uint8_t alpha) {
    out.u8(alpha);
    out.u8(colourByte(c.r));
    out.u8(colourByte(c.g));
    out.u8(colourByte(c.b));
  }
  // Stores a single strength as a colour with three equal parts; the reader gets the specular
  // strength back from red.
  void grey(double v) { colour(Color(float(v), float(v), float(v)), 0xFF); }
  void vectors(const char* id, const ObjDB& mesh, int kind);

  void group(const ExportSection& s);
  void info(const ExportSection& s, const ObjDB& mesh, const Matrix4& local);
  void link(const ExportSection& s);
  void state(const ExportSection& s);
  void attributes(const MaterialX& material);
  void elements(const ObjDB& mesh, const Color& c);

  ChunkFileWriter out;
  WaitCursor cursor{true};
  long examined = 0;
};

void FACTWriter::info(const ExportSection& s, const ObjDB& mesh, const Matrix4& local) {
  const long at = begin("GINF");
  Bounds3 box;
  for (int i = 0; i < mesh.vertexCount(); ++i) box.expand(mesh.getVertex(i));
  out.u32(uint32_t(mesh.vertexCount()));
  out.u32(uint32_t(mesh.elementCount()));
  out.u32(0);
  // Mirroring z swaps the ends of its range: a box from z 2 to 5 becomes -5 to -2, so the new
  // minimum is the negated old maximum.
  for (double v : {box.minX, box.minY, -box.maxZ, box.maxX, box.maxY, -box.minZ}) out.f32(float(v));
  out.u32(0x24600007);
  // The name: a length byte and at most 31 characters, zero-filled.
  const std::string name = s.name.substr(0, kNameBytes - 1);
  out.u8(unsigned(name.size()));
  out.bytes(name.data(), long(name.size()));
  // Starts one past the name's size to allow for the length byte. A name of 5 characters takes 1 +
  // 5 bytes and 26 zeros, 32 in all, which keeps the matrices at the fixed offset where the reader
  // seeks them.
  for (size_t i = name.size() + 1; i < size_t(kNameBytes); ++i) out.u8(0);
  out.u32(0);
  out.u16(0);
  const Matrix4 a = matrixLeft2Right(s.object->worldMatrix()), b = matrixLeft2Right(local);
  // The world matrix has to come first: it is the only one of the four that the reader uses to
  // place the group.
  matrix(a);
  matrix(matrixLeft2Right(transpose(inverse(a))));
  matrix(b);
  matrix(matrixLeft2Right(transpose(inverse(b))));
  out.u32(uint32_t(s.following));
  out.u32(uint32_t(s.following));
  out.u32(0);
  out.patchSize(at);
}

// Both branches write the same number of values, so the chunk's length does not depend on the
// section. VeskReadFACT passes over this chunk.
void FACTWriter::link(const ExportSection& s) {
  Transform& t = s.object->localTransform();
  const long at = begin("GLNK");
  out.u16(s.first ? 0 : 9);
  for (int i = 0; i < 12; ++i) extended(0.0);
  extended(mirroredZ(t.origin()));
  extended(s.first ? -mirroredZ(t.origin()) : Vector3::zero());
  for (int i = 0; i < 6; ++i) extended(0.0);
  matrix(Matrix4::identity());
  out.u32(0xC0000001);
  extended(s.first ? Vector3(1, 1, 1) : t.scale());
  out.patchSize(at);
}

// Always twelve extended values, in four threes: position, zeros, rotation and scale. Sections
// after the first get zeros and unit scale, matching the identity local matrix that group() gives
// them.
void FACTWriter::state(const ExportSection& s) {
  const long at = begin("GSTR");
  if (s.first) {
    Transform& t = s.object->localTransform();
    extended(mirroredZ(t.translation() + t.origin()));
    extended(Vector3::zero());
    // The rotation as the format turns: y, then x, then z.
    Transform turned("trs", "yxz");
    // The pivot is set before the matrix, so that the angles read back below belong to a turn
    // about the same pivot as the object's own.
    turned.setOrigin(t.origin());
    turned.setMatrix(t.matrix());
    const Vector3 r = turned.rotation();
    // Mirroring z reverses turns about x and y but leaves those about z alone: 30 degrees about
    // each becomes -30, -30 and 30.
    extended(Vector3(-r.x, -r.y, r.z));
    extended(t.scale());
  } else {
    for (int i = 0; i < 9; ++i) extended(0.0);
    extended(Vector3(1, 1, 1));
  }
  out.patchSize(at);
}

// A fixed layout of 58 bytes; the reader seeks some fields by offset, so nothing may be added or
// dropped in between.
void FACTWriter::attributes(const MaterialX& material) {
  double s1 = 0, s2 = 0;
  material.getSpecular(&s1, &s2);
  const double t = material.getTransparency();
  const long at = begin("GATR");
  // The low three bits of 10 are 2, not zero, which makes the reader take the first colour as the
  // diffuse one instead of the white at offset 46.
  out.u16(10);
  colour(material.getDiffuse(), 0xFF);
  colour(kWhite, 0xFF);
  grey(s2);
  out.f32(float(s1));
  grey(t);
  out.f32(0);
  grey(s2);
  out.u32(0);
  out.f32(0);
  out.f32(0);
  grey(t);
  colour(kWhite, 0xFF);
  out.f32(1);
  out.f32(1);
  out.patchSize(at);
}

// Kind 0: positions, 1: texture vertices, 2: normals; positions and normals
// in the file's axes.
void FACTWriter::vectors(const char* id, const ObjDB& mesh, int kind) {
  // Each table gets one entry per vertex, with zeros where the mesh has none. The reader uses
  // texture vertices and normals only when their number equals that of the positions, so a shorter
  // table would be ignored whole.
  const long at = begin(id);
  for (int i = 0; i < mesh.vertexCount(); ++i) {
    const Vector3 v = kind == 0   ? mirroredZ(mesh.getVertex(i))
                      : kind == 1 ? (i < mesh.textureVertexCount() ? mesh.getTextureVertex(i) : Vector3::zero())
                                  : (i < mesh.normalCount() ? mirroredZ(mesh.getNormal(i)) : Vector3::zero());
    out.f32(float(v.x));
    out.f32(float(v.y));
    out.f32(float(v.z));
  }
  out.patchSize(at);
}

void FACTWriter::elements(const ObjDB& mesh, const Color& c) {
  // The reader works out the same width from the positions it has read, so CORD must hold exactly
  // these vertices and come before ELEM.
  const int width = indexWidth(uint32_t(mesh.vertexCount()));
  const long at = begin("ELEM");
  for (int e = 0; e < mesh.elementCount(); ++e) {
    if (++examined % 5000 == 0) cursor.SpinCursor(0);
    int type, property, nv, nt, nn;
    int *v, *t, *n;
    mesh.getElement2(e, &type, &property, &nv, &v, &nt, &t, &nn, &n, nullptr);
    // A zero low byte marks a plain face; any other value would make the reader skip the record as
    // an extension.
    out.u16(0);
    colour(c, 0xFF);
    // 1-based indices; a triangle's fourth is 0.
    for (int k = 0; k < 4; ++k) {
      const uint32_t index = k < nv ? uint32_t(v[k]) + 1 : 0;
      // Highest byte first: vertex 299 is stored as 300, which at a width of 2 gives the bytes
      // 0x01 and 0x2C.
      for (int b = width - 1; b >= 0; --b) out.u8((index >> (8 * b)) & 0xFF);
    }
  }
  out.patchSize(at);
}

void FACTWriter::group(const ExportSection& s) {
  // Faces of more than four corners are split into fans or, concave, triangles;
  // every distinct corner (vertex, texture vertex, normal) is one entry of
  // the group's tables.
  ObjDB part, mesh;
  sectionFaces(s, 4, &part);
  createUnifiedGeometry(&part, &mesh);
  // Gives the object's local matrix to its first section alone, the same choice that state()
  // makes.
  const Matrix4 local = s.first ? s.object->localTransform().matrix() : Matrix4::identity();

  const long grup = form("GRUP");
  const long ghdr = form("GHDR");
  info(s, mesh, local);
  link(s);
  state(s);
  // Without a material there is no GATR chunk, and the faces take the grey below.
  if (s.material) attributes(*s.material);
  // Closed before the tables, which belong to the group itself and not to its header form.
  out.patchSize(ghdr);
  vectors("CORD", mesh, 0);
  vectors("NVRT", mesh, 2);
  vectors("TVRT", mesh, 1);
  elements(mesh, s.material ? s.material->getDiffuse() : kGrey);
  out.patchSize(grup);
}

bool FACTWriter::write(const qrArrayClass<Object*>& objects, int detail) {
  const long file = form("3DFL");
  const long header = form("FHDR");
  out.id("TVER");
  out.u32(8);
  out.u32(0);
  out.bytes("\xB6\x63\xF2\x2F", 4);
  out.patchSize(header);
  const int sections = forEachExportSection(objects, detail, true, [&](const ExportSection& s) {
    group(s);
    return !out.failed();
  });
  // The outer size is still patched, but the false result tells the caller that the export failed.
  if (sections == 0) Diagnostics::report("VeskWriteFACT: no object has polygons to write");
  out.patchSize(file);
  return sections > 0 && !out.failed();
}

}  // namespace

// Changes a matrix between the scene's axes and the file's. Applying it twice gives the matrix
// back, so the reader uses it for the opposite way. A z shift of 5 becomes -5, while the z scale
// at [2][2] meets the mirror twice and keeps its sign.
Matrix4 matrixLeft2Right(const Matrix4& m) {
  // Conjugated with the z mirror: the entries of exactly one z row or column change sign.
  Matrix4 r = m;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if ((i == 2) != (j == 2)) r[i][j] = -m[i][j];
  return r;
}

int VeskWriteFACT(AFileSpec& spec, qrArrayClass<Object*> objects, int detail) {
  AFile file(&spec);
  if (file.openFileWrite(FourCC("FACT"), FourCC("EIAM"), kWriteBuffer) != 0) return -1;
  FACTWriter writer(file);
  const bool written = writer.write(objects, detail);
  char shown[AFileSpec::kNameSize];
  spec.getFileName(shown, sizeof shown);
  // Finishing is left to the shared helper, which receives the failure flag, so an export without
  // sections is handled like a failed write.
  return finishExportFile(file, !written, "FACT export", shown);
}
