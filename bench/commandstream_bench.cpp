// Writes a scene-like command stream of about 100 MB (groups of named mesh
// objects: quoted names, flags, colours and long runs of vertex and face
// lines inside nested begin/end blocks), reads it back through the file and
// memory kinds, and prints MB/s each way. The reader keeps running sums of
// what it reads rather than the meshes, so that the figures measure the
// stream and not the allocator; the sums check the read against the write.
//
// usage: commandstream_bench [megabytes] [scratch file]
#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

#include "core/AFileIO.h"
#include "core/AFileSpec.h"
#include "core/Color.h"
#include "core/CommandEnabler.h"
#include "core/MemCmdIO.h"
#include "core/ProgramEntry.h"
#include "core/Registry.h"
#include "core/Vector3.h"
#include "core/qrArrayClass.h"
#include "platform/memory/MemoryManager.h"

namespace {

constexpr int kPasses = 3;

// One stored class plays both parts: a group holds objects, an object holds
// its mesh lines.
class BenchNode : public CommandEnabler {
 public:
  inline static Registry commands{4093};

  char name[256] = "";
  char material[256] = "defaultMtl";
  int smooth = 0;
  Color color;
  qrArrayClass<Vector3> vertices;  // written from here
  qrArrayClass<int> faces;
  std::vector<std::unique_ptr<BenchNode>> children;
  double vertexSum = 0;  // read into here
  long long faceSum = 0, valuesRead = 0;

  BenchNode() {
    registerCommand("name", [](CommandIO& io, CommandEnabler* o) {
      return io.getToken(self(o).name, sizeof self(o).name) == 0 ? 0 : -1;
    });
    registerCommand("material", [](CommandIO& io, CommandEnabler* o) {
      return io.getToken(self(o).material, sizeof self(o).material) == 0 ? 0 : -1;
    });
    registerCommand("smooth", [](CommandIO& io, CommandEnabler* o) { return io.getInt(&self(o).smooth); });
    registerCommand("color", [](CommandIO& io, CommandEnabler* o) { return io.getColor(&self(o).color, 4); });
    registerCommand("v", [](CommandIO& io, CommandEnabler* o) {
      Vector3 v;
      if (io.getVector(&v) != 0) return -1;
      self(o).vertexSum += v.x + v.y + v.z;
      ++self(o).valuesRead;
      return 0;
    });
    registerCommand("f", [](CommandIO& io, CommandEnabler* o) {
      for (int k = 0; k < 3; ++k) {
        int c;
        if (io.getInt(&c) != 0) return -1;
        self(o).faceSum += c;
        ++self(o).valuesRead;
      }
      return 0;
    });
    registerCommand("begin", [](CommandIO& io, CommandEnabler* o) {
      char cls[64];
      if (io.getToken(cls, sizeof cls) != 0 || std::strcmp(cls, "BenchNode") != 0) return -1;
      self(o).children.push_back(std::make_unique<BenchNode>());
      io.stackPush(self(o).children.back().get());
      return 0;
    });
    registerCommand("end", [](CommandIO& io, CommandEnabler* o) {
      char cls[64];
      if (io.getToken(cls, sizeof cls) != 0 || std::strcmp(cls, self(o).className()) != 0) return -1;
      io.stackPop();
      return 0;
    });
  }

  Registry& commandRegistry() const override { return commands; }
  const char* className() const override { return "BenchNode"; }

  int saveState(CommandIO& io) const override {
    char escaped[kDisplayableNameSize];
    std::strcpy(escaped, name);
    makeDisplayableName(escaped);
    io.writeLine("name \"%s\"", escaped);
    io.writeLine("material \"%s\"", material);
    io.writeLine("smooth %s", smooth ? "on" : "off");
    io.writeLine("color %f %f %f %f", color.r, color.g, color.b, color.a);
    for (int i = 0; i < vertices.count; ++i)
      io.writeLine("v %lf %lf %lf", vertices.data[i].x, vertices.data[i].y, vertices.data[i].z);
    for (int i = 0; i + 2 < faces.count; i += 3)
      io.writeLine("f %d %d %d", faces.data[i], faces.data[i + 1], faces.data[i + 2]);
    for (const auto& child : children) child->saveWrappedState(io);
    return 0;
  }

  // What the written meshes add up to, and what a read added up.
  void written(double& vertices_, long long& faces_, long long& values) const {
    for (int i = 0; i < vertices.count; ++i) vertices_ += vertices.data[i].x + vertices.data[i].y + vertices.data[i].z;
    for (int i = 0; i < faces.count; ++i) faces_ += faces.data[i];
    values += vertices.count + faces.count;
    for (const auto& child : children) child->written(vertices_, faces_, values);
  }
  void read(double& vertices_, long long& faces_, long long& values) const {
    vertices_ += vertexSum;
    faces_ += faceSum;
    values += valuesRead;
    for (const auto& child : children) child->read(vertices_, faces_, values);
  }

