// The camera tab's render settings: guides, background, renderer,
// anti-aliasing, alpha, motion blur and, in the standalone application,
// what is rendered, the pixel aspect and the render size.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "animation/AnimGlobals.h"
#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "app/cameras/TorvaCameraManager.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/undo/VeskUndo.h"
#include "core/AFileSpec.h"
#include "core/UserAlerts.h"
#include "materials/ImageMap.h"
#include "scene/SceneX.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/setup/TorvaCameraTab.h"
#include "ui/setup/TorvaCameraTabSupport.h"
#include "ui/setup/TorvaTabSupport.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrColorControl.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrPictureChooser.h"

using namespace cameratab;

// pixelAspect is an item id of the pixel-aspect menu, counted from 1: the widescreen row with 3
// means the third name in kPixelAspects, "D1/DV NTSC Widescreen (1.2)". Ids are positive, so they
// stay apart from the -1 of "Custom". SetResolutionMenu takes the first row that fits, so no two
// rows should share width, height and aspect.
const TorvaCameraTab::Resolution TorvaCameraTab::kResolutions[] = {
    {1, "Web Video, 320 x 240", 320, 240, 1},
    {2, "Web Banner, 468 x 60", 468, 60, 1},
    {3, "NTSC, 640 x 480", 640, 480, 1},
    {4, "NTSC, 648 x 486", 648, 486, 1},
    {5, "NTSC DV, 720 x 480", 720, 480, 2},
    {6, "NTSC DV, 720 x 534", 720, 534, 1},
    {7, "NTSC DV Widescreen, 720 x 480", 720, 480, 3},
    {8, "NTSC D1, 720 x 486", 720, 486, 2},
    {9, "NTSC D1 Square Pix,  720 x 540", 720, 540, 1},
    {10, "PAL D1/DV , 720 x 576", 720, 576, 4},
    {11, "PAL D1/DV Square Pix, 768 x 576", 768, 576, 1},
    {12, "PAL D1/DV Widescreen, 720 x 576", 720, 576, 5},
    {13, "HDV/HDTV, 1280 x 720", 1280, 720, 1},
    {14, "HDV, 1440 x 1080", 1440, 1080, 6},
    {15, "DVCPRO HD, 960 x 720", 960, 720, 6},
    {16, "DVCPRO HD, 1280 x 1080", 1280, 1080, 7},
    {17, "HDTV, 1920 x 1080", 1920, 1080, 1},
    {18, "D4, 1440 x 1024", 1440, 1024, 10},
    {19, "Cineon Half, 1828 x 1332", 1828, 1332, 1},
    {20, "Cineon Full, 3656 x 2664", 3656, 2664, 1},
    {21, "Film (2K), 2048 x 1536", 2048, 1536, 1},
    {22, "Film (4K), 4096 x 3112", 4096, 3112, 1},
};
const int TorvaCameraTab::kResolutionCount = static_cast<int>(std::size(kResolutions));

