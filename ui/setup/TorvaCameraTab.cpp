/*
 * Builds the tab's controls and turns the user's choices into calls on the camera manager and the
 * renderer. The constructor creates the controls by column and then gives the menus a first
 * selection. After that OnCommand receives each control's event and passes it on by sender: lens
 * and views are handled here, the rest by renderCommand. SetUpWithCurrentData runs the other way,
 * from the stored settings into the controls. Cameras() and Renderer() look their object up anew
 * at each use and may give null, so the handlers test the result first.
 */
#include "ui/setup/TorvaCameraTab.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "app/AppStrings.h"
#include "app/TorvaApp.h"
#include "app/cameras/TorvaCameraManager.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/tracks/TorvaTrackManager.h"
#include "core/Color.h"
#include "core/UserAlerts.h"
#include "scene/Camera.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/panels/TorvaValueDialog.h"
#include "ui/setup/TorvaCameraTabSupport.h"
#include "ui/setup/TorvaLensDialog.h"
#include "ui/setup/TorvaTabSupport.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrColorControl.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrPictureChooser.h"

using namespace cameratab;

namespace {

// The lens menu's items in lens order; the short names the face shows.
struct LensItem {
  // Number under which GetAppText is asked for the item's wording, with fallback passed alongside.
  long text;
  const char* fallback;
  const char* shortName;
};
// A row's position is the lens number handed to SetCameraLens and read back by SetLensMenu, and
// kFirstLensItem plus that position is the menu item. The rows must therefore keep their order and
// match the range up to kLastLensItem: seven rows give 10503 to 10509.
constexpr LensItem kLenses[] = {
    {82, "Orthographic", "Orthographic"},  {83, "Fisheye (12mm)", "Fisheye"},   {84, "Wide Angle (28mm)", "Wide Angle"},
    {85, "Normal (50mm)", "Normal"},       {86, "Portrait (85mm)", "Portrait"}, {87, "Telephoto (200mm)", "Telephoto"},
    {88, "Wildlife (1000mm)", "Wildlife"},
};
constexpr int kLensCount = static_cast<int>(std::size(kLenses));

// The views menu's standard items and the camera positions they stand for.
constexpr struct {
  // OnViewMenu searches this table, since the item numbers do not follow the positions: kRightItem
  // is 10517 but position 1, kHighRightItem is 10513 but position 4.
  long item;
  int position;
} kViewPositions[] = {
    {TorvaCameraTab::kFrontItem, 0},    {TorvaCameraTab::kRightItem, 1},     {TorvaCameraTab::kLeftItem, 2},
    {TorvaCameraTab::kTopItem, 3},      {TorvaCameraTab::kHighRightItem, 4}, {TorvaCameraTab::kLowRightItem, 5},
    {TorvaCameraTab::kHighLeftItem, 6}, {TorvaCameraTab::kLowLeftItem, 7},
};
// A named view's item number less this is its camera position.
constexpr long kNamedViewOffset = 10514;
// Items from here up are taken as named views. The lowest gives 10523 - 10514 = 9, which stays
// clear of the standard positions 0 to 7.
constexpr long kFirstNamedViewNumber = 10523;

constexpr const char* kViewNameTitle = "View Name";
constexpr const char* kViewNamePrompt = "Enter View Name:";
constexpr int kViewNameFieldWidth = 120;
// Size of the buffer in CreateView and the limit given to the prompt; the two must agree.
constexpr int kViewNameSize = 256;

// Menus are 18 high, so the row steps of 19 and 22 leave a gap of 1 or 4 between them.
std::unique_ptr<qrMenu> makeMenu(long left, long top, long width, long id, qrWindow* parent) {
  qrRect r = TorvaRect(left, top, width, 18);
  return std::make_unique<qrMenu>(r, parent, id);
}

}  // namespace

// Null until there is an application object; callers have to test it.
TorvaCameraManager* cameratab::Cameras() {
  TorvaApp* app = GetApp();
  return app ? app->GetCameraManager() : nullptr;
}

// Null as soon as the application, its scene manager or the renderer is absent.
TorvaRenderer* cameratab::Renderer() {
  TorvaApp* app = GetApp();
  TorvaSceneManager* scenes = app ? app->GetSceneManager() : nullptr;
  return scenes ? scenes->GetRenderer() : nullptr;
}

