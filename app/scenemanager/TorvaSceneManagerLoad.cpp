// New scenes, clearing, reading a file into the scene, opening a project and
// the set-up that follows every load.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "animation/AnimGlobals.h"
#include "app/TorvaApp.h"
#include "app/cameras/TorvaCameraManager.h"
#include "app/TorvaOptionsWindow.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/scenemanager/TorvaSceneStash.h"
#include "app/scenemanager/TorvaSceneStreamRead.h"
#include "app/api/VeskApi.h"
#include "app/api/VeskSceneInit.h"
#include "app/undo/VeskUndo.h"
#include "app/styles/TorvaLightManager.h"
#include "core/AFile.h"
#include "core/AFileIO.h"
#include "core/Diagnostics.h"
#include "core/Failure.h"
#include "core/ScopeGuard.h"
#include "core/UserAlerts.h"
#include "materials/ImageCache.h"
#include "materials/ImageMap.h"
#include "platform/quickdraw/QDState.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrFileSpec.h"

namespace {

// One folder for the whole program, not one per manager; SetStartupFolder changes it and
// startupSpec reads it each time.
AFileSpec startupFolder;  // empty: the program's folder

constexpr const char* kDefaultCameraName = "dflt_cam";
// Interface colour 0, the light grey of a fresh scene's background.
constexpr float kInterfaceGrey = 58880.0f / 65535.0f;

AFileSpec startupSpec() {
  if (startupFolder.isEmpty()) return AFile::CreateProgramSpec(TorvaSceneManager::kStartupFileName);
  // Works on a copy, because addToSpec changes the spec it is called on and the stored folder must
  // stay a folder.
  AFileSpec spec = startupFolder;
  spec.addToSpec(TorvaSceneManager::kStartupFileName);
  return spec;
}

SceneX* newScene(const char* name) {
  auto* scene = name ? new SceneX(name) : new SceneX();
  if (!scene) throw Failure::allocation("scene");
  return scene;
}

// A new light bin scene in place of any left from a scene read before.
void newLightBinScene(SceneX*& lightBinScene) {
  // The pointer is cleared between the delete and the new allocation. If making the scene throws,
  // the manager is left with null and not with a pointer to a deleted scene, which ClearScene
  // would delete again.
  delete lightBinScene;
  lightBinScene = nullptr;
  lightBinScene = newScene(TorvaSceneManager::kLightBinSceneName);
}

// The project's window rectangles lie off the screen: a left edge far out
// means "never placed" and is not tested.
bool offScreen(long left, long top, long right, long bottom, long limit) {
  // Works with the main screen only and asks for 25 pixels to remain in view. On a screen 1920 by
  // 1080, a left edge of 1896 counts as off and 1895 does not; a top of -1 is always off, since
  // the title bar would be out of reach. With a limit of 10000, a left edge of 10000 is passed
  // over.
  if (left <= -limit || left >= limit) return false;
  const Rect screen = GetMainDevice()->gdRect;
  const long width = screen.right - screen.left, height = screen.bottom - screen.top;
  return left > width - 25 || right < 25 || top > height - 25 || top < 0 || bottom < 25;
}

// Turns the frame's width and height into right and bottom edges for the test above.
bool offScreen(const TorvaOptionsWindow::Frame& f, long limit) {
  return offScreen(f.left, f.top, f.left + f.width, f.top + f.height, limit);
}

// What the readers report while a project is read. The user hears of it
// once, after the read, in one alert; in quiet use every message goes on
// to the sink as it comes, as before.
class ReadWarnings {
 public:
  // Puts collect in place of the current sink and keeps the old sink and context in the members.
  // Their initialisers have run before this body, so they don't wipe what setSink stores. The
  // object's address is now registered, so it must stay where it is; that is why copying is ruled
  // out.
  explicit ReadWarnings(bool hold) : m_hold(hold) { Diagnostics::setSink(collect, this, &m_sink, &m_context); }
  // Puts the old sink back when a read ends by an exception too, so that Diagnostics is not left
  // with the address of a dead object.
  ~ReadWarnings() { stop(); }
  ReadWarnings(const ReadWarnings&) = delete;
  ReadWarnings& operator=(const ReadWarnings&) = delete;

