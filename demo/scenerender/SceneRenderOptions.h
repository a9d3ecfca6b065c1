// The command line of scene_render: its options with their ranges, the
// help text and the exit codes that tell an unattended caller how a run
// ended.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// How a run ended. A caller tells them apart without reading the messages.
enum SceneRenderExit : int {
  kExitSuccess = 0,          // every frame written (or the title project)
  kExitInternal = 1,         // an unexpected failure reached main; its reason is the last message
  kExitUsage = 2,            // a bad command line; the argument is named
  kExitBadProject = 3,       // the scene cannot be opened, is no project, fails to load or has unusable settings
  kExitRenderFailed = 4,     // a frame rendered no image, or a frame or the title could not be written
  kExitTexturesMissing = 5,  // every frame written, but textures were missing (named for each frame)
};

struct FrameRange {
  int first = 0, last = -1;  // last below first: the tracks' frames
};

struct SceneRenderOptions {
  static constexpr int kMaxSide = 16384;
  static constexpr int kMaxFrame = 999999;
  static constexpr int kMaxThreads = 1024;

  // Given on the command line; without them the project's settings hold.
  std::optional<int> width, height;
  std::optional<int> antialiasLevel;
  int threads = 0;  // the threads tiles render on; 0: one per core
  FrameRange frames;
  bool jpeg = false;
  bool help = false;
  std::string titlePath;           // --write-title
  std::vector<std::string> lines;  // --line
  std::string scene, folder;       // the two arguments of a render
};

// Reads the arguments into `options`. On a bad command line the argument
// and what it should be are written to standard error with the usage line,
// and false is returned (the exit code is kExitUsage).
bool parseSceneRenderOptions(int argc, char** argv, SceneRenderOptions& options);

// Every option with its default and range, the anti-aliasing levels and the
// exit codes.
void printSceneRenderHelp(std::FILE* to);
