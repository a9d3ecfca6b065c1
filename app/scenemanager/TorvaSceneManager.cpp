/*
 * Writes the manager's state as command-stream lines and keeps the window rectangles between uses.
 * The constructor makes the renderer and then registers the keywords against this object.
 * saveState gathers settings from the renderer, the preferences, the options window and the text
 * manager, then lets the scene and the camera views write themselves. The scene's prefsScene flag
 * chooses between the project form and the shorter preferences form. Window frames come from the
 * live window when there is one, otherwise from the kept fields that the Set...WindowInfo methods
 * fill.
 */
#include "app/scenemanager/TorvaSceneManager.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "animation/AnimGlobals.h"
#include "app/TorvaApp.h"
#include "app/cameras/TorvaCameraManager.h"
#include "app/TorvaOptionsWindow.h"
#include "app/scenemanager/TorvaSceneManagerKeywords.h"
#include "core/CommandIO.h"
#include "core/Diagnostics.h"
#include "core/Registry.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrAlert.h"

namespace {

// The kept rectangles take only values a window could have; the callers
// pass this bound for "leave it".
constexpr int kNoValue = -1000000;

// Zero and ordinary negative positions are stored, so -20 replaces the field; -1000000 or anything
// below leaves it alone.
void keep(int& field, int value) {
  if (value > kNoValue) field = value;
}

// Preference flags written as plain numbers, in the file's order; the
// standalone application leaves out the ones for the host's windows.
struct PrefFlagLine {
  const char* keyword;
  bool TorvaPrefs::*flag;
  // False marks a line that is skipped when the standalone flag is on; true marks one that is
  // written either way.
  bool standalone;
};

}  // namespace

TorvaSceneManager::TorvaSceneManager() : renderer(std::make_unique<TorvaRenderer>()) {
  renderer->SetRenderShadows(true);
  CommandIO::filePlatform = 1;
  sceneManagerKeywords::registerAll(*this);
}

// The two scenes are raw pointers owned here. They are deleted in the body, before the renderer
// member is destroyed, so the renderer still exists while they are torn down. Each pointer is
// cleared at once, so it does not dangle during the next delete.
TorvaSceneManager::~TorvaSceneManager() {
  delete lightBinScene;
  lightBinScene = nullptr;
  delete scene;  // its undo history goes with it
  scene = nullptr;
}

// One registry, built on the first call, is shared by all managers; the method is const yet hands
// out a reference that can be changed.
Registry& TorvaSceneManager::commandRegistry() const {
  static Registry registry(64);
  return registry;
}

