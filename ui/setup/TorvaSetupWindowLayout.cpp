// The Set-Up window's areas, their layout for any window size, the resize
// grip and the switching of the left and right tabs.
#include <algorithm>

#include "app/TorvaApp.h"
#include "app/cameras/TorvaCameraManager.h"
#include "core/ScopeGuard.h"
#include "platform/toolbox/WindowTracking.h"
#include "scene/ObjectX.h"
#include "ui/panels/TorvaProfToolbar.h"
#include "ui/panels/TorvaTabBase.h"
#include "ui/panels/TorvaToolbar.h"
#include "ui/panels/TorvaViewerWindow.h"
#include "ui/setup/TorvaCameraTab.h"
#include "ui/setup/TorvaLightTab.h"
#include "ui/setup/TorvaLightingStylesTabR.h"
#include "ui/setup/TorvaLightingTabR.h"
#include "ui/setup/TorvaObjectTab.h"
#include "ui/setup/TorvaObjectPTabR.h"
#include "ui/setup/TorvaObjectXTabR.h"
#include "ui/setup/TorvaMaterialTabL.h"
#include "ui/setup/TorvaMaterialsTabR.h"
#include "ui/setup/TorvaObjectStylesTabR.h"
#include "ui/setup/TorvaPane.h"
#include "ui/controls/TorvaParentPictureButton.h"
#include "ui/setup/TorvaSceneViewer.h"
#include "ui/setup/TorvaSceneViewerLink.h"
#include "ui/setup/TorvaSetupWindow.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrFill.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrPicture.h"
#include "ui/toolkit/qrTabs.h"

namespace {

// Background pictures of the three panes.
constexpr long kPreviewPanePicture = 28083, kBottomPanePicture = 28084, kRightPanePicture = 28085;
// The grip's pictures: at rest and pointed at; pressed.
constexpr long kGripPicture = 20426, kGripPressedPicture = 20425;
constexpr long kGripSize = 16;
// The tab strips' pictures (each the whole strip with one tab chosen) and
// the width each tab takes.
struct StripTab {
  // The picture's resource ID, and how much of the strip's width the tab covers.
  long picture, width;
};
// The order follows the right tabs' numbers, since SetRightTab uses the number as the place in the
// strip. The widths add up to 179, inside the strip's 191.
constexpr StripTab kObjectStripTabs[] = {{20236, 51}, {20237, 70}, {20238, 58}};
// A light tab's place is its number less kLightingTab. 49 and 143 fill the strip's 192 exactly.
constexpr StripTab kLightStripTabs[] = {{20239, 49}, {20240, 143}};
// The buttons' row in the bottom pane.
constexpr long kButtonTop = 177, kStandaloneButtonTop = 180, kButtonHeight = 23;
// Shared by the four check boxes above the preview, which starts at 24, below their bottom edge of
// 20.
constexpr long kCheckTop = 3, kCheckHeight = 17;
constexpr long kOfflineWidth = 90;

// A rectangle given as left, top, width and height.
qrRect box(long left, long top, long width, long height) {
  // A negative width or height becomes 0, so a window smaller than its fixed parts yields empty
  // rectangles, not inverted ones.
  return qrRect(left, top, left + std::max(0L, width), top + std::max(0L, height));
}

qrColor windowGrey() { return qrColor(50629, 50629, 50629, qrColor::eRGB); }

// The divider between the left area and the right pane, left to right.
struct DividerLine {
  long width;
  qrColor colour;
};
// Five lines, 6 pixels together. Callers index this by their own divider count, which must not go
// beyond five. The table is made on the first call, not at program start.
const DividerLine* dividerLines() {
  static const DividerLine lines[] = {
      {1, qrColor(qrColor::eUIBlack)},
      {1, qrColor(qrColor::eUIWhite)},
      {2, qrColor(52428, 52428, 52428, qrColor::eRGB)},
      {1, qrColor(qrColor::eUIDarkFace)},
      {1, qrColor(qrColor::eUIBlack)},
  };
  return lines;
}

// The bevel around the preview: the outer rectangle, then the inner one.
qrRect frameRect(const qrRect& preview, int i) {
  // Both are 2 larger than the preview and lie one pixel apart. For a preview from 9 to 109
  // across, the outer runs from 8 to 110 and the inner from 9 to 111, so one edges the left and
  // top and the other the right and bottom.
  const long w = preview.Width() + 2, h = preview.Height() + 2;
  return i == 0 ? box(preview.left - 1, preview.top - 1, w, h) : box(preview.left, preview.top, w, h);
}

// The bottom pane's picture sits in the middle of the pane.
void centrePicture(qrWindow& pane) {
  // A 600 wide pane with a 500 wide picture gives an offset of 50. A wider picture gives a
  // negative offset and is cut equally on both sides. Must be repeated whenever the pane's width
  // changes.
  qrPicture* picture = pane.GetBGPicture();
  qrRect r;
  pane.GetWindowRect(r);
  if (picture) pane.SetBGPictureOffset((r.Width() - picture->GetWidth()) / 2, 0);
}

}  // namespace