namespace {

// 720 x 534 is "NTSC DV, 720 x 534" at the D1/DV NTSC pixel aspect too.
constexpr int kExtraMatchWidth = 720, kExtraMatchHeight = 534, kExtraMatchAspect = 2, kExtraMatchItem = 6;

// The name at index i belongs to pixel aspect i + 1, so the order is fixed by the renderer's
// codes. If kPixelAspectCount grew without a new name here, the last entries would be null
// pointers.
constexpr const char* kPixelAspects[TorvaRenderer::kPixelAspectCount] = {
    "Square Pixels (1.0)",         "D1/DV NTSC (0.9)",
    "D1/DV NTSC Widescreen (1.2)", "D1/DV PAL (1.07)",
    "D1/DV PAL Widescreen (1.42)", "HDV 1080/DVCPRO HD 720 (1.33)",
    "DVCPRO HD 1080 (1.5)",        "Anamorphic 2:1 (2.0)",
    "D4/D16  Standard (0.95)",     "D4/D16 Anamorphic (1.9)",
};

// The grids menu's toggles and the render settings' guides they stand for
// (the floor, toggle 0, belongs to the preferences).
struct Guide {
  // Index in the grids menu, divider included, and not the item's id.
  int toggle;
  void (TorvaRenderer::*set)(bool);
  bool (TorvaRenderer::*get)() const;
};
// gridsChosen walks this table to store the guides and refreshRenderControls walks it to show
// them, so a new guide needs one row here for both directions, besides its menu entry and toggle
// index.
constexpr Guide kGuides[] = {
    {TorvaCameraTab::kAlphaCheckersToggle, &TorvaRenderer::SetAlphaCheckersOn, &TorvaRenderer::GetAlphaCheckersOn},
    {TorvaCameraTab::kActionSafeToggle, &TorvaRenderer::SetRenderActionSafe, &TorvaRenderer::GetRenderActionSafe},
    {TorvaCameraTab::kTitleSafeToggle, &TorvaRenderer::SetRenderTitleSafe, &TorvaRenderer::GetRenderTitleSafe},
    {TorvaCameraTab::kLowerThirdToggle, &TorvaRenderer::SetRenderLowerThird, &TorvaRenderer::GetRenderLowerThird},
    {TorvaCameraTab::kUpperThirdToggle, &TorvaRenderer::SetRenderUpperThird, &TorvaRenderer::GetRenderUpperThird},
    {TorvaCameraTab::kFieldGridToggle, &TorvaRenderer::SetRender12FieldGrid, &TorvaRenderer::GetRender12FieldGrid},
    {TorvaCameraTab::k4x3Toggle, &TorvaRenderer::SetRender4x3Inside16x9, &TorvaRenderer::GetRender4x3Inside16x9},
};

// The scene's timing, or null when there is no application, no scene, or an object of another
// type; dynamic_cast passes a null on as null.
AnimGlobals* timing() {
  TorvaApp* app = GetApp();
  SceneX* scene = app ? app->GetScene() : nullptr;
  return scene ? dynamic_cast<AnimGlobals*>(scene->getAnimGlobals()) : nullptr;
}

// Decides whether a count has its own item in the motion-blur menu or has to be shown as
// "Custom...".
bool isMenuPasses(int passes) {
  for (int p : kMotionBlurPasses)
    if (p == passes) return true;
  return false;
}

void setCheck(qrCheckbox* box, bool on) { on ? box->SetCheckOn() : box->SetCheckOff(); }

}  // namespace

