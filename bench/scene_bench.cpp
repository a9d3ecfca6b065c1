// Scenes at scale: generates scene files of many members and times reading
// them, writing them to a file and into memory, and closing them.
//
// Three shapes for each size: "flat" (every member under the root, each
// name its own), "repeated" (members named from five names, so that the
// reader makes each repeat unique) and "nested" (groups in chains 5,000
// deep). Each case runs in a child process, so that its peak memory is its
// own. Times are the thread's processor time: one core, whatever else the
// machine runs. Doubling the members should roughly double every time.
//
// usage: scene_bench [members ...] (default 10000 100000 250000 500000)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/AFileIO.h"
#include "core/AFileSpec.h"
#include "core/CString.h"
#include "core/MemCmdIO.h"
#include "core/ProgramEntry.h"
#include "platform/memory/MemoryManager.h"
#include "scene/SceneX.h"

namespace {

constexpr int kChainDepth = 5000;
constexpr const char* kRepeatedNames[] = {"part", "bolt", "nut", "washer", "frame"};

enum class Shape { kFlat, kRepeated, kNested };

const char* shapeName(Shape s) {
  switch (s) {
    case Shape::kFlat: return "flat";
    case Shape::kRepeated: return "repeated";
    case Shape::kNested: return "nested";
  }
  return "?";
}

double cpuNow() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The scene as a user's file holds it: a block per group with its name, a
// placement and, in chains, its parent (about 100 bytes a member).
bool generate(const std::string& path, Shape shape, long long members) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::fprintf(f, "begin SceneX\n name \"bench\"\n");
  for (long long i = 0; i < members; ++i) {
    std::fprintf(f, " begin Group\n");
    if (shape == Shape::kRepeated)
      std::fprintf(f, "  name \"%s\"\n", kRepeatedNames[i % 5]);
    else
      std::fprintf(f, "  name \"group %lld\"\n", i);
    std::fprintf(f, "  translate %lld.5 -2 0\n  rotate 0 0 15\n", i % 100);
    if (shape == Shape::kNested && i % kChainDepth != 0) std::fprintf(f, "  parent \"group %lld\"\n", i - 1);
    std::fprintf(f, " end Group\n");
  }
  std::fprintf(f, "end SceneX\n");
  return std::fclose(f) == 0;
}

// One case, in the child process: prints its line, returns the exit status.
int runCase(const std::string& path, const std::string& outPath, long long members) {
  const double fileMB = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
  AFileSpec in(path.c_str(), 0L, 0L);
  auto* scene = new SceneX("bench");

  double start = cpuNow();
  int problems = 0;
  long long kept = 0;
  {
    AFileIO io(scene, false);
    if (io.openInput(&in) != 0) return 2;
    char token[64];
    io.getToken(token, sizeof token);  // "begin"
    io.getToken(token, sizeof token);  // "SceneX"
    qrArrayClass<CString> messages;
    problems = scene->readBlock(io, &messages);
    kept = messages.count;
  }
  const double read = cpuNow() - start;
  if (scene->groupCount() != members) {
    std::fprintf(stderr, "read %d of %lld members\n", scene->groupCount(), members);
    return 3;
  }

  scene->saveAll = true;
  AFileSpec out(outPath.c_str(), 0L, 0L);
  start = cpuNow();
  {
    AFileIO io(scene, false);
    if (io.openOutput(&out) != 0) return 4;
    scene->saveWrappedState(io);
    if (io.closeOutput() != 0) return 4;
  }
  const double writeFile = cpuNow() - start;
  std::filesystem::remove(outPath);

  // A small handle, as a caller that cannot guess the size passes.
  Handle h = NewHandle(4096);
  start = cpuNow();
  long long memoryBytes = 0;
  {
    MemCmdIO io(scene);
    io.openOutput(h, 0);
    scene->saveWrappedState(io);
    io.writeEndOfStream();
    memoryBytes = io.outputOffset();
  }
  const double writeMemory = cpuNow() - start;
  DisposeHandle(h);

  start = cpuNow();
  delete scene;
  const double close = cpuNow() - start;

  std::printf("%8lld %7.1f %9.3f %9.3f %9.3f %9.3f %9d %6lld %8.1f", members, fileMB, read, writeFile, writeMemory,
              close, problems, kept, static_cast<double>(memoryBytes) / 1e6);
  std::fflush(stdout);
  return 0;
}

}  // namespace

static int programMain(int argc, char** argv) {
  std::vector<long long> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoll(argv[i]));
  if (sizes.empty()) sizes = {10000, 100000, 250000, 500000};
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::string path = (dir / ("halvoren_scene_bench_" + std::to_string(getpid()) + ".scene")).string();
  const std::string outPath = path + ".out";

  std::printf("%-9s %8s %7s %9s %9s %9s %9s %9s %6s %8s %9s\n", "shape", "members", "MB", "read s", "write s",
              "memory s", "close s", "problems", "kept", "mem MB", "peak MB");
  for (Shape shape : {Shape::kFlat, Shape::kRepeated, Shape::kNested}) {
    for (long long members : sizes) {
      if (!generate(path, shape, members)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
      }
      std::printf("%-9s ", shapeName(shape));
      std::fflush(stdout);
      const pid_t child = fork();
      if (child < 0) return 1;
      if (child == 0) _exit(runCase(path, outPath, members));
      int status = 0;
      rusage usage{};
      wait4(child, &status, 0, &usage);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::printf(" failed (%d)\n", status);
        continue;
      }
      std::printf(" %9.1f\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
      std::fflush(stdout);
    }
  }
  std::filesystem::remove(path);
  return 0;
}

int main(int argc, char** argv) {
  return runProgram("scene_bench", [&] { return programMain(argc, argv); });
}