// The places for one window size. Each rectangle is in its parent's coordinates: the preview in
// the preview pane, toolbar and left tabs in the bottom pane, the right tabs in the right pane,
// and the panes in the window.
struct TorvaSetupWindow::Layout {
  long width = 0, height = 0;
  // Left of the toolbar, the left tabs and the buttons in the bottom pane.
  long x0 = 0;
  qrRect previewPane, preview, bottomPane, toolbar, leftTabs, rightPane, rightTabs;
};

// The one source of positions for both building and resizing, so the two cannot drift apart. It
// only computes and moves nothing.
TorvaSetupWindow::Layout TorvaSetupWindow::layoutFor(long width, long height) {
  Layout l;
  l.width = width;
  l.height = height;
  const long left = width - kRightColumn;
  l.previewPane = box(0, 0, left, height - kBottomPaneHeight);
  // The margins are fixed and the preview takes all growth: a window of 1000 by 700 gives a
  // preview of 666 by 464.
  l.preview = box(9, 24, width - 334, height - 236);
  l.bottomPane = box(0, height - kBottomPaneHeight, left, kBottomPaneHeight);
  // Centres the left tabs in the left area. Toolbar and buttons start from the same x0, and both
  // forms' button rows end at x0 + 303, the toolbar's right edge.
  l.x0 = (left - kLeftTabsWidth) / 2;
  l.toolbar = box(l.x0, 2, 303, 34);
  l.leftTabs = box(l.x0, 36, kLeftTabsWidth, 137);
  l.rightPane = box(width - kRightPaneWidth, 0, kRightPaneWidth, height);
  // Starts right under the rule, which covers 19 to 21. It depends on neither width nor height, so
  // SetupInterface leaves the right tabs where they are.
  l.rightTabs = box(0, 21, kRightPaneWidth, 414);
  return l;
}

// Must run before the other create methods, which put their controls inside these panes.
void TorvaSetupWindow::createPanes(long width, long height) {
  const Layout l = layoutFor(width, height);
  const qrColor grey = windowGrey();
  SetBGColor(grey);
  // Holds references to the members, so the loop fills the window's own pointers.
  const struct {
    std::unique_ptr<TorvaPane>& pane;
    qrRect rect;
    long picture;
  } panes[] = {{previewPane, l.previewPane, kPreviewPanePicture},
               {rightPane, l.rightPane, kRightPanePicture},
               {bottomPane, l.bottomPane, kBottomPanePicture}};
  for (const auto& p : panes) {
    qrRect r = p.rect;
    p.pane = std::make_unique<TorvaPane>(r, this);
    p.pane->SetBGBitmapID(p.picture);
    p.pane->SetBGColor(grey);
  }
  centrePicture(*bottomPane);
  // The divider begins where the left area ends, and each line starts at the right edge of the one
  // before.
  long x = width - kRightColumn;
  for (size_t i = 0; i < divider.size(); ++i) {
    DividerLine line = dividerLines()[i];
    qrRect r = box(x, 0, line.width, height);
    divider[i] = std::make_unique<qrFill>(r, this, line.colour);
    x += line.width;
  }
}

void TorvaSetupWindow::createViewer() {
  const Layout l = layoutFor(GetFrame().width, GetFrame().height);
  qrRect bar = l.toolbar, view = l.preview;
  // The viewer spans two parents: its view goes into the preview pane, its toolbar into the bottom
  // pane.
  sceneViewer = std::make_unique<TorvaSceneViewer>(view, previewPane.get(), bar, bottomPane.get(), false, nullptr);
  const qrColor colours[] = {qrColor(qrColor::eUIBlack), qrColor(qrColor::eUIDarkFace)};
  for (int i = 0; i < 2; ++i) {
    qrRect f = frameRect(l.preview, i);
    qrColor c = colours[i];
    frameFills[i] = std::make_unique<qrFill>(f, previewPane.get(), c);
  }
  // Last, because it needs the viewer just made.
  applyViewport();
}

