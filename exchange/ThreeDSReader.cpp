/*
 * Reads a 3D Studio file in one forward pass and turns it into scene materials and mesh objects.
 * read() checks the first id and hands the top chunks to editor(), whose nested walk() calls reach
 * the material and mesh readers; these read from the shared m_position, and walk() then skips
 * whatever they left. Materials are created as they are met, while meshes are kept as frames of
 * plain lists until the walk is over. makeObjects() then checks the face indices, splits each
 * frame by material and finishes the objects. A face's material name is resolved during the walk,
 * among the materials met so far.
 */
#include "exchange/ThreeDSReader.h"

#include <cmath>
#include <cstring>

#include "core/Diagnostics.h"
#include "exchange/ThreeDSChunks.h"
#include "exchange/Vesk3DS.h"
#include "geometry/PolyShape2.h"
#include "materials/MaterialX.h"
#include "scene/ObjectP.h"
#include "scene/SceneMember.h"

using namespace ThreeDS;

namespace {

// Skips shorter than this read through the buffer; longer ones seek.
constexpr long kReadThrough = 65536;

// A texture coordinate brought into 0 .. 1 as the format's tiling implies:
// above 1 it steps down by whole units to (0, 1], below 0 up to [0, 1).
double wrapTexture(double v) {
  // The range test is negated because NaN fails both comparisons; asking for v > 1e10 or v < -1e10
  // instead would let it through to the final return.
  if (!(v <= 1e10 && v >= -1e10)) return 0.0;  // huge or not a number
  // A whole number above 1 stays on the far edge of the tile: 2.0 gives 1.0, while 1.25 gives
  // 0.25. Below zero, -0.25 gives 0.75 and -1.0 gives 0.
  if (v > 1.0) {
    const double r = v - std::floor(v);
    return r == 0.0 ? 1.0 : r;
  }
  if (v < 0.0) return v - std::floor(v);
  return v;
}

}  // namespace

// The file is held by reference, so it must stay open until read() has returned.
ThreeDSReader::ThreeDSReader(AFile& file, AFileSpec& spec, DAGNode* parent, qrArrayClass<SceneMember*>& created,
                             float hardShadingAngle)
    : m_file(file), m_import(parent, spec, ObjectP::k3DS, created), m_angle(hardShadingAngle) {}

// The limit is tested before the read, so a request past it moves nothing. When the file itself
// delivers less than asked, m_position still advances by what arrived, to stay in step with the
// file for the next skipTo().
bool ThreeDSReader::bytes(void* out, long n, long limit) {
  if (n < 0 || m_position + n > limit) return false;
  const long got = m_file.readData(out, n);
  if (got > 0) m_position += got;
  return got == n;
}

// Moves from wherever a visitor stopped to the next header. A short gap is read into m_scratch and
// dropped, with the target as its limit so that it ends exactly there; after a seek, m_position
// changes only once the seek has succeeded.
bool ThreeDSReader::skipTo(long position) {
  if (position < m_position) return false;  // the walk only goes forward
  const long n = position - m_position;
  if (n == 0) return true;
  if (n < kReadThrough) {
    m_scratch.resize(static_cast<size_t>(n));
    return bytes(m_scratch.data(), n, position);
  }
  if (m_file.seekFilePosition(position) != 0) return false;
  m_position = position;
  return true;
}

bool ThreeDSReader::u16(unsigned& v, long limit) {
  unsigned char b[2];
  if (!bytes(b, 2, limit)) return false;
  v = b[0] | (b[1] << 8);
  return true;
}

bool ThreeDSReader::u32(unsigned long& v, long limit) {
  unsigned char b[4];
  if (!bytes(b, 4, limit)) return false;
  // The top byte is widened to unsigned before its shift, so a set high bit does not land in the
  // sign of an int.
  v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<unsigned long>(b[3]) << 24);
  return true;
}