  // Messages reported from now on go where they went before.
  void stop() {
    // NewScene calls stop itself and the destructor calls it again. The second call must do
    // nothing, or it would overwrite a sink installed in the meantime.
    if (m_stopped) return;
    m_stopped = true;
    Diagnostics::setSink(m_sink, m_context);
  }

  // One alert for the held messages, the first few of them in full.
  void tell(const char* fileName) const {
    // No messages, no alert. With six held messages the first four are shown, followed by "(2
    // more)".
    if (m_held.empty()) return;
    std::string text = std::string("Parts of \"") + fileName + "\" could not be read as they were:\r";
    const size_t shown = std::min(m_held.size(), kShown);
    for (size_t i = 0; i < shown; ++i) text += "\r" + m_held[i];
    if (m_held.size() > shown) text += "\r(" + std::to_string(m_held.size() - shown) + " more)";
    UserAlerts::show(text.c_str());
  }

 private:
  static constexpr size_t kShown = 4;

  // Static because the sink is a plain function pointer; the object comes back through the
  // context. When messages are not held, they pass straight to the earlier sink with its own
  // context.
  static void collect(const char* message, void* context) {
    auto* self = static_cast<ReadWarnings*>(context);
    if (self->m_hold)
      self->m_held.emplace_back(message);
    else
      self->m_sink(message, self->m_context);
  }

  bool m_hold;
  bool m_stopped = false;
  std::vector<std::string> m_held;
  Diagnostics::Sink m_sink = nullptr;
  void* m_context = nullptr;
};

}  // namespace

// The folder is copied, so the caller's spec need not outlive the call. Null goes back to the
// program's folder.
void TorvaSceneManager::SetStartupFolder(const AFileSpec* folder) { startupFolder = folder ? *folder : AFileSpec(); }

// Takes the scene down in order: undo and selection first, then the interface, then the objects
// through their managers, and the scenes themselves last. Afterwards scene and lightBinScene are
// null, and callers test scene for that. Without a scene only the image cache is cleared.
void TorvaSceneManager::ClearScene(bool clearBins) {
  icacheClear();
  if (!scene) return;
  TorvaApp* app = GetApp();
  TorvaOptionsWindow* window = app ? app->optionsWindow : nullptr;
  // Back to 4.0, so the version of an old project isn't carried over to the next scene, where
  // InitScene would offer a conversion.
  fileVersionMajor = 4;
  fileVersionMinor = 0;
  VeskUndoClear(scene);
  if (app) app->objectManager.ClearSelection();
  renderer->ClearGL();
  renderer->SetCompositeBackgroundMedia(false);
  SetBGMedia(static_cast<AFileSpec*>(nullptr), nullptr);

  if (clearBins) TorvaSceneStash::ClearBins();
  if (window) {
    // The material and light tabs also drop the swatch or light they edit.
    window->RefreshTab(TorvaOptionsWindow::kMaterialTab, true);
    window->RefreshTab(TorvaOptionsWindow::kObjectStyleTab, false);
    window->RefreshTab(TorvaOptionsWindow::kLightTab, true);
    window->RefreshTab(TorvaOptionsWindow::kLightingStyleTab, false);
    window->UpdateViewMenu();
  }

  if (app) {
    if (TorvaCameraManager* cameras = app->GetCameraManager()) cameras->ClearScene();
    // The objects are removed through the object manager while the scene still exists, by
    // selecting them all and deleting the selection. The track manager is reset after that.
    app->objectManager.ClearSelection();
    app->objectManager.SelectAll(true);
    app->objectManager.DeleteSelection(false, false);
    app->trackManager.SceneInit(true);
  }

  // Nobody may render or evaluate the scene once it is gone.
  renderer->SetScene(nullptr, TorvaRenderer::kScene);
  delete lightBinScene;
  delete scene;
  lightBinScene = scene = nullptr;
  if (window) window->SetCameraOffline(false);
  cameraOffline = false;
  savedCameraValid = false;
}

