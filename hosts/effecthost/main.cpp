// effecthost: loads the effect plug-in and plays the host's calls. It lists
// the parameters the plug-in declares (--params), runs an instance's life
// (set-up, flatten, re-setup, set-down) reporting each command's answer
// (--cycle), renders a project's or a scene file's frames through the
// plug-in into numbered PNG files (--render SCENE|PROJECT FOLDER), or saves
// one as a project file (--save-project SCENE|PROJECT PROJECT), or opens the
// effect's editor on it for a user at a desktop screen and saves what the
// user leaves as a project (--edit SCENE|PROJECT PROJECT): a scene is
// opened as a one-instance project whose flattened data is its text, in a
// composition of the scene's render size, frame rate and animated frames.
//
// Exit codes: 0 done, 1 an unexpected failure, 2 a bad command line, 3 a
// plug-in or file that cannot be loaded or opened, 4 a command or frame
// that failed or could not be written. Editing, a termination signal
// (SIGTERM, SIGINT, SIGHUP) closes the editor as Cancel does and ends the
// program without saving, with 128 plus the signal's number, the status a
// shell gives a program that signal ended.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "hosts/effecthost/EffectHost.h"
#include "hosts/effecthost/HostComposition.h"
#include "hosts/effecthost/HostProject.h"
#include "platform/events/LaunchEvents.h"
#include "platform/quickdraw/PngCodec.h"
#include "platform/toolbox/ScreenChoice.h"

namespace fs = std::filesystem;