 private:
  static BenchNode& self(CommandEnabler* o) { return *static_cast<BenchNode*>(o); }
};

// Objects of about 6 kB each (120 vertices, 80 faces), 20 to a group.
void buildScene(BenchNode& root, long long targetBytes) {
  unsigned seed = 1;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) & 0xffff);
  };
  long long objects = targetBytes / 6230 + 1;
  for (long long g = 0; g * 20 < objects; ++g) {
    root.children.push_back(std::make_unique<BenchNode>());
    BenchNode& group = *root.children.back();
    std::snprintf(group.name, sizeof group.name, "Group \"%lld\"", g);
    for (int k = 0; k < 20; ++k) {
      group.children.push_back(std::make_unique<BenchNode>());
      BenchNode& object = *group.children.back();
      std::snprintf(object.name, sizeof object.name, "Object %lld.%d", g, k);
      std::snprintf(object.material, sizeof object.material, "Chrome %d", k);
      object.smooth = k & 1;
      object.color = Color(next() / 65535.f, next() / 65535.f, next() / 65535.f, 1.f);
      for (int i = 0; i < 120; ++i) object.vertices.add(Vector3(next() / 7.0 - 5000, next() / 3.0, -(next() / 11.0)));
      for (int i = 0; i < 240; ++i) object.faces.add(next() % 120);
    }
  }
}

// True when a read brought back what was written (the printed values are
// rounded to six decimals, so the vertex sums agree only closely).
bool sameSums(const BenchNode& original, const BenchNode& back) {
  double v1 = 0, v2 = 0;
  long long f1 = 0, f2 = 0, n1 = 0, n2 = 0;
  original.written(v1, f1, n1);
  back.read(v2, f2, n2);
  return f1 == f2 && n1 == n2 && std::abs(v1 - v2) <= 1e-6 * static_cast<double>(n1) + 1e-9 * std::abs(v1);
}

void report(const char* what, long long bytes, double secs) {
  std::printf("%-14s %8.1f MB in %6.3f s of CPU  %8.1f MB/s\n", what, bytes / 1e6, secs, bytes / 1e6 / secs);
}

// Time is this thread's processor time: the figure is for one core, whatever
// else the machine is running.
struct Clock {
  using time_point = double;
  static double now() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
  }
};

double since(double start) { return Clock::now() - start; }

}  // namespace

static int programMain(int argc, char** argv) {
  long long megabytes = argc > 1 ? std::atoll(argv[1]) : 100;
  std::string path =
      argc > 2 ? argv[2] : (std::filesystem::temp_directory_path() / "halvoren_commandstream_bench.txt").string();

  // Keep freed memory for the next pass instead of handing it back to the
  // system, so that the read figures are not the kernel's page faults.
  mallopt(M_TRIM_THRESHOLD, 1 << 30);

  BenchNode scene;
  buildScene(scene, megabytes * 1000000);

  AFileSpec spec(path.c_str(), 0L, 0L);
  auto start = Clock::now();
  {
    AFileIO out(&scene, false);
    if (out.openOutput(&spec) != 0) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    scene.saveState(out);
    if (out.closeOutput() != 0) {
      std::fprintf(stderr, "save failed\n");
      return 1;
    }
  }
  double secs = since(start);
  long long fileBytes = static_cast<long long>(std::filesystem::file_size(path));
  report("file write", fileBytes, secs);

  // Reads are timed best of three, the first one warming the caches.
  double best = 1e30;
  for (int pass = 0; pass < kPasses; ++pass) {
    BenchNode back;
    start = Clock::now();
    AFileIO in(&back, false);
    int status = in.openInput(&spec) == 0 ? in.processCommands() : -100;
    best = std::min(best, since(start));
    if (status != 0 || !sameSums(scene, back)) {
      std::fprintf(stderr, "file read back failed (%d): %s\n", status, in.errorMsg);
      return 1;
    }
  }
  report("file read", fileBytes, best);
  std::filesystem::remove(path);

  // The editor's snapshot handle size; it grows by that much at a time.
  Handle h = NewHandle(5000000);
  long long memBytes = 0;
  start = Clock::now();
  {
    MemCmdIO out(&scene);
    out.openOutput(h, 0);
    scene.saveState(out);
    out.writeEndOfStream();
    memBytes = out.outputOffset();
  }
  report("memory write", memBytes, since(start));
  best = 1e30;
  for (int pass = 0; pass < kPasses; ++pass) {
    BenchNode back;
    start = Clock::now();
    MemCmdIO in(&back);
    in.openInput(h, 0);
    int status = in.processCommands();
    best = std::min(best, since(start));
    if (status != 0 || !sameSums(scene, back)) {
      std::fprintf(stderr, "memory read back failed (%d): %s\n", status, in.errorMsg);
      return 1;
    }
  }
  report("memory read", memBytes, best);
  DisposeHandle(h);
  return 0;
}

int main(int argc, char** argv) {
  return runProgram("commandstream_bench", [&] { return programMain(argc, argv); });
}