// Reads one file and returns 0 on success. With fresh the old scene is replaced first; with
// pushManager the top-level lines go to the manager's keywords, otherwise to the scene itself. A
// status of -3 still goes through the final steps but is returned, so a caller that tests for 0
// treats it as a failure.
int TorvaSceneManager::LoadSceneFromFile(AFile& file, bool checkImages, bool pushManager, bool noSwatchUpdate,
                                         bool fresh) {
  if (fresh) {
    if (scene) ClearScene(true);
    scene = newScene(nullptr);
    newLightBinScene(lightBinScene);
  }
  if (!scene && !pushManager) return -1;

  // Asked before the stream is read but acted on only afterwards, so an error found by the reader
  // itself is returned first.
  const bool closed = TorvaBlocksClosed(file);
  AFileIO io(scene, false);
  io.setInput(&file);
  // The depth is taken before the push, giving the reader the level that was there before the
  // manager or scene went on the stack.
  const int depth = io.stackDepth();
  if (pushManager)
    io.stackPush(this);
  else
    io.stackPush(scene);
  // Cleared for each file, so a scene block from the previous read can't make this one pass as a
  // project.
  sceneBlockRead = false;
  const int status = TorvaReadSceneStream(io, depth, *this);
  if (status != 0 && status != -3) return status;
  if (!closed) {
    Alert("Scene error: the data ends inside a block; the file was cut short.", "OK", nullptr, nullptr, 1, "");
    return -1;
  }
  // A new scene from a file that gave none would be a blank one passed off
  // as the project.
  if (fresh && pushManager && !sceneBlockRead) {
    Alert(file.getFileSize() == 0 ? "Scene error: the file is empty; it holds no project."
                                  : "Scene error: the file holds no scene; it is not a project.",
          "OK", nullptr, nullptr, 1, "");
    return -1;
  }

  file.closeFile();
  // The Version line may have set this to 0 for a WIN32 file; it goes back to 1 so that the next
  // read or write doesn't inherit it.
  CommandIO::filePlatform = 1;
  CreateDefaultMembers();
  if (checkImages) {
    // Never used by name: the object has to exist while VeskCheckImageMaps runs, and it ends with
    // this block.
    const ImageSearchBeside beside(file.getLocation());
    VeskCheckImageMaps(scene, QueryImageLocation, nullptr, true, nullptr);
  }
  // An older file is updated even when noSwatchUpdate is set, as it is for the preferences.
  if (olderFile || !noSwatchUpdate) UpdateSwatchesIfNecessary();
  return status;
}

