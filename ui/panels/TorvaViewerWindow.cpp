/*
 * Turns mouse and drag-and-drop events over the preview into manipulator calls on the viewer link,
 * and paints the scene or the profile with the current renderer. A press passes through
 * OnMouseDown, OnMouseMove and OnMouseUp, tied together by pressed, moved and the space bar
 * override. A drag from a swatch or chip passes through DragTargetEnter and DragTargetMove and
 * ends in DragTargetLeave or DropTargetHit, with dropKind carrying what was accepted on entry.
 * Results go on to the application's managers and its Set-Up window, either of which may be
 * absent.
 */
#include "app/AppStrings.h"
#include "ui/panels/TorvaViewerWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "app/cameras/TorvaCameraManager.h"
#include "app/styles/TorvaLightingStyleManager.h"
#include "app/styles/TorvaMaterialManager.h"
#include "app/styles/TorvaObjectStyleManager.h"
#include "app/styles/TorvaStyleList.h"
#include "app/styles/TorvaSwatchControl.h"
#include "app/styles/TorvaSwatches.h"
#include "app/tracks/TorvaTrackManager.h"
#include "core/ScopeGuard.h"
#include "core/UserAlerts.h"
#include "render/driver/TorvaRenderer.h"
#include "render/driver/ViewerParams.h"
#include "scene/DAGNode.h"
#include "scene/Group.h"
#include "scene/SceneX.h"
#include "scene/TextBlock.h"
#include "ui/panels/TorvaToolbar.h"
#include "ui/panels/TorvaViewerLink.h"
#include "ui/panels/TorvaViewerServices.h"
#include "ui/toolkit/qrBrush.h"
#include "ui/toolkit/qrDragCtl.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrPaintDevice.h"

namespace {

using Link = TorvaViewerLink;

// The interface text of the tweak notice.
constexpr long kTweakNoticeText = 504;

// The swatch a drag source shows (null when none).
TorvaStyle* swatchOf(qrDragCtl* drag) {
  // The cast gives null both for a null drag and for a control that is not a swatch cell, so
  // callers need only one test.
  auto* cell = dynamic_cast<TorvaSwatchControl*>(drag);
  return cell ? cell->GetStyle() : nullptr;
}

// Makes the swatch the one selection of its bin.
template <class Style>
void selectAlone(TorvaStyleList<Style>* bin, TorvaStyle* swatch) {
  if (bin) bin->SetSelection(dynamic_cast<Style*>(swatch), false);
}

// One paint at a time, whichever viewer window it is.
bool gPainting = false;

}  // namespace

TorvaViewerWindow::TorvaViewerWindow(qrRect& rect, qrWindow* parent, TorvaViewerLink* link)
    : qrWindow(rect, parent, ""), viewer(link) {}

void TorvaViewerWindow::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaViewerWindow"); }

// Paints at once instead of waiting for the next update, so feedback keeps up with the mouse
// during a drag.
void TorvaViewerWindow::ForceWindowUpdate() {
  InvalidateWindowRect();
  UpdateWindow();
}

void TorvaViewerWindow::SceneInit() {
  // The background stays the scene's own: a project's render background is
  // read with it and saved with it again (a fresh scene starts grey).
  if (TorvaRenderer* renderer = ViewerSceneRenderer()) renderer->GetViewerParams().drawMode = 2;
  InvalidateWindowRect();
}

// Holding Space during a press borrows the camera until the release. In the scene view the
// modifiers pick the tool, with Command before Control before Option: Space with Command and
// Option tumbles, Space alone tracks. The profile view has just dolly, with Command, and track.
void TorvaViewerWindow::InitSpaceBarOverrides(const qrEvent& event) {
  spaceOverride = qrEvent::IsSpaceDown();
  if (!spaceOverride) return;
  if (viewer->GetView() == Link::kSceneView) {
    // Both must be read before the setters below replace them. In the profile view savedMode holds
    // a profile mode instead, and savedTool is not used.
    savedMode = viewer->GetMode();
    savedTool = viewer->GetTool();
    viewer->SetManipulatorMode(Link::kCameraMode);
    const int tool = event.m_CommandDown        ? Link::kTumble
                     : qrEvent::IsControlDown() ? Link::kDolly
                     : event.m_OptionDown       ? Link::kRoll
                                                : Link::kTrack;
    viewer->SetManipulatorTool(tool);
  } else {
    savedMode = viewer->GetProfileMode();
    viewer->SetProfileManipMode(event.m_CommandDown ? Link::kProfileDolly : Link::kProfileTrack);
  }
}