namespace {

enum Exit { kDone = 0, kUnexpected = 1, kUsage = 2, kCannotOpen = 3, kFailed = 4 };

int usage() {
  std::fprintf(stderr,
               "usage: effecthost [--plugin PATH] --params | --cycle | --render SCENE|PROJECT FOLDER |"
               " --save-project SCENE|PROJECT PROJECT | --edit SCENE|PROJECT PROJECT\n");
  return kUsage;
}

bool readWhole(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

int listParams(EffectHost& host) {
  size_t label = 0;
  for (const PF_ParamDef& def : host.definitions) {
    const bool box = def.param_type == PF_Param_CHECKBOX;
    std::printf("%d\t%d\t\"%s\"\t\"%s\"\t0x%x\t0x%x\n", int(def.id), int(def.param_type), def.name,
                box && label < host.labels.size() ? host.labels[label++].c_str() : "", unsigned(def.flags),
                unsigned(def.ui_flags));
  }
  return kDone;
}

int cycle(EffectHost& host) {
  EffectHost::Instance instance;
  int failures = 0;
  auto report = [&](const char* what, PF_Err err) {
    std::printf("%s: %d %s\n", what, int(err), host.out.return_msg);
    failures += err != PF_Err_NONE;
  };
  report("sequence set-up", host.newInstance(instance));
  report("flatten", host.send(PF_Cmd_SEQUENCE_FLATTEN, &instance));
  std::printf("flattened bytes: %llu\n", static_cast<unsigned long long>(host.heap.size(instance.sequence)));
  report("re-setup", host.send(PF_Cmd_SEQUENCE_RESETUP, &instance));
  report("set-down", host.send(PF_Cmd_SEQUENCE_SETDOWN, &instance));
  return failures ? kFailed : kDone;
}

bool writeFrame(const HostLayer& frame, const std::string& path, std::string* error) {
  platform::PixelBuffer pixels;
  if (!pixels.allocate(frame.def.width, frame.def.height, 0)) {
    *error = "the frame is too large";
    return false;
  }
  for (long y = 0; y < frame.def.height; ++y)
    std::memcpy(pixels.at(0, int32_t(y)), frame.at(0, y), size_t(frame.def.width) * 4);
  return platform::writePngFile(path, pixels, error);
}

// Opens a project file, or a scene file as a one-instance project whose
// flattened data is the scene's text; the composition is the project's, or
// the scene's. An exit code.
int openProject(EffectHost& host, const std::string& path, HostProject& project) {
  std::string text;
  if (!readWhole(path, text)) {
    std::fprintf(stderr, "effecthost: cannot open %s\n", path.c_str());
    return kCannotOpen;
  }
  // The plug-in takes empty data for a new instance's empty scene: a file
  // with nothing in it is no scene, not that.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    std::fprintf(stderr, "effecthost: %s is empty; it holds no scene\n", path.c_str());
    return kCannotOpen;
  }
  // Media named without a folder lie beside the project, as the host finds
  // a project's media: its folder is the working folder while it renders.
  std::error_code error;
  const fs::path projectFolder = fs::absolute(path, error).parent_path();
  if (error || chdir(projectFolder.c_str()) != 0) {
    std::fprintf(stderr, "effecthost: cannot enter the folder of %s\n", path.c_str());
    return kCannotOpen;
  }
  const bool isProject = LooksLikeHostProject(text);
  if (!isProject) UseHostComposition(host, CompositionFromSceneText(text));
  if (PF_Err err = host.start()) {
    std::fprintf(stderr, "effecthost: parameter set-up answered %d: %s\n", int(err), host.out.return_msg);
    return kFailed;
  }
  if (isProject) {
    std::string why;
    if (!OpenHostProject(host, path, project, &why)) {
      std::fprintf(stderr, "effecthost: %s\n", why.c_str());
      return kCannotOpen;
    }
  } else {
    project.composition = CompositionFromSceneText(text);
    auto instance = std::make_unique<EffectHost::Instance>();
    if (PF_Err err = host.openScene(*instance, text)) {
      std::fprintf(stderr, "effecthost: %s is not a scene the plug-in can open (%d: %s)\n", path.c_str(), int(err),
                   host.out.return_msg);
      host.heap.dispose(instance->sequence);
      return kCannotOpen;
    }
    project.instances.push_back(std::move(instance));
  }
  HostLayer layer;
  layer.make(project.composition.width, project.composition.height);
  for (auto& instance : project.instances) host.setInputLayer(*instance, layer);
  return kDone;
}

// Every frame of each instance into numbered PNG files (frame_0000.png, or
// with more than one instance instance2_frame_0000.png from the second on).
int renderProject(EffectHost& host, const std::string& path, const std::string& folder) {
  std::error_code error;
  const fs::path outFolder = fs::absolute(folder, error);
  if (!error) fs::create_directories(outFolder, error);
  if (error) {
    std::fprintf(stderr, "effecthost: cannot make %s: %s\n", folder.c_str(), error.message().c_str());
    return kFailed;
  }
  HostProject project;
  if (int opened = openProject(host, path, project); opened != kDone) return opened;
  const HostComposition& composition = project.composition;
  int status = kDone;
  HostLayer output;
  for (size_t i = 0; i < project.instances.size() && status == kDone; ++i) {
    const std::string prefix = i == 0 ? "" : "instance" + std::to_string(i + 1) + "_";
    for (long frame = 0; frame < composition.frames && status == kDone; ++frame) {
      output.make(composition.width, composition.height);
      if (PF_Err err = host.render(*project.instances[i], A_long(frame) * host.timeStep, output)) {
        std::fprintf(stderr, "effecthost: frame %ld of %s answered %d: %s\n", frame, path.c_str(), int(err),
                     host.out.return_msg);
        status = kFailed;
        break;
      }
      char name[32];
      std::snprintf(name, sizeof name, "frame_%04ld.png", frame);
      const fs::path framePath = outFolder / (prefix + name);
      std::string why;
      if (!writeFrame(output, framePath.string(), &why)) {
        std::fprintf(stderr, "effecthost: cannot write %s: %s\n", framePath.c_str(), why.c_str());
        status = kFailed;
        break;
      }
      std::printf("Wrote frame %ld of %s (%ld x %ld) to %s\n", frame, path.c_str(), composition.width,
                  composition.height, framePath.c_str());
    }
  }
  CloseHostProject(host, project);
  return status;
}

// Opens a scene or project and saves it as a project: each instance
// flattened, as the host saves. With `edit` the first instance's editor
// opens first, as the host's options command opens it, and waits for the
// user's OK or Cancel.
int saveProject(EffectHost& host, const std::string& path, const std::string& target, bool edit) {
  // The target is named from where the program started, not from the
  // project's folder it enters.
  std::error_code error;
  const fs::path absoluteTarget = fs::absolute(target, error);
  if (error) return usage();
  HostProject project;
  if (int opened = openProject(host, path, project); opened != kDone) return opened;
  if (edit) {
    // Told to stop before the editor opened: it does not open. Told while
    // it runs, the plug-in hears it as the screen's quit request and ends
    // the run as Cancel does.
    const bool editing = !project.instances.empty() && !platform::TerminationSignalled();
    if (editing) std::fprintf(stderr, "effecthost: editing %s in the desktop window\n", path.c_str());
    const PF_Err err = editing ? host.doDialog(*project.instances.front()) : PF_Err_NONE;
    if (platform::TerminationSignalled()) {
      std::fprintf(stderr, "effecthost: stopped by signal %d; %s is not saved\n", platform::TerminationSignal(),
                   absoluteTarget.c_str());
      CloseHostProject(host, project);
      return 128 + platform::TerminationSignal();
    }
    if (err) {
      std::fprintf(stderr, "effecthost: the editor answered %d: %s\n", int(err), host.out.return_msg);
      CloseHostProject(host, project);
      return kFailed;
    }
  }
  std::string why;
  const bool saved = SaveHostProject(host, project, absoluteTarget.string(), &why);
  CloseHostProject(host, project);
  if (!saved) {
    std::fprintf(stderr, "effecthost: %s\n", why.c_str());
    return kFailed;
  }
  std::printf("Saved %s as the project %s\n", path.c_str(), absoluteTarget.c_str());
  return kDone;
}

int run(int argc, char** argv) {
  std::string plugin = HALVOREN_DEFAULT_PLUGIN;
  std::string mode, scene, folder;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--plugin") == 0 && i + 1 < argc) {
      plugin = argv[++i];
    } else if (std::strcmp(argv[i], "--params") == 0 || std::strcmp(argv[i], "--cycle") == 0) {
      mode = argv[i];
    } else if ((std::strcmp(argv[i], "--render") == 0 || std::strcmp(argv[i], "--save-project") == 0 ||
                std::strcmp(argv[i], "--edit") == 0) &&
               i + 2 < argc) {
      mode = argv[i];
      scene = argv[++i];
      folder = argv[++i];
    } else {
      return usage();
    }
  }
  if (mode.empty()) return usage();
  // Nobody answers an editor on the headless screen: it would wait for ever.
  if (mode == "--edit" && !platform::DesktopScreenRequested()) {
    std::fprintf(stderr, "effecthost: --edit needs a user at a desktop screen (HALVOREN_SCREEN=desktop)\n");
    return kUsage;
  }
  // Noted from the start, before the plug-in opens the screen, whose own
  // handling of the signals then runs ours after its own.
  if (mode == "--edit") platform::WatchTerminationSignals();
  EffectHost host(plugin);
  if (!host.loaded()) {
    std::fprintf(stderr, "effecthost: %s\n", host.loadError().c_str());
    return kCannotOpen;
  }
  // Editing, the host is an application with a user, not a render engine:
  // the plug-in's dialogs may then wait for an answer.
  if (mode == "--edit") host.renderEngine = false;
  if (mode == "--render") return renderProject(host, scene, folder);
  if (mode == "--save-project" || mode == "--edit") return saveProject(host, scene, folder, mode == "--edit");
  if (PF_Err err = host.start()) {
    std::fprintf(stderr, "effecthost: parameter set-up answered %d: %s\n", int(err), host.out.return_msg);
    return kFailed;
  }
  return mode == "--params" ? listParams(host) : cycle(host);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "effecthost: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "effecthost: an unexpected failure\n");
  }
  return kUnexpected;
}
