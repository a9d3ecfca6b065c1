/*
 * Turns the bytes of a LightWave file into mesh objects and materials in the parent's scene.
 * VeskImportLWO loads the file whole and read walks its forms; readForm cuts each into chunks,
 * which readChunk sends to the method for their kind. Materials are made as surfaces are read,
 * while objects wait until the last form is done, because polygons may name tags or surfaces that
 * come later. Points, polygons, polygon tags and texture maps go to the latest layer, so the order
 * of chunks in the file matters.
 */
#include "exchange/LWOReader.h"

#include <algorithm>

#include "core/Diagnostics.h"
#include "exchange/ImportedNames.h"
#include "exchange/LWOChunks.h"
#include "exchange/VeskLWO.h"
#include "geometry/ObjDB.h"
#include "geometry/PolyShape2.h"
#include "materials/MaterialX.h"
#include "scene/ObjectP.h"
#include "scene/Scene.h"

using namespace lwo;

int LWOReader::gObjectCount = 1;

namespace {

// A chunk: four characters, a 32-bit size, the data and a pad byte after
// an odd size. Answers false when the chunk runs past its parent.
bool nextChunk(ByteStream& parent, std::string* id, uint32_t* size, ByteStream* data) {
  if (parent.remaining() < 8) return false;
  *id = parent.bytes(4);
  *size = parent.u32();
  if (!takeBytes(parent, *size, data)) return false;
  if ((*size & 1) && parent.remaining() > 0) parent.skip(1);
  return true;
}

}  // namespace

LWOReader::LWOReader(AFileSpec& file_, DAGNode* parent_, qrArrayClass<SceneMember*>& created_, float* defaultAngle_)
    : file(file_), parent(parent_), scene(parent_->scene()), created(created_), defaultAngle(defaultAngle_) {
  gObjectCount = 1;
}

// Collects layers from the LWO2 and LWOB forms it meets and makes the objects once, at the end. A
// damaged outer chunk stops the walk, but what was read before it is kept.
bool LWOReader::read(ByteStream& in) {
  for (int chunks = 1; in.remaining() > 0; ++chunks) {
    if (chunks % 200 == 0) cursor.SpinCursor(0);
    if (in.remaining() < 12) break;
    const std::string id = in.bytes(4);
    uint32_t size = in.u32();
    if (id != "FORM") {
      if (size > in.remaining()) break;
      in.skip(size + (size & 1 && size < in.remaining() ? 1 : 0));
      continue;
    }
    const std::string type = in.bytes(4);
    // The size counts the type just read, so a value under 4 would wrap round in the subtraction.
    if (size < 4) break;
    size -= 4;
    // A truncated file: its form ends where the data ends.
    if (size > in.remaining()) {
      Diagnostics::report("VeskImportLWO: the file ends %u bytes before its form does; what is there is read",
                          unsigned(size - in.remaining()));
      size = static_cast<uint32_t>(in.remaining());
    }
    ByteStream form(nullptr, 0);
    // Taken before the type is tested, so that a form of another type is passed over too.
    takeBytes(in, size, &form);
    if (type != "LWO2" && type != "LWOB") continue;
    lwo2 = type == "LWO2";
    formSeen = true;
    readForm(form);
  }
  if (!formSeen) return false;
  makeObjects();
  return true;
}

void LWOReader::readForm(ByteStream& form) {
  for (int chunks = 1; form.remaining() > 0; ++chunks) {
    if (chunks % 200 == 0) cursor.SpinCursor(0);
    std::string id;
    uint32_t size;
    ByteStream data(nullptr, 0);
    if (!nextChunk(form, &id, &size, &data)) {
      Diagnostics::report("VeskImportLWO: a chunk runs past the end of its form; reading stops there");
      return;
    }
    // An empty chunk is passed over; an empty PNTS in an LWOB file would otherwise start a layer.
    if (size > 0) readChunk(id, data);
  }
}