// Does nothing without an override, so each path that ends a press can call it. savedMode is read
// back according to the view shown now, so the view must not change while the button is down.
void TorvaViewerWindow::endSpaceBarOverride() {
  if (!spaceOverride) return;
  spaceOverride = false;
  if (viewer->GetView() == Link::kSceneView) {
    viewer->SetManipulatorMode(savedMode);
    viewer->SetManipulatorTool(savedTool);
  } else {
    viewer->SetProfileManipMode(savedMode);
  }
}

TorvaViewerWindow::Keys TorvaViewerWindow::keysOf(const qrEvent& event) const {
  // Under the override the modifiers have already chosen the tool; passing them on would make the
  // manipulator act on them a second time. Only Shift keeps its meaning.
  if (spaceOverride) return {event.m_ShiftDown, false, false, false};
  return {event.m_ShiftDown, qrEvent::IsControlDown(), event.m_CommandDown, event.m_OptionDown};
}

bool TorvaViewerWindow::OnMouseDown(qrEvent& event) {
  // Ignored while the host's camera, or nothing, lets the mode's tools work.
  if (TorvaToolbar* toolbar = viewer->GetToolbar()) {
    const int mode = viewer->GetMode();
    if ((mode == Link::kCameraMode && toolbar->CameraToolsDisabled()) ||
        (mode == Link::kLightMode && toolbar->LightToolsDisabled()))
      return false;
  }
  InitSpaceBarOverrides(event);
  const Keys keys = keysOf(event);
  pressPoint = event.m_Point;
  pressed = true;
  const double x = double(event.m_Point.x()), y = double(event.m_Point.y());
  // Read after the override is set up, since a profile mode change can switch the manipulator:
  // Space in the profile view selects mode 4, which belongs to the profile camera.
  const int manip = viewer->GetActiveManipulator();
  if (manip == Link::kProfileManip)
    viewer->MouseDown(manip, x, y, keys.shift, 0, 0, 0);
  else if (manip != Link::kNoManip)
    viewer->MouseDown(manip, x, y, keys.shift, keys.control, keys.command, keys.option);
  // The corner that stays fixed if this press turns into a selection rectangle; the moves supply
  // the other one.
  if (manip == Link::kSceneManip) rectangleStart = pressPoint;
  ForceWindowUpdate();
  // Capture keeps the moves and the release coming here when the pointer leaves the window.
  SetCapture();
  moved = false;
  return false;
}

// Interrupts the first drag that would move selected objects in the scene view with a notice. It
// applies to object mode with a tool other than selection or zoom, and needs a selection. True
// means the press is over and the move must go no further.
bool TorvaViewerWindow::tweakNotice() {
  if (TorvaTrackManager::m_HaveINotifiedAboutTweaks) return false;
  const int tool = viewer->GetTool();
  if (viewer->GetView() != Link::kSceneView || viewer->GetActiveManipulator() != Link::kSceneManip ||
      viewer->GetMode() != Link::kObjectMode || tool == Link::kSelection || tool == Link::kZoom)
    return false;
  TorvaApp* app = GetApp();
  SceneX* scene = app ? app->GetScene() : nullptr;
  if (!scene || scene->selectedCount() == 0) return false;
  // The press ends here without reaching the manipulator again: the
  // notice moves nothing, records no undo step and evaluates no frame.
  moved = true;
  // Set before the alert opens, so that a move arriving while it is up cannot raise a second one.
  TorvaTrackManager::m_HaveINotifiedAboutTweaks = true;
  // Capture and the override are given up before the alert, which needs the mouse for itself.
  releasePress();
  UserAlerts::show(GetAppText(kTweakNoticeText, "You are about to Tweak something."));
  return true;
}