// Builds all the left and right tabs at once and hides all but one on each side. Later switching
// only shows and hides them, so their state survives a change of tab.
void TorvaSetupWindow::createTabs() {
  const Layout l = layoutFor(GetFrame().width, GetFrame().height);
  // Each place holds its tab where it is built, an empty holder until then.
  for (auto* tab : {&cameraTab, &objectTab, &lightTab, &materialPalette}) {
    qrRect r = l.leftTabs;
    // The member's address tells which kind of tab goes into it.
    if (tab == &objectTab)
      *tab = std::make_unique<TorvaObjectTab>(r, bottomPane.get());
    else if (tab == &cameraTab)
      *tab = std::make_unique<TorvaCameraTab>(r, bottomPane.get());
    else if (tab == &materialPalette)
      *tab = std::make_unique<TorvaMaterialTabL>(r, bottomPane.get());
    else if (tab == &lightTab)
      *tab = std::make_unique<TorvaLightTab>(r, bottomPane.get());
    else
      *tab = std::make_unique<TorvaTabBase>(r, bottomPane.get());
    if (tab != &cameraTab) (*tab)->HideWindow();
  }
  // Points into cameraTab without owning it; it has to name the tab that was left visible.
  leftTab = cameraTab.get();
  for (int i = 0; i < kRightTabCount; ++i) {
    qrRect r = l.rightTabs;
    if (i == kExtrudedObjectTab)
      rightTabs[i] = std::make_unique<TorvaObjectXTabR>(r, rightPane.get());
    else if (i == kMaterialsTab)
      rightTabs[i] = std::make_unique<TorvaMaterialsTabR>(r, rightPane.get());
    else if (i == kPrimitiveObjectTab)
      rightTabs[i] = std::make_unique<TorvaObjectPTabR>(r, rightPane.get());
    else if (i == kObjectStylesTab)
      rightTabs[i] = std::make_unique<TorvaObjectStylesTabR>(r, rightPane.get());
    else if (i == kLightingTab)
      rightTabs[i] = std::make_unique<TorvaLightingTabR>(r, rightPane.get());
    else if (i == kLightingStylesTab)
      rightTabs[i] = std::make_unique<TorvaLightingStylesTabR>(r, rightPane.get());
    else
      rightTabs[i] = std::make_unique<TorvaTabBase>(r, rightPane.get());
    if (i != kExtrudedObjectTab) rightTabs[i]->HideWindow();
  }
  // These four must agree with the tab left visible above, because SetRightTab hides currentRight
  // and compares the new request with rightTab.
  currentRight = rightTabs[kExtrudedObjectTab].get();
  rightTab = kExtrudedObjectTab;
  lastObjectTab = kExtrudedObjectTab;
  lastLightTab = kLightingTab;
}