// Searches by index and selects the first item with this id. An id that is not in the menu leaves
// the selection as it was.
void cameratab::ShowItem(qrMenu* menu, long id) {
  for (long i = 0; i < menu->ItemCount(); ++i)
    if (const qrMenuInfo* info = menu->GetMenuInfoByIndex(i); info && info->id == id) {
      menu->SetItemSelected(i);
      return;
    }
}

// The order matters: standalone must be set before the create methods, which read it, and
// CameraReset needs the views and lens menus to exist. CameraReset is virtual, but called from
// here it runs this class's version, even for a derived tab.
TorvaCameraTab::TorvaCameraTab(qrRect& rect, qrWindow* parent) : TorvaTabBase(rect, parent) {
  TorvaApp* app = GetApp();
  standalone = app && app->Deliverable() == eDeliverable::kStandalone;
  // The standalone application's left column holds three more menus.
  const long step = standalone ? 19 : 22;
  createCameraControls(step);
  createBackgroundControls();
  createRenderControls(step);
  if (standalone) createStandaloneControls();
  // The rule between the columns.
  qrColor rule(qrColor::eUIBlack);
  qrRect r = TorvaRect(150, 10, 1, 120);
  CreateFill(r, this, rule);
  CameraReset();
  // Returns at once in the plug-in, where no resolution menu was made.
  SetResolutionMenu();
}

// Defined here and not in the header because the unique_ptr members need the complete control
// types to delete them, and the header only declares those types.
TorvaCameraTab::~TorvaCameraTab() = default;

// The caller's buffer must hold at least 15 bytes, the terminator included.
void TorvaCameraTab::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaCameraTab"); }

// Creates the left column from the top down; each menu adds step to top before it is placed.
void TorvaCameraTab::createCameraControls(long step) {
  qrRect r = TorvaRect(8, 6, 134, 14);
  CreateCaption(r, this, "Camera Presets", qrCaption::eSmallFont, 1, nullptr, false);
  long top = 21;
  viewsMenu = makeMenu(8, top, 134, kViewsMenuID, this);
  viewsMenu->MakeCommandMenu(GetAppText(70, "Views..."), false, false);
  UpdateViewMenu();

  lensMenu = makeMenu(8, top += step, 134, kLensMenuID, this);
  for (int i = 0; i < kLensCount; ++i) {
    lensMenu->AddMenuItem(GetAppText(kLenses[i].text, kLenses[i].fallback), kFirstLensItem + i);
    // The divider takes index 1, so from lens 1 on a lens sits one index below its number plus
    // two, as the third entry for lens 1. SetLensMenu and kNormalLensIndex count on this.
    if (i == 0) lensMenu->AddDivider();
  }
  lensMenu->AddMenuItem(GetAppText(89, "Other..."), kOtherLensItem);

  gridsMenu = makeMenu(8, top += step, 134, kGridsMenuID, this);
  gridsMenu->SetEveryItemCanToggle(true);
  const struct {
    long text;
    const char* fallback;
  } grids[] = {{249, "Floor"},       {250, "Alpha Checkers"}, {0, nullptr},
               {251, "Action Safe"}, {252, "Title Safe"},     {253, "Lower Third"},
               {254, "Upper Third"}, {255, "12 Field Grid"},  {256, "4:3 Inside 16:9"}};
  // Ids skip the divider while toggles are addressed by index, which counts it. Floor is id 1 at
  // index 0; from Action Safe on, id and index are both 3 and upward. A new entry or divider
  // shifts the eGridToggle values.
  long id = 1;
  for (const auto& g : grids) {
    if (g.fallback)
      gridsMenu->AddMenuItem(GetAppText(g.text, g.fallback), id++);
    else
      gridsMenu->AddDivider();
  }
  gridsMenu->MakeCommandMenu(GetAppText(248, "Grids"), true, false);

  // motionBlurMenu stays null in the standalone application, so code that uses it has to test
  // standalone first.
  if (standalone) return;
  motionBlurMenu = makeMenu(8, top += step, 134, kMotionBlurMenuID, this);
  // The item id is the pass count itself, which lets motionBlurChosen store the event's code
  // directly. The custom item's -1 can't be mistaken for a count.
  for (int passes : kMotionBlurPasses) {
    char text[32];
    std::snprintf(text, sizeof text, "%d passes", passes);
    motionBlurMenu->AddMenuItem(text, passes);
  }
  motionBlurMenu->AddMenuItem("Custom...", kCustomPassesItem);
  motionBlurMenu->MakeCommandMenu("Motion Blur", true, false);
}