bool ThreeDSReader::f32(float& v, long limit) {
  unsigned long bits;
  if (!u32(bits, limit)) return false;
  // An unsigned long may have 64 bits, so the word is narrowed to exactly the four bytes copied
  // into the float.
  const uint32_t word = static_cast<uint32_t>(bits);
  std::memcpy(&v, &word, 4);
  return true;
}

float ThreeDSReader::finite(float v) {
  if (std::isfinite(v)) return v;
  if (!m_badFloat) Diagnostics::report("3DS read: a number that is not finite, taken as 0.");
  m_badFloat = true;
  return 0.0f;
}

// Goes on reading to the zero even when the name is full, because callers take m_position
// afterwards as the start of the data behind the name. On false, out may hold the part read so
// far.
bool ThreeDSReader::string(std::string& out, long limit, const char* what) {
  out.clear();
  bool cut = false;
  for (;;) {
    char c;
    if (!bytes(&c, 1, limit)) {
      Diagnostics::report("3DS read: %s without its terminating zero, left out.", what);
      return false;
    }
    if (c == 0) break;
    if (out.size() < static_cast<size_t>(SceneMember::kMaxName))
      out += c;
    else
      cut = true;
  }
  if (cut) Diagnostics::report("3DS read: %s longer than %d characters, cut.", what, SceneMember::kMaxName);
  return true;
}

void ThreeDSReader::spin() {
  if (++m_chunks % 50 == 0) m_cursor.SpinCursor(0);
}

// The next header is found from the chunk's own length, not from where the visitor stopped. A
// visitor may therefore read its chunk partly or not at all, but must not pass its end, as
// skipTo() refuses to go back. A chunk at 100 with length 30 has its data at 106 and puts the next
// one at 130. Fewer than six bytes left over are ignored.
template <class Visit>
void ThreeDSReader::walk(long from, long end, Visit visit) {
  long at = from;
  while (at + kHeaderSize <= end) {
    unsigned id;
    unsigned long length;
    if (!skipTo(at) || !u16(id, end) || !u32(length, end)) {
      Diagnostics::report("3DS read: the file ends inside a chunk header.");
      return;
    }
    spin();
    // A length of 0 would also leave the position unchanged and keep this loop running without
    // end.
    if (length < static_cast<unsigned long>(kHeaderSize)) {
      // The next chunk cannot be found: the rest of the parent is lost.
      Diagnostics::report(
          "3DS read: chunk 0x%04X of length %lu, shorter than its header; the rest of its parent "
          "is left out.",
          id, length);
      return;
    }
    long chunkEnd = end;
    // Compared by subtraction, since adding a large length to the position could overflow a long.
    // A chunk cut to the parent's end is the last one visited here.
    if (length <= static_cast<unsigned long>(end - at))
      chunkEnd = at + static_cast<long>(length);
    else
      Diagnostics::report("3DS read: chunk 0x%04X runs past its parent or the file; read as far as they go.", id);
    visit(Chunk{id, at + kHeaderSize, chunkEnd});
    at = chunkEnd;
  }
}

bool ThreeDSReader::read() {
  m_size = m_file.getFileSize();
  m_file.markFilePosition();
  unsigned first = 0;
  if (!u16(first, m_size) || (first != kMain && first != kEditor)) {
    Diagnostics::report("3DS read: not a 3D Studio file.");
    return false;
  }
  // The first id was only a probe. The file and m_position go back to 0 together, so that the walk
  // reads that chunk's whole header.
  if (m_file.seekFilePosition(0) != 0) return false;
  m_position = 0;
  walk(0, m_size, [&](const Chunk& c) {
    if (c.id == kMain || c.id == kEditor) editor(c, 0);
  });
  // Two bytes that happen to match are no 3D Studio file: one holds an
  // editor chunk in its main chunk, an object or a material.
  if (!m_recognised) {
    Diagnostics::report("3DS read: not a 3D Studio file (no editor, object or material chunk).");
    return false;
  }
  // Objects wait for the end of the walk because a mesh may list its faces before the vertices
  // they refer to.
  makeObjects();
  return true;
}

