// The reader of Cinema 4D version 5 documents. The file is held whole and
// read through bounded streams: every chunk's length is checked against the
// chunk that holds it, every count against the bytes of its chunk and every
// polygon corner against the object's points, so a damaged file loses the
// damaged part and never reads past its data.
#include <cstring>
#include <string>
#include <vector>

#include "core/Diagnostics.h"
#include "core/Matrix4.h"
#include "core/WaitCursor.h"
#include "exchange/C4DChunks.h"
#include "exchange/ImportedNames.h"
#include "exchange/ModelBytes.h"
#include "exchange/VeskC4D.h"
#include "materials/MaterialX.h"
#include "scene/ObjectP.h"
#include "scene/Scene.h"

using namespace c4d;

namespace {

// kNoMore is the normal end of the data, while kBroken means a header or payload that doesn't fit
// in what is left.
enum class NextChunk { kRead, kNoMore, kBroken };

// One chunk header (type and id in one word, then the payload's length) and
// its payload taken from the parent.
NextChunk nextChunk(ByteStream& parent, uint32_t* id, ByteStream* payload) {
  if (parent.remaining() == 0) return NextChunk::kNoMore;
  // A header is two 32-bit words, so 1 to 7 leftover bytes can't be one and count as damage.
  if (parent.remaining() < 8) return NextChunk::kBroken;
  *id = parent.u32() & 0xFFFFFF;
  const uint32_t length = parent.u32();
  // The payload leaves the parent as a whole, so the next call starts at the following chunk
  // however much of this one its handler reads.
  return takeBytes(parent, length, payload) ? NextChunk::kRead : NextChunk::kBroken;
}

// Hands each chunk of a material or object to `each` until the end chunk;
// false when a chunk runs past its parent.
template <class Each>
bool forEachSubChunk(ByteStream& in, Each each) {
  // Each round has its own payload stream, so a read that fails inside one chunk doesn't spoil the
  // next. Running out of bytes without an end chunk still counts as whole.
  for (;;) {
    uint32_t id;
    ByteStream sub(nullptr, 0);
    const NextChunk next = nextChunk(in, &id, &sub);
    if (next == NextChunk::kBroken) return false;
    if (next == NextChunk::kNoMore || id == kEnd) return true;
    each(id, sub);
  }
}

// A 16-bit length and that many characters; empty (and the stream failed)
// when the characters run past the chunk.
std::string readString(ByteStream& in) {
  const uint16_t n = in.u16();
  // The length is compared with the bytes present before anything is taken; failing the stream
  // lets the caller tell a cut string from an empty one.
  if (n > in.remaining()) {
    in.fail();
    return std::string();
  }
  return in.bytes(n);
}

Vector3 readVector(ByteStream& in) {
  // Separate declarators are evaluated left to right, which keeps the file's x, y, z order. As
  // arguments of the constructor call the three reads would have no fixed order.
  const double x = readF4(in), y = readF4(in), z = readF4(in);
  return Vector3(x, y, z);
}

void skipWords(ByteStream& in, int n) {
  for (int i = 0; i < n; ++i) in.u32();
}

// An object's contents as read, checked when its end is reached.
struct C4DPolygons {
  // The index list is flat, with this many entries per polygon: in a run of quads, the third
  // polygon starts at entry 8.
  int corners;  // 3 or 4
  std::vector<uint32_t> indices;
};

// Turns the top-level chunks into scene members as they come. Objects name their material by its
// position in the file, so a material has to be loaded before the object that uses it. The file,
// list and scene are held by reference and must outlive the reader.
class C4DReader {
 public:
  C4DReader(AFileSpec& source, DAGNode* into, qrArrayClass<SceneMember*>& list, Scene& home)
      : file(source), parent(into), created(list), scene(home) {}

  void read(ByteStream& in);

 private:
  void loadMaterial(ByteStream& in);
  void loadObject(ByteStream& in);
  void readPolygons(ByteStream& in, int corners, int width, std::vector<C4DPolygons>& out);
  void makeObject(const std::string& fileName, const Matrix4& matrix, const std::vector<Vector3>& points,
                  const std::vector<Vector3>& uvs, const std::vector<C4DPolygons>& polygons, uint32_t material);