void LWOReader::readChunk(const std::string& id, ByteStream& data) {
  if (id == "TAGS" || id == "SRFS")
    readTAGS(data);
  else if (id == "LAYR")
    readLAYR(data);
  else if (id == "PNTS")
    readPNTS(data);
  else if (id == "POLS")
    readPOLS(data);
  else if (id == "PTAG")
    readPTAG(data);
  else if (id == "VMAP")
    readVMAP(data);
  else if (id == "SURF")
    readSURF(data);
  // BBOX and every other chunk: nothing to take.
}

// Points or polygons before a LAYR chunk get a layer made here. The reference holds until the next
// newGroup, which may move the layers, so a caller that needs a new layer makes it first.
LWOReader::Frame& LWOReader::currentLayer() {
  if (layers.empty()) newGroup("LWO group");
  return layers.back();
}

void LWOReader::newGroup(const std::string& name) {
  layers.emplace_back();
  layers.back().name = name;
}

// Short indices stay below FF00, so a first byte of FF marks the long form. The bytes 01 00 give
// 256; FF 01 00 00 gives 65536 once the top byte is masked off.
uint32_t LWOReader::readVX(ByteStream& in) {
  if (in.peek() == 0xFF) return in.u32() & kLargestIndex;
  return in.u16();
}

std::string LWOReader::readLWOString(ByteStream& in) {
  std::string s;
  for (;;) {
    const int c = in.get();
    if (c < 0) {
      in.fail();
      return s;
    }
    if (c == 0) break;
    s.push_back(static_cast<char>(c));
  }
  // The terminator makes the length odd or even; an odd one gets a pad byte.
  if ((s.size() + 1) & 1) in.get();
  return s;
}

double LWOReader::readSurfaceValue(ByteStream& in) { return lwo2 ? readF4(in) : in.u16() / 256.0; }

// A name's position in tags is the number polygons refer to, so an empty name is stored too. Names
// from a second chunk continue the count.
void LWOReader::readTAGS(ByteStream& in) {
  while (in.remaining() > 0) {
    const std::string tag = readLWOString(in);
    if (in.failed()) {
      Diagnostics::report("VeskImportLWO: a tag name has no terminator; it is left out");
      return;
    }
    tags.push_back(tag);
  }
}

// Number, flags and pivot are read to get to the name; the pivot is not applied to the points. An
// empty name stays empty so that makeObject can number the object instead.
void LWOReader::readLAYR(ByteStream& in) {
  in.u16();                                // number
  in.u16();                                // flags
  for (int i = 0; i < 3; ++i) readF4(in);  // pivot
  const std::string raw = readLWOString(in);
  if (in.failed()) Diagnostics::report("VeskImportLWO: a layer's name is cut short");
  const std::string name = memberNameFrom(raw, "");
  newGroup(name.empty() ? name : freeMemberName(*scene, name, true, true));
}

void LWOReader::readPNTS(ByteStream& in) {
  // An old-generation file starts a layer with every point chunk.
  if (!lwo2) newGroup("LWO group");
  Frame& layer = currentLayer();
  const size_t count = in.remaining() / 12;
  layer.points.reserve(layer.points.size() + count);
  for (size_t i = 0; i < count; ++i) {
    const double x = readF4(in), y = readF4(in), z = readF4(in);
    layer.points.push_back(mirroredZ(Vector3(x, y, z)));
  }
}