// Continues the left column at the 19 step begun in createCameraControls, then adds the size
// fields on the right. It runs in the standalone application alone, so these members stay null in
// the plug-in.
void TorvaCameraTab::createStandaloneControls() {
  qrRect r = TorvaRect(8, 78, 134, 18);
  pixelAspectMenu = std::make_unique<qrMenu>(r, this, kPixelAspectMenuID);
  // The id is the renderer's aspect code, which starts at 1, so renderCommand can pass it on as it
  // comes.
  for (int i = 0; i < TorvaRenderer::kPixelAspectCount; ++i) pixelAspectMenu->AddMenuItem(kPixelAspects[i], i + 1);
  pixelAspectMenu->MakeCommandMenu("Pixel Aspect", true, false);

  r = TorvaRect(8, 97, 134, 18);
  renderMenu = std::make_unique<qrMenu>(r, this, kRenderMenuID);
  renderMenu->AddMenuItem("Work Area", kWorkAreaItem);
  renderMenu->AddMenuItem("Project", kProjectItem);
  renderMenu->AddDivider();
  renderMenu->AddMenuItem("Full Frame Rendering", kFullFrameItem);
  renderMenu->AddMenuItem("Field Render-Upper Fields First", kUpperFieldsItem);
  renderMenu->AddMenuItem("Field Render-Lower Fields First", kLowerFieldsItem);
  // Index 3 is "Full Frame Rendering", after two items and the divider. From there on the items
  // form a second group with a selection of its own.
  renderMenu->SetBottomGroupStartIndex(3);
  // One selection for each group: "Work Area" above the divider and "Full Frame Rendering" below
  // it.
  renderMenu->SetItemSelected(0);
  renderMenu->SetItemSelected(3);
  renderMenu->MakeCommandMenu("Render", true, false);

  r = TorvaRect(8, 116, 134, 18);
  resolutionMenu = std::make_unique<qrMenu>(r, this, kResolutionMenuID);
  for (const Resolution& preset : kResolutions) resolutionMenu->AddMenuItem(preset.text, preset.item);
  resolutionMenu->AddDivider();
  resolutionMenu->AddMenuItem("Custom", kCustomResolutionItem);
  resolutionMenu->MakeCommandMenu("Resolution Presets", true, false);

  r = TorvaRect(158, 103, 12, 14);
  CreateCaption(r, this, "W", qrCaption::eSmallFont, 1, nullptr, false);
  r = TorvaRect(171, 101, 48, 18);
  widthField = std::make_unique<qrEditField>(r, this, kWidthFieldID, true);
  r = TorvaRect(226, 103, 12, 14);
  CreateCaption(r, this, "H", qrCaption::eSmallFont, 1, nullptr, false);
  r = TorvaRect(239, 101, 48, 18);
  heightField = std::make_unique<qrEditField>(r, this, kHeightFieldID, true);
  // Both fields must exist by now, since showRenderSize tests widthField and then fills the two.
  showRenderSize();
}

// Works in two stages: senders found in both applications first, then those whose controls exist
// in the standalone one. The result tells OnCommand whether to redraw. Without a renderer a
// setting is dropped, though most cases still ask for the redraw.
bool TorvaCameraTab::renderCommand(qrEvent& event) {
  TorvaRenderer* renderer = Renderer();
  const long code = event.m_Message;
  switch (event.m_SenderID) {
    case kUseBackgroundID:
      if (renderer) renderer->SetCompositeBackgroundMedia(useBackgroundBox->IsCheckOn());
      return true;
    case kRendererMenuID:
      if (renderer && code >= 0) renderer->SetRenderMethod(static_cast<unsigned char>(code));
      return true;
    // A command from the chooser itself changes no setting; a new picture is reported under
    // kChangedSender below.
    case kBackgroundChooserID: return true;
    case kGridsMenuID: gridsChosen(); return true;
    case kMotionBlurMenuID:
      // There is no motion-blur menu to update in the standalone application.
      if (standalone) return false;
      motionBlurChosen(code);
      return true;
    case qrPictureChooser::kChangedSender:
      // The sender says only that some picture chooser changed; the message carries the chooser's
      // id, and other choosers are ignored.
      if (code != kBackgroundChooserID) return false;
      backgroundChosen();
      return true;
    case kAntialiasMenuID:
      if (renderer && code >= 0) renderer->SetAntialiasLevel(static_cast<unsigned char>(code));
      return true;
    case kBackgroundColorID:
      if (renderer) renderer->SetBGQrColor(colorControl->GetColor());
      return true;
    case kAlphaChannelID:
      if (renderer) renderer->SetUseAlphaMask(alphaBox->IsCheckOn());
      return true;
    default: break;
  }
  // From here on the cases use menus and fields that the plug-in never creates.
  if (!standalone) return false;
  switch (event.m_SenderID) {
    case kPixelAspectMenuID:
      if (renderer && code >= 0) renderer->SetPixelAspect(static_cast<unsigned char>(code));
      // A new aspect can turn one preset into another: 720 x 480 is item 5 at aspect 2 and item 7
      // at aspect 3, and at aspect 1 it is "Custom".
      SetResolutionMenu();
      return true;
    case kRenderMenuID:
      if (renderer) {
        // The call returns the upper group's item and puts the lower group's into fields, which
        // starts as full frame. Both are read from the menu, so the event's code is not needed.
        long fields = kFullFrameItem;
        const long what = renderMenu->GetItemSelected(&fields);
        renderer->SetRenderWhat(static_cast<unsigned char>(what));
        renderer->SetRenderFields(static_cast<unsigned char>(fields));
      }
      return true;
    case kResolutionMenuID: OnResolutionMenu(event); return true;
    // The two size fields redraw the viewer themselves after a change and then return false, which
    // spares a second redraw.
    case kWidthFieldID: return sizeFieldCommitted(true, code);
    case kHeightFieldID: return sizeFieldCommitted(false, code);
    default: return false;
  }
}