bool TorvaViewerWindow::OnMouseMove(qrEvent& event) {
  if (!pressed) return false;
  // Checked before the manipulator sees the move, so the scene is still unchanged when the notice
  // appears.
  if (tweakNotice()) return false;
  if (!viewer->ToolTakesDrags()) return false;
  const Keys keys = keysOf(event);
  const double x = double(event.m_Point.x()), y = double(event.m_Point.y());
  const int manip = viewer->GetActiveManipulator();
  if (manip == Link::kProfileManip) {
    viewer->MouseMove(manip, x, y, 0, 0, 0, 0);
  } else if (manip != Link::kNoManip) {
    const int rectangle = viewer->MouseMove(manip, x, y, keys.shift, keys.control, keys.command, keys.option);
    if (manip == Link::kSceneManip && rectangle) {
      // Stored before RefreshViewer below, because the repaint it asks for draws the rectangle
      // from these fields.
      rectangleEnd = event.m_Point;
      rectanglePending = true;
    }
  }
  viewer->RefreshViewer();
  // Distances are measured from the press point, not from the last move, and must exceed
  // kDragDistance on both axes. Once set, moved stays set until the next press.
  if (!moved && std::labs(event.m_Point.x() - pressPoint.x()) > kDragDistance &&
      std::labs(event.m_Point.y() - pressPoint.y()) > kDragDistance)
    moved = true;
  return false;
}

void TorvaViewerWindow::releasePress() {
  endSpaceBarOverride();
  pressed = false;
  ReleaseCapture();
  if (TorvaOptionsWindow* window = ViewerSetupWindow()) window->TakeFocus();
}

bool TorvaViewerWindow::OnMouseUp(qrEvent& event) {
  // Drops releases that have no press here: one refused by the disabled tools, or one the tweak
  // notice has already ended.
  if (!pressed) return false;
  endSpaceBarOverride();
  pressed = false;
  const int manip = viewer->GetActiveManipulator();
  TorvaApp* app = GetApp();
  if (manip == Link::kProfileManip) {
    viewer->MouseUp(manip, false, false);
    // Asked after MouseUp, because the answer describes the element that this release edited. It
    // stays -1 and 0 when there was none.
    int element = -1, part = 0;
    viewer->PostMouseElementID(&element, &part);
    if (app) app->objectManager.SetCurrentSplitsByElement(element, part, false);
    ForceWindowUpdate();
  } else if (manip == Link::kProfileCameraManip) {
    viewer->MouseUp(manip, false, false);
    ForceWindowUpdate();
  } else if (manip == Link::kSceneManip) {
    viewer->MouseUp(manip, event.m_OptionDown, event.m_CommandDown);
    viewer->RefreshViewer();
    if (TorvaOptionsWindow* window = ViewerSetupWindow()) {
      // The lighting camera is aligned first, so that the light tab redraws from the new view.
      viewer->AlignLightingCamera();
      window->LightTabRefreshViewer();
    }
  }
  ReleaseCapture();
  // A click, or a drag with the selection tool, may have changed what is selected; other drags
  // only move things. The tool read here is the user's own again, as the override ended above.
  if (manip == Link::kSceneManip && (!moved || viewer->GetTool() == Link::kSelection) && app)
    app->objectManager.ObjectSelectionChanged();
  if (app && app->GetCameraManager()) app->GetCameraManager()->ViewChanged();
  if (TorvaOptionsWindow* window = ViewerSetupWindow()) window->TakeFocus();
  return false;
}