void TorvaCameraTab::createBackgroundControls() {
  qrRect r = TorvaRect(158, 6, 70, 14);
  CreateCaption(r, this, GetAppText(228, "Background"), qrCaption::eSmallFont, 1, nullptr, false);
  r = TorvaRect(158, 24, 26, 20);
  // White is just the starting colour, shown until SetBackgroundColor supplies another.
  colorControl = std::make_unique<qrColorControl>(r, this, "", kBackgroundColorID, qrColor(qrColor::eUIWhite));
  r = TorvaRect(192, 20, 40, 40);
  chooser = std::make_unique<qrPictureChooser>(r, this, kBackgroundChooserID, true, "Background Selected: ");
  r = TorvaRect(240, 32, 16, 16);
  useBackgroundBox = std::make_unique<qrCheckbox>(r, this, "", kUseBackgroundID);
}

// Creates the right column's lower part. With a step of 19 the anti-aliasing menu ends at 64 + 19
// + 18 = 101, exactly where the standalone width and height fields begin.
void TorvaCameraTab::createRenderControls(long step) {
  long top = 64;
  rendererMenu = makeMenu(158, top, 138, kRendererMenuID, this);
  // The ids are the renderer's own method codes, so renderCommand can hand them to SetRenderMethod
  // unchanged.
  rendererMenu->AddMenuItem(GetAppText(110, "Orbixandrel Renderer"), TorvaRenderer::kSoftwareMethod);
  rendererMenu->AddMenuItem(GetAppText(111, "Hi-Quality OpenGL"), TorvaRenderer::kHiQGLMethod);
  rendererMenu->SetItemSelected(0);

  antialiasMenu = makeMenu(158, top += step, 138, kAntialiasMenuID, this);
  // Levels count from 1 and double as item ids. Level 6 takes text 119 and the sixth fallback,
  // "3x3".
  for (long level = 1; level <= TorvaRenderer::kAntialiasLevelCount; ++level) {
    // Holds 17 names, one for each level; a larger kAntialiasLevelCount needs more entries here,
    // or the index runs past the end.
    static const char* const kFallbacks[] = {
        "No AntiAliasing", "2x2",      "2x2 +0.6", "2x2 +1.0", "2x2 +1.5", "3x3",
        "3x3 +0.6",        "3x3 +1.0", "3x3 +1.5", "4x4",      "4x4 +0.6", "4x4 +1.0",
        "4x4 +1.5",        "5x5",      "5x5 +0.6", "5x5 +1.0", "5x5 +1.5"};
    antialiasMenu->AddMenuItem(GetAppText(113 + level, kFallbacks[level - 1]), level);
  }
  antialiasMenu->SelectItemByID(kDefaultAntialiasLevel);

  qrRect r;
  // The standalone application uses this strip for the width and height fields.
  if (!standalone) {
    r = TorvaRect(158, 108, 138, 12);
    CreateCaption(r, this, "Render to Comp", qrCaption::eSmallFont, 1, nullptr, false);
  }
  r = TorvaRect(158, 120, 138, 14);
  alphaBox = std::make_unique<qrCheckbox>(r, this, GetAppText(223, "Alpha Channel"), kAlphaChannelID);
  alphaBox->SetCheckOn();
}

// Changes of the face go through here so that LensFace() agrees with what the menu shows. A null
// face becomes an empty one.
void TorvaCameraTab::setLensFace(const char* face) {
  lensFace = face ? face : "";
  lensMenu->MakeCommandMenu(lensFace.c_str(), true, false);
}

// Resets the two menus alone; the camera is not moved and its lens is not changed.
void TorvaCameraTab::CameraReset() {
  viewsMenu->SetItemSelected(0);
  lensMenu->SetItemSelected(kNormalLensIndex);
  // Normal is lens 3 but menu index 4, because of the divider after the first item.
  setLensFace(kLenses[3].shortName);
}