void LWOReader::readPOLS(ByteStream& in) {
  Frame& layer = currentLayer();
  layer.polygonsOfLastChunk = layer.polygons.size();
  layer.lastChunkKept = true;
  if (lwo2) {
    const std::string type = in.bytes(4);
    // Curves, metaballs and bones are no faces; subdivision patches are
    // taken as their cage of faces.
    if (type != "FACE" && type != "PTCH") {
      // Without this mark readPTAG would report tags of the skipped polygons as naming polygons
      // outside the layer.
      layer.lastChunkKept = false;
      return;
    }
  }
  std::vector<uint32_t> corners;
  while (in.remaining() > 0) {
    // A word of 0403 has a flag set above the low 10 bits and means 3 corners.
    const uint32_t count = lwo2 ? (in.u16() & kCornerCountMask) : in.u16();
    corners.resize(count);
    for (uint32_t& c : corners) c = lwo2 ? readVX(in) : in.u16();
    int tag = 0;
    if (!lwo2) {
      // Surfaces count from 1; a negative one announces detail polygons,
      // which follow as ordinary entries after their count.
      int surface = static_cast<int16_t>(in.u16());
      if (surface < 0) {
        surface = -surface;
        in.u16();
      }
      tag = surface - 1;
    }
    if (in.failed()) {
      Diagnostics::report("VeskImportLWO: a polygon runs past the end of its chunk; it is left out");
      return;
    }
    // The file lists corners clockwise seen from the front; the scene's faces
    // turn the other way once the z axis is mirrored.
    std::reverse(corners.begin(), corners.end());
    // Polygons of fewer than three corners are stored as well: leaving them out would shift the
    // numbers PTAG uses. makeObjects passes over them.
    layer.polygons.push_back(Polygon{static_cast<uint32_t>(layer.corners.size()), count, tag});
    layer.corners.insert(layer.corners.end(), corners.begin(), corners.end());
  }
}

void LWOReader::readPTAG(ByteStream& in) {
  Frame& layer = currentLayer();
  // Only surface tags choose materials; part and smoothing-group tags do not.
  if (in.bytes(4) != "SURF" || !layer.lastChunkKept) return;
  long outside = 0;
  while (in.remaining() > 0) {
    const uint32_t polygon = readVX(in);
    const uint16_t tag = in.u16();
    if (in.failed()) break;
    // If the layer held 10 polygons before the latest POLS chunk, polygon 2 here is entry 12 of
    // the layer.
    const size_t index = layer.polygonsOfLastChunk + polygon;
    if (index < layer.polygons.size())
      layer.polygons[index].tag = tag;
    else
      ++outside;
  }
  if (outside > 0)
    Diagnostics::report("VeskImportLWO: %ld polygon tags name polygons the layer does not have", outside);
}

void LWOReader::readVMAP(ByteStream& in) {
  Frame& layer = currentLayer();
  const std::string type = in.bytes(4);
  const unsigned dimension = in.u16();
  readLWOString(in);
  // One texture map per layer: a second one is passed over.
  if (type != "TXUV" || !layer.uvs.empty() || dimension < 2 || in.failed()) return;
  // One entry for each point read so far, zero where the map names none. If more points follow,
  // the sizes differ and makeObject leaves the texture out.
  layer.uvs.assign(layer.points.size(), Vector3::zero());
  long outside = 0;
  while (in.remaining() > 0) {
    const uint32_t vertex = readVX(in);
    const double u = readF4(in), v = readF4(in);
    for (unsigned k = 2; k < dimension; ++k) readF4(in);
    if (in.failed()) break;
    if (vertex < layer.uvs.size())
      layer.uvs[vertex] = Vector3(u, v, 0);
    else
      ++outside;
  }
  if (outside > 0)
    Diagnostics::report("VeskImportLWO: %ld texture coordinates name points the layer does not have", outside);
}