bool TorvaViewerWindow::OnPaint(qrEvent&) {
  // A paint can be asked for again while one is running, for any viewer window; the nested request
  // is answered as handled and draws nothing. The guard clears the flag on every return below.
  if (gPainting) return true;
  const ValueSaver<bool> guard(gPainting, true);
  if (!showsScene) return true;
  TorvaRenderer* renderer = ViewerSceneRenderer();
  if (!renderer) return true;
  // The preview's pixels come from OpenGL, not through the device; the
  // device still claims the window's area, so that the windows holding it,
  // painted after it, leave the preview alone.
  qrPaintDevice device(this);
  const float aspect = renderer->GetViewerPixelAspectRatio();
  // The project's own aspect ratio comes back on every way out; the preview itself is drawn with
  // square pixels.
  const ScopeExit restore([&] { renderer->SetViewerPixelAspectRatio(aspect); });
  renderer->SetViewerPixelAspectRatio(1.0f);
  TorvaApp* app = GetApp();
  renderer->SetGLTextures(app && app->prefs.ShowTexturesSetup);
  if (viewer->GetView() == Link::kSceneView) {
    renderer->RenderGLScene(this, TorvaRenderer::kScene, nullptr, true);
    // Drawn over the finished scene and then forgotten, so the rectangle vanishes with the next
    // paint unless another move asks for it again.
    if (rectanglePending) {
      DrawDragRect(&device);
      rectanglePending = false;
    }
  } else {
    // The profile is shown on white. The scene's colour has to be put back, since the project is
    // saved with the renderer's background.
    const Color background = renderer->GetBGColor();
    renderer->SetBGColor(Color(1, 1, 1, 1));
    renderer->RenderGLScene(this, TorvaRenderer::kProfileScene, nullptr, true);
    renderer->SetBGColor(background);
  }
  return true;
}

// Orders the two corners, whichever way the user dragged, and keeps them inside the client area.
// In a 200 by 150 window a drag from (120, 40) to (-15, 90) gives left 0, top 40, right 120,
// bottom 90.
qrRect TorvaViewerWindow::DragRect() {
  qrRect client;
  GetClientRect(client);
  const long width = client.Right() - client.Left(), height = client.Bottom() - client.Top();
  const long left = std::clamp(std::min(rectangleStart.x(), rectangleEnd.x()), 0L, width);
  const long right = std::clamp(std::max(rectangleStart.x(), rectangleEnd.x()), 0L, width);
  const long top = std::clamp(std::min(rectangleStart.y(), rectangleEnd.y()), 0L, height);
  const long bottom = std::clamp(std::max(rectangleStart.y(), rectangleEnd.y()), 0L, height);
  return qrRect(left, top, right, bottom);
}

void TorvaViewerWindow::DrawDragRect(qrDevice* device) {
  qrRect r = DragRect();
  const qrColor red(qrColor::eUIRed);
  qrBrush brush(&red);
  device->FrameRect(r, brush);
}

// Opens the active member for text editing when it belongs to a text block; anything else is left
// alone.
bool TorvaViewerWindow::OnDoubleClick(qrEvent&) {
  TorvaApp* app = GetApp();
  SceneX* scene = app ? app->GetScene() : nullptr;
  SceneMember* member = scene ? scene->active() : nullptr;
  // An active group stands for its first child, which is what the text test needs; an empty group
  // is tested as itself.
  if (auto* group = dynamic_cast<Group*>(member); group && group->children() > 0) member = group->child(0);
  if (member && TextBlock::IsTextObject(member))
    if (TextBlock* block = TextBlock::BlockOf(member)) app->objectManager.CreateTextObject(block, false);
  return false;
}

// Plays the drag as a mouse press on the profile manipulator. Chip mode comes first, as it also
// takes the mouse from the profile camera, and the chip is set before the press that uses it.
void TorvaViewerWindow::startChipDrag(const qrEvent& event) {
  viewer->SetProfileManipMode(Link::kChipMode);
  viewer->SetCurrentChip(chipIndex);
  viewer->MouseDown(Link::kProfileManip, double(event.m_Point.x()), double(event.m_Point.y()), 0, 0, 0, 0);
  ForceWindowUpdate();
}

