// The reader of FACT files. The file is held whole and read through bounded
// streams: every chunk must fit in the form that holds it, the fixed-size
// header chunks must be as long as their layout, names fit their field,
// element records fit their chunk and name only vertices the group has, so a
// damaged file loses the damaged part and never reads past its data.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/Diagnostics.h"
#include "core/Matrix4.h"
#include "core/WaitCursor.h"
#include "exchange/ExtendedReal.h"
#include "exchange/FACTChunks.h"
#include "exchange/MirroredZ.h"
#include "exchange/ModelBytes.h"
#include "exchange/ModelImport.h"
#include "exchange/VeskFACT.h"
#include "geometry/ObjDB.h"
#include "materials/MaterialX.h"
#include "scene/DAGNode.h"
#include "scene/Object.h"
#include "scene/ObjectP.h"
#include "scene/Transform.h"

using namespace fact;

namespace {

// Files nest the group forms two deep; far deeper nesting is damage.
constexpr int kDeepestForm = 64;

double readExtended(ByteStream& in) {
  uint8_t bytes[kExtendedSize] = {};
  for (uint8_t& b : bytes) b = in.u8();
  return ConvertFloat12To8(bytes);
}

Vector3 readFloats(ByteStream& in) {
  const double x = readF4(in), y = readF4(in), z = readF4(in);
  return Vector3(x, y, z);
}

Color readColour(ByteStream& in, uint8_t* alpha = nullptr) {
  const uint8_t a = in.u8(), r = in.u8(), g = in.u8(), b = in.u8();
  if (alpha) *alpha = a;
  return Color(colourOf(r), colourOf(g), colourOf(b), 1.0f);
}

bool finite(const Matrix4& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!std::isfinite(m[r][c])) return false;
  return true;
}

class FactReader {
 public:
  FactReader(AFileSpec& file, DAGNode* into, qrArrayClass<SceneMember*>& list)
      : import(into, file, ObjectP::kFACT, list), parent(into) {}

  void read(ByteStream& in);
  void finish();

 private:
  // False when the chunks cannot be followed any further.
  bool readChunks(ByteStream& in, int depth);
  void readChunk(const char* id, ByteStream& data);
  // The fixed-size chunks: false (and reported) when shorter than their layout.
  bool fullSize(const char* id, const ByteStream& data, long size);
  void newGroup();
  void groupInfo(ByteStream& in);
  void attributes(ByteStream& in);
  void state(ByteStream& in);
  void elements(ByteStream& in);

  ModelImport import;
  DAGNode* parent;
  ObjectP* object = nullptr;  // the newest group's, where its chunks go
  std::vector<ObjectP*> groups;
  std::vector<ObjectP*> withNormals;  // groups whose elements took the file's normals
  int groupCount = 0;
  long chunks = 0;
  WaitCursor cursor{true};
};

bool FactReader::readChunks(ByteStream& in, int depth) {
  if (depth > kDeepestForm) {
    Diagnostics::report("VeskReadFACT: forms nest deeper than %d; the rest is left out", kDeepestForm);
    return false;
  }
  while (in.remaining() > 0) {
    if (++chunks % 1000 == 0) cursor.SpinCursor(0);
    if (in.remaining() < 8) {
      Diagnostics::report("VeskReadFACT: the file ends inside a chunk header");
      return false;
    }
    char id[5] = {};
    for (int i = 0; i < 4; ++i) id[i] = char(in.u8());
    const uint32_t size = in.u32();
    ByteStream data(nullptr, 0);
    if (!takeBytes(in, size, &data)) {
      Diagnostics::report("VeskReadFACT: chunk '%s' runs past its form; the rest is left out", id);
      return false;
    }
    if (std::strcmp(id, "FORM") != 0) {
      readChunk(id, data);
      continue;
    }
    if (data.remaining() < 4) continue;
    char type[5] = {};
    for (int i = 0; i < 4; ++i) type[i] = char(data.u8());
    const std::string form(type);
    if (form == "GRUP") newGroup();
    if ((form == "3DFL" || form == "GHDR" || form == "GRUP") && !readChunks(data, depth + 1)) return false;
    // Forms of other types are passed over whole.
  }
  return true;
}

