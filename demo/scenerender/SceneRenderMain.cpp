// scene_render: reads a scene or project file through the scene manager and
// renders its frames through the render driver's software path and writes each as an image file into an output
// folder, numbered by frame ("hello_0000.tga", "hello_0001.tga", ...). The
// frames are those the scene's animation tracks cover (frame 0 without
// tracks), or the range --frames gives. With --write-title it instead
// writes the built-in animated title as a project, with its texture beside
// it, which is how examples/hello.scene was made.
//
//   scene_render [--size WxH] [--antialias LEVEL] [--frames FIRST-LAST] [--jpeg] SCENE OUTPUT_FOLDER
//   scene_render --write-title SCENE [--line TEXT ...]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "app/TorvaApp.h"
#include "app/TorvaSceneManager.h"
#include "core/AFile.h"
#include "core/AFileSpec.h"
#include "core/Diagnostics.h"
#include "demo/scenerender/TitleAnimation.h"
#include "demo/scenerender/TitleScene.h"
#include "materials/Image.h"
#include "materials/ImageFile.h"
#include "platform/memory/MacTypes.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/SceneX.h"
#include "scene/VeskInterrupt.h"
#include "ui/panels/PanelsStartUp.h"
#include "ui/toolkit/qrFileKinds.h"
#include "ui/toolkit/qrFileSpec.h"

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

// An application object for the program's one scene, in quiet use: loads
// and saves report through the diagnostics and never wait for an answer.
struct QuietApp {
  QuietApp() {
    SetApp(&app);
    app.Init();
    PanelsStartUp();
    app.SetQuiet(true);
  }
  ~QuietApp() { SetApp(nullptr); }
  QuietApp(const QuietApp&) = delete;
  QuietApp& operator=(const QuietApp&) = delete;
  TorvaSceneManager& manager() { return *app.GetSceneManager(); }
  TorvaApp app;
};

// Writes the title as a project: its settings, the scene and its animation,
// with the face texture beside it.
int writeTitle(const std::string& path, const std::vector<std::string>& lines) {
  QuietApp quiet;
  TorvaSceneManager& manager = quiet.manager();
  manager.ClearScene(false);
  manager.scene = new SceneX("hello");
  manager.lightBinScene = new SceneX(TorvaSceneManager::kLightBinSceneName);
  TitleOptions options;
  if (!lines.empty()) options.lines = lines;
  std::string error;
  if (!buildTitleScene(*manager.scene, options, &error)) {
    std::fprintf(stderr, "scene_render: %s\n", error.c_str());
    return 1;
  }
  if (!addTitleAnimation(*manager.scene)) {
    std::fprintf(stderr, "scene_render: the title's animation could not be built\n");
    return 1;
  }
  manager.CreateDefaultMembers();
  const fs::path folder = fs::absolute(path).parent_path();
  if (!writeTitleTexture(folder.string(), &error)) {
    std::fprintf(stderr, "scene_render: %s\n", error.c_str());
    return 1;
  }
  AFileSpec location(path.c_str(), 0, 0);
  AFile file(&location);
  if (file.openFileWrite(qrFileKinds::kindTypeCode(qrFileSpec::eProject), FourCC("HVN1"),
                         TorvaSceneManager::kFileBufferSize) != 0 ||
      manager.SaveSceneToFile(file) != 0) {
    std::fprintf(stderr, "scene_render: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("Wrote the title project to %s\n", path.c_str());
  return 0;
}

// Image files named without a folder lie beside the project (the title's
// texture does): point them there, so that the project renders from any
// working folder.
void findImagesBesideProject(SceneX& scene, const fs::path& projectFolder) {
  for (int i = 0; i < scene.imageFileCount(); ++i) {
    auto* image = dynamic_cast<ImageFile*>(scene.imageFile(i));
    if (!image) continue;
    const std::string name = image->getFSpec().path();
    if (name.empty() || fs::path(name).has_parent_path()) continue;
    const fs::path beside = projectFolder / name;
    std::error_code error;
    if (fs::is_regular_file(beside, error)) image->setFSpec(AFileSpec(beside.c_str(), 0, 0));
  }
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
  // The scene is read as the program reads a project: through the scene
  // manager of an application object.
  QuietApp quiet;
  TorvaApp& app = quiet.app;
  TorvaSceneManager& manager = quiet.manager();
  if (manager.LoadSceneFromFile(file, false, true, true, true) != 0 || !manager.GetScene()) {
    std::fprintf(stderr, "scene_render: %s is not a scene this program can render\n", scenePath.c_str());
    return 1;
  }
  findImagesBesideProject(*manager.GetScene(), fs::absolute(scenePath).parent_path());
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
    const AFileSpec frameFile(out.c_str(), 0, 0);
    if ((jpeg ? image->writeJPG(frameFile, 90) : image->writeTGA(frameFile, 0.0)) != 0) {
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
