// Times what opening and rendering a scene of primitives and imported meshes
// costs: building a sphere and a torus at render detail (the default
// tolerance and the finest one accepted), and reading an inline mesh block
// of 100,000 faces back from the command stream.
#include <chrono>
#include <cstdio>
#include <cstring>

#include "core/MemCmdIO.h"
#include "core/ProgramEntry.h"
#include "geometry/ObjDB.h"
#include "platform/memory/MemoryManager.h"
#include "scene/GeometryCmd.h"
#include "scene/ObjectP.h"
#include "scene/SceneX.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Prints the mean over all repeats, not the fastest one, so a slow first build weighs more when
// repeats is small.
void buildTimes(SceneX& scene, int kind, const char* name, double flatness, int repeats) {
  auto* p = new ObjectP(&scene, name);
  p->setPrimitiveType(kind);
  p->setPrimVal1(100);
  p->setPrimVal2(100);
  p->setPrimVal3(25);
  p->setFlatnessRender(flatness);
  const auto start = Clock::now();
  for (int i = 0; i < repeats; ++i) {
    // Marked stale again before each call, so that every pass has a mesh to rebuild; otherwise the
    // later passes could reuse the first result and pull the mean down.
    p->makeDirty(Object::kMeshStale);
    p->geometry(1, nullptr);
  }
  const double each = millisecondsSince(start) / repeats;
  std::printf("%-8s tolerance %-5g %8d vertices %8d faces %10.3f ms per build\n", name, flatness,
              p->getMesh().vertexCount(), p->getMesh().elementCount(), each);
  // Deleted only after the line above has read the counts from its mesh.
  delete p;
}

// A grid of quads with texture coordinates and normals, as an imported mesh.
void grid(ObjDB& mesh, int columns, int rows) {
  // Both bounds are inclusive: 400 columns and 250 rows of quads need 401 * 251 = 100,651 points.
  // Each step adds one vertex, one texture vertex and one normal, which keeps the three lists in
  // step.
  for (int i = 0; i <= rows; ++i)
    for (int j = 0; j <= columns; ++j) {
      mesh.addVertex(Vector3(j, i, 0.01 * ((i * j) % 7)));
      mesh.addTextureVertex(Vector3(double(j) / columns, double(i) / rows, 0));
      mesh.addNormal(Vector3(0, 0, 1));
    }
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j) {
      // Here i and j name the quad's far corner, hence the start at 1. With 400 columns the first
      // quad is 0, 1, 402, 401, counterclockwise seen from +z. The same four indices serve for
      // vertices, texture vertices and normals.
      const int q[4] = {(i - 1) * (columns + 1) + j - 1, (i - 1) * (columns + 1) + j, i * (columns + 1) + j,
                        i * (columns + 1) + j - 1};
      mesh.addElement(0, 0, 4, q, 4, q, 4, q, -1);
    }
}

void inlineBlock() {
  ObjDB mesh;
  grid(mesh, 400, 250);
  Handle h = NewHandle(1 << 20);
  long long size = 0;
  auto start = Clock::now();
  {
    MemCmdIO io(nullptr);
    io.openOutput(h, 0);
    GeometryCmd block(&mesh);
    block.saveWrappedState(io);
    size = io.outputOffset();
  }
  const double written = millisecondsSince(start);

  ObjDB back;
  start = Clock::now();
  {
    MemCmdIO io(nullptr);
    io.openInput(h, 0);
    char word[64];
    // These two words open the wrapped block. They are taken off by hand because the block is
    // pushed directly below, so the command loop must start at its contents.
    io.getToken(word, sizeof word);  // "begin"
    io.getToken(word, sizeof word);  // "GeometryCmd"
    GeometryCmd block(&back);
    io.stackPush(&block);
    // Measured after the push, so it includes the block itself. The loop ends once the block has
    // left the stack, when the input runs out, or when a command answers -3.
    const int depth = io.stackDepth();
    while (io.stackDepth() >= depth && io.hasInput())
      if (io.processCommand() == -3) break;
  }
  const double read = millisecondsSince(start);
  // Both streams worked on this handle, so it goes only after the reader's scope has closed.
  DisposeHandle(h);
  std::printf("inline block of %d faces (%.1f MB): written in %.1f ms, read in %.1f ms (%d faces back)\n",
              mesh.elementCount(), size / 1e6, written, read, back.elementCount());
}

}  // namespace

static int programMain() {
  SceneX scene;
  buildTimes(scene, ObjectP::kSphere, "sphere", 0.5, 200);
  buildTimes(scene, ObjectP::kTorus, "torus", 0.5, 200);
  // The finest tolerance gets 5 repeats instead of 200, which bounds the run time of the much
  // finer meshes.
  buildTimes(scene, ObjectP::kSphere, "sphere", ObjectP::kMinFlatness, 5);
  buildTimes(scene, ObjectP::kTorus, "torus", ObjectP::kMinFlatness, 5);
  inlineBlock();
  return 0;
}

int main() {
  return runProgram("primitives_bench", [&] { return programMain(); });
}