bool FactReader::fullSize(const char* id, const ByteStream& data, long size) {
  if (long(data.remaining()) >= size) return true;
  Diagnostics::report("VeskReadFACT: chunk '%s' is shorter than its layout; it is left out", id);
  return false;
}

void FactReader::readChunk(const char* id, ByteStream& data) {
  // Chunks before the first group have no object to go to.
  if (!object) return;
  const std::string chunk(id);
  ObjDB& mesh = object->getMesh();
  if (chunk == "GINF") {
    if (fullSize(id, data, kGroupInfoSize)) groupInfo(data);
  } else if (chunk == "GATR") {
    if (fullSize(id, data, kAttributesSize)) attributes(data);
  } else if (chunk == "GSTR") {
    if (fullSize(id, data, kGroupStateSize)) state(data);
  } else if (chunk == "CORD") {
    while (data.remaining() >= 12) mesh.addVertex(mirroredZ(readFloats(data)));
  } else if (chunk == "DCOR") {
    while (data.remaining() >= 24) {
      double v[3];
      for (double& d : v) {
        const uint64_t bits = uint64_t(data.u32()) << 32 | data.u32();
        std::memcpy(&d, &bits, 8);
      }
      mesh.addVertex(Vector3(v[0], v[1], v[2]));
    }
  } else if (chunk == "NVRT") {
    // Unit normals; zero vectors (corners without a normal) stay zero.
    while (data.remaining() >= 12) {
      const Vector3 n = mirroredZ(readFloats(data));
      const double length = n.length();
      mesh.addNormal(length > 0 && std::isfinite(length) ? n * (1 / length) : Vector3::zero());
    }
  } else if (chunk == "TVRT") {
    while (data.remaining() >= 12) mesh.addTextureVertex(readFloats(data));
  } else if (chunk == "ELEM") {
    elements(data);
  }
  // Link chunks, extra coordinates and anything else are passed over.
}

void FactReader::newGroup() {
  const std::string name = "FACT group" + std::to_string(++groupCount);
  object = import.newObject(name.c_str(), ModelImport::Match::kExact, false, true);
  groups.push_back(object);
}

void FactReader::groupInfo(ByteStream& in) {
  in.seekg(kNameAt);
  unsigned length = in.u8();
  if (length > kNameBytes - 1) {
    Diagnostics::report("VeskReadFACT: a group name claims %u characters; it is cut to %ld", length, kNameBytes - 1);
    length = kNameBytes - 1;
  }
  const std::string raw = in.bytes(length);
  // The name ends at a zero byte, if one comes early.
  const std::string name = raw.substr(0, raw.find('\0'));
  if (!name.empty()) {
    char unique[SceneMember::kNameSize];
    import.uniqueName(name.c_str(), unique, ModelImport::Match::kIgnoreCase, true);
    object->rename(unique);
    object->setOrigName(unique);
  }
  in.seekg(kMatricesAt);
  Matrix4 world;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) world[r][c] = readExtended(in);
  if (!finite(world)) {
    Diagnostics::report("VeskReadFACT: group \"%s\" has a matrix that is not finite; it is left unplaced",
                        object->name());
    return;
  }
  // The group's world placement, under the parent: world = local · parent's world.
  const Matrix4 local = matrixLeft2Right(world) * inverse(parent->worldMatrix());
  if (finite(local)) object->localTransform().setMatrix(local);
  object->makeDirty(Object::kWorldStale);
}