// Stores the state of all the toggles, not just the one clicked, so the event's code is not
// needed.
void TorvaCameraTab::gridsChosen() {
  TorvaApp* app = GetApp();
  if (!app) return;
  // The floor is a preference with a value beside its on/off state; the present value is passed
  // back so that the toggle does not alter it.
  app->prefs.SetGroundPlane(gridsMenu->GetToggleItemOn(kFloorToggle), app->prefs.GetGroundPlaneValue());
  if (TorvaRenderer* renderer = Renderer())
    for (const Guide& g : kGuides) (renderer->*g.set)(gridsMenu->GetToggleItemOn(g.toggle));
}

// item is either a pass count from the menu or kCustomPassesItem, which brings up the prompt.
// Without the scene's timing nothing is changed.
void TorvaCameraTab::motionBlurChosen(long item) {
  AnimGlobals* globals = timing();
  if (!globals) return;
  // Recorded ahead of setMotionBlurPasses, while globals still holds the old number.
  VeskUndoAddModify(globals, false);
  int passes = static_cast<int>(item);
  if (item == kCustomPassesItem) {
    passes = globals->getMotionBlurPasses();
    // The result can be ignored: passes starts as the current count and keeps it on Cancel, so the
    // code below writes the same number again and puts the menu back on its item.
    GetMotionBlurPasses(&passes);
  }
  // The renders average over the passes: fewer than one keeps the number.
  if (passes < 1) return;
  globals->setMotionBlurPasses(passes);
  // A typed number that the menu also lists selects that item; another number selects "Custom...".
  ShowItem(motionBlurMenu.get(), isMenuPasses(passes) ? passes : kCustomPassesItem);
}

// Choosing a picture also turns its use on, and emptying the well turns it off, so the checkbox,
// the renderer's flag and the scene's background change together.
void TorvaCameraTab::backgroundChosen() {
  TorvaApp* app = GetApp();
  TorvaSceneManager* scenes = app ? app->GetSceneManager() : nullptr;
  TorvaRenderer* renderer = Renderer();
  const bool picture = chooser->GetPicture() != nullptr;
  setCheck(useBackgroundBox.get(), picture);
  if (renderer) renderer->SetCompositeBackgroundMedia(picture);
  // An emptied well takes the scene's background with it, or the next
  // refresh would show the old one again.
  if (scenes) scenes->SetBGMedia(picture ? chooser->GetFileSpec() : nullptr, picture ? chooser->GetPicture() : nullptr);
  if (TorvaOptionsWindow* window = TorvaTabWindow())
    window->AnimWindowSetFrame(app->trackManager.GetCurrFrame(), false);
}