  AFileSpec& file;
  DAGNode* parent;
  qrArrayClass<SceneMember*>& created;
  Scene& scene;
  std::vector<std::string> materialNames;  // the names the materials got, in file order
  WaitCursor cursor{true};
};

void C4DReader::read(ByteStream& in) {
  for (int chunks = 1;; ++chunks) {
    if (chunks % 20 == 0) cursor.SpinCursor(0);
    uint32_t id;
    ByteStream payload(nullptr, 0);
    const NextChunk next = nextChunk(in, &id, &payload);
    if (next == NextChunk::kNoMore) return;
    if (next == NextChunk::kBroken) {
      Diagnostics::report("VeskReadC4D: a chunk runs past the end of the file; reading stops there");
      return;
    }
    // Chunks with other ids need no skipping, as their payload has already been taken from the
    // stream.
    if (id == kEnd) return;
    if (id == kObject) loadObject(payload);
    if (id == kMaterial) loadMaterial(payload);
  }
}

// Each material chunk adds one material and one entry to materialNames, even when damaged;
// dropping one would shift the numbers by which objects refer to later materials.
void C4DReader::loadMaterial(ByteStream& in) {
  std::string name;
  Color diffuse(0, 0, 0, 1);
  double transparency = 0, a = 0, b = 0;
  bool broken = false;
  const bool whole = forEachSubChunk(in, [&](uint32_t id, ByteStream& sub) {
    if (id == kMaterialName) {
      const std::string read = readString(sub);
      // A value is taken over only when its whole chunk could be read, so a cut chunk leaves the
      // default standing. The other branches follow the same rule.
      if (!sub.failed()) name = read;
    } else if (id == kColour) {
      const Vector3 c = readVector(sub);
      if (!sub.failed()) diffuse = Color(float(c.x), float(c.y), float(c.z), 1.0f);
    } else if (id == kTransparency) {
      readVector(sub);
      const double t = readF4(sub);
      if (!sub.failed()) transparency = t;
    } else if (id == kSpecular) {
      // The results thrown away here only move the stream forward to the two values wanted, so
      // these reads must keep their number, sizes and order.
      readVector(sub);
      readF4(sub);
      readString(sub);
      readF4(sub);
      sub.u32();
      readVector(sub);
      skipWords(sub, 7);
      const double first = readF4(sub), second = readF4(sub);
      if (!sub.failed()) a = first, b = second;
    }
    broken |= sub.failed();
  });
  broken |= !whole;
  if (broken) Diagnostics::report("VeskReadC4D: material \"%s\" is damaged; what could be read is kept", name.c_str());
  // The free name can differ from the one in the file. This final name is what goes into
  // materialNames, so that objects find the right material.
  const std::string final = freeMemberName(scene, memberNameFrom(name, "C4D Material"), false, true);
  auto* material = new MaterialX(&scene, final.c_str());
  material->setDiffuse(diffuse);
  material->setTransparency(transparency);
  // The first value runs the other way from the scene's: 0.25 gives 150, and a material without
  // this chunk gets 200 from the default 0.
  material->setSpecular((1 - a) * 200, b);
  materialNames.push_back(final);
}

// Reads a count, a word that is ignored, and then the corner indices of `width` bytes each. Every
// accepted chunk adds a run of its own, so an object can mix triangles and quads.
void C4DReader::readPolygons(ByteStream& in, int corners, int width, std::vector<C4DPolygons>& out) {
  const uint32_t count = in.u32();
  in.u32();
  // The product is formed in 64 bits, because 0x40000000 quads of 4-byte indices would wrap to 0
  // in 32. Testing before the resize also keeps a false count from causing a huge allocation.
  if (in.failed() || uint64_t(count) * corners * width > in.remaining()) {
    Diagnostics::report("VeskReadC4D: a polygon chunk counts more polygons than it holds; it is left out");
    return;
  }
  C4DPolygons polygons{corners, {}};
  polygons.indices.resize(size_t(count) * corners);
  for (uint32_t& index : polygons.indices) index = width == 2 ? in.u16() : in.u32();
  out.push_back(std::move(polygons));
}

// Gathers the parts in whatever order the chunks come and builds the object once at the end. If a
// chunk breaks off, the parts collected until then are still used.
void C4DReader::loadObject(ByteStream& in) {
  std::string name;
  Matrix4 matrix = Matrix4::identity();
  std::vector<Vector3> points, uvs;
  std::vector<C4DPolygons> polygons;
  uint32_t material = 0;
  const bool whole = forEachSubChunk(in, [&](uint32_t id, ByteStream& sub) {
    switch (id) {
      case kObjectInfo: {
        skipWords(sub, 2);
        // The placement and the points below are both mirrored in z; changing one without the
        // other would put the object out of place.
        const Vector3 position = mirroredZ(readVector(sub));
        const Vector3 x = mirroredZ(readVector(sub)), y = mirroredZ(readVector(sub));
        const Vector3 z = mirroredZAxis(readVector(sub));
        for (int i = 0; i < 3; ++i) readVector(sub);  // origin, scale, rotation: the matrix holds them
        const std::string read = readString(sub);
        // Matrix and name are set together or not at all, so a cut chunk leaves the identity
        // placement or an earlier complete one.
        if (sub.failed()) {
          Diagnostics::report("VeskReadC4D: the placement of object \"%s\" is cut short; it is left out", name.c_str());
          break;
        }
        matrix = Matrix4(position, x, y, z);
        name = read;
        break;
      }
      case kPoints: {
        const uint32_t count = sub.u32();
        sub.u32();
        // A point is three 4-byte values, so 100 points need 1200 bytes after the two leading
        // words.
        if (sub.failed() || uint64_t(count) * 12 > sub.remaining()) {
          Diagnostics::report("VeskReadC4D: the point chunk of \"%s\" counts more points than it holds", name.c_str());
          break;
        }
        points.resize(count);
        for (Vector3& p : points) p = mirroredZ(readVector(sub));
        break;
      }
      case kUVs: {
        const uint32_t count = sub.u32();
        sub.u32();
        sub.u8();
        sub.u8();
        // An entry is two 4-byte values. The word and the two single bytes after the count are
        // read only to get past them.
        if (sub.failed() || uint64_t(count) * 8 > sub.remaining()) {
          Diagnostics::report("VeskReadC4D: the texture chunk of \"%s\" counts more entries than it holds",
                              name.c_str());
          break;
        }
        uvs.resize(count);
        for (Vector3& uv : uvs) {
          const double u = readF4(sub), v = readF4(sub);
          uv = Vector3(u, v, 0);
        }
        break;
      }
      case kTriangles16: readPolygons(sub, 3, 2, polygons); break;
      case kQuads16: readPolygons(sub, 4, 2, polygons); break;
      case kTriangles32: readPolygons(sub, 3, 4, polygons); break;
      case kQuads32: readPolygons(sub, 4, 4, polygons); break;
      case kTextureTag: {
        // The fields up to the material number take 67 bytes: 8, 36, 16, 3 and 4. When an object
        // has several of these tags, the last complete one decides.
        skipWords(sub, 2);
        for (int i = 0; i < 3; ++i) readVector(sub);
        skipWords(sub, 4);
        sub.u8();
        sub.u8();
        sub.u8();
        sub.u32();
        const uint32_t number = sub.u32();
        if (!sub.failed()) material = number;
        break;
      }
      default: break;  // object start, phong tag, section mark and tags not used
    }
  });
  if (!whole)
    Diagnostics::report("VeskReadC4D: a chunk of object \"%s\" runs past the object; the rest is left out",
                        name.c_str());
  makeObject(name, matrix, points, uvs, polygons, material);
}

void C4DReader::makeObject(const std::string& fileName, const Matrix4& matrix, const std::vector<Vector3>& points,
                           const std::vector<Vector3>& uvs, const std::vector<C4DPolygons>& polygons,
                           uint32_t material) {
  // Polygons may come before the points and texture coordinates they use:
  // everything is checked here, once the object is whole.
  const bool textured = !uvs.empty() && uvs.size() == points.size();
  // Polygons use one index for both point and texture coordinate, so the two lists can only be
  // paired when they are equally long.
  if (!uvs.empty() && !textured)
    Diagnostics::report("VeskReadC4D: object \"%s\" has %zu texture coordinates for %zu points; they are left out",
                        fileName.c_str(), uvs.size(), points.size());
  // The comparison is made on the unsigned file value, before makeObject narrows it to int.
  const auto cornersValid = [&points](const C4DPolygons& run, size_t start) {
    for (int k = 0; k < run.corners; ++k)
      if (run.indices[start + k] >= points.size()) return false;
    return true;
  };
  long valid = 0, outside = 0;
  for (const C4DPolygons& run : polygons)
    for (size_t start = 0; start < run.indices.size(); start += run.corners)
      ++(cornersValid(run, start) ? valid : outside);
  if (outside > 0)
    Diagnostics::report("VeskReadC4D: %ld polygons of object \"%s\" name points it does not have; they are left out",
                        outside, fileName.c_str());
  // Leaving before the object is created keeps empty shells out of the scene and the list.
  if (valid == 0 || points.empty()) return;

  const std::string name = freeMemberName(scene, memberNameFrom(fileName, "C4D Object"), false, false);
  auto* object = new ObjectP(&scene, name.c_str());
  object->setOrigName(fileName.c_str());
  if (parent) object->setParent(parent->getNameTag());
  object->setFileSpec(&file);
  object->setFileType(ObjectP::kC4D);
  object->localTransform().setMatrix(matrix);
  ObjDB& mesh = object->getMesh();
  for (const Vector3& p : points) mesh.addVertex(p);
  if (textured)
    for (const Vector3& uv : uvs) mesh.addTextureVertex(uv);
  for (const C4DPolygons& run : polygons) {
    int corners[4];
    for (size_t start = 0; start < run.indices.size(); start += run.corners) {
      // The count above didn't mark the bad polygons, so each one is tested again here.
      if (!cornersValid(run, start)) continue;
      for (int k = 0; k < run.corners; ++k) corners[k] = static_cast<int>(run.indices[start + k]);
      // The same corner array serves as vertex and texture indices. Property 0 puts the polygons
      // in the slot that receives the material below.
      mesh.addElement(GeometryInterface::kPolygon, 0, run.corners, corners, textured ? run.corners : 0, corners, 0,
                      nullptr, -1);
    }
  }
  // Material numbers start at 1, so number 1 is materialNames[0], and 0 means that no tag named
  // one.
  if (material > 0 && material <= materialNames.size())
    object->setMtlListName(0, materialNames[material - 1].c_str(), true);
  else if (material > 0)
    Diagnostics::report("VeskReadC4D: object \"%s\" names material %u of %zu; it keeps its own", fileName.c_str(),
                        material, materialNames.size());
  // Normals, bounds and wire groups are worked out from the finished mesh, so they have to follow
  // the last addElement.
  mesh.makeVertexNormals(Object::getDefaultHardShadingAngle(), false);
  object->computeBounds(1);
  mesh.makeWireGroups(Object::getDefaultWireAngle());
  created.add(object);
}

}  // namespace

int VeskReadC4D(AFileSpec& file, DAGNode* parent, qrArrayClass<SceneMember*>& created) {
  // The reader takes the scene by reference, so a parent with a scene is required before the file
  // is touched.
  if (!parent || !parent->scene()) return -1;
  std::vector<uint8_t> bytes;
  if (!readModelFile(file, &bytes)) return -1;
  ByteStream in(bytes.data(), bytes.size());
  const std::string magic = in.bytes(4);
  in.u32();  // the byte count after the header: the chunks tell it again
  const std::string kind = in.bytes(4);
  const uint32_t version = in.u32();
  // One test covers all the header reads: a file shorter than these 16 bytes has failed the stream
  // by now. Later versions than the oldest one are accepted.
  if (in.failed() || magic != "MC50" || kind != "DOK5" || version < kOldestVersionRead) return -1;
  C4DReader reader(file, parent, created, *parent->scene());
  reader.read(in);
  return 0;
}