// Decides whether this window accepts the drag and records the kind in dropKind, which the move,
// leave and drop handlers rely on. Materials and chips can go to the profile; object and lighting
// styles need the scene manipulator.
bool TorvaViewerWindow::DragTargetEnter(qrDragCtl* drag, const qrEvent& event) {
  if (!drag) return false;
  const int manip = viewer->GetActiveManipulator();
  TorvaStyle* swatch = swatchOf(drag);
  switch (drag->GetDragKind()) {
    case qrDragCtl::eDragMaterialSwatch: {
      if (!swatch) return false;
      if (manip == Link::kSceneManip) {
        dropKind = kMaterialDrop;
        ForceWindowUpdate();
        return true;
      }
      // The profile: the first dock that is empty or holds the material.
      TorvaOptionsWindow* window = ViewerSetupWindow();
      if (!window) return false;
      int dock = -1;
      // The search stops at the first match of either sort, so an earlier empty dock wins over a
      // later one with the same material: with docks A, empty, B, a dragged B takes dock 1. When
      // no dock qualifies the drag is refused.
      for (int i = 0; i < kDocks && dock < 0; ++i)
        if (!window->GetDockStyle(i) || window->GetDockStyle(i) == swatch) dock = i;
      if (dock < 0) return false;
      if (!window->GetDockStyle(dock)) {
        window->SetDockStyle(dock, swatch);
        // Remembers that this drag filled the dock, so that leaving without a drop can empty it
        // again. A dock that already held the material is not recorded.
        filledDock = dock;
      }
      dropKind = kChipDrop;
      chipIndex = dock;
      startChipDrag(event);
      return true;
    }
    case qrDragCtl::eDragMaterialChip: {
      if (manip != Link::kProfileManip && manip != Link::kProfileCameraManip) return false;
      // Chips have consecutive command identifiers, so the offset from the first is the dock
      // index; anything outside the docks is refused.
      const long index = drag->GetCommandID() - kFirstChipID;
      if (index < 0 || index >= kDocks) return false;
      dropKind = kChipDrop;
      chipIndex = int(index);
      startChipDrag(event);
      return true;
    }
    case qrDragCtl::eDragObjectStyleSwatch:
    case qrDragCtl::eDragLightingStyleSwatch:
      if (manip != Link::kSceneManip || !swatch) return false;
      dropKind = drag->GetDragKind() == qrDragCtl::eDragObjectStyleSwatch ? kObjectStyleDrop : kLightingStyleDrop;
      ForceWindowUpdate();
      return true;
    default: return false;
  }
}

// The frame lies one pixel outside the client area on each side: a client of 200 by 150 is framed
// from (-1, -1) to (201, 151). Turning it off paints the same line black over the red.
void TorvaViewerWindow::frameHighlight(bool on) {
  qrPaintDevice device(this);
  qrRect client;
  GetClientRect(client);
  qrRect frame(client.Left() - 1, client.Top() - 1, client.Right() + 1, client.Bottom() + 1);
  const qrColor colour(on ? qrColor::eUIRed : qrColor::eUIBlack);
  qrBrush brush(&colour);
  device.FrameRect(frame, brush);
}

// A chip is followed by the profile manipulator, which gives its own feedback, so the drag outline
// is switched off. The other kinds get the red frame and keep the outline.
bool TorvaViewerWindow::DragTargetMove(qrDragCtl*, const qrEvent& event, bool& drawOutline) {
  if (dropKind == kChipDrop) {
    viewer->MouseMove(Link::kProfileManip, double(event.m_Point.x()), double(event.m_Point.y()), 0, 0, 0, 0);
    ForceWindowUpdate();
    drawOutline = false;
    return true;
  }
  if (dropKind == kMaterialDrop || dropKind == kObjectStyleDrop || dropKind == kLightingStyleDrop) {
    frameHighlight(true);
    drawOutline = true;
    return true;
  }
  return false;
}

// With empty set, takes back the material this drag put in a dock; otherwise the dock keeps it.
// Either way the record is cleared, so a later drag cannot empty that dock.
void TorvaViewerWindow::forgetFilledDock(bool empty) {
  if (empty && filledDock >= 0)
    if (TorvaOptionsWindow* window = ViewerSetupWindow()) window->SetDockStyle(filledDock, nullptr);
  filledDock = -1;
}