void ThreeDSReader::editor(const Chunk& c, int depth) {
  // Bounds the recursion, since a further nested level costs the file no more than a six-byte
  // header. The top chunk has depth 0, so depths 0 to 16 are walked.
  if (depth > kMaxDepth) {
    Diagnostics::report("3DS read: editor chunks nested deeper than %d, left out.", kMaxDepth);
    return;
  }
  walk(c.data, c.end, [&](const Chunk& sub) {
    // Set before material() can create a member, so a file that read() turns down for lack of
    // these chunks has added nothing to the scene.
    if (sub.id == kEditor || sub.id == kNamedObject || sub.id == kMaterial) m_recognised = true;
    if (sub.id == kEditor)
      editor(sub, depth + 1);
    else if (sub.id == kNamedObject)
      namedObject(sub);
    else if (sub.id == kMaterial)
      material(sub);
  });
}

// A triple is stored only when all of it could be read; otherwise rgb keeps its earlier value.
// With several color sub-chunks the last readable one counts.
void ThreeDSReader::color(const Chunk& c, float rgb[3]) {
  walk(c.data, c.end, [&](const Chunk& sub) {
    float v[3];
    if (sub.id == kColorFloat || sub.id == kColorFloatLinear) {
      for (float& x : v)
        if (!f32(x, sub.end)) return;
      for (int k = 0; k < 3; ++k) rgb[k] = finite(v[k]);
    } else if (sub.id == kColorBytes) {
      unsigned char b[3];
      if (!bytes(b, 3, sub.end)) return;
      for (int k = 0; k < 3; ++k) rgb[k] = b[k] / 255.0f;
    }
  });
}

// A chunk without a readable percentage gives 0. The integer form is signed hundredths, so 50
// becomes 0.5 and 0xFFFF becomes -0.01; the float form is taken as it stands.
void ThreeDSReader::percentage(const Chunk& c, float& value) {
  value = 0;
  walk(c.data, c.end, [&](const Chunk& sub) {
    if (sub.id == kPercentInt) {
      unsigned v;
      if (u16(v, sub.end)) value = static_cast<int16_t>(v) / 100.0f;
    } else if (sub.id == kPercentFloat) {
      float v;
      if (f32(v, sub.end)) value = finite(v);
    }
  });
}

void ThreeDSReader::material(const Chunk& c) {
  std::string name = "unknown";
  float diffuse[3] = {0, 0, 0}, shininess = 0, transparency = 0;
  // A material without a name chunk is still made, as "unknown", but one whose name has no
  // terminator is dropped, as no face could refer to it reliably.
  bool named = true;
  walk(c.data, c.end, [&](const Chunk& sub) {
    if (sub.id == kMaterialName)
      named = string(name, sub.end, "a material name");
    else if (sub.id == kDiffuse)
      color(sub, diffuse);
    else if (sub.id == kShininess)
      percentage(sub, shininess);
    else if (sub.id == kTransparency)
      percentage(sub, transparency);
  });
  if (!named) return;
  if (m_materials.size() >= static_cast<size_t>(kMaxMaterials)) {
    Diagnostics::report("3DS read: more than %d materials; \"%s\" is left out.", kMaxMaterials, name.c_str());
    return;
  }
  MaterialX* made = m_import.newMaterial(name.c_str());
  made->setDiffuse(Color(diffuse[0], diffuse[1], diffuse[2], 1.0f));
  made->setTransparency(transparency);
  // The chunk's shininess becomes the specular strength, matching what the writer stores there;
  // the exponent is fixed at 50.
  made->setSpecular(50, shininess);
  m_materials.push_back(Material{name, made->name()});
}