void TorvaSetupWindow::createRightPaneControls(long height) {
  qrRect r = box(0, 19, kRightPaneWidth, 2);
  qrColor black(qrColor::eUIBlack);
  tabRule = std::make_unique<qrFill>(r, rightPane.get(), black);
  // Sits in the pane's bottom right corner, so it is the one control here that has to move with
  // the height.
  r = box(kRightPaneWidth - kGripSize, height - kGripSize, kGripSize, kGripSize);
  grip = std::make_unique<TorvaParentPictureButton>(r, rightPane.get(), kGripID, true);
  grip->SetOffPictureID(kGripPicture);
  grip->SetOverPictureID(kGripPicture);
  grip->SetOnPictureID(kGripPressedPicture);
  grip->SetDownPictureID(kGripPressedPicture);

  const Layout l = layoutFor(GetFrame().width, height);
  struct Check {
    std::unique_ptr<qrCheckbox>& box;
    const char* title;
    long id;
    qrRect rect;
    bool radio;
  };
  // The last field makes a box a radio button; Palette and Offline Camera are independent checks.
  // All four go into the preview pane, not the right one.
  const Check checks[] = {
      {scenePreviewBox, "Scene Preview", kScenePreviewID, box(8, kCheckTop, 95, kCheckHeight), true},
      {materialSetUpBox, "Material Set-Up", kMaterialSetUpID, box(107, kCheckTop, 95, kCheckHeight), true},
      {paletteBox, "Palette", kPaletteID, box(229, kCheckTop, 60, kCheckHeight), false},
      {offlineCameraBox, "Offline Camera", kOfflineCameraID,
       box(l.preview.right - kOfflineWidth, kCheckTop, kOfflineWidth, kCheckHeight), false},
  };
  for (const Check& c : checks) {
    qrRect cr = c.rect;
    c.box = std::make_unique<qrCheckbox>(cr, previewPane.get(), c.title, c.id, true, c.radio);
  }
  // Matches the state that HandleViewerRadioButton sets up for the scene view.
  scenePreviewBox->SetCheckOn();

  r = box(5, 4, 191, 15);
  objectStrip = std::make_unique<qrTabs>(r, rightPane.get(), kObjectStripID);
  for (const StripTab& t : kObjectStripTabs) objectStrip->AddTab(t.picture, t.width);
  objectStrip->SetCurrentTab(0);
  // All the swatch menus share one place, so at most one may be visible; SetRightTab sees to that
  // through currentMenu.
  for (int i = 0; i < kSwatchMenuCount; ++i) {
    r = box(200, 2, 110, 17);
    swatchMenus[i] = std::make_unique<qrMenu>(r, rightPane.get(), kFirstSwatchMenuID + i);
    swatchMenus[i]->HideWindow();
    // The menu must have its command ID by now, since LoadSwatchMenu finds the items by it.
    LoadSwatchMenu(swatchMenus[i].get());
  }
  // No menu yet, in keeping with the extruded object tab, which has none.
  currentMenu = nullptr;
  r = box(0, 4, 192, 15);
  lightStrip = std::make_unique<qrTabs>(r, rightPane.get(), kLightStripID);
  for (const StripTab& t : kLightStripTabs) lightStrip->AddTab(t.picture, t.width);
  lightStrip->SetCurrentTab(0);
  // Lies over nearly the same place as the object strip; activateControls shows one and hides the
  // other.
  lightStrip->HideWindow();
}

// Makes only the buttons of the current form. The others stay null, which is why SetupInterface
// and showRenderTitles test for them.
void TorvaSetupWindow::createButtons(long width, long height) {
  const long x0 = layoutFor(width, height).x0;
  struct Button {
    std::unique_ptr<qrButton>& button;
    const char* title;
    long id, left, top, width;
  };
  const Button effect[] = {
      {undoButton, "Undo", kUndoID, x0, kButtonTop, 50},    {redoButton, "Redo", kRedoID, x0 + 58, kButtonTop, 50},
      {helpButton, "?", kHelpID, x0 + 119, kButtonTop, 22}, {cancel, "Cancel", kCancelID, x0 + 152, kButtonTop, 70},
      {ok, okTitle(), kOKID, x0 + 233, kButtonTop, 70},
  };
  const Button standalone[] = {
      {renderButton, "Render Frame", kRenderID, x0 + 88, kStandaloneButtonTop, 100},
      {ok, okTitle(), kOKID, x0 + 203, kStandaloneButtonTop, 100},
  };
  auto make = [&](const Button& b) {
    qrRect r = box(b.left, b.top, b.width, kButtonHeight);
    b.button = std::make_unique<qrButton>(r, bottomPane.get(), b.title, b.id);
  };
  if (standaloneForm())
    for (const Button& b : standalone) make(b);
  else
    for (const Button& b : effect) make(b);
}

// Without an application object the answer is false, and the effect's form is used.
bool TorvaSetupWindow::standaloneForm() const {
  const TorvaApp* app = GetApp();
  return app && app->Deliverable() == eDeliverable::kStandalone;
}

const char* TorvaSetupWindow::okTitle() const { return standaloneForm() ? "Render Movie" : "OK"; }