// Ends the press begun by startChipDrag. Only a real drop reports the edited element to the object
// manager. The mode is reset last, after the manipulator has finished in chip mode, and goes to
// the start mode rather than the one before the drag.
void TorvaViewerWindow::endChipDrag(bool dropped) {
  viewer->MouseUp(Link::kProfileManip, false, false);
  if (dropped) {
    int element = -1, part = 0;
    viewer->PostMouseElementID(&element, &part);
    if (TorvaApp* app = GetApp()) app->objectManager.SetCurrentSplitsByElement(element, part, false);
  }
  viewer->SetProfileManipMode(viewer->GetStartProfileMode());
}

bool TorvaViewerWindow::DragTargetLeave(qrDragCtl*, const qrEvent&) {
  // Must run before dropKind is cleared, as that is the only sign that a press on the profile
  // manipulator is still open.
  if (dropKind == kChipDrop) endChipDrag(false);
  dropKind = kNoDrop;
  chipIndex = -1;
  ForceWindowUpdate();
  frameHighlight(false);
  forgetFilledDock(true);
  return true;
}

// Applies the dropped item by the kind recorded on entry, then selects its swatch alone in its bin
// and updates the Set-Up window. A missing manager skips the work but still counts as handled.
bool TorvaViewerWindow::DropTargetHit(qrDragCtl* drag, const qrEvent& event) {
  frameHighlight(false);
  // Copied so that the window is already out of its drag state while the managers below do their
  // work.
  const int kind = dropKind;
  dropKind = kNoDrop;
  TorvaApp* app = GetApp();
  TorvaOptionsWindow* window = ViewerSetupWindow();
  TorvaStyle* swatch = swatchOf(drag);
  qrRect client;
  GetClientRect(client);
  if (kind == kChipDrop) {
    endChipDrag(true);
  } else if (kind == kMaterialDrop && app && app->materialManager) {
    // The drop point in this window's coordinates.
    qrRect source, here;
    drag->GetWindowRectGlobal(&source);
    GetWindowRectGlobal(&here);
    // The event's point is relative to the drag source, so it goes to global coordinates and back
    // into this window's. A point (5, 5) in a source at (300, 200), with this window at (100, 50),
    // becomes (205, 155).
    const qrPoint point(event.m_Point.x() + source.Left() - here.Left(), event.m_Point.y() + source.Top() - here.Top());
    auto* material = dynamic_cast<TorvaMaterialStyle*>(swatch);
    app->materialManager->ApplyMaterialToObject(material, client, point);
    selectAlone(app->materialManager->bin, swatch);
    // Refreshes the material manager only when there is a primary object for it to reflect.
    if (app->objectManager.primaryObject()) app->materialManager->ObjectSelectionChanged();
    if (window) window->UpdateMaterialSelectionRight();
  } else if (kind == kObjectStyleDrop && app && app->objectStyleManager) {
    auto* style = dynamic_cast<TorvaObjectStyle*>(swatch);
    // The selection is tried first; only when that call answers false is the style offered to a
    // single object instead.
    if (!app->objectStyleManager->ApplyObjStyleToSelection(style, event.m_OptionDown))
      app->objectStyleManager->ApplyObjStyleToObject(style, client, event.m_Point);
    else if (app->materialManager)
      app->materialManager->ObjectSelectionChanged();
    selectAlone(app->objectStyleManager->bin, swatch);
    if (window) window->UpdateObjStyleSelection();
  } else if (kind == kLightingStyleDrop && app && app->lightingStyleManager) {
    app->lightingStyleManager->ApplyLightingStyle(dynamic_cast<TorvaLightingStyle*>(swatch), app->GetScene());
    selectAlone(app->lightingStyleManager->bin, swatch);
    if (window) window->UpdateLightingStyleSelection();
  }
  if (kind != kNoDrop) ForceWindowUpdate();
  // A dock filled on entering keeps its material.
  forgetFilledDock(false);
  chipIndex = -1;
  return true;
}