// Reads the settings back into the controls of both applications. It needs the application and the
// renderer, and without either one the controls stay as they are.
void TorvaCameraTab::refreshRenderControls() {
  TorvaApp* app = GetApp();
  TorvaRenderer* renderer = Renderer();
  if (!app || !renderer) return;
  antialiasMenu->SelectItemByID(renderer->GetAntialiasLevel());
  rendererMenu->SelectItemByID(renderer->GetRenderMethod());
  setCheck(alphaBox.get(), renderer->GetUseAlphaMask());
  Color background = renderer->GetBGColor();
  if (TorvaCameraManager* cameras = app->GetCameraManager()) cameras->SetBackgroundColor(background);

  ImageMap* map = app->GetSceneManager()->GetBGMedia();
  AFileSpec* file = map ? map->getFSpec() : nullptr;
  // A leading '|' in the name marks the background as a layer of the host. The plug-in shows such
  // a layer but locks the chooser; the standalone application shows an empty, unlocked chooser. An
  // ordinary file is shown unlocked in both. A background without a file spec counts as ordinary.
  const bool hostLayer = file && file->name[0] == '|';
  if (map && !(standalone && hostLayer))
    chooser->SetFileSpec(file, map->getThumbnail());
  else
    chooser->SetFileSpec(nullptr, nullptr);
  chooser->SetIsLocked(!standalone && hostLayer);
  setCheck(useBackgroundBox.get(), renderer->GetCompositeBackgroundMedia());

  // The floor comes from the preferences and the other toggles from the renderer, the same split
  // as in gridsChosen.
  gridsMenu->SetToggleItemOn(kFloorToggle, app->prefs.GetGroundPlaneOn());
  for (const Guide& g : kGuides) gridsMenu->SetToggleItemOn(g.toggle, (renderer->*g.get)());

  // Must come before the motion-blur menu is touched, as that pointer is null in the standalone
  // application.
  if (standalone) return;
  const int passes = app->trackManager.GetMotionBlurPasses();
  ShowItem(motionBlurMenu.get(), isMenuPasses(passes) ? passes : kCustomPassesItem);
}

// Call it in the standalone application only; the menus are used without a null test.
void TorvaCameraTab::refreshStandaloneControls() {
  TorvaRenderer* renderer = Renderer();
  if (!renderer) return;
  pixelAspectMenu->SelectItemByID(renderer->GetPixelAspect());
  // Two calls on one menu: what is rendered uses ids 1 and 2 and the field order 4 to 6, so each
  // call finds its item in its own group.
  renderMenu->SelectItemByID(renderer->GetRenderWhat());
  renderMenu->SelectItemByID(renderer->GetRenderFields());
  showRenderSize();
  SetResolutionMenu();
}

void TorvaCameraTab::showRenderSize() {
  TorvaRenderer* renderer = Renderer();
  // The widthField test stands for both fields, which are created together.
  if (!renderer || !widthField) return;
  double w = 0, h = 0, pixelW = 0, pixelH = 0;
  renderer->GetRenderSize(pixelW, pixelH);
  // The fields show the size in the units the settings name.
  w = pixelW;
  h = pixelH;
  TorvaRenderer::ConvertUnits(TorvaRenderer::kPixels, renderer->GetRenderResolution(), renderer->GetRenderDPI(), &w, &h,
                              &pixelW, &pixelH);
  // Adding 0.5 before the cast rounds to the nearest whole number: 719.6 shows as 720, where the
  // cast alone would give 719.
  widthField->SetInt(static_cast<int>(w + 0.5));
  heightField->SetInt(static_cast<int>(h + 0.5));
}