// Lays out the existing controls again. A width and height that are both positive are used as
// given; otherwise the window's present size is. The window itself is not resized here: trackGrip
// does that afterwards.
void TorvaSetupWindow::SetupInterface(int width, int height) {
  long w = 0, h = 0;
  GetWindowSize(&w, &h);
  if (width > 0 && height > 0) {
    w = width;
    h = height;
  }
  const Layout l = layoutFor(w, h);
  qrRect r = l.preview;
  // The viewer's window has to move before applyViewport, which reads the new client size from it.
  ViewerWindow()->SetWindowRect(r);
  // The editor's cameras take the preview's proportions, so that it draws
  // the scene unstretched whatever the render size.
  if (TorvaApp* app = GetApp(); app && app->GetCameraManager()) app->GetCameraManager()->SetAspectRatio(0, 0);
  applyViewport();
  r = l.previewPane;
  previewPane->SetWindowRect(r);
  for (int i = 0; i < 2; ++i) {
    r = frameRect(l.preview, i);
    frameFills[i]->SetWindowRect(r);
  }
  long x = w - kRightColumn;
  for (size_t i = 0; i < divider.size(); ++i) {
    const long lineWidth = dividerLines()[i].width;
    r = box(x, 0, lineWidth, h);
    divider[i]->SetWindowRect(r);
    x += lineWidth;
  }
  r = l.bottomPane;
  bottomPane->SetWindowRect(r);
  // The offset depends on the pane's width, so it is worked out again after the move.
  centrePicture(*bottomPane);
  bottomPane->InvalidateWindowRect();
  // Keeps the box's right edge in line with the preview's; the other three boxes have fixed places
  // at the left.
  r = box(l.preview.right - kOfflineWidth, kCheckTop, kOfflineWidth, kCheckHeight);
  offlineCameraBox->SetWindowRect(r);
  const bool standalone = standaloneForm();
  // Lists the buttons of both forms; those not made are null and skipped below. These offsets
  // repeat the ones in createButtons and must be changed together with them.
  const struct {
    qrButton* button;
    long left, width;
  } buttons[] = {
      {undoButton.get(), l.x0, 50},         {redoButton.get(), l.x0 + 58, 50},
      {helpButton.get(), l.x0 + 119, 22},   {cancel.get(), l.x0 + 152, 70},
      {renderButton.get(), l.x0 + 88, 100}, {ok.get(), standalone ? l.x0 + 203 : l.x0 + 233, standalone ? 100 : 70}};
  for (const auto& b : buttons) {
    if (!b.button) continue;
    r = box(b.left, standalone ? kStandaloneButtonTop : kButtonTop, b.width, kButtonHeight);
    b.button->SetWindowRect(r);
  }
  r = l.toolbar;
  // The two toolbars share one rectangle.
  Toolbar()->SetWindowRect(r);
  ProfileToolbar()->SetWindowRect(r);
  r = l.rightPane;
  rightPane->SetWindowRect(r);
  // Hidden tabs are moved too, so that they are in the right place when next shown.
  for (TorvaTabBase* tab : {cameraTab.get(), objectTab.get(), lightTab.get(), materialPalette.get()}) {
    r = l.leftTabs;
    tab->SetWindowRect(r);
  }
  r = box(kRightPaneWidth - kGripSize, h - kGripSize, kGripSize, kGripSize);
  grip->SetWindowRect(r);
  InvalidateWindowRect();
}

// Both outputs are zeroed first, so without a viewer they come back as 0. A client area empty in
// either direction also counts as failure.
bool TorvaSetupWindow::GetViewerClientSize(long& width, long& height) const {
  width = height = 0;
  TorvaViewerWindow* viewer = sceneViewer ? ViewerWindow() : nullptr;
  if (!viewer) return false;
  qrRect client;
  viewer->GetClientRect(client);
  width = client.Width();
  height = client.Height();
  return width > 0 && height > 0;
}

// Gives the viewer a viewport of its window's present client size; call it after each change of
// that window's rectangle.
void TorvaSetupWindow::applyViewport() {
  qrRect client;
  ViewerWindow()->GetClientRect(client);
  sceneViewer->SetView(MViewport::ofSize(static_cast<int>(client.Width()), static_cast<int>(client.Height())));
}

void TorvaSetupWindow::GetMinSize(qrPoint& p) { p.SetPoint(kMinWidth, kMinHeight); }

// True only for an ObjectX that also has a style; no selection, or another kind of object, counts
// as not extruded.
bool TorvaSetupWindow::primaryIsExtruded() const {
  TorvaApp* app = GetApp();
  auto* extruded = app ? dynamic_cast<ObjectX*>(app->objectManager.GetPrimarySelection()) : nullptr;
  return extruded && extruded->getStyle();
}

