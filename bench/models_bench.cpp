// Times writing and reading a model of 1,000,000 triangles in each model
// format: 16 objects of 62,500 triangles (the 3D Studio format holds at most
// 65,535 faces an object), every vertex with a texture vertex and a normal.
// A format joins the table below with its writer and reader.
//   models_bench [folder for the files]   (default /tmp)
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/AFileSpec.h"
#include "core/Diagnostics.h"
#include "core/ProgramEntry.h"
#include "exchange/Vesk3DS.h"
#include "exchange/VeskDXF.h"
#include "exchange/VeskExportObj.h"
#include "exchange/VeskFACT.h"
#include "exchange/VeskImportObj.h"
#include "geometry/ObjDB.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

constexpr int kObjects = 16;
// These count cells; the points are one more each way, 126 x 251 = 31,626 vertices an object.
constexpr int kColumns = 125, kRows = 250;  // 2 x 125 x 250 = 62,500 triangles an object

// Adds a vertex, a texture vertex and a normal together at each point, so the three lists grow in
// step and one index triple serves all of them. Objects stand side by side along x: each is 125
// wide and starts 127 after the one before, which leaves a gap of 2.
void grid(ObjDB& mesh, int index) {
  for (int j = 0; j <= kRows; ++j)
    for (int i = 0; i <= kColumns; ++i) {
      // The height varies in steps of 0.01 from 0 to 0.10, so the grid is not flat: i = 3, j = 2
      // gives 27 % 11 = 5, a z of 0.05.
      mesh.addVertex(Vector3(i + index * (kColumns + 2), j, 0.01 * ((i * 7 + j * 3) % 11)));
      mesh.addTextureVertex(Vector3(i / double(kColumns), j / double(kRows), 0));
      mesh.addNormal(Vector3(0, 0, 1));
    }
  for (int j = 0; j < kRows; ++j)
    for (int i = 0; i < kColumns; ++i) {
      // A row holds kColumns + 1 = 126 points, so the first cell has a = 0, b = 1, c = 127 and d =
      // 126. Both triangles share the diagonal from a to c and run counterclockwise seen from +z,
      // the side the normals point to.
      const int a = j * (kColumns + 1) + i, b = a + 1, c = a + kColumns + 2, d = a + kColumns + 1;
      const int t1[3] = {a, b, c}, t2[3] = {a, c, d};
      mesh.addElement(0, 0, 3, t1, 3, t1, 3, t1, -1);
      mesh.addElement(0, 0, 3, t2, 3, t2, 3, t2, -1);
    }
}

// The writers and readers take different options, so small wrappers fix those and give every
// format the same two signatures; a reader that already fits goes into the table directly.
struct Format {
  const char* name;
  const char* extension;
  int (*write)(AFileSpec&, const qrArrayClass<Object*>&);
  int (*read)(AFileSpec&, DAGNode*, qrArrayClass<SceneMember*>&);
};

int write3DS(AFileSpec& file, const qrArrayClass<Object*>& objects) { return VeskWrite3DS(file, objects, 0, false, 1); }
int read3DS(AFileSpec& file, DAGNode* parent, qrArrayClass<SceneMember*>& created) {
  // The reader takes the angle by address, so it needs a variable that lives through the call.
  float angle = 40;
  return VeskImport3DS(file, parent, created, &angle);
}
int writeOBJ(AFileSpec& file, const qrArrayClass<Object*>& objects) {
  return VeskExportObj(file, objects, 1, false, "\r\n");
}

int writeDXF(AFileSpec& file, const qrArrayClass<Object*>& objects) {
  return VeskWriteDXF(file, objects, false, 1, "\r\n");
}
int writeFACT(AFileSpec& file, const qrArrayClass<Object*>& objects) { return VeskWriteFACT(file, objects, 1); }

const Format kFormats[] = {
    {"3D Studio", "3ds", write3DS, read3DS},
    {"Wavefront OBJ", "obj", writeOBJ, VeskImportObj},
    {"DXF 3DFACE", "dxf", writeDXF, VeskReadDXF},
    {"ElectricImage FACT", "fac", writeFACT, VeskReadFACT},
};

// Discards the text it is given, so that messages do not mix with the results table.
void quiet(const char*, void*) {}

}  // namespace

static int programMain(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "/tmp";
  Diagnostics::setSink(quiet, nullptr);
  SceneX scene;
  qrArrayClass<Object*> objects;
  for (int i = 0; i < kObjects; ++i) {
    auto* object = new ObjectP(&scene, ("part" + std::to_string(i)).c_str());
    grid(object->getMesh(), i);
    objects.add(object);
  }
  long triangles = 0;
  // Counted from the meshes rather than the constants; 16 * 62,500 gives 1,000,000.
  for (int i = 0; i < objects.count; ++i) triangles += static_cast<ObjectP*>(objects.data[i])->getMesh().elementCount();
  std::printf("%ld triangles in %d objects\n", triangles, kObjects);

  for (const Format& f : kFormats) {
    const std::string path = folder + "/models_bench." + f.extension;
    AFileSpec spec(path.c_str(), 0, 0);
    Clock::time_point start = Clock::now();
    const int written = f.write(spec, objects);
    const double writeSeconds = secondsSince(start);
    // The size is taken between the two timed stretches, so it counts in neither; it stays 0 if
    // the file cannot be opened.
    FILE* file = std::fopen(path.c_str(), "rb");
    long bytes = 0;
    if (file) {
      std::fseek(file, 0, SEEK_END);
      bytes = std::ftell(file);
      std::fclose(file);
    }
    // A new scene for each format keeps one reader's objects out of the next one's scene and
    // counts.
    SceneX back;
    qrArrayClass<SceneMember*> created;
    start = Clock::now();
    const int read = f.read(spec, back.DAGRoot(), created);
    const double readSeconds = secondsSince(start);
    long readTriangles = 0;
    for (int i = 0; i < created.count; ++i)
      readTriangles += static_cast<ObjectP*>(created.data[i])->getMesh().elementCount();
    // The return values of writer and reader are printed as they come and do not stop the run; the
    // triangle count can be held against the total printed at the start.
    std::printf("%-14s write %7.2f s (%d, %6.1f MB)   read %7.2f s (%d, %d objects, %ld triangles)\n", f.name,
                writeSeconds, written, bytes / 1e6, readSeconds, read, created.count, readTriangles);
    std::remove(path.c_str());
  }
  return 0;
}

int main(int argc, char** argv) {
  return runProgram("models_bench", [&] { return programMain(argc, argv); });
}
