// The project stream's keywords: each reads its arguments with the
// stream's readers and sets the render driver, the preferences, the kept
// window places or the manager's own state.
#include "app/scenemanager/TorvaSceneManagerKeywords.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "animation/AnimGlobals.h"
#include "animation/AnimRecordReading.h"
#include "app/TorvaApp.h"
#include "app/cameras/TorvaCameraManager.h"
#include "app/TorvaOptionsWindow.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/scenemanager/TorvaSwatchFiles.h"
#include "app/api/VeskApi.h"
#include "core/AFileIO.h"
#include "core/Color.h"
#include "core/CommandIO.h"
#include "core/Vector2.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/Events.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/Object.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrAlert.h"
#include "ui/toolkit/qrEvent.h"

namespace sceneManagerKeywords {

namespace {

// A word's position here is the mode number handed to the options window, so "CAMERA" is 1.
// ViewerMode turns the word into that number through wordIndex, and viewerModeName turns the
// number back into the word. Reordering the list would change both directions, and a longer list
// needs a higher bound in viewerModeName.
constexpr const char* kViewerModes[] = {"OBJECT", "CAMERA", "LIGHT"};
// Positions are tool numbers here as well: "TUMBLE" is 0 and "SCALE" is 6. The bound of 7 in
// viewerToolName is written out by hand and must follow the length of this list.
constexpr const char* kViewerTools[] = {"TUMBLE", "ROLL", "TRACK", "DOLLY", "PICK", "ZOOM", "SCALE"};
// Window tops above this would hide the title bar under the menu bar.
constexpr int kMinWindowTop = TorvaSceneManager::kMinWindowTop;
// Kept rectangles take a value only above this (the setters' "leave it").
constexpr int kLeave = -1000000;
// Outer-window values at or below this are not taken.
constexpr int kOuterFloor = -1000;

// registerAll picks rows by number, guide<0> to guide<7>, beside a keyword spelled out again
// there. A row moved or inserted here without the same change in that table would make a keyword
// drive another guide's setter. ShowPaths, row 7, is the one row not marked as written with the
// guide lines.
constexpr GuideLine kGuides[] = {
    {"RenderAlphaCheckers", &TorvaRenderer::SetAlphaCheckersOn, &TorvaRenderer::GetAlphaCheckersOn, true},
    {"RenderActionSafe", &TorvaRenderer::SetRenderActionSafe, &TorvaRenderer::GetRenderActionSafe, true},
    {"RenderTitleSafe", &TorvaRenderer::SetRenderTitleSafe, &TorvaRenderer::GetRenderTitleSafe, true},
    {"RenderLowerThird", &TorvaRenderer::SetRenderLowerThird, &TorvaRenderer::GetRenderLowerThird, true},
    {"RenderUpperThird", &TorvaRenderer::SetRenderUpperThird, &TorvaRenderer::GetRenderUpperThird, true},
    {"Render12FieldGrid", &TorvaRenderer::SetRender12FieldGrid, &TorvaRenderer::GetRender12FieldGrid, true},
    {"Render4x3Inside16x9", &TorvaRenderer::SetRender4x3Inside16x9, &TorvaRenderer::GetRender4x3Inside16x9, true},
    {"ShowPaths", &TorvaRenderer::SetShowPaths, &TorvaRenderer::GetShowPaths, false},
};

// The identification strings of every file version this reader takes.
struct Identification {
  // Compared whole with the token of the Version line, so one differing character makes the file
  // count as unknown.
  const char* text;
  // Copied to the manager's olderFile, which makes LoadSceneFromFile bring the swatches up to date
  // even when its caller asked for no update. In the table below it is false for the 4.0 formats
  // alone.
  bool older;
  // Goes to CommandIO::filePlatform: 0 for the WIN32 strings, 1 for the Mac strings and for the
  // plain "Version 1.0".
  int platform;
};
// A new format needs its row here before its files can be opened: version() refuses a string it
// can't find, even if its digits parse well.
constexpr Identification kIdentifications[] = {
    {"Orbixandrel AfterEffects WIN32 Version 2.0", true, 0}, {"Orbixandrel AfterEffects WIN32 Version 2.1", true, 0},
    {"Orbixandrel WIN32 Scene Format 2.5", true, 0},         {"Orbixandrel WIN32-Qam Scene Format 3.0", true, 0},
    {"Orbixandrel WIN32 Scene Format 3.0", true, 0},         {"Orbixandrel WIN32-Qam Scene Format 4.0", false, 0},
    {"Orbixandrel WIN32 Scene Format 4.0", false, 0},        {"Orbixandrel Version 1.0", true, 1},
    {"Orbixandrel AfterEffects Mac Version 2.0", true, 1},   {"Orbixandrel AfterEffects Mac Version 2.1", true, 1},
    {"Orbixandrel Mac Scene Format 2.5", true, 1},           {"Orbixandrel Mac-Qam Scene Format 3.0", true, 1},
    {"Orbixandrel Mac Scene Format 3.0", true, 1},           {"Orbixandrel Mac-Qam Scene Format 4.0", false, 1},
    {"Orbixandrel Mac Scene Format 4.0", false, 1},
};

// The cast is unchecked, so these handlers may be registered on a TorvaSceneManager only, as
// registerAll does.
TorvaSceneManager& self(CommandEnabler* object) { return *static_cast<TorvaSceneManager*>(object); }
// Dereferences the manager's renderer without a test; a render keyword therefore needs a manager
// that already has one.
TorvaRenderer& renderer(CommandEnabler* object) { return *self(object).GetRenderer(); }

TorvaPrefs& prefs() { return prefsOf(GetApp()); }
TorvaOptionsWindow* optionsWindow() { return optionsWindowOf(GetApp()); }

// Holding Control while a project loads keeps its window places from being applied.
bool controlKeyDown() { return (GetCurrentKeyModifiers() & controlKey) != 0; }

int toInt(double value) { return anim::truncateToInt(value); }

// Exact, case-sensitive search that gives the position of the first match, or -1. With the viewer
// modes "LIGHT" gives 2 and "light" gives -1.
int wordIndex(const char* word, std::span<const char* const> words) {
  for (size_t i = 0; i < words.size(); ++i)
    if (std::strcmp(word, words[i]) == 0) return static_cast<int>(i);
  return -1;
}

// The value is applied only after it has been read whole. A line with a missing or malformed
// argument returns -1 and leaves the setting as it was.
int readIntThen(CommandIO& io, CommandEnabler* object, void (*apply)(CommandEnabler*, int)) {
  int value = 0;
  if (io.getInt(&value) != 0) return -1;
  apply(object, value);
  return 0;
}

// The same contract as readIntThen, for a floating-point argument.
int readNumberThen(CommandIO& io, CommandEnabler* object, void (*apply)(CommandEnabler*, double)) {
  double value = 0;
  if (io.getFloat(&value) != 0) return -1;
  apply(object, value);
  return 0;
}

// A keyword of one int or one number: the handler is the apply function
// given as a template argument.
template <void (*Apply)(CommandEnabler*, int)>
int intKeyword(CommandIO& io, CommandEnabler* object) {
  // Each apply function gets its own instantiation, which is a plain function with the signature
  // the command table stores. That is why the setting can be chosen without keeping any extra data
  // beside the handler.
  return readIntThen(io, object, Apply);
}
template <void (*Apply)(CommandEnabler*, double)>
int numberKeyword(CommandIO& io, CommandEnabler* object) {
  return readNumberThen(io, object, Apply);
}

// Values of 0 or below mean the default; the driver takes the low 8 bits.
unsigned char lowByte(int value, int fallback) {
  // The default is chosen first and the mask applied after it. With a fallback of 4, an input of 0
  // or -3 gives 4, 2 stays 2, and 300 gives 44 (300 - 256).
  return static_cast<unsigned char>((value <= 0 ? fallback : value) & 0xFF);
}

// Handles the identification line: it takes the version digits from the end of the text, then
// looks the whole text up. A known text sets the age and platform and returns 0; an unknown one
// alerts the user and returns -2, which is distinct from the -1 of a token that couldn't be read.
int version(CommandIO& io, CommandEnabler* object) {
  TorvaSceneManager& manager = self(object);
  char text[CommandIO::kTokenSize];
  if (io.getToken(text, sizeof text) != 0) return -1;
  const size_t n = std::strlen(text);
  // Looks for digit, dot, digit in the last three characters; the length test comes first so that
  // a shorter text is never indexed below its start. "Orbixandrel Mac Scene Format 2.5" gives
  // major 2 and minor 5. Any other ending leaves the version numbers as they were. InitScene later
  // offers a conversion when the major number is below 4.
  if (n >= 3 && std::isdigit(static_cast<unsigned char>(text[n - 3])) && text[n - 2] == '.' &&
      std::isdigit(static_cast<unsigned char>(text[n - 1]))) {
    manager.fileVersionMajor = text[n - 3] - '0';
    manager.fileVersionMinor = text[n - 1] - '0';
  }
  // Cleared before the search so that an unknown text doesn't inherit the answer of the file read
  // before it.
  manager.olderFile = false;
  for (const Identification& id : kIdentifications) {
    if (std::strcmp(text, id.text) != 0) continue;
    manager.olderFile = id.older;
    CommandIO::filePlatform = id.platform;
    return 0;
  }
  char message[300];
  // The preferences are read by the same keywords as a project, so loadingPrefs, set by NewScene
  // around that read, decides which file the message speaks of.
  if (manager.loadingPrefs)
    std::snprintf(message, sizeof message,
                  "Prefs file version error. The '%s' file was created with a newer version of the software.",
                  TorvaSceneManager::kPrefsFileName);
  else
    std::snprintf(message, sizeof message,
                  "File version error. This file was created with a newer version of the software.");
  manager.Alert(message, "OK", nullptr, nullptr, qrAlert::eAlertStop, "");
  return -2;
}

// Shared by the mode and tool keywords. The word is taken from the stream before the window is
// looked for, so the line is consumed either way. Without a window any word is accepted and
// dropped; with one, a word outside the list fails the line with -1.
int viewerWord(CommandIO& io, std::span<const char* const> words, void (TorvaOptionsWindow::*set)(int)) {
  char word[CommandIO::kTokenSize];
  if (io.getToken(word, sizeof word) != 0) return -1;
  TorvaOptionsWindow* window = optionsWindow();
  if (!window) return 0;
  const int index = wordIndex(word, words);
  if (index < 0) return -1;
  (window->*set)(index);
  return 0;
}

int viewerMode(CommandIO& io, CommandEnabler*) {
  return viewerWord(io, kViewerModes, &TorvaOptionsWindow::SetViewerMode);
}
int viewerTool(CommandIO& io, CommandEnabler*) {
  return viewerWord(io, kViewerTools, &TorvaOptionsWindow::SetViewerTool);
}

// Nothing is kept for a window that opens later: without an options window the value is dropped.
void objectAxisMode(CommandEnabler*, int v) {
  if (TorvaOptionsWindow* window = optionsWindow()) window->SetObjectAxisMode(v != 0);
}

int renderSize(CommandIO& io, CommandEnabler* object) {
  Vector2 size;
  if (io.getVector2(&size) != 0) return -1;
  renderer(object).SetRenderSize(size.x, size.y);
  return 0;
}

void renderResolution(CommandEnabler* o, int v) { renderer(o).SetRenderResolution(v); }
void renderWhat(CommandEnabler* o, int v) { renderer(o).SetRenderWhat(lowByte(v, 1)); }
void renderFields(CommandEnabler* o, int v) { renderer(o).SetRenderFields(lowByte(v, 4)); }
void pixelAspect(CommandEnabler* o, int v) { renderer(o).SetPixelAspect(lowByte(v, 1)); }
void renderMethod(CommandEnabler* o, int v) { renderer(o).SetRenderMethod(lowByte(v, 1)); }
// Unlike the settings that go through lowByte there is no default here: 0 stays 0, and -1 becomes
// 255 through the mask.
void antiAliasLevel(CommandEnabler* o, int v) { renderer(o).SetAntialiasLevel(static_cast<unsigned char>(v & 0xFF)); }
void displayPathType(CommandEnabler* o, int v) { renderer(o).SetPathDisplayType(v); }
void useAlphaMask(CommandEnabler* o, int v) { renderer(o).SetUseAlphaMask(v != 0); }
void renderShadows(CommandEnabler* o, int v) { renderer(o).SetRenderShadows(v != 0); }
void renderDPI(CommandEnabler* o, double v) { renderer(o).SetRenderDPI(v); }

// The row is fixed at compile time, which gives each guide a handler of its own. The setter is
// called through the row's member pointer on the manager's renderer, and any nonzero value
// switches the guide on.
template <int Index>
int guide(CommandIO& io, CommandEnabler* object) {
  int value = 0;
  if (io.getInt(&value) != 0) return -1;
  (renderer(object).*kGuides[Index].set)(value != 0);
  return 0;
}

// Null when the manager has no scene or the scene's globals are not an AnimGlobals; the two motion
// blur keywords then drop their value without failing the line. This is why NewScene makes a scene
// before it reads the preferences, even when that scene is thrown away afterwards.
AnimGlobals* timingOf(CommandEnabler* object) {
  SceneX* scene = self(object).GetScene();
  return scene ? dynamic_cast<AnimGlobals*>(scene->getAnimGlobals()) : nullptr;
}
void motionBlurPasses(CommandEnabler* o, int v) {
  if (AnimGlobals* timing = timingOf(o)) timing->setMotionBlurPasses(v);
}
void motionBlurShutter(CommandEnabler* o, double v) {
  if (AnimGlobals* timing = timingOf(o)) timing->setMotionBlurShutter(v);
}

int backgroundColor(CommandIO& io, CommandEnabler* object) {
  Color c;
  // Three components are asked for, and the fourth is always passed on as 0, whatever the Color
  // started with.
  if (io.getColor(&c, 3) != 0) return -1;
  renderer(object).SetBGColor(Color(c.r, c.g, c.b, 0.0f));
  return 0;
}

int backgroundMedia(CommandIO& io, CommandEnabler* object) {
  char name[CommandIO::kTokenSize];
  if (io.getToken(name, sizeof name) != 0) return -1;
  self(object).SetBGMedia(name);
  return 0;
}

void useBackgroundMedia(CommandEnabler* o, int v) { renderer(o).SetCompositeBackgroundMedia(v != 0); }
// Drives the same switch as UseBackgroundMedia but can only turn it on. After "UseBackgroundMedia
// 1", a "CompBackgroundMedia 0" changes nothing, while the reverse order of keywords and values
// would end with the switch off only if UseBackgroundMedia says 0.
void compBackgroundMedia(CommandEnabler* o, int v) {
  if (v != 0) renderer(o).SetCompositeBackgroundMedia(true);
}

void defaultGroup(CommandEnabler*, int v) { prefs().SetDefaultGroup(v); }
// One value in two places: the preferences keep it, and the current render parameters take it
// directly as the shadow map size, so it counts without a restart.
void shadowQuality(CommandEnabler* o, int v) {
  prefs().SetShadowQuality(v);
  renderer(o).GetRenderParams().shadowMapSize = v;
}
void numberUndos(CommandEnabler*, int v) { prefs().SetNumUndos(v); }
void advancedGLLighting(CommandEnabler*, int v) { prefs().SetAdvancedGLLighting(v != 0); }
// The stream classes look at their own static flag and not at the preferences, so both are set
// together. NewScene copies the preference to that flag again when it builds a blank scene.
void saveMode(CommandEnabler*, int v) {
  prefs().SaveMode = v != 0;
  CommandIO::saveMode = v != 0 ? 1 : 0;
}
// The toolkit has its own copy of this flag; setting only the preference would leave the sliders'
// events on the old value.
void realtimeSliders(CommandEnabler*, int v) {
  prefs().RealtimeSliders = v != 0;
  qrEvent::m_RealtimeSliders = v != 0;
}
// Kept in the preferences and also set as the default held by the Object class.
void hardShadingAngle(CommandEnabler*, double v) {
  prefs().SetHardShadingAngle(v);
  Object::setDefaultHardShadingAngle(v);
}

int duplicationOffset(CommandIO& io, CommandEnabler*) {
  Vector3 offset;
  if (io.getVector(&offset) != 0) return -1;
  prefs().SetDuplicationOffset(offset);
  return 0;
}

int groundPlane(CommandIO& io, CommandEnabler*) {
  int on = 0, value = 0;
  // Both integers must be read before anything is set, so a line with only the first leaves the
  // ground plane alone. "GroundPlane 1 20" switches it on with the value 20, which NewScene uses
  // as the viewer's ground height for a blank scene.
  if (io.getInt(&on) != 0 || io.getInt(&value) != 0) return -1;
  prefs().SetGroundPlane(on != 0, value);
  return 0;
}

// The flag is a template argument, so one body serves each plain on/off preference that has no
// second copy elsewhere. A preference that must also reach the driver or the toolkit needs its own
// function, like saveMode.
template <bool TorvaPrefs::*Flag>
void prefsFlag(CommandEnabler*, int v) {
  prefs().*Flag = v != 0;
}

// The window keywords: a pair read, then the place or size given to the
// window when it is open, else kept for when it opens.
enum class Edge { kPosition, kSize };

// A position line and a size line each change only their half: with an open window the other half
// comes from its present frame, otherwise kLeave marks it as not given. The two lines can
// therefore come in either order.
int optionsWindowPlace(CommandIO& io, CommandEnabler* object, Edge edge) {
  Vector2 v;
  if (io.getVector2(&v) != 0) return -1;
  if (edge == Edge::kPosition && !(v.y >= kMinWindowTop)) v.y = kMinWindowTop;  // not a number too
  // Tested after the read, so the arguments are consumed and a bad line still fails, but the place
  // is not applied.
  if (controlKeyDown()) return 0;
  TorvaSceneManager& manager = self(object);
  const int a = toInt(v.x), b = toInt(v.y);
  if (TorvaOptionsWindow* window = optionsWindow()) {
    TorvaOptionsWindow::Frame frame = window->GetFrame();
    (edge == Edge::kPosition ? frame.left : frame.width) = a;
    (edge == Edge::kPosition ? frame.top : frame.height) = b;
    window->SetFrame(frame);
    // Tells InitScene that a file placed the window. It then sets the frame once more, to lay the
    // window out, and clears the flag.
    manager.optionsWindowInfoSet = true;
  } else if (edge == Edge::kPosition) {
    manager.SetOptionsWindowInfo(a, b, kLeave, kLeave);
  } else {
    manager.SetOptionsWindowInfo(kLeave, kLeave, a, b);
  }
  return 0;
}

// The same steps as for the options window, but an open options window is not enough: it must also
// have its animation window, or the values are kept in the manager.
int animWindowPlace(CommandIO& io, CommandEnabler* object, Edge edge) {
  Vector2 v;
  if (io.getVector2(&v) != 0) return -1;
  if (edge == Edge::kPosition && !(v.y >= kMinWindowTop)) v.y = kMinWindowTop;  // not a number too
  if (controlKeyDown()) return 0;
  TorvaSceneManager& manager = self(object);
  const int a = toInt(v.x), b = toInt(v.y);
  TorvaOptionsWindow* window = optionsWindow();
  if (window && window->HasAnimWindow()) {
    TorvaOptionsWindow::Frame frame = window->GetAnimFrame();
    (edge == Edge::kPosition ? frame.left : frame.width) = a;
    (edge == Edge::kPosition ? frame.top : frame.height) = b;
    window->PlaceAnimWindow(frame);
    manager.animWindowInfoSet = true;
  } else if (edge == Edge::kPosition) {
    manager.SetAnimWindowInfo(a, b, kLeave, kLeave);
  } else {
    manager.SetAnimWindowInfo(kLeave, kLeave, a, b);
  }
  return 0;
}

int optionsWindowPos(CommandIO& io, CommandEnabler* o) { return optionsWindowPlace(io, o, Edge::kPosition); }
int optionsWindowSize(CommandIO& io, CommandEnabler* o) { return optionsWindowPlace(io, o, Edge::kSize); }
int animWindowPos(CommandIO& io, CommandEnabler* o) { return animWindowPlace(io, o, Edge::kPosition); }
int animWindowSize(CommandIO& io, CommandEnabler* o) { return animWindowPlace(io, o, Edge::kSize); }

// With the window open the value goes to animWindowAdvancedRead, which InitScene hands to
// SetAnimFrame along with the frame; the flag set beside it makes that happen. Otherwise it goes
// to the separate animWindowAdvanced field.
void animWindowIsAdvanced(CommandEnabler* o, int v) {
  TorvaSceneManager& manager = self(o);
  TorvaOptionsWindow* window = optionsWindow();
  if (window && window->HasAnimWindow()) {
    manager.animWindowAdvancedRead = v != 0;
    manager.animWindowInfoSet = true;
  } else {
    manager.animWindowAdvanced = v != 0;
  }
}

// The outer window is not touched here; its numbers are only noted in the manager through the two
// member pointers, which lets position and size share the code.
int outerWindowPlace(CommandIO& io, CommandEnabler* object, int TorvaSceneManager::*first,
                     int TorvaSceneManager::*second) {
  Vector2 v;
  if (io.getVector2(&v) != 0) return -1;
  if (controlKeyDown()) return 0;
  TorvaSceneManager& manager = self(object);
  const int a = toInt(v.x), b = toInt(v.y);
  // Each number is tested by itself: -999 is taken, -1000 is not, and a refused one leaves the
  // earlier value standing. The flag below is set even when both were refused.
  if (a > kOuterFloor) manager.*first = a;
  if (b > kOuterFloor) manager.*second = b;
  manager.outerWindowInfoSet = true;
  return 0;
}

int outerWindowPos(CommandIO& io, CommandEnabler* o) {
  return outerWindowPlace(io, o, &TorvaSceneManager::outerX, &TorvaSceneManager::outerY);
}
int outerWindowSize(CommandIO& io, CommandEnabler* o) {
  return outerWindowPlace(io, o, &TorvaSceneManager::outerW, &TorvaSceneManager::outerH);
}

// The text manager takes the values directly, with no window to look for and no kept copy. Without
// an application they go to the shared text manager.
int textDialogPlace(CommandIO& io, void (TorvaTextManager::*set)(long, long)) {
  Vector2 v;
  if (io.getVector2(&v) != 0) return -1;
  if (controlKeyDown()) return 0;
  (textManagerOf(GetApp()).*set)(toInt(v.x), toInt(v.y));
  return 0;
}

int textDialogPos(CommandIO& io, CommandEnabler*) { return textDialogPlace(io, &TorvaTextManager::SetTextDialogPos); }
int textDialogSize(CommandIO& io, CommandEnabler*) { return textDialogPlace(io, &TorvaTextManager::SetTextDialogSize); }

int textDialogLastFontUsed(CommandIO& io, CommandEnabler*) {
  // The buffer has the text manager's own name size and not the general token size, so no more
  // than that is read for a font name.
  char name[TorvaTextManager::kFontNameSize];
  if (io.getToken(name, sizeof name) != 0) return -1;
  textManagerOf(GetApp()).SetLastFontUsed(name);
  return 0;
}

void showObjectStyleNamesAndNotes(CommandEnabler* o, int v) { self(o).showObjectStyleNamesAndNotes = v != 0; }

// Stores the number unchanged in the given field; the four swatch scroll keywords differ only in
// the field they name.
template <int TorvaSceneManager::*Field>
void managerInt(CommandEnabler* o, int v) {
  self(o).*Field = v;
}

// Adds to the list and never replaces it. NewScene empties the list before it reads the
// preferences, so their lines don't pile up on the entries of the session.
int recentProject(CommandIO& io, CommandEnabler*) {
  char path[CommandIO::kTokenSize];
  if (io.getToken(path, sizeof path) != 0) return -1;
  AFileSpec project(path, 0, 0);
  prefs().AddRecentProject(&project);
  return 0;
}

// Reads a scene block into the scene through the scene API, from a file or
// a memory block. False when a line failed.
bool readSceneBlock(CommandIO& io, SceneX* scene) {
  if (auto* file = dynamic_cast<AFileIO*>(&io)) return VeskSceneRead(*file, scene) != nullptr;
  return VeskSceneRead(io, scene, "") != nullptr;
}

// Opens a nested block by its kind. A scene block and a swatch block are read to their end inside
// this call, while a camera view is only pushed on the stream's stack and receives the lines that
// follow. An unknown kind, or a manager without a scene, gives -1.
int begin(CommandIO& io, CommandEnabler* object) {
  TorvaSceneManager& manager = self(object);
  char kind[CommandIO::kTokenSize];
  if (io.getToken(kind, sizeof kind) != 0 || !manager.scene) return -1;
  if (std::strcmp(kind, "SceneX") == 0) {
    // The first scene block fills the current scene, which has no cameras yet. Once it has some, a
    // further block is taken as the light bin's. While the preferences load, the block goes to the
    // current scene even though VeskSceneInit may have given it cameras already.
    const bool intoCurrent = manager.loadingPrefs || manager.scene->cameraCount() == 0;
    if (!intoCurrent && !manager.lightBinScene)
      manager.lightBinScene = new SceneX(TorvaSceneManager::kLightBinSceneName);
    if (!readSceneBlock(io, intoCurrent ? manager.scene : manager.lightBinScene)) return -1;
    // LoadSceneFromFile looks at this after the read: a project that never got here is refused as
    // holding no scene.
    manager.sceneBlockRead = true;
    // The cast selects the overload that takes a name, the one the BackgroundMedia keyword calls.
    // A BackgroundMedia line after the block sets the media again.
    manager.SetBGMedia(static_cast<const char*>(nullptr));
    return 0;
  }
  if (std::strcmp(kind, "TorvaCameraView") == 0) {
    TorvaCameraManager* cameras = GetApp() ? GetApp()->GetCameraManager() : nullptr;
    if (!cameras) return -1;  // nothing could own the view
    auto* view = new TorvaCameraView(nullptr, nullptr);
    // Owned from the start, so that a block cut off before its name still
    // has an owner; its "Name" line finds it listed already.
    cameras->AppendView(view);
    io.stackPush(view);
    return 0;
  }
  static constexpr const char* kSwatchKinds[] = {"TorvaMaterialStyle", "TorvaObjectStyle", "TorvaLightStyle",
                                                 "TorvaLightingStyle"};
  if (wordIndex(kind, kSwatchKinds) < 0) return -1;
  return swatchfiles::ReadSwatchBlock(io, kind, manager);
}

// Used for keywords whose value has no use here. The argument must still be taken from the stream,
// or it would be left in front of the next keyword; a malformed one fails the line as elsewhere.
int ignoreInt(CommandIO& io, CommandEnabler*) {
  int value = 0;
  return io.getInt(&value) != 0 ? -1 : 0;
}

int ignoreNumber(CommandIO& io, CommandEnabler*) {
  double value = 0;
  return io.getFloat(&value) != 0 ? -1 : 0;
}

}  // namespace

const char* viewerModeName(int mode) { return mode >= 0 && mode < 3 ? kViewerModes[mode] : ""; }
const char* viewerToolName(int tool) { return tool >= 0 && tool < 7 ? kViewerTools[tool] : ""; }

std::span<const GuideLine> guideLines() { return kGuides; }

TorvaOptionsWindow* optionsWindowOf(TorvaApp* app) { return app ? app->optionsWindow : nullptr; }

TorvaPrefs& prefsOf(TorvaApp* app) {
  // One object for the whole run, so preferences set without an application can be read back by a
  // later call, and the returned reference stays valid.
  static TorvaPrefs standIn;
  return app ? app->prefs : standIn;
}

TorvaTextManager& textManagerOf(TorvaApp* app) { return app ? app->textManager : TorvaTextManager::shared(); }

void registerAll(TorvaSceneManager& manager) {
  using M = TorvaSceneManager;
  // Ties each keyword to a plain function pointer. Keyword texts are string literals and outlive
  // the call, although the table itself does not. The numbers in guide<N> must match the rows of
  // kGuides, since the compiler can't check that the two names agree.
  const struct {
    const char* keyword;
    CommandEnabler::Handler handler;
  } table[] = {
      {"Version", version},
      {"ViewerMode", viewerMode},
      {"ViewerTool", viewerTool},
      {"ObjectAxisMode", intKeyword<objectAxisMode>},
      {"RenderSize", renderSize},
      {"RenderResolution", intKeyword<renderResolution>},
      {"RenderWhat", intKeyword<renderWhat>},
      {"RenderFields", intKeyword<renderFields>},
      {"RenderAlphaCheckers", guide<0>},
      {"RenderActionSafe", guide<1>},
      {"RenderTitleSafe", guide<2>},
      {"RenderLowerThird", guide<3>},
      {"RenderUpperThird", guide<4>},
      {"Render12FieldGrid", guide<5>},
      {"Render4x3Inside16x9", guide<6>},
      {"ShowPaths", guide<7>},
      {"DisplayPathType", intKeyword<displayPathType>},
      {"PixelAspect", intKeyword<pixelAspect>},
      {"MotionBlurPasses", intKeyword<motionBlurPasses>},
      {"MotionBlurShutter", numberKeyword<motionBlurShutter>},
      {"RenderDPI", numberKeyword<renderDPI>},
      {"AntiAliasLevel", intKeyword<antiAliasLevel>},
      {"RenderMethod", intKeyword<renderMethod>},
      {"UseAlphaMask", intKeyword<useAlphaMask>},
      {"RenderShadows", intKeyword<renderShadows>},
      {"BackgroundColor", backgroundColor},
      {"BackgroundMedia", backgroundMedia},
      {"UseBackgroundMedia", intKeyword<useBackgroundMedia>},
      {"CompBackgroundMedia", intKeyword<compBackgroundMedia>},
      {"DefaultGroup", intKeyword<defaultGroup>},
      {"ShadowQuality", intKeyword<shadowQuality>},
      {"DuplicationOffset", duplicationOffset},
      {"GroundPlane", groundPlane},
      {"NumberUndos", intKeyword<numberUndos>},
      {"AdvancedGLLighting", intKeyword<advancedGLLighting>},
      {"HighQualityGLTextures", intKeyword<prefsFlag<&TorvaPrefs::HighQualityGLTextures>>},
      {"HideGLRenderWindows", intKeyword<prefsFlag<&TorvaPrefs::HideGLRenderWindows>>},
      {"ShowTexturesECW", intKeyword<prefsFlag<&TorvaPrefs::ShowTexturesECW>>},
      {"ShowTexturesComp", intKeyword<prefsFlag<&TorvaPrefs::ShowTexturesComp>>},
      {"ShowTexturesSetup", intKeyword<prefsFlag<&TorvaPrefs::ShowTexturesSetup>>},
      {"RetainTexturesBetweenRenders", intKeyword<prefsFlag<&TorvaPrefs::RetainTexturesBetweenRenders>>},
      {"AlertUsersOfOffscreenWindows", intKeyword<prefsFlag<&TorvaPrefs::AlertUsersOfOffscreenWindows>>},
      {"SaveMode", intKeyword<saveMode>},
      {"RealtimeSliders", intKeyword<realtimeSliders>},
      {"HardShadingAngle", numberKeyword<hardShadingAngle>},
      {"OptionsWindowPos", optionsWindowPos},
      {"OptionsWindowSize", optionsWindowSize},
      {"AnimationWindowPos", animWindowPos},
      {"AnimationWindowSize", animWindowSize},
      {"AnimationWindowIsAdvanced", intKeyword<animWindowIsAdvanced>},
      {"OuterWindowPos", outerWindowPos},
      {"OuterWindowSize", outerWindowSize},
      {"TextDialogPos", textDialogPos},
      {"TextDialogSize", textDialogSize},
      {"TextDialogLastFontUsed", textDialogLastFontUsed},
      {"ShowObjectStyleNamesAndNotes", intKeyword<showObjectStyleNamesAndNotes>},
      {"ObjectStyleSwatchScroll", intKeyword<managerInt<&M::objectStyleSwatchScroll>>},
      {"MaterialSwatchScroll", intKeyword<managerInt<&M::materialSwatchScroll>>},
      {"LightingSwatchScroll", intKeyword<managerInt<&M::lightingSwatchScroll>>},
      {"LightingStyleSwatchScroll", intKeyword<managerInt<&M::lightingStyleSwatchScroll>>},
      {"RecentProject", recentProject},
      {"begin", begin},
      {"BlurOption", ignoreInt},
      {"BlurRadius", ignoreNumber},
      {"BlurContrast", ignoreNumber},
  };
  for (const auto& k : table) manager.registerCommand(k.keyword, k.handler);
}

}  // namespace sceneManagerKeywords