// Starts from defaults that the chunk's values replace. A value that runs past the chunk ends the
// list, yet the material is made from what was read.
void LWOReader::readSURF(ByteStream& in) {
  const std::string raw = readLWOString(in);
  if (lwo2) readLWOString(in);  // the surface it derives from
  if (in.failed()) {
    Diagnostics::report("VeskImportLWO: a surface's name has no terminator; the surface is left out");
    return;
  }
  Color colour(0.8f, 0.8f, 0.8f, 1.0f);
  double diffuse = 1.0, specular = 1.0, gloss = -1, reflectivity = 0, transparency = 0, smoothing = -1;
  while (in.remaining() >= 6) {
    const std::string id = in.bytes(4);
    const uint16_t length = in.u16();
    ByteStream value(nullptr, 0);
    if (!takeBytes(in, length, &value)) {
      Diagnostics::report("VeskImportLWO: a value of surface \"%s\" runs past the surface", raw.c_str());
      break;
    }
    if ((length & 1) && in.remaining() > 0) in.skip(1);
    double v = 0;
    if (id == "COLR") {
      Color c;
      if (lwo2) {
        c.r = readF4(value), c.g = readF4(value), c.b = readF4(value);
      } else {
        c.r = value.u8() / 255.0f, c.g = value.u8() / 255.0f, c.b = value.u8() / 255.0f;
      }
      if (!value.failed()) colour = c;
    } else if (id == "SMAN") {
      const double angle = readF4(value);
      if (!value.failed()) smoothing = angle * kDegreesPerRadian;
    } else if (id == "DIFF" || id == "SPEC" || id == "GLOS" || id == "REFL" || id == "TRAN") {
      v = readSurfaceValue(value);
      if (value.failed()) continue;
      if (id == "DIFF") diffuse = v;
      if (id == "SPEC") specular = v;
      if (id == "GLOS") gloss = v;
      if (id == "REFL") reflectivity = v;
      if (id == "TRAN") transparency = v;
    }
  }
  const std::string name = freeMemberName(*scene, memberNameFrom(raw, "LWO Surface"), true, true);
  auto* material = new MaterialX(scene, name.c_str());
  material->setDiffuse(Color(float(diffuse * colour.r), float(diffuse * colour.g), float(diffuse * colour.b), 1.0f));
  material->setReflectivity(reflectivity);
  material->setTransparency(transparency);
  // With no GLOS value the exponent is 50; a gloss of 0.5 gives 0.5 * 198 + 2 = 101.
  material->setSpecular(gloss < 0 ? 50.0 : gloss * kGlossScale + kGlossOffset, specular);
  // Keyed by the file's spelling, as tags are, because the material may have been renamed to fit
  // the scene. A later surface of the same name takes over the entry.
  surfaces[raw] = Surface{name, smoothing};
}

// Sorts each layer's polygons by tag and makes the objects in rising tag order. Corner and tag
// numbers are checked here, when the final lists of points and tags are known; makeObject indexes
// both unchecked.
void LWOReader::makeObjects() {
  for (const Frame& layer : layers) {
    // The layer's usable faces by tag: corners inside the layer, at least three of them.
    std::map<int, std::vector<uint32_t>> byTag;
    long dropped = 0;
    for (uint32_t p = 0; p < layer.polygons.size(); ++p) {
      const Polygon& polygon = layer.polygons[p];
      bool usable = polygon.count >= 3 && polygon.tag >= 0 && size_t(polygon.tag) < tags.size();
      for (uint32_t k = 0; usable && k < polygon.count; ++k)
        usable = layer.corners[polygon.start + k] < layer.points.size();
      if (usable)
        byTag[polygon.tag].push_back(p);
      else if (polygon.count >= 3)
        ++dropped;
    }
    if (dropped > 0)
      Diagnostics::report(
          "VeskImportLWO: %ld polygons of layer \"%s\" name points or surfaces the file does not have; "
          "they are left out",
          dropped, layer.name.c_str());
    std::vector<int> local(layer.points.size(), -1);
    for (const auto& [tag, polygons] : byTag) makeObject(layer, tag, polygons, local);
  }
}