void TorvaCameraTab::SetBackgroundColor(Color& colour) {
  // Scales a 0 to 1 component to 16 bits and clamps it: 0.5 gives 32768, 1.0 would give 65536 and
  // is held at 65535, and a negative value gives 0. Without the clamp, full intensity would not
  // fit the type.
  const auto word = [](float v) {
    const double scaled = static_cast<double>(v) * 65536.0;
    return static_cast<unsigned short>(scaled < 0 ? 0 : scaled > 65535.0 ? 65535.0 : scaled);
  };
  qrColor shown(word(colour.r), word(colour.g), word(colour.b), qrColor::eRGB);
  colorControl->SetColor(shown);
}

// Runs in the constructor and again after CreateView, so that a newly stored view appears in the
// menu.
void TorvaCameraTab::UpdateViewMenu() {
  if (TorvaCameraManager* cameras = Cameras()) cameras->LoadViewMenu(viewsMenu.get());
  viewsMenu->SetItemSelected(0);
}

void TorvaCameraTab::SetLensMenu(const char* description) {
  if (!description) return;
  // "#35" selects "Other..." and shows "35 mm"; "3" selects index 4 and shows "Normal".
  if (description[0] == '#') {
    char face[32];
    std::snprintf(face, sizeof face, "%d mm", std::atoi(description + 1));
    lensMenu->SelectItemByID(kOtherLensItem);
    setLensFace(face);
    return;
  }
  const int lens = std::atoi(description);
  // A number that names no lens leaves the menu as it is.
  if (lens < 0 || lens >= kLensCount) return;
  // The divider at index 1 is skipped.
  lensMenu->SetItemSelected(lens == 0 ? 0 : lens + 1);
  setLensFace(kLenses[lens].shortName);
}

void TorvaCameraTab::OnLensMenu(qrEvent& event) {
  const long item = event.m_Message;
  TorvaCameraManager* cameras = Cameras();
  if (item >= kFirstLensItem && item <= kLastLensItem) {
    // Item 10506 less 10503 is lens 3.
    const int lens = static_cast<int>(item - kFirstLensItem);
    if (cameras) cameras->SetCameraLens(lens, true);
    lensMenu->SelectItemByID(item);
    setLensFace(kLenses[lens].shortName);
  } else if (item == kOtherLensItem) {
    // The length is not needed here: on OK, CustomLensDialog has already set the camera and the
    // face.
    int mm = 0;
    // Cancelled: the menu shows the camera's lens again, not "Other...".
    if (!CustomLensDialog(mm) && cameras)
      if (Camera* camera = cameras->GetSceneCamera()) {
        char lens[Camera::kLensTypeSize];
        camera->getLensType(lens);
        SetLensMenu(lens);
      }
  }
  TorvaTabRefreshViewer();
}

// Returns false, with mm untouched, when there is no camera manager, when windows may not be
// shown, or on Cancel.
bool TorvaCameraTab::CustomLensDialog(int& mm) {
  TorvaCameraManager* cameras = Cameras();
  if (!cameras || !TorvaWindowsMayShow()) return false;
  LensDialogRet answer;
  answer.lensMM = static_cast<int32_t>(cameras->GetCameraLensMM());
  {
    // The inner block destroys the dialog before the viewer is redrawn; answer lies outside it
    // because the dialog writes its result there.
    qrRect rect(0, 0, 190, 115);
    TorvaLensDialog dialog(rect, "", &answer);
    TorvaRunModal(dialog);
  }
  if (!answer.ok) return false;
  mm = answer.lensMM;
  TorvaTabRefreshViewer();
  cameras->SetCameraLensMM(mm, true);
  char face[32];
  std::snprintf(face, sizeof face, "%d mm", mm);
  lensMenu->SelectItemByID(kOtherLensItem);
  setLensFace(face);
  return true;
}

void TorvaCameraTab::OnViewMenu(qrEvent& event) {
  const long item = event.m_Message;
  TorvaCameraManager* cameras = Cameras();
  // Negative codes name no view.
  if (!cameras || item < 0) return;
  switch (item) {
    case kFitAllItem: cameras->SetCameraFitAll(true); break;
    case kFitSelectedItem: cameras->SetCameraFitSelected(); break;
    case kSaveViewItem: CreateView(); break;
    default:
      // An item below the named views that is not in the table moves nothing.
      for (const auto& v : kViewPositions)
        if (v.item == item) cameras->SetCameraPos(v.position, true);
      if (item >= kFirstNamedViewNumber) cameras->SetCameraPos(static_cast<int>(item - kNamedViewOffset), true);
      break;
  }
  TorvaTabRefreshViewer();
}

