// Writes app/presets/PresetObjectTexts.cpp: the objects of the presets scene
// (the unit sphere, the light and direction icons and the object-style
// sample), built with the scene classes and printed through the strings
// stream's writer as the arrays of lines the program reads at start-up.
//
//   make_preset_objects <output.cpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "core/AFileSpec.h"
#include "core/ProgramEntry.h"
#include "core/StringsIO.h"
#include "core/Vector2.h"
#include "core/Vector3.h"
#include "geometry/CompositeCurve2.h"
#include "geometry/Curve2.h"
#include "geometry/GeometryInterface.h"
#include "geometry/InputProfile2.h"
#include "scene/MaterialInterval.h"
#include "scene/ObjectP.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/ProfileI.h"
#include "scene/SceneX.h"
#include "scene/Transform.h"

namespace {

constexpr double kPi = std::numbers::pi;

// A polygon of the mesh, wound so that its face normal points along
// `outward`.
void addPolygon(ObjDB& mesh, int property, std::vector<int> v, std::vector<int> t, std::vector<int> n,
                const Vector3& outward) {
  const Vector3& a = mesh.getVertex(v[0]);
  const Vector3& b = mesh.getVertex(v[1]);
  const Vector3& c = mesh.getVertex(v[2]);
  const Vector3 e1 = b - a, e2 = c - a;
  const Vector3 face(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
  if (face.x * outward.x + face.y * outward.y + face.z * outward.z < 0) {
    std::reverse(v.begin(), v.end());
    std::reverse(t.begin(), t.end());
    std::reverse(n.begin(), n.end());
  }
  mesh.addElement(GeometryInterface::kPolygon, property, static_cast<int>(v.size()), v.data(),
                  static_cast<int>(t.size()), t.empty() ? nullptr : t.data(), static_cast<int>(n.size()), n.data(), 0);
}

// A unit sphere: 40 meridians and 20 bands, single poles, the texture
// seam doubled. 762 vertices and normals, 781 texture vertices, 720
// quadrilaterals and 80 triangles.
void buildSphere(ObjDB& mesh) {
  constexpr int kAround = 40, kBands = 20;
  auto at = [](int band, int j) {
    const double theta = kPi * band / kBands, phi = 2 * kPi * j / kAround;
    return Vector3(std::sin(theta) * std::cos(phi), std::cos(theta), -std::sin(theta) * std::sin(phi));
  };
  const int north = mesh.addVertex(Vector3(0, 1, 0));
  mesh.addNormal(Vector3(0, 1, 0));
  const int northT = mesh.addTextureVertex(Vector3(0.5, 1, 0));
  std::vector<int> ring(kBands + 1), ringT(kBands + 1);
  for (int band = 1; band < kBands; ++band) {
    ring[band] = mesh.vertexCount();
    for (int j = 0; j < kAround; ++j) {
      mesh.addVertex(at(band, j));
      mesh.addNormal(at(band, j));
    }
    ringT[band] = mesh.textureVertexCount();
    for (int j = 0; j <= kAround; ++j)
      mesh.addTextureVertex(Vector3(static_cast<double>(j) / kAround, 1.0 - static_cast<double>(band) / kBands, 0));
  }
  const int south = mesh.addVertex(Vector3(0, -1, 0));
  mesh.addNormal(Vector3(0, -1, 0));
  const int southT = mesh.addTextureVertex(Vector3(0.5, 0, 0));
  auto vi = [&](int band, int j) { return ring[band] + j % kAround; };
  auto ti = [&](int band, int j) { return ringT[band] + j; };
  for (int j = 0; j < kAround; ++j) {
    const Vector3 mid = at(1, j);
    addPolygon(mesh, 0, {north, vi(1, j), vi(1, j + 1)}, {northT, ti(1, j), ti(1, j + 1)},
               {north, vi(1, j), vi(1, j + 1)}, mid);
  }
  for (int band = 1; band + 1 < kBands; ++band)
    for (int j = 0; j < kAround; ++j) {
      const std::vector<int> v{vi(band, j), vi(band + 1, j), vi(band + 1, j + 1), vi(band, j + 1)};
      addPolygon(mesh, 0, v, {ti(band, j), ti(band + 1, j), ti(band + 1, j + 1), ti(band, j + 1)}, v, at(band, j));
    }
  for (int j = 0; j < kAround; ++j) {
    const int last = kBands - 1;
    addPolygon(mesh, 0, {south, vi(last, j + 1), vi(last, j)}, {southT, ti(last, j + 1), ti(last, j)},
               {south, vi(last, j + 1), vi(last, j)}, at(last, j));
  }
}

// The light icon: a cone pointing down the y axis, its tip at y = 126.875,
// widening to a radius of 19.3, then a short collar, a chamfer and a flat
// back at y = 232.5. Thirteen segments; every band has its own rings (hard
// edges) with the seam doubled, and the tip and the back's centre one
// vertex per segment: 110 vertices and normals, 52 elements.
void buildIcon(ObjDB& mesh) {
  constexpr int kAround = 13;
  constexpr int kProperty = -1;
  struct Ring {
    double y, r;
  };
  const Ring tip{126.875, 0}, shoulder{211.25, 19.3}, collar{226.25, 19.3}, rim{232.5, 13.5}, centre{232.5, 0};
  auto point = [](const Ring& ring, double phi) {
    return Vector3(ring.r * std::cos(phi), ring.y, -ring.r * std::sin(phi));
  };
  // The outward normal of the surface swept by the line from a to b.
  auto sweptNormal = [](const Ring& a, const Ring& b, double phi) {
    const double dr = b.r - a.r, dy = b.y - a.y;
    const Vector3 n(dy * std::cos(phi), -dr, -dy * std::sin(phi));
    return unit(n);
  };
  // One band from ring a to ring b; a ring of radius 0 is one vertex per
  // segment at the segment's middle angle.
  auto band = [&](const Ring& a, const Ring& b) {
    auto addRing = [&](const Ring& ring) {
      const int first = mesh.vertexCount();
      const int count = ring.r == 0 ? kAround : kAround + 1;
      for (int j = 0; j < count; ++j) {
        const double phi = 2 * kPi * (j + (ring.r == 0 ? 0.5 : 0.0)) / kAround;
        mesh.addVertex(point(ring, phi));
        mesh.addNormal(sweptNormal(a, b, phi));
      }
      return first;
    };
    const int ra = addRing(a), rb = addRing(b);
    for (int j = 0; j < kAround; ++j) {
      const double mid = 2 * kPi * (j + 0.5) / kAround;
      const Vector3 outward = sweptNormal(a, b, mid);
      std::vector<int> v;
      if (a.r == 0)
        v = {ra + j, rb + j, rb + j + 1};
      else if (b.r == 0)
        v = {ra + j, rb + j, ra + j + 1};
      else
        v = {ra + j, rb + j, rb + j + 1, ra + j + 1};
      addPolygon(mesh, kProperty, v, {}, v, outward);
    }
  };
  band(tip, shoulder);
  band(shoulder, collar);
  band(collar, rim);
  band(rim, centre);
}

// The face of the object-style sample: one closed outline of 47 cubic
// Bezier pieces following a softly squared circle, counter-clockwise,
// centred on (1.028885, 6.9482).
void buildFace(InputProfile2& profile) {
  constexpr int kPieces = 47;
  const Vector2 centre(1.028885, 6.9482);
  auto radius = [](double a) { return 40.0 * (1 + 0.08 * std::cos(4 * a)); };
  auto dRadius = [](double a) { return -40.0 * 0.32 * std::sin(4 * a); };
  auto at = [&](double a) { return Vector2(centre.x + radius(a) * std::cos(a), centre.y + radius(a) * std::sin(a)); };
  auto tangent = [&](double a) {
    return Vector2(dRadius(a) * std::cos(a) - radius(a) * std::sin(a),
                   dRadius(a) * std::sin(a) + radius(a) * std::cos(a));
  };
  CompositeCurve2 outline;
  const double step = 2 * kPi / kPieces;
  for (int i = 0; i < kPieces; ++i) {
    const double a0 = step * i, a1 = i + 1 == kPieces ? 0.0 : step * (i + 1);
    const Vector2 p0 = at(a0), p1 = at(a1), t0 = tangent(a0), t1 = tangent(step * (i + 1));
    Curve2 piece;
    piece.type = Curve2::kBezier;
    piece.appendPoint(p0);
    piece.appendPoint(Vector2(p0.x + t0.x * step / 3, p0.y + t0.y * step / 3));
    piece.appendPoint(Vector2(p1.x - t1.x * step / 3, p1.y - t1.y * step / 3));
    piece.appendPoint(p1);
    outline.curves.add(piece);
  }
  outline.verifyFlags();
  profile.outlines.add(outline);
  profile.computeLengths();
}

ObjectP* meshObject(SceneX& scene, const char* name, const char* source) {
  auto* object = new ObjectP(&scene, name);
  object->setPrimitiveType(ObjectP::kCustom);
  object->setFileType(ObjectP::kOBJ);
  const AFileSpec file(source, 0, 0);
  object->setFileSpec(&file);
  object->setOrigName(source);
  for (int i = 0; i < ObjectP::kSlots; ++i) object->setMtlListName(i, "defaultMtl", true);
  return object;
}

void writeText(StringsIO& io, const char* arrayName, const std::vector<const SceneMember*>& members) {
  FILE* out = io.getOutput();
  std::fprintf(out, "\nconst char* const %s[] = {\n", arrayName);
  for (const SceneMember* m : members) m->saveWrappedState(io);
  std::fprintf(out, "    nullptr};\n");
}

}  // namespace

static int programMain(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output.cpp>\n", argv[0]);
    return 2;
  }
  SceneX scene("presets");
  StringsIO io(&scene);
  if (io.openOutput(argv[1]) != 0) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  std::fprintf(io.getOutput(),
               "// Written by tools/presets/MakePresetObjects.cpp; make it again rather than edit it.\n"
               "// clang-format off\n"
               "#include \"app/presets/PresetTexts.h\"\n");