// The first material of that name wins. An unknown name gives 0, the same index a face has when no
// chunk assigns it a material.
int ThreeDSReader::materialIndex(const std::string& fileName) const {
  for (size_t i = 0; i < m_materials.size(); ++i)
    if (m_materials[i].fileName == fileName) return static_cast<int>(i);
  return 0;
}

void ThreeDSReader::namedObject(const Chunk& c) {
  std::string name;
  if (!string(name, c.end, "an object name")) return;
  // The sub-chunks follow the name's zero directly, so the walk starts at m_position rather than
  // at c.data. Several meshes in one object become separate frames with the same name.
  walk(m_position, c.end, [&](const Chunk& sub) {
    if (sub.id != kTriangleMesh) return;  // lights and cameras
    auto frame = std::make_unique<Frame>();
    frame->name = name;
    mesh(sub, *frame);
    m_frames.push_back(std::move(frame));
  });
}

void ThreeDSReader::mesh(const Chunk& c, Frame& frame) {
  walk(c.data, c.end, [&](const Chunk& sub) {
    if (sub.id == kVertices)
      vertices(sub, frame);
    else if (sub.id == kTextureVertices)
      textureVertices(sub, frame);
    else if (sub.id == kFaces)
      faces(sub, frame);
    // The mesh matrix is not applied: the vertices are already placed.
  });
}

void ThreeDSReader::vertices(const Chunk& c, Frame& frame) {
  unsigned n;
  // With the whole list known to fit, a coordinate can fail only through the file itself. It then
  // stays 0 and the vertex is still added, so that later indices keep their meaning.
  if (!u16(n, c.end) || 12L * n > c.end - m_position) {
    Diagnostics::report("3DS read: a vertex list larger than its chunk, left out.");
    return;
  }
  frame.vertices.reserve(frame.vertices.size() + n);
  for (unsigned i = 0; i < n; ++i) {
    float p[3] = {0, 0, 0};
    for (float& x : p) f32(x, c.end);
    // The file's z axis points up and the scene's y axis does: (1, 2, 3) in the file becomes (1,
    // 3, -2). The writer applies the inverse.
    frame.vertices.push_back(Vector3(finite(p[0]), finite(p[2]), -finite(p[1])));
  }
}

void ThreeDSReader::textureVertices(const Chunk& c, Frame& frame) {
  if (frame.texturesRead) return;  // a second list of the same mesh
  unsigned n;
  if (!u16(n, c.end) || 8L * n > c.end - m_position) {
    Diagnostics::report("3DS read: a texture vertex list larger than its chunk, left out.");
    return;
  }
  // Set only after the size check, so a rejected list does not block a later good one.
  frame.texturesRead = true;
  frame.textures.reserve(n);
  for (unsigned i = 0; i < n; ++i) {
    float uv[2] = {0, 0};
    for (float& x : uv) f32(x, c.end);
    frame.textures.push_back(Vector3(wrapTexture(uv[0]), wrapTexture(uv[1]), 0));
  }
}

void ThreeDSReader::faces(const Chunk& c, Frame& frame) {
  unsigned n;
  if (!u16(n, c.end) || 8L * n > c.end - m_position) {
    Diagnostics::report("3DS read: a face list larger than its chunk, left out.");
    return;
  }
  // A record is four 16-bit words, hence the 8 bytes per face in the check. Corners are stored
  // unchecked here and tested in buildMesh().
  for (unsigned i = 0; i < n; ++i) {
    unsigned corner[4] = {0, 0, 0, 0};
    for (unsigned& x : corner) u16(x, c.end);  // the flags word is not used
    for (int k = 0; k < 3; ++k) frame.corners.push_back(static_cast<int>(corner[k]));
    frame.properties.push_back(0);
  }
  walk(m_position, c.end, [&](const Chunk& sub) {
    if (sub.id == kFaceMaterial) faceMaterial(sub, frame);
  });
}