int TorvaSceneManager::saveState(CommandIO& io) const {
  using namespace sceneManagerKeywords;
  // Without a scene this is false, so the project form is written, just without a scene block.
  const bool prefsForm = scene && scene->prefsScene;
  TorvaApp* app = GetApp();
  TorvaOptionsWindow* window = optionsWindowOf(app);
  TorvaPrefs& prefs = prefsOf(app);

  if (!prefsForm) io.writeLine("Version \"%s\"\n", kFileVersion);
  if (window) {
    io.writeLine("ViewerMode \"%s\"\n", viewerModeName(window->GetViewerMode()));
    io.writeLine("ViewerTool \"%s\"\n", viewerToolName(window->GetViewerTool()));
    io.writeLine("ObjectAxisMode \"%d\"\n", window->GetObjectAxisMode() ? 1 : 0);
  }

  double width = 0, height = 0;
  renderer->GetRenderSize(width, height);
  io.writeLine("RenderSize %f %f\n", width, height);
  io.writeLine("RenderResolution %d\n", renderer->GetRenderResolution());
  io.writeLine("RenderMethod \"%d\"\n", renderer->GetRenderMethod());
  io.writeLine("RenderWhat \"%d\"\n", renderer->GetRenderWhat());
  io.writeLine("RenderFields \"%d\"\n", renderer->GetRenderFields());
  io.writeLine("PixelAspect \"%d\"\n", renderer->GetPixelAspect());
  // A null or differently typed result gives null here, and the motion blur lines are then left
  // out.
  const auto* timing = scene ? dynamic_cast<const AnimGlobals*>(scene->getAnimGlobals()) : nullptr;
  if (!prefsForm && timing) {
    io.writeLine("MotionBlurPasses %d\n", timing->getMotionBlurPasses());
    io.writeLine("MotionBlurShutter %f\n", timing->getMotionBlurShutter());
  }
  io.writeLine("RenderDPI %f\n", renderer->GetRenderDPI());
  io.writeLine("AntiAliasLevel \"%d\"\n", renderer->GetAntialiasLevel());
  for (const GuideLine& guide : guideLines()) {
    if (!guide.written) continue;
    io.writeLine("%s \"%d\"\n", guide.keyword, (renderer.get()->*guide.get)() ? 1 : 0);
  }
  if (!prefsForm) {
    io.writeLine("UseAlphaMask \"%d\"\n", renderer->GetUseAlphaMask() ? 1 : 0);
    io.writeLine("RenderShadows \"%d\"\n", renderer->GetRenderShadows() ? 1 : 0);
    io.writeLine("ShowPaths \"%d\"\n", renderer->GetShowPaths() ? 1 : 0);
    io.writeLine("DisplayPathType \"%d\"\n", renderer->GetPathDisplayType());
  }
  io.writeLine("HardShadingAngle \"%f\"\n", prefs.GetHardShadingAngle());
  const Color& background = renderer->GetBGColor();
  io.writeLine("BackgroundColor %f %f %f\n", double(background.r), double(background.g), double(background.b));
  // Preferences write both media flags as 0 whatever the renderer holds. A project names the media
  // by the fixed map name, and only when there is one.
  if (prefsForm) {
    io.writeLine("UseBackgroundMedia %d\n", 0);
    io.writeLine("CompBackgroundMedia %d\n", 0);
  } else {
    if (GetBGMedia()) io.writeLine("BackgroundMedia \"%s\"\n", kBGImageMapName);
    io.writeLine("UseBackgroundMedia %d\n", renderer->GetCompositeBackgroundMedia() ? 1 : 0);
  }

  io.writeLine("DefaultGroup \"%d\"\n", prefs.GetDefaultGroup());
  io.writeLine("ShadowQuality \"%d\"\n", prefs.GetShadowQuality());
  const Vector3& offset = prefs.GetDuplicationOffset();
  io.writeLine("DuplicationOffset %lf %lf %lf\n", offset.x, offset.y, offset.z);
  io.writeLine("GroundPlane %d %d\n", prefs.GetGroundPlaneOn() ? 1 : 0, prefs.GetGroundPlaneValue());
  io.writeLine("NumberUndos %d\n", prefs.GetNumUndos());
  io.writeLine("AdvancedGLLighting %d\n", prefs.GetAdvancedGLLighting() ? 1 : 0);
  static const PrefFlagLine flagLines[] = {
      {"HighQualityGLTextures", &TorvaPrefs::HighQualityGLTextures, true},
      {"HideGLRenderWindows", &TorvaPrefs::HideGLRenderWindows, true},
      {"ShowTexturesECW", &TorvaPrefs::ShowTexturesECW, false},
      {"ShowTexturesComp", &TorvaPrefs::ShowTexturesComp, false},
      {"ShowTexturesSetup", &TorvaPrefs::ShowTexturesSetup, true},
      {"SaveMode", &TorvaPrefs::SaveMode, true},
      {"RetainTexturesBetweenRenders", &TorvaPrefs::RetainTexturesBetweenRenders, false},
      {"RealtimeSliders", &TorvaPrefs::RealtimeSliders, true},
      {"AlertUsersOfOffscreenWindows", &TorvaPrefs::AlertUsersOfOffscreenWindows, true},
  };
  // In the standalone application, six of the nine lines are written: ShowTexturesECW,
  // ShowTexturesComp and RetainTexturesBetweenRenders drop out.
  for (const PrefFlagLine& line : flagLines)
    if (line.standalone || !standaloneApplication) io.writeLine("%s %d\n", line.keyword, prefs.*line.flag ? 1 : 0);

  TorvaOptionsWindow::Frame options{optionsX, optionsY, optionsW, optionsH};
  if (window) options = window->GetFrame();
  // A zero width or height means no rectangle is known, so neither line is written. A top of 10 is
  // written as 44.
  if (options.width != 0 && options.height != 0) {
    io.writeLine("OptionsWindowPos %d %d\n", int(options.left), std::max(int(options.top), kMinWindowTop));
    io.writeLine("OptionsWindowSize %d %d\n", int(options.width), int(options.height));
  }
  TorvaOptionsWindow::Frame anim{animX, animY, animW, animH};
  bool advanced = animWindowAdvanced;
  // The options window can exist without its animation window, so the kept rectangle and pane
  // state stand unless both are there.
  if (window && window->HasAnimWindow()) {
    anim = window->GetAnimFrame();
    advanced = window->AnimWindowShowsAdvancedPane();
  }
  if (anim.width != 0 && anim.height != 0) {
    io.writeLine("AnimationWindowPos %d %d\n", int(anim.left), std::max(int(anim.top), kMinWindowTop));
    io.writeLine("AnimationWindowSize %d %d\n", int(anim.width), int(anim.height));
    io.writeLine("AnimationWindowIsAdvanced %d\n", advanced ? 1 : 0);
  }
  const TorvaTextManager& text = textManagerOf(app);
  long textX = 0, textY = 0, textW = 0, textH = 0;
  text.GetTextDialogPos(textX, textY);
  text.GetTextDialogSize(textW, textH);
  if (textW != 0 && textH != 0) {
    io.writeLine("TextDialogPos %d %d\n", int(textX), int(textY));
    io.writeLine("TextDialogSize %d %d\n", int(textW), int(textH));
    // The name is copied first because makeDisplayableName works on the buffer it is given;
    // snprintf cuts the copy to fit.
    char font[CommandEnabler::kDisplayableNameSize];
    std::snprintf(font, sizeof font, "%s", text.GetLastFontUsed());
    CommandEnabler::makeDisplayableName(font);
    io.writeLine("TextDialogLastFontUsed \"%s\"\n", font);
  }
  if (prefsForm) {
    for (int i = 0; i < prefs.GetRecentProjectCount(); ++i) {
      char path[CommandEnabler::kDisplayableNameSize];
      std::snprintf(path, sizeof path, "%.255s", prefs.GetRecentProject(i)->path().c_str());
      CommandEnabler::makeDisplayableName(path);
      io.writeLine("RecentProject \"%s\"\n", path);
    }
  }

  // The preferences form writes the SceneX block by hand so that it holds the animation globals
  // and nothing else of the scene. The scene is pushed while they are written, as the enclosing
  // object, and the pop must match the push.
  if (scene && prefsForm) {
    io.writeLine("begin SceneX\n");
    io.stackPush(scene);
    if (scene->getAnimGlobals()) scene->getAnimGlobals()->saveWrappedState(io);
    io.stackPop();
    io.writeLine("end SceneX\n");
  } else if (scene) {
    scene->saveWrappedState(io);
  }
  // The views follow the scene block, in the camera manager's order, and go into projects only.
  if (!prefsForm && app && app->GetCameraManager()) {
    const TorvaCameraManager& cameras = *app->GetCameraManager();
    for (int i = 0; i < cameras.GetViewCount(); ++i) cameras.GetView(i)->saveWrappedState(io);
  }
  return 0;
}

