// scene_render: reads a scene or project file through the scene manager and
// renders its frames through the render driver's software path and writes each as an image file into an output
// folder, numbered by frame ("hello_0000.tga", "hello_0001.tga", ...). The
// frames are those the scene's animation tracks cover (frame 0 without
// tracks), or the range --frames gives; the size, anti-aliasing and shadows
// are the project's settings unless --size or --antialias say otherwise.
// With --write-title it instead writes the built-in animated title as a
// project, with its texture beside it, which is how examples/hello.scene was
// made. It runs unattended: every failure ends it with a distinct exit code
// and its reason on standard error (scene_render --help lists them).
//
//   scene_render [--size WxH] [--antialias LEVEL] [--frames FIRST-LAST] [--jpeg] [--threads N] SCENE OUTPUT_FOLDER
//   scene_render --write-title SCENE [--line TEXT ...]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "animation/AnimTrack.h"
#include "animation/AnimTrackSegment.h"
#include "app/api/VeskSceneInit.h"
#include "app/TorvaApp.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "core/AFile.h"
#include "core/AFileSpec.h"
#include "core/Diagnostics.h"
#include "core/ProgramEntry.h"
#include "demo/scenerender/SceneRenderOptions.h"
#include "demo/scenerender/TitleAnimation.h"
#include "demo/scenerender/TitleScene.h"
#include "materials/Image.h"
#include "materials/ImageCache.h"
#include "materials/ImageFile.h"
#include "materials/ImageMedia.h"
#include "materials/ImageSAT.h"
#include "platform/memory/MacTypes.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/SceneX.h"
#include "scene/VeskInterrupt.h"
#include "ui/panels/PanelsStartUp.h"
#include "ui/toolkit/qrFileKinds.h"
#include "ui/toolkit/qrFileSpec.h"

namespace fs = std::filesystem;

namespace {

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
    return kExitRenderFailed;
  }
  if (!addTitleAnimation(*manager.scene)) {
    std::fprintf(stderr, "scene_render: the title's animation could not be built\n");
    return kExitRenderFailed;
  }
  // The Set-Up window's profile and lighting views draw through cameras of
  // their own, which every scene the application makes holds.
  VeskAddViewCameras(manager.scene);
  manager.CreateDefaultMembers();
  const fs::path folder = fs::absolute(path).parent_path();
  if (!writeTitleTexture(folder.string(), &error)) {
    std::fprintf(stderr, "scene_render: %s\n", error.c_str());
    return kExitRenderFailed;
  }
  AFileSpec location(path.c_str(), 0, 0);
  AFile file(&location);
  if (file.openFileWrite(qrFileKinds::kindTypeCode(qrFileSpec::eProject), FourCC("HVN1"),
                         TorvaSceneManager::kFileBufferSize) != 0 ||
      manager.SaveSceneToFile(file) != 0) {
    std::fprintf(stderr, "scene_render: cannot write %s\n", path.c_str());
    return kExitRenderFailed;
  }
  std::printf("Wrote the title project to %s\n", path.c_str());
  return kExitSuccess;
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

// Whether the image cache's entry holds no pixels: its file is missing or
// cannot be read, and whatever samples it renders without it.
bool unreadable(ImageMedia& entry) {
  int width = 0, height = 0;
  ImageSAT* table = entry.table();
  return !table || table->getResolution(&width, &height) != 0 || width < 1 || height < 1;
}

// The textures the frame just rendered asked for and could not read.
std::vector<std::string> unreadTextures() {
  std::vector<std::string> files;
  for (int i = 0; i < icacheFileCount(); ++i)
    if (ImageMedia* entry = icacheFileEntry(i); entry && unreadable(*entry)) files.push_back(entry->file().path());
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  return files;
}

// Drops the entries of unread textures before a frame, so that every frame
// that needs one asks for it again (and is named with it); the textures
// that read stay cached.
void forgetUnreadTextures() {
  for (int i = icacheFileCount() - 1; i >= 0; --i) {
    ImageMedia* entry = i < icacheFileCount() ? icacheFileEntry(i) : nullptr;
    if (!entry || !unreadable(*entry)) continue;
    AFileSpec file = entry->file();
    icacheGet(file, nullptr, 0.0, true);
  }
}

// A frame written on a thread of its own while the next one renders:
// encoding the file and writing it to disk took a quarter of the time of a
// frame on eight threads. Its line is printed, or its failure reported,
// before anything of a later frame, as when the frames were written in turn.
class FrameWrite {
 public:
  FrameWrite() = default;
  // Starts writing a copy of the frame: the renderer keeps its own only
  // until its next render. A frame whose copy would not hold all its file
  // takes is written at once.
  FrameWrite(Image& frame, const fs::path& file, bool jpeg, std::string done) : line(std::move(done)), path(file) {
    if (!copiedWhole(frame)) {
      std::promise<int> now;
      now.set_value(write(frame, file, jpeg));
      result = now.get_future();
      return;
    }
    std::shared_ptr<Image> copy(frame.crop(0, 0, frame.width, frame.height, false));
    result = std::async(std::launch::async, [copy, file, jpeg] { return write(*copy, file, jpeg); });
  }
  // Waits for the write under way, if any: prints its line, or reports it
  // and returns false.
  bool finish() {
    if (!result.valid()) return true;
    if (result.get() != 0) {
      std::fprintf(stderr, "scene_render: cannot write %s\n", path.c_str());
      return false;
    }
    std::fputs(line.c_str(), stdout);
    return true;
  }