// Copies the polygons into a compact mesh, makes them convex into the object's own mesh, then
// gives the object its place, material, normals and bounds.
void LWOReader::makeObject(const Frame& layer, int tag, const std::vector<uint32_t>& polygons,
                           std::vector<int>& local) {
  // The counter rises for named layers too, so a nameless one that comes third is "Object 3".
  const std::string fileName = layer.name.empty() ? "Object " + std::to_string(gObjectCount) : layer.name;
  ++gObjectCount;
  const std::string name = freeMemberName(*scene, fileName, false, false);

  // The faces of the tag with the points they use, numbered in order of first use.
  ObjDB faces;
  const bool textured = layer.uvs.size() == layer.points.size() && !layer.uvs.empty();
  std::vector<int> corners;
  for (uint32_t p : polygons) {
    const Polygon& polygon = layer.polygons[p];
    corners.resize(polygon.count);
    for (uint32_t k = 0; k < polygon.count; ++k) {
      const uint32_t point = layer.corners[polygon.start + k];
      if (local[point] < 0) {
        local[point] = faces.addVertex(layer.points[point]);
        if (textured) faces.addTextureVertex(layer.uvs[point]);
      }
      corners[k] = local[point];
    }
    // Vertices and texture vertices were added in step, so one corner list serves for both.
    faces.addElement(GeometryInterface::kPolygon, 0, polygon.count, corners.data(), textured ? polygon.count : 0,
                     corners.data(), 0, nullptr, -1);
  }

  // The map from the layer's points is left clear for the next tag.
  for (uint32_t p : polygons)
    for (uint32_t k = 0; k < layer.polygons[p].count; ++k) local[layer.corners[layer.polygons[p].start + k]] = -1;

  auto* object = new ObjectP(scene, name.c_str());
  ObjDB& mesh = object->getMesh();
  convexifyElements(&faces, &mesh);
  // Tested before the object joins the created list, so the caller never receives a deleted one.
  if (mesh.elementCount() == 0 || mesh.vertexCount() == 0) {
    delete object;
    return;
  }
  object->setOrigName(fileName.c_str());
  object->setParent(parent->getNameTag());
  object->setFileSpec(&file);
  object->setFileType(ObjectP::kLWO);
  created.add(object);

  // The object takes the material its surface made, under the name the
  // material got, not an older member that bears the tag's name.
  const std::string& tagName = tags[tag];
  const auto surface = surfaces.find(tagName);
  if (surface != surfaces.end())
    object->setMtlListName(0, surface->second.material.c_str(), true);
  else if (!tagName.empty())
    object->setMtlListName(0, tagName.c_str(), true);

  // The surface's own angle wins over the caller's, and the caller's over the global default; a
  // surface angle of 0 counts as given, -1 as absent.
  double angle = defaultAngle ? *defaultAngle : Object::getDefaultHardShadingAngle();
  if (surface != surfaces.end() && surface->second.smoothing >= 0) angle = surface->second.smoothing;
  if (mesh.normalCount() == 0)
    mesh.makeVertexNormals(angle, false);
  else
    object->setHardShadingAngle(-1, true);
  mesh.makeWireGroups(Object::getDefaultWireAngle());
  object->computeBounds(1);
  // The pivot goes to the middle of the mesh; the object stays where it is.
  Transform& transform = object->localTransform();
  // The matrix is read before the origin moves and set again afterwards. A box from (0, 0, 0) to
  // (4, 2, 0) puts the origin at (2, 1, 0).
  const Matrix4 matrix = transform.matrix();
  const Bounds3 box = object->localBounds(1);
  transform.setOrigin((box.minCorner() + box.maxCorner()) * 0.5);
  transform.setMatrix(matrix);
}

// Returns 0 when a LightWave form was found, even if it yields no objects, and -1 otherwise. The
// parent is tested first because the reader's constructor asks it for its scene.
int VeskImportLWO(AFileSpec& file, DAGNode* parent, qrArrayClass<SceneMember*>& created, float* defaultAngle) {
  if (!parent || !parent->scene()) return -1;
  std::vector<uint8_t> bytes;
  if (!readModelFile(file, &bytes)) return -1;
  ByteStream in(bytes.data(), bytes.size());
  LWOReader reader(file, parent, created, defaultAngle);
  return reader.read(in) ? 0 : -1;
}