void ThreeDSReader::faceMaterial(const Chunk& c, Frame& frame) {
  std::string name;
  unsigned n;
  if (!string(name, c.end, "a face material name")) return;
  if (!u16(n, c.end) || 2L * n > c.end - m_position) {
    Diagnostics::report("3DS read: a face material list larger than its chunk, left out.");
    return;
  }
  const int index = materialIndex(name);
  int outside = 0;
  for (unsigned i = 0; i < n; ++i) {
    unsigned face = 0;
    u16(face, c.end);
    // Faces are numbered from 0 in the frame. If two lists name the same face, the later one
    // decides.
    if (face < frame.properties.size())
      frame.properties[face] = index;
    else
      ++outside;
  }
  if (outside > 0) Diagnostics::report("3DS read: %d face material entries past the faces, left out.", outside);
}

void ThreeDSReader::buildMesh(const Frame& frame, ObjDB& mesh) {
  const int vertexCount = static_cast<int>(frame.vertices.size());
  const int textureCount = static_cast<int>(frame.textures.size());
  for (const Vector3& p : frame.vertices) mesh.addVertex(p);
  for (const Vector3& t : frame.textures) mesh.addTextureVertex(t);
  int outside = 0;
  for (size_t f = 0; f < frame.properties.size(); ++f) {
    const int* v = &frame.corners[3 * f];
    // The indices come from 16-bit words and cannot be negative, so the upper bound is enough.
    if (v[0] >= vertexCount || v[1] >= vertexCount || v[2] >= vertexCount) {
      ++outside;
      continue;
    }
    // The format gives one index to a corner's vertex and texture vertex.
    const bool textured = v[0] < textureCount && v[1] < textureCount && v[2] < textureCount;
    // The same three indices serve as vertices and texture vertices. With 8 vertices and 4 texture
    // vertices, a face 0, 1, 5 is kept but goes in untextured.
    mesh.addElement(GeometryInterface::kPolygon, frame.properties[f], 3, v, textured ? 3 : 0, v, 0, nullptr, -1);
  }
  if (outside > 0)
    Diagnostics::report("3DS read: %d faces of \"%s\" refer past its %d vertices, left out.", outside,
                        frame.name.c_str(), vertexCount);
}

void ThreeDSReader::makeObjects() {
  // At least 1, because faces carry property 0 even when the file has no material; the test before
  // setMtlListName() then leaves such an object unbound.
  const int materialCount = m_materials.empty() ? 1 : static_cast<int>(m_materials.size());
  for (const std::unique_ptr<Frame>& frame : m_frames) {
    ObjDB mesh;
    buildMesh(*frame, mesh);
    splitByProperty(mesh, materialCount, [&](int property, ObjDB& part) {
      char name[SceneMember::kNameSize];
      if (frame->name.empty())
        std::snprintf(name, sizeof name, "Object %d", m_objectCounter);
      else
        std::snprintf(name, sizeof name, "%s", frame->name.c_str());
      // Counts named objects too, so an unnamed mesh that comes third is called "Object 3".
      ++m_objectCounter;
      ObjectP* object = m_import.newObject(name, ModelImport::Match::kExact, true, true);
      convexifyElements(&part, &object->getMesh());
      // Bound to the member made for the file's material, whatever older
      // member of the scene bears the name the file gives it.
      if (property < static_cast<int>(m_materials.size()))
        object->setMtlListName(0, m_materials[property].memberName.c_str(), true);
      m_import.finishObject(object, false, m_angle);
    });
  }
}

int VeskImport3DS(AFileSpec& file, DAGNode* parent, qrArrayClass<SceneMember*>& created, float* hardShadingAngle) {
  AFile input(&file);
  if (input.openFileRead(512000) != 0) return -1;
  // A null angle is passed on as -1.
  ThreeDSReader reader(input, file, parent, created, hardShadingAngle ? *hardShadingAngle : -1.0f);
  const bool recognised = reader.read();
  input.closeFile();
  return recognised ? 0 : kModelNotThisFormat;
}