 private:
  // Whether a copy of the frame holds all it writes: the pixel formats the
  // frame files take.
  static bool copiedWhole(const Image& frame) {
    return frame.format() == Image::kRGB8Bit || frame.format() == Image::kRGBA8Bit;
  }
  static int write(Image& image, const fs::path& file, bool jpeg) {
    const AFileSpec spec(file.c_str(), 0, 0);
    return jpeg ? image.writeJPG(spec, 90) : image.writeTGA(spec, 0.0);
  }

  std::future<int> result;
  std::string line;
  fs::path path;
};

// The project's render size, or the command line's; false (reported) when
// the one that holds cannot be rendered.
bool applySize(TorvaRenderer& renderer, const SceneRenderOptions& options, const std::string& scenePath) {
  if (options.width && options.height) {
    renderer.SetRenderSize(*options.width, *options.height);
    return true;
  }
  double width = 0, height = 0;
  renderer.GetRenderSize(width, height);
  const double limit = SceneRenderOptions::kMaxSide;
  if (std::trunc(width) >= 1 && std::trunc(height) >= 1 && width <= limit && height <= limit) return true;
  std::fprintf(stderr,
               "scene_render: %s: its render size %g x %g is outside 1 to %d pixels a side; --size gives another\n",
               scenePath.c_str(), width, height, SceneRenderOptions::kMaxSide);
  return false;
}

int render(const SceneRenderOptions& options) {
  const std::string& scenePath = options.scene;
  AFileSpec location(scenePath.c_str(), 0, 0);
  AFile file(&location);
  if (file.openFileRead(TorvaSceneManager::kFileBufferSize) != 0) {
    std::fprintf(stderr, "scene_render: cannot open %s\n", scenePath.c_str());
    return kExitBadProject;
  }
  // The scene is read as the program reads a project: through the scene
  // manager of an application object, settings lines and all.
  QuietApp quiet;
  TorvaApp& app = quiet.app;
  TorvaSceneManager& manager = quiet.manager();
  if (manager.LoadSceneFromFile(file, false, true, true, true) != 0 || !manager.GetScene()) {
    std::fprintf(stderr, "scene_render: %s is not a scene this program can render\n", scenePath.c_str());
    return kExitBadProject;
  }
  findImagesBesideProject(*manager.GetScene(), fs::absolute(scenePath).parent_path());
  manager.InitScene(false);
  SceneX& scene = *manager.GetScene();

  // The project's size, anti-aliasing and shadows hold unless the command
  // line says otherwise.
  TorvaRenderer& renderer = *manager.GetRenderer();
  if (!applySize(renderer, options, scenePath)) return kExitBadProject;
  if (options.antialiasLevel) renderer.SetAntialiasLevel(static_cast<unsigned char>(*options.antialiasLevel));
  renderer.SetRenderThreads(options.threads);

  std::error_code error;
  fs::create_directories(options.folder, error);
  if (error) {
    std::fprintf(stderr, "scene_render: cannot make %s: %s\n", options.folder.c_str(), error.message().c_str());
    return kExitRenderFailed;
  }
  const std::vector<AnimTrack*> tracks = bakedTracks(scene);
  FrameRange frames = options.frames;
  if (frames.last < frames.first) frames = trackFrames(tracks);
  bool texturesMissing = false;
  FrameWrite writing;
  for (int frame = frames.first; frame <= frames.last; ++frame) {
    app.trackManager.SetFrame(frame);
    VeskSetInterrupted(false, 0);
    forgetUnreadTextures();
    // The renderer keeps the frame until its next render.
    Image* image = nullptr;
    try {
      image = renderer.RenderScene(false, false, false, false, false);
    } catch (...) {
      writing.finish();
      throw;
    }
    if (!writing.finish()) return kExitRenderFailed;
    if (!image) {
      std::fprintf(stderr, "scene_render: frame %d of %s rendered no image\n", frame, scenePath.c_str());
      return kExitRenderFailed;
    }
    for (const std::string& texture : unreadTextures()) {
      std::fprintf(stderr, "scene_render: frame %d of %s: texture %s is missing or unreadable; rendered without it\n",
                   frame, scenePath.c_str(), texture.c_str());
      texturesMissing = true;
    }
    char name[64];
    std::snprintf(name, sizeof name, "_%04d.%s", frame, options.jpeg ? "jpg" : "tga");
    const fs::path out = fs::path(options.folder) / (fs::path(scenePath).stem().string() + name);
    char done[64];
    std::snprintf(done, sizeof done, " (%d x %d) to ", image->width, image->height);
    const std::string line = "Wrote frame " + std::to_string(frame) + " of " + scenePath + done + out.string() + "\n";
    writing = FrameWrite(*image, out, options.jpeg, line);
  }
  if (!writing.finish()) return kExitRenderFailed;
  return texturesMissing ? kExitTexturesMissing : kExitSuccess;
}

int run(int argc, char** argv) {
  Diagnostics::setSink(toStderr, nullptr);
  SceneRenderOptions options;
  if (!parseSceneRenderOptions(argc, argv, options)) return kExitUsage;
  if (options.help) {
    printSceneRenderHelp(stdout);
    return kExitSuccess;
  }
  if (!options.titlePath.empty()) return writeTitle(options.titlePath, options.lines);
  return render(options);
}

}  // namespace

int main(int argc, char** argv) {
  return runProgram("scene_render", [&] { return run(argc, argv); });
}