// Builds the next scene in stages: clear, read the start-up file, read the preferences, read the
// project if one is given, make a blank scene if none is left, then set up the windows and
// managers. Returns 0 on success. After a failed project there is still a usable scene, either the
// old one or a blank one, and the result tells of the failure.
int TorvaSceneManager::NewScene(AFileSpec* project, bool initWindow, bool swatchesA, bool swatchesB) {
  TorvaApp* app = GetApp();
  // A project that fails to load gives the scene that was there back.
  std::unique_ptr<TorvaSceneStash> stash;
  // Must come before ClearScene, which destroys what the stash is to keep. Without a project there
  // is nothing that could fail to load, so none is made.
  if (project && scene) stash = std::make_unique<TorvaSceneStash>(*this, true);

  ClearScene(true);
  if (app) app->prefs.ClearRecentProjects();
  TorvaTrackManager::m_HaveINotifiedAboutTweaks = false;

  bool startupRead = false;
  AFileSpec startup = startupSpec();
  {
    // The inner scope ends this file object before the same file is deleted further down.
    AFile file(&startup);
    if (file.openFileRead(kFileBufferSize) == 0) {
      // Read at most once: a start-up scene that fails to read goes too,
      // and nothing of it is kept.
      startupRead = true;
      if (LoadSceneFromFile(file, true, true, swatchesA, true) != 0) ClearScene(true);
    }
  }

  // Stays 1 when no preferences file could be opened.
  int result = 1;
  {
    ValueSaver<bool> readingPrefs(loadingPrefs, true);
    AFileSpec prefsSpec = AFile::SetupUserPrefsSpec(kPrefsFileName);
    AFile file(&prefsSpec);
    if (!prefsSpec.isEmpty() && file.openFileRead(kFileBufferSize) == 0) {
      // When there is a preferences file, its scene takes the place of the one the start-up file
      // gave.
      ClearScene(true);
      if (project) {
        // Only to receive the preferences' timing block.
        scene = newScene("Untitled");
      } else {
        scene = VeskSceneInit("Untitled", true);
        if (!scene) throw Failure::allocation("scene");
        newLightBinScene(lightBinScene);
      }
      // Not fresh, so the lines go into the scene made just above and don't replace it. Images are
      // not checked and swatches not updated, unless the preferences are of an older version.
      result = LoadSceneFromFile(file, false, true, true, false);
      if (project) {
        delete lightBinScene;
        delete scene;
        lightBinScene = scene = nullptr;
      }
    }
  }

  auto nameUntitled = [this](char* out, size_t size) {
    if (untitledCount == 0)
      std::snprintf(out, size, "Untitled");
    else
      std::snprintf(out, size, "Untitled %d", ++untitledCount);
  };
  char name[SceneMember::kNameSize];
  if (scene) {
    nameUntitled(name, sizeof name);
    scene->setName(name);
  }
  // The start-up scene is saved as the preferences scene and its file deleted, so this happens
  // once and the next new scene finds only the preferences.
  if (startupRead) {
    if (scene) SavePrefsScene();
    startup.deleteFile();
  }

  // Held for the user while the project is read; told once it is in place.
  std::unique_ptr<ReadWarnings> warnings;
  if (project) {
    warnings = std::make_unique<ReadWarnings>(!quiet && !(app && app->IsQuiet()));
    int status = 1;
    AFile file(project);
    if (file.openFileRead(kFileBufferSize) != 0) {
      char message[AFileSpec::kNameSize + 32];
      std::snprintf(message, sizeof message, "Unable to open:\r%s", project->name);
      Alert(message, "OK", nullptr, nullptr, 1, "");
    } else {
      status = LoadSceneFromFile(file, true, true, false, true);
    }
    // A project must bring the default camera to count as loaded. The report is made while
    // warnings still collects, so it appears in the same alert as the reader's messages.
    if (status == 0 && !(scene && scene->camera(kDefaultCameraName))) {
      Diagnostics::report("%s holds no scene with the camera \"%s\".", project->name, kDefaultCameraName);
      status = -1;
    }
    warnings->stop();
    if (status != 0) {
      // The old scene is back, but ClearScene had taken it from the renderer and the managers, so
      // InitScene has to run for it as for a new one. The project's status is returned, not 0.
      if (stash && stash->PutBack()) {
        if (swatchesA || swatchesB) {
          LoadAllSwatches(true);
          SetUpOptionsWindowControls();
        }
        InitScene(initWindow);
        warnings->tell(project->name);
        return status;
      }
      // With nothing to put back, what was read of the project is dropped. The null scene then
      // leads to the blank one below, while result keeps the failure.
      ClearScene(true);
      result = status;
    } else {
      char fileName[257];
      project->getFileName(fileName, 256);
      scene->setName(fileName);
      // Reached only after a successful load, so a project that failed is not put on the recent
      // list by this line.
      if (app) app->prefs.NewRecentProject(project);
      result = 0;
    }
  } else if (scene && !scene->camera(kDefaultCameraName)) {
    ClearScene(true);
    result = 0;
  }

  if (!scene) {
    CommandIO::filePlatform = 1;
    nameUntitled(name, sizeof name);
    scene = VeskSceneInit(name, true);
    if (!scene) throw Failure::allocation("scene");
    newLightBinScene(lightBinScene);
    // The renderer outlives the scenes and would otherwise keep the settings of whatever was read
    // before, so the defaults of a blank scene are set one by one.
    renderer->SetBGColor(Color(kInterfaceGrey, kInterfaceGrey, kInterfaceGrey, 0));
    renderer->SetRenderSize(640, 480);
    renderer->SetAntialiasLevel(6);
    renderer->SetRenderMethod(TorvaRenderer::kSoftwareMethod);
    renderer->SetUseAlphaMask(true);
    renderer->GetViewerParams().drawMode = 2;
    renderer->SetRenderShadows(true);
    renderer->GetRenderParams().shadowMapSize = 512;
    if (app) {
      ViewerParams& viewer = renderer->GetViewerParams();
      if (app->prefs.GetGroundPlaneOn())
        viewer.overlayFlags |= ViewerParams::kGroundGrid;
      else
        viewer.overlayFlags &= ~ViewerParams::kGroundGrid;
      viewer.groundHeight = static_cast<float>(app->prefs.GetGroundPlaneValue());
      CommandIO::saveMode = app->prefs.SaveMode ? 1 : 0;
    }
    // Without a project the answer stays what reading the preferences
    // gave (1 when there were none); a failed project keeps its failure.
    if (!project) result = 0;
  }

  // The standalone application leaves the passes as read.
  auto* timing = dynamic_cast<AnimGlobals*>(scene->getAnimGlobals());
  if (timing && timing->getMotionBlurPasses() == 1 && !IsStandaloneApplication()) timing->setMotionBlurPasses(8);
  if (app) app->objectManager.ClearSelection();
  if (swatchesA || swatchesB) {
    LoadAllSwatches(true);
    SetUpOptionsWindowControls();
  }
  InitScene(initWindow);
  // The standalone application titles its main window after the scene.
  if (IsStandaloneApplication() && app) app->RenameSceneWindows("", scene->getName());
  if (!project && app && app->GetCameraManager()) app->GetCameraManager()->SetCameraPos(4, false);
  if (warnings) warnings->tell(project->name);
  return result;
}