// Takes one field's number into the render size and leaves the other edge alone. A code other than
// commit or Tab changes nothing and returns true for an ordinary redraw; a refused or accepted
// number returns false.
bool TorvaCameraTab::sizeFieldCommitted(bool width, long code) {
  constexpr long kCommitted = 1, kTab = 2;
  if (code != kCommitted && code != kTab) return true;
  TorvaRenderer* renderer = Renderer();
  if (!renderer) return true;
  qrEditField* field = width ? widthField.get() : heightField.get();
  const int typed = field->GetInt();
  // The typed number is tested before any conversion, and both limits are allowed: 1 and 4096
  // pass, 0 and 4097 are refused.
  if (typed < kMinRenderSize || typed > kMaxRenderSize) {
    char text[80];
    std::snprintf(text, sizeof text,
                  width ? "Render width must be between %d and %d" : "Render height must be between %d and %d",
                  kMinRenderSize, kMaxRenderSize);
    UserAlertMessage refusal;
    refusal.text = text;
    refusal.button1 = "OK";
    UserAlerts::show(refusal);
    // The refused number does not stay in the field: it would read as the
    // render size, and the field's further reports of the same key (Enter is
    // also reported as the focus goes; Tab as a commit and a Tab) would
    // bring the refusal up again.
    showRenderSize();
    // Puts the user back in the refused field, also after a Tab, which would otherwise have moved
    // on.
    field->Activate(true);
    return false;
  }
  // The old size is read so that the edge not typed can be written back unchanged.
  double oldW = 0, oldH = 0;
  renderer->GetRenderSize(oldW, oldH);
  // The conversion works on a pair, so the typed number fills both places; just the result for the
  // edited edge is used below.
  double w = typed, h = typed, pixelW = 0, pixelH = 0;
  TorvaRenderer::ConvertUnits(renderer->GetRenderResolution(), TorvaRenderer::kPixels, renderer->GetRenderDPI(), &w, &h,
                              &pixelW, &pixelH);
  if (width)
    renderer->SetRenderSize(pixelW, oldH);
  else
    renderer->SetRenderSize(oldW, pixelH);
  // The new size may match a preset or stop matching one.
  SetResolutionMenu();
  TorvaTabRefreshViewer();
  // Tab goes to the other field, from width to height and from height back to width, after the
  // size has been stored.
  if (code == kTab) (width ? heightField : widthField)->Activate(true);
  return false;
}

void TorvaCameraTab::OnResolutionMenu(qrEvent& event) {
  const long item = event.m_Message;
  // "Custom" sets no size. The menu is worked out again from the current settings, so with 640 x
  // 480 at square pixels it returns to the NTSC preset.
  if (item == kCustomResolutionItem) {
    SetResolutionMenu();
    return;
  }
  TorvaRenderer* renderer = Renderer();
  for (const Resolution& preset : kResolutions) {
    // Without a renderer, or with a code that no preset has, the loop runs out and nothing
    // changes.
    if (preset.item != item || !renderer) continue;
    renderer->SetPixelAspect(1);
    if (preset.pixelAspect != 1) renderer->SetPixelAspect(static_cast<unsigned char>(preset.pixelAspect));
    // A preset sets the aspect as well as the size, so that menu has to follow: item 14 gives 1440
    // x 1080 and selects aspect 6.
    pixelAspectMenu->SelectItemByID(preset.pixelAspect);
    renderer->SetRenderSize(preset.width, preset.height);
    showRenderSize();
    // Selects the preset the user picked directly, with no search by size.
    resolutionMenu->SelectItemByID(item);
    return;
  }
}

// Works backwards from the renderer's size and aspect to a preset. It is called after changes to
// either, and it changes the menu without touching the settings.
void TorvaCameraTab::SetResolutionMenu() {
  if (!resolutionMenu) return;
  // "Custom" is selected first, so it remains when there is no renderer or no preset fits.
  ShowItem(resolutionMenu.get(), kCustomResolutionItem);
  TorvaRenderer* renderer = Renderer();
  if (!renderer) return;
  double w = 0, h = 0;
  renderer->GetRenderSize(w, h);
  const int aspect = renderer->GetPixelAspect();
  for (const Resolution& preset : kResolutions) {
    // The size is compared exactly as a double, so 720.5 x 480 matches no preset.
    if (preset.width != w || preset.height != h) continue;
    // Normally the aspect must fit too. The exception is 720 x 534 at aspect 2, which selects item
    // 6 although that row holds aspect 1.
    if (preset.pixelAspect == aspect || (preset.item == kExtraMatchItem && aspect == kExtraMatchAspect &&
                                         w == kExtraMatchWidth && h == kExtraMatchHeight)) {
      resolutionMenu->SelectItemByID(preset.item);
      return;
    }
  }
}