// Shows one right tab with its strip place and swatch menu. An out of range number changes
// nothing, but with force the current tab and menu are still hidden and shown again.
void TorvaSetupWindow::SetRightTab(int tab, bool force) {
  log(std::string("right tab ") + std::to_string(tab) + (force ? " redraw" : ""));
  // On arrival from any other tab, the selection decides between the extruded and the primitive
  // tab: asking for extruded with a primitive selected shows the primitive one. If one of the two
  // is already up, the request is taken as it stands.
  if ((tab == kExtrudedObjectTab || tab == kPrimitiveObjectTab) && rightTab != kExtrudedObjectTab &&
      rightTab != kPrimitiveObjectTab)
    tab = primaryIsExtruded() ? kExtrudedObjectTab : kPrimitiveObjectTab;
  TorvaTabBase* shown = currentRight;
  qrMenu* menu = currentMenu;
  if (tab >= 0 && tab < kRightTabCount) {
    shown = rightTabs[tab].get();
    // By right tab number; -1 means the tab has no swatch menu. It must follow the order of the
    // tab constants.
    static constexpr int kMenuOf[kRightTabCount] = {-1, kMaterialMenu, kObjectStyleMenu,
                                                    -1, kLightMenu,    kLightingStyleMenu};
    menu = kMenuOf[tab] < 0 ? nullptr : swatchMenus[kMenuOf[tab]].get();
    // Relies on the object group's numbers all coming before the light group's. Each group
    // remembers its last tab for activateControls to return to.
    if (tab <= kPrimitiveObjectTab) {
      lastObjectTab = tab;
      objectStrip->SetCurrentTab(tab == kPrimitiveObjectTab ? 0 : tab);
    } else {
      lastLightTab = tab;
      lightStrip->SetCurrentTab(tab - kLightingTab);
    }
  }
  if (shown != currentRight || force) {
    // The old tab is hidden before the new one is shown, as both fill the same place.
    currentRight->HideWindow();
    currentRight = shown;
    currentRight->ShowWindow();
    if (tab >= 0 && tab < kRightTabCount) rightTab = tab;
  }
  if (menu != currentMenu || force) {
    if (currentMenu) currentMenu->HideWindow();
    currentMenu = menu;
    if (currentMenu) currentMenu->ShowWindow();
  }
}

// While the palette is up an unforced call does nothing, so a change of mode does not take the
// palette away. Force closes the palette first and then shows the tab.
void TorvaSetupWindow::DoLeftTabActivate(qrWindow* tab, bool force) {
  if (paletteShowing && !force) return;
  if (force) {
    paletteBox->SetCheckOff();
    materialPalette->HideWindow();
    paletteShowing = false;
  }
  // Anything that is not one of these tabs, null included, leaves leftTab as it was.
  auto* next = dynamic_cast<TorvaTabBase*>(tab);
  if (!next) return;
  leftTab->HideWindow();
  leftTab = next;
  leftTab->ShowWindow();
}

// Sets the check box itself, because HandleViewerRadioButton calls it as well, without a click on
// the box.
void TorvaSetupWindow::HandlePaletteCheck(bool on) {
  paletteShowing = on;
  if (on) {
    paletteBox->SetCheckOn();
    // Only hidden: leftTab still names the tab, and that is how it returns when the palette
    // closes.
    leftTab->HideWindow();
    materialPalette->ShowWindow();
    MaterialPaletteChanged();
    return;
  }
  paletteBox->SetCheckOff();
  materialPalette->HideWindow();
  leftTab->ShowWindow();
  sceneViewer->SetViewerState(TorvaSceneViewer::kSceneView, true);
}

void TorvaSetupWindow::ActivateObjectControls(bool activate, bool swapTabs) {
  activateControls("object", objectTab.get(), activate, swapTabs);
}

void TorvaSetupWindow::ActivateLightControls(bool activate, bool swapTabs) {
  activateControls("light", lightTab.get(), activate, swapTabs);
}

void TorvaSetupWindow::ActivateCameraControls(bool activate, bool swapTabs) {
  activateControls("camera", cameraTab.get(), activate, swapTabs);
}