bool TorvaCameraTab::GetNewViewName(char* name) {
  return GetTextValue(kViewNameTitle, kViewNamePrompt, kViewNameFieldWidth, "", name, kViewNameSize);
}

// Asks for a name, then for leave to replace a view of that name, and only then changes anything;
// each early return leaves the stored views alone.
void TorvaCameraTab::CreateView() {
  TorvaCameraManager* cameras = Cameras();
  char name[kViewNameSize] = "";
  // A view without a name could never be told apart in the menu.
  if (!cameras || !GetNewViewName(name) || !name[0]) return;
  if (cameras->GetNamedView(name)) {
    UserAlertMessage ask;
    ask.text = "That name is in use. Do you want to replace this view?";
    ask.button1 = "Yes";
    ask.button2 = "No";
    // No is the default, and an answer other than Yes keeps the old view.
    ask.defaultAnswer = eUserAnswer::kButton2;
    if (UserAlerts::show(ask) != eUserAnswer::kButton1) return;
    // The old view goes first, so the name does not end up on two views.
    cameras->DeleteNamedView(name);
  }
  cameras->CreateView(name);
  UpdateViewMenu();
}

void TorvaCameraTab::OnCameraModeMenu(qrEvent& event) {
  // The item numbers are not in mode order (10542 is mode 1, 10543 is mode 0), so the mode cannot
  // be had by subtraction. Unknown codes return before the camera is touched.
  int mode = -1;
  switch (event.m_Message) {
    case kCameraMode1Item: mode = 1; break;
    case kCameraMode0Item: mode = 0; break;
    case kCameraMode2Item: mode = 2; break;
    default: return;
  }
  TorvaCameraManager* cameras = Cameras();
  Camera* camera = cameras ? cameras->GetSceneCamera() : nullptr;
  if (!camera) return;
  camera->setCameraMode(mode);
  cameras->ViewChanged();
}

void TorvaCameraTab::OnRenderToMenu(qrEvent& event) {
  TorvaRenderer* renderer = Renderer();
  if (!renderer) return;
  // Written straight into the renderer's parameters; a code other than these two leaves the
  // destination as it is.
  if (event.m_Message == kRenderTo0Item) renderer->GetRenderParams().renderTo = 0;
  if (event.m_Message == kRenderTo1Item) renderer->GetRenderParams().renderTo = 1;
}

// Without a camera the lens menu keeps its last state, while the render controls are still
// refreshed.
void TorvaCameraTab::SetUpWithCurrentData() {
  TorvaCameraManager* cameras = Cameras();
  if (Camera* camera = cameras ? cameras->GetSceneCamera() : nullptr) {
    char lens[Camera::kLensTypeSize];
    camera->getLensType(lens);
    SetLensMenu(lens);
  }
  refreshRenderControls();
  if (standalone) refreshStandaloneControls();
}

// Reports each event as handled, whatever its sender; redraw governs nothing but the viewer.
bool TorvaCameraTab::OnCommand(qrEvent& event) {
  bool redraw = true;
  switch (event.m_SenderID) {
    case kLensMenuID: OnLensMenu(event); break;
    case kViewsMenuID:
      // The camera has to be moved first, as the tweak is calculated from its new state.
      OnViewMenu(event);
      // A camera move becomes a tweak of the camera track.
      if (TorvaApp* app = GetApp())
        app->trackManager.CalculateTweakTransforms(true, false, false, nullptr, nullptr, true);
      break;
    default: redraw = renderCommand(event); break;
  }
  if (redraw) TorvaTabRefreshViewer();
  return true;
}

bool TorvaCameraTab::OnPaint(qrEvent&) {
  // The top edge stays open where the tab strip's tab comes down to it.
  TorvaPaintLeftTabFrame(this, 0, 23);
  return true;
}

// The same int supplies the prompt's default and takes the answer. The range is not tested here;
// motionBlurChosen turns away numbers below 1.
bool GetMotionBlurPasses(int* passes) {
  if (!passes) return false;
  return GetIntValue("Motion Blur Passes", "Set the number of motion blur passes:", 40, *passes, passes);
}