// The set-up common to each new, loaded or restored scene. Renderer, preferences and window
// settings must have been read by now, because the kept window places and the file version are
// used here and then reset.
void TorvaSceneManager::InitScene(bool initWindow) {
  if (!scene) return;
  TorvaApp* app = GetApp();
  TorvaOptionsWindow* window = app ? app->optionsWindow : nullptr;

  if (app) VeskUndoStacksize(scene, app->prefs.GetNumUndos());
  // Taken before the viewer is reset and set again afterwards, so the colour the file gave
  // survives whatever those steps do to it.
  const Color background = renderer->GetBGColor();
  if (SceneMember* map = scene->imageMap(kBGImageMapName)) map->used = true;

  if (app && !windowsChecked && app->prefs.AlertUsersOfOffscreenWindows) {
    bool anyOff = false;
    if (window) {
      TorvaOptionsWindow::Frame options{optionsX, optionsY, optionsW, optionsH};
      // Four zeros mean that no rectangle was kept, so the window's present frame is tested
      // instead.
      if (optionsX == 0 && optionsY == 0 && optionsW == 0 && optionsH == 0) options = window->GetFrame();
      anyOff = offScreen(options, 10000);
      // Set only when there was a window to test; without one the check is still due the next
      // time. LoadScene clears it for each project the user picks.
      windowsChecked = true;
      if (window->HasAnimWindow()) {
        TorvaOptionsWindow::Frame anim{animX, animY, animW, animH};
        if (animX == 0 && animY == 0 && animW == 0 && animH == 0) anim = window->GetAnimFrame();
        anyOff = anyOff || offScreen(anim, 10000);
      }
      // A text dialog never placed has no size and is not measured.
      long x = 0, y = 0, w = 0, h = 0;
      app->textManager.GetTextDialogPos(x, y);
      app->textManager.GetTextDialogSize(w, h);
      anyOff = anyOff || (w != 0 && h != 0 && offScreen(x, y, x + w, y + h, 10000));
    }
    if (anyOff) {
      const long answer = Alert(
          "One or more windows may be offscreen.\r\rWould you like to Continue, Reset the Window Sizes, or Stop "
          "Showing This Alert?",
          "Continue", "Reset", "Stop Asking", 3, "Offscreen Windows");
      // Answers follow the order of the buttons: 1 continues, 2 resets, 3 stops asking. A reset
      // changes the open windows and the kept numbers alike, so that a window opened later doesn't
      // get the old place.
      if (answer == 2) {
        const TorvaOptionsWindow::Frame options{10, 50, 950, 557}, anim{10, 557, 950, 232};
        if (window) window->SetFrame(options);
        optionsX = options.left, optionsY = options.top, optionsW = options.width, optionsH = options.height;
        optionsWindowInfoSet = true;
        if (window && window->HasAnimWindow()) window->SetAnimFrame(anim, window->AnimWindowShowsAdvancedPane());
        animX = anim.left, animY = anim.top, animW = anim.width, animH = anim.height;
        animWindowInfoSet = true;
        app->textManager.SetTextDialogPos(100, 100);
        app->textManager.SetTextDialogSize(600, 500);
      } else if (answer == 3) {
        app->prefs.AlertUsersOfOffscreenWindows = false;
        Alert("You can always reset the windows by holding down the Control key while a project is loading.", "OK",
              nullptr, nullptr, 1, "");
      }
    }
  }

  if (window) {
    window->ResetViewer();
    // The settings lines placed the window; it is laid out for that now.
    const TorvaOptionsWindow::Frame frame = window->GetFrame();
    // Cleared only when the frame is within range, so a window still parked far out keeps the flag
    // for a later call.
    if (optionsWindowInfoSet && frame.left > -10000 && frame.left < 10000) {
      window->SetFrame(frame);
      optionsWindowInfoSet = false;
    }
  }

  renderer->SetBGColor(background);
  if (window) window->SetObjectAxisMode(false);

  if (app) {
    if (TorvaCameraManager* cameras = app->GetCameraManager()) cameras->SceneInit();
    app->objectManager.SceneInit();
    if (app->lightManager) app->lightManager->SceneInit();
    app->trackManager.SceneInit(false);
    app->objectManager.InitSceneTextBlockObjects();
    // Segments are recalculated last, once objects, lights and tracks have been set up for the new
    // scene.
    app->trackManager.RecalcAllSegments(nullptr);
  }

  if (window && window->HasAnimWindow() && app) {
    window->AnimWindowSetFrame(app->trackManager.GetCurrFrame(), false);
    const TorvaOptionsWindow::Frame frame = window->GetAnimFrame();
    // The frame is set again together with the pane choice read by AnimationWindowIsAdvanced;
    // clearing the flag keeps a later InitScene from moving the window.
    if (animWindowInfoSet && frame.left < 10000) {
      window->SetAnimFrame(frame, animWindowAdvancedRead);
      animWindowInfoSet = false;
    }
  }

  // ClearScene took the scene away from the renderer; it is handed over only now, after the
  // managers are ready for it.
  renderer->SetScene(scene, TorvaRenderer::kScene);

  if (initWindow && window) {
    window->UpdateViewMenu();
    window->InitTabs();
    window->RefreshTab(TorvaOptionsWindow::kObjectStyleTab, false);
    window->RefreshTab(TorvaOptionsWindow::kLightTab, false);
    window->RefreshTab(TorvaOptionsWindow::kLightingStyleTab, false);
    window->LightTabSceneInit();
    window->ResetViewer();
  }

  // A file ending in "3.0" has major 3 and is asked about, one ending in "4.0" is not. The version
  // is set to 4.0 below whatever the answer, so a second InitScene for the same scene doesn't ask
  // again.
  if (fileVersionMajor < 4) {
    const long answer = Alert(
        "This project was created with an older version of the software. Conversion may cause slight changes in "
        "position. You may convert everything now, or you may keep it unchanged and convert it later.",
        "Convert", "Later", nullptr, 4, "");
    if (answer == 1 && app) {
      app->trackManager.ConvertToCurrentAnimationVersion(nullptr);
      app->trackManager.SetFrame(app->trackManager.GetCurrFrame());
      if (window) window->RefreshViewer();
    }
  }
  fileVersionMajor = 4;
  fileVersionMinor = 0;
}

bool TorvaSceneManager::LoadScene(qrFileSpec& spec, bool swatchesB) {
  windowsChecked = false;
  qrFileSpec::eFileTypes kinds[] = {qrFileSpec::eProject, qrFileSpec::ePlastiquorProject,
                                    static_cast<qrFileSpec::eFileTypes>(25)};
  char prompt[] = "Select Kinemastral Scene file";
  if (!spec.ChooseFileOpen(3, kinds, prompt, nullptr, nullptr)) return false;
  // Comes before NewScene, which clears this scene and reads the preferences file again; settings
  // not saved by then would be lost. A cancelled choice has already returned and leaves the scene
  // alone.
  if (scene) SavePrefsScene();
  AFileSpec project(spec.GetSystemFSpec());
  return NewScene(&project, true, true, swatchesB) == 0;
}