  ObjectP* sphere = meshObject(scene, "sphere", "sphere.obj");
  buildSphere(sphere->getMesh());
  writeText(io, "presetSphere", {sphere});

  ObjectP* light = meshObject(scene, "lightIcon", "lightIcon.obj");
  buildIcon(light->getMesh());
  writeText(io, "presetLightIcon", {light});
  ObjectP* direction = meshObject(scene, "directionIcon", "lightIcon.obj");
  buildIcon(direction->getMesh());
  writeText(io, "presetDirectionIcon", {direction});

  auto* style = new ObjectXStyle(&scene, "defaultObjXStyle", ObjectXStyle::kAllParts);
  style->setPerimProfile("Bevel, Medium");
  qrArrayClass<MaterialInterval> whole;
  whole.add(MaterialInterval(0, 1, 0));
  style->setPerimeterProperty(0, whole);
  for (int i = 0; i < ObjectXStyle::kSlots; ++i) style->setMtlListName(i, "defaultMtl", true);

  auto* object = new ObjectX(&scene, "defaultObjXStyleObject");
  object->setStyle("defaultObjXStyle");
  object->setFaceProfile("defaultObjXStyleProfile");
  object->localTransform().setTranslation(Vector3(-1.028885, -6.9482, 0));
  object->localTransform().setOrigin(Vector3(1.028885, 6.9482, -9.99951));
  object->setHardShadingAngle(40, false);
  object->setFlatnessPreview(3);
  object->setFlatnessRender(0.5);
  scene.selectAdd(object);

  // The library profile "Bevel, Medium" that the style's bevel names is
  // made by the start-up before this text is read: a stream cannot give a
  // member a name that another member (the library's own entry) holds.
  auto* face = new ProfileI(&scene, "defaultObjXStyleProfile");
  buildFace(*face->profileGeom());
  writeText(io, "presetObjectStyleObject", {style, object, face});
  return 0;
}

int main(int argc, char** argv) {
  return runProgram("make_preset_objects", [&] { return programMain(argc, argv); });
}