void FactReader::attributes(ByteStream& in) {
  const unsigned flags = in.u16();
  const Color first = readColour(in), ambient = readColour(in), specular = readColour(in);
  const float exponent = readF4(in);
  uint8_t opacity = 0xFF;
  readColour(in, &opacity);
  in.seekg(46);
  const Color last = readColour(in);
  MaterialX* material = import.newMaterial((std::string(object->name()) + " Material").c_str());
  material->setDiffuse((flags & 7) != 0 ? first : last);
  material->setAmbient(ambient);
  if (std::isfinite(exponent)) material->setSpecular(exponent, specular.r);
  material->setTransparency(1 - opacity / 255.0);
  object->setMtlListName(0, material->name(), true);
}

void FactReader::state(ByteStream& in) {
  double v[12];
  for (double& d : v) d = readExtended(in);
  for (double d : v)
    if (!std::isfinite(d)) return;
  // The pivot and turn, keeping the placement the matrices gave.
  Transform& t = object->localTransform();
  const Matrix4 kept = t.matrix();
  t.setOrigin(Vector3(v[3], v[4], -v[5]));
  t.setRotation(Vector3(v[6], v[7], -v[8]));
  t.setMatrix(kept);
}

void FactReader::elements(ByteStream& in) {
  ObjDB& mesh = object->getMesh();
  const int vertices = mesh.vertexCount();
  const int width = indexWidth(uint32_t(vertices));
  // Texture vertices and normals go with the corners when there is one per vertex.
  const bool textures = mesh.textureVertexCount() == vertices;
  bool normals = mesh.normalCount() == vertices;
  if (normals) {
    normals = false;
    for (int i = 0; i < vertices && !normals; ++i) normals = mesh.getNormal(i).length() > 0;
  }
  if (normals) withNormals.push_back(object);
  int skipped = 0;
  while (in.remaining() >= 2) {
    const uint16_t type = in.u16();
    if ((type & 0xFF) != 0) {
      // An extension record: its length and that many bytes.
      if (in.remaining() < 4 || !in.skip(in.u32())) break;
      continue;
    }
    if (in.remaining() < size_t(4 + 4 * width)) break;
    in.skip(4);  // the record's colour
    int corners[4];
    int n = 0;
    bool inside = true;
    for (int k = 0; k < 4; ++k) {
      uint32_t index = 0;
      for (int b = 0; b < width; ++b) index = index << 8 | in.u8();
      if (index == 0) continue;
      if (index > uint32_t(vertices))
        inside = false;
      else
        corners[n++] = int(index - 1);
    }
    if (!inside || n < 3) {
      ++skipped;
      continue;
    }
    mesh.addElement(0, 0, n, corners, textures ? n : 0, textures ? corners : nullptr, normals ? n : 0,
                    normals ? corners : nullptr, -1);
  }
  if (in.remaining() > 0) Diagnostics::report("VeskReadFACT: the last element record of a group is cut short");
  if (skipped > 0)
    Diagnostics::report(
        "VeskReadFACT: %d element(s) of \"%s\" name vertices it does not have or fewer than three; "
        "they are left out",
        skipped, object->name());
}

void FactReader::read(ByteStream& in) { readChunks(in, 0); }

void FactReader::finish() {
  // A group without polygons is dropped; one whose file gave normals keeps them.
  for (ObjectP* o : groups) {
    const bool hasNormals = std::find(withNormals.begin(), withNormals.end(), o) != withNormals.end();
    const double angle = hasNormals ? -1 : Object::getDefaultHardShadingAngle();
    if (import.finishObject(o, hasNormals, angle)) o->setHardShadingAngle(angle, false);
  }
}

}  // namespace

int VeskReadFACT(AFileSpec& file, DAGNode* parent, qrArrayClass<SceneMember*>& created) {
  std::vector<uint8_t> bytes;
  if (!readModelFile(file, &bytes)) return -1;
  FactReader reader(file, parent, created);
  ByteStream in(bytes.data(), bytes.size());
  reader.read(in);
  reader.finish();
  return 0;
}