long TorvaSceneManager::Alert(const char* message, const char* button1, const char* button2, const char* button3,
                              long style, const char*) const {
  // Either quiet flag, the manager's or the application's, is enough to suppress the window. The
  // message goes through "%s", so a percent sign in a file name is printed as it is.
  if (quiet || (GetApp() && GetApp()->IsQuiet())) {
    Diagnostics::report("%s", message ? message : "");
    return 0;
  }
  return qrAlert::ShowAlert(nullptr, message, button1, button2, button3, static_cast<qrAlert::eAlertStyle>(style));
}

// Gives the kept values, not the frame of a window that is open now.
void TorvaSceneManager::GetOptionsWindowInfo(int& x, int& y, int& w, int& h) const {
  x = optionsX, y = optionsY, w = optionsW, h = optionsH;
}

// Each value is kept on its own, so passing -1000000 for x and y changes just the size.
void TorvaSceneManager::SetOptionsWindowInfo(int x, int y, int w, int h) {
  keep(optionsX, x);
  keep(optionsY, y);
  keep(optionsW, w);
  keep(optionsH, h);
}

void TorvaSceneManager::GetAnimWindowInfo(int& x, int& y, int& w, int& h) const {
  x = animX, y = animY, w = animW, h = animH;
}

// Follows the same rule as the options window; the advanced pane state is set separately through
// SetIsAnimAdvanced.
void TorvaSceneManager::SetAnimWindowInfo(int x, int y, int w, int h) {
  keep(animX, x);
  keep(animY, y);
  keep(animW, w);
  keep(animH, h);
}
