// scene_render: reads a scene or project file through the scene manager and
// renders its frames through the render driver's software path and writes each as an image file into an output
// folder, numbered by frame ("hello_0000.tga", "hello_0001.tga", ...). The
// frames are those the scene's animation tracks cover (frame 0 without
// tracks), or the range --frames gives. With --write-title it instead
// writes the built-in animated title scene as scene text, which is how
// examples/hello.scene was made.
//
//   scene_render [--size WxH] [--antialias LEVEL] [--frames FIRST-LAST] [--jpeg] SCENE OUTPUT_FOLDER
//   scene_render --write-title SCENE [--line TEXT ...]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "animation/AnimGlobalsSetup.h"
#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "app/TorvaApp.h"
#include "app/TorvaSceneManager.h"
#include "core/AFile.h"
#include "core/AFileSpec.h"
#include "core/Diagnostics.h"
#include "core/ScopeGuard.h"
#include "demo/scenerender/TitleAnimation.h"
#include "demo/scenerender/TitleScene.h"
#include "materials/Image.h"
#include "materials/MaterialsSetup.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/SceneText.h"
#include "scene/SceneX.h"
#include "scene/VeskInterrupt.h"

namespace fs = std::filesystem;

namespace {

int usage(FILE* to = stderr) {
  std::fprintf(to,
               "usage: scene_render [--size WxH] [--antialias 1-17] [--frames FIRST-LAST] [--jpeg] SCENE "
               "OUTPUT_FOLDER\n"
               "       scene_render --write-title SCENE [--line TEXT ...]\n");
  return to == stderr ? 2 : 0;
}

void toStderr(const char* message, void*) { std::fprintf(stderr, "%s\n", message); }

// Writes beside the target, then renames over it: a failed write leaves the
// old file as it was.
bool saveText(const fs::path& path, const std::string& text) {
  const fs::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  fs::rename(temporary, path, error);
  return !error;
}

int writeTitle(const std::string& path, const std::vector<std::string>& lines) {
  setUpMaterials();
  setUpAnimGlobals();
  SceneX scene;
  TitleOptions options;
  if (!lines.empty()) options.lines = lines;
  std::string error;
  if (!buildTitleScene(scene, options, &error)) {
    std::fprintf(stderr, "scene_render: %s\n", error.c_str());
    return 1;
  }
  if (!addTitleAnimation(scene)) {
    std::fprintf(stderr, "scene_render: the title's animation could not be built\n");
    return 1;
  }
  // Every member the title holds is written, the way a save marks them.
  scene.determineUsedMembers(1);
  if (!saveText(path, sceneText(scene))) {
    std::fprintf(stderr, "scene_render: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("Wrote the title scene to %s\n", path.c_str());
  return 0;
}

struct FrameRange {
  int first = 0, last = -1;  // last below first: the tracks' frames
};

// The scene's animation tracks, baked.
std::vector<AnimTrack*> bakedTracks(SceneX& scene) {
  qrArrayClass<SceneMember*> members;
  scene.collectAllMembersForUniqueRenaming(members);
  std::vector<AnimTrack*> tracks;
  for (int i = 0; i < members.count; ++i)
    if (members[i]->memberType() == SceneMember::kAnimTrack) tracks.push_back(static_cast<AnimTrack*>(members[i]));
  for (AnimTrack* track : tracks) track->calculateCache(-1);
  return tracks;
}

// The frames the tracks cover, from the first segment's first frame to
// the last one's last; frame 0 alone without segments.
FrameRange trackFrames(const std::vector<AnimTrack*>& tracks) {
  FrameRange range{0, 0};
  bool any = false;
  for (AnimTrack* track : tracks) {
    for (int i = 0; i < track->getSegmentCount(); ++i) {
      const AnimTrackSegment* segment = track->getSegment(i);
      if (segment->getFrameCount() < 1) continue;
      range.first = any ? std::min(range.first, segment->getFrameStart()) : segment->getFrameStart();
      range.last = any ? std::max(range.last, segment->getFrameEnd()) : segment->getFrameEnd();
      any = true;
    }
  }
  return range;
}

int render(const std::string& scenePath, const std::string& folder, int width, int height, int level, bool jpeg,
           FrameRange frames) {
  AFileSpec location(scenePath.c_str(), 0, 0);
  AFile file(&location);
  if (file.openFileRead(TorvaSceneManager::kFileBufferSize) != 0) {
    std::fprintf(stderr, "scene_render: cannot open %s\n", scenePath.c_str());
    return 1;
  }
  setUpMaterials();
  setUpAnimGlobals();
  // The scene is read as the program reads a project: through the scene
  // manager of an application object, in quiet use (messages, no alerts).
  TorvaApp app;
  SetApp(&app);
  ScopeExit noApp([] { SetApp(nullptr); });
  app.Init();
  app.SetQuiet(true);
  TorvaSceneManager& manager = *app.GetSceneManager();
  if (manager.LoadSceneFromFile(file, false, true, true, true) != 0 || !manager.GetScene()) {
    std::fprintf(stderr, "scene_render: %s is not a scene this program can render\n", scenePath.c_str());
    return 1;
  }
  manager.InitScene(false);
  SceneX& scene = *manager.GetScene();

  TorvaRenderer& renderer = *manager.GetRenderer();
  renderer.SetRenderSize(width, height);
  renderer.SetAntialiasLevel(static_cast<unsigned char>(level));
  renderer.SetRenderShadows(true);

  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "scene_render: cannot make %s: %s\n", folder.c_str(), error.message().c_str());
    return 1;
  }
  const std::vector<AnimTrack*> tracks = bakedTracks(scene);
  if (frames.last < frames.first) frames = trackFrames(tracks);
  for (int frame = frames.first; frame <= frames.last; ++frame) {
    app.trackManager.SetFrame(frame);
    VeskSetInterrupted(false, 0);
    // The renderer keeps the frame until its next render.
    Image* image = renderer.RenderScene(false, false, false, false, false);
    if (!image) {
      std::fprintf(stderr, "scene_render: frame %d of %s rendered no image\n", frame, scenePath.c_str());
      return 1;
    }
    char name[64];
    std::snprintf(name, sizeof name, "_%04d.%s", frame, jpeg ? "jpg" : "tga");
    const fs::path out = fs::path(folder) / (fs::path(scenePath).stem().string() + name);
    const AFileSpec file(out.c_str(), 0, 0);
    if ((jpeg ? image->writeJPG(file, 90) : image->writeTGA(file, 0.0)) != 0) {
      std::fprintf(stderr, "scene_render: cannot write %s\n", out.c_str());
      return 1;
    }
    std::printf("Wrote frame %d of %s (%d x %d) to %s\n", frame, scenePath.c_str(), image->width, image->height,
                out.c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Diagnostics::setSink(toStderr, nullptr);
  std::vector<std::string> positional, lines;
  std::string titlePath;
  int width = 640, height = 480, level = 6;
  bool jpeg = false;
  FrameRange frames;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--help") {
      return usage(stdout);
    } else if (arg == "--write-title" && hasValue) {
      titlePath = argv[++i];
    } else if (arg == "--line" && hasValue) {
      lines.push_back(argv[++i]);
    } else if (arg == "--size" && hasValue) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 1 || height < 1 || width > 16384 ||
          height > 16384)
        return usage();
    } else if (arg == "--antialias" && hasValue) {
      level = std::atoi(argv[++i]);
      if (level < 1 || level > TorvaRenderer::kAntialiasLevelCount) return usage();
    } else if (arg == "--frames" && hasValue) {
      if (std::sscanf(argv[++i], "%d-%d", &frames.first, &frames.last) != 2 || frames.first < 0 ||
          frames.last < frames.first || frames.last > 999999)
        return usage();
    } else if (arg == "--jpeg") {
      jpeg = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return usage();
    } else {
      positional.push_back(arg);
    }
  }
  if (!titlePath.empty()) return positional.empty() ? writeTitle(titlePath, lines) : usage();
  if (positional.size() != 2) return usage();
  return render(positional[0], positional[1], width, height, level, jpeg, frames);
}