// Common path for the three modes; the tab's identity says which mode is meant. With swapTabs the
// right side goes to the group's last tab, where SetRightTab may still trade extruded for
// primitive to suit the selection.
void TorvaSetupWindow::activateControls(const char* mode, TorvaTabBase* tab, bool force, bool swapTabs) {
  log(std::string(mode) + " controls" + (force ? " activate" : "") + (swapTabs ? " swap" : ""));
  const bool lights = tab == lightTab.get();
  // The light tab's view follows the preview's camera.
  if (lights) log("light tab aligns its camera");
  // Done before the tab is shown, and also when an open palette keeps it from being shown.
  if (lights) alignLightingView();
  DoLeftTabActivate(tab, force);
  if (tab == cameraTab.get()) {
    log("camera tab set up with current data");
    // Runs after the tab change, so the camera tab is filled from the present data each time this
    // mode is entered.
    if (TorvaCameraTab* camera = CameraControls()) camera->SetUpWithCurrentData();
  }
  if (swapTabs) {
    (lights ? objectStrip : lightStrip)->HideWindow();
    (lights ? lightStrip : objectStrip)->ShowWindow();
    // The object group's tab is shown again even when current.
    SetRightTab(lights ? lastLightTab : lastObjectTab, !lights);
  }
  sceneViewer->ShowToolOnToolbar(false);
}

bool TorvaSetupWindow::OnMouseDown(qrEvent& event) {
  if (!grip) return true;
  // The press in this window's coordinates (the grip hands on its own).
  long x = event.m_Point.x(), y = event.m_Point.y();
  // A press handed on by a child is relative to that child. A press at 5, 7 in a target whose
  // corner is at 900, 600 becomes 905, 607 and can be compared with the grip's rectangle.
  if (event.m_Target && event.m_Target != this) {
    qrRect from;
    event.m_Target->GetWindowRectGlobal(&from);
    x += from.left;
    y += from.top;
  }
  qrRect at;
  grip->GetWindowRectGlobal(&at);
  if (!at.PtInRect(qrPoint(x, y))) return qrWindow::OnMouseDown(event);
  // Kept for trackGrip, which needs the press as the starting point of the drag.
  pressX = x;
  pressY = y;
  trackGrip(event);
  return true;
}

// Runs the whole drag inside GrowWindow, which returns when the mouse button is released, then
// lays out the controls and resizes the window to match.
void TorvaSetupWindow::trackGrip(qrEvent&) {
  // The size to fall back on if GrowWindow returns 0, meaning no change.
  GetWindowSize(&widthAtPress, &heightAtPress);
  resizing = true;
  grip->SetButtonOn();
  WindowRef window = GetPlatformWindow();
  long size = 0;
  if (window) {
    // GrowWindow wants screen coordinates, so the content area's corner is added to the press.
    const Point start{static_cast<int16_t>(window->content.top + pressY),
                      static_cast<int16_t>(window->content.left + pressX)};
    // Top and left hold the smallest height and width, bottom and right the largest.
    Rect limits{static_cast<int16_t>(kMinHeight), static_cast<int16_t>(kMinWidth), 32767, 32767};
    // Every event reaches the tracking, playback's updates too.
    ValueSaver<long> mask(qrWindow::m_MasterEventMask, 65535);
    size = GrowWindow(window, start, &limits);
  }
  // The result packs the height in the high word and the width in the low one: 0x02580320 is 600
  // high and 800 wide. Both are then held to a minimum.
  const long width = std::max(size ? size & 0xFFFF : widthAtPress, kMinWidth);
  const long height = std::max(size ? size >> 16 : heightAtPress, 120L);
  SetupInterface(static_cast<int>(width), static_cast<int>(height));
  ResizeWindow(static_cast<int>(width), static_cast<int>(height));
  SetTopWindowRect(true);
  UpdateTopWindow(true);
  grip->SetButtonOff();
  // Cleared only once layout, resize and redraw are done, so the flag covers all of them.
  resizing = false;
}

// Nothing to follow here, since a drag of the grip is tracked to its end within OnMouseDown.
bool TorvaSetupWindow::OnMouseMove(qrEvent&) { return true; }
bool TorvaSetupWindow::OnMouseUp(qrEvent&) { return true; }

bool TorvaSetupWindow::OnDestroy(qrEvent&) {
  // Sends the ID that the OK button carries, here with code 0.
  SendMessage(kOKID, 0, eEventPlatform);
  return false;
}
