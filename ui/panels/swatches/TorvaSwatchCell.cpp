/*
 * Draws a swatch cell and passes swatches on by drag, drop and double click. Entering a cell may
 * set one of two highlight flags, painting reads them, and leaving or dropping clears them. Drops
 * and double clicks meet in HandOver, which picks the style manager by drag kind. Scrolling at a
 * bin's edge is paced by one clock shared by the cells, so moving on to another cell does not
 * speed it up.
 */
#include "ui/panels/swatches/TorvaSwatchCell.h"

#include <memory>

#include "app/TorvaApp.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/styles/TorvaLightManager.h"
#include "app/styles/TorvaLightingStyleManager.h"
#include "app/styles/TorvaMaterialManager.h"
#include "app/styles/TorvaObjectStyleManager.h"
#include "app/styles/TorvaSwatches.h"
#include "platform/toolbox/EventManager.h"
#include "ui/panels/TorvaPanelsLink.h"
#include "ui/toolkit/qrBrush.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrPaintDevice.h"
#include "ui/toolkit/qrPicture.h"

namespace {

// The frame's five rings, outside in, as interface colours.
using Ring = qrColor::eUIColor;
constexpr Ring kPlainPens[TorvaSwatchCell::kFrameWidth] = {
    qrColor::eUIText, qrColor::eUISelectionFrame, qrColor::eUILightShadow, qrColor::eUISelection, qrColor::eUIText};
constexpr Ring kRedPens[TorvaSwatchCell::kFrameWidth] = {qrColor::eUIBlack, qrColor::eUIRed, qrColor::eUIRed,
                                                         qrColor::eUIRed, qrColor::eUIBlack};
constexpr Ring kGreenPens[TorvaSwatchCell::kFrameWidth] = {qrColor::eUIBlack, qrColor::eUIGreen, qrColor::eUIGreen,
                                                           qrColor::eUIGreen, qrColor::eUIBlack};

// Milliseconds between two scroll steps of a drag held at a bin's edge,
// and when the bins last scrolled (one clock for every cell).
constexpr long kScrollInterval = 101;
// Far enough back that the first step passes the interval test: at 0 ms the gap is 1000000, well
// over 101. The smallest long would overflow in that subtraction.
constexpr long kLongAgo = -1000000;
long gLastScroll = kLongAgo;

long nowMs() { return static_cast<long>(TickCount() * 16.6667); }

// The badge, loaded once it can be.
qrPicture& badge() {
  static std::unique_ptr<qrPicture> picture;
  // A picture without width counts as not loaded and is replaced at the next call, so callers
  // should not keep the reference.
  if (!picture || picture->GetWidth() < 1) picture = std::make_unique<qrPicture>(TorvaSwatchCell::kMissingBadge);
  return *picture;
}

void fill(qrDevice& device, long left, long top, long right, long bottom, Ring colour) {
  qrColor c(colour);
  qrBrush brush(&c);
  qrRect rect(left, top, right, bottom);
  device.FillRect(rect, brush);
}

}  // namespace

TorvaSwatchCell::TorvaSwatchCell(qrRect& rect, qrWindow* parent, long commandId, eDragObjType kind,
                                 bool showSelectionState, bool replaces, bool inserts, bool leftRight)
    : qrDragCtl(rect, parent, "", commandId, kind),
      TorvaSwatchControl(static_cast<int>(commandId), static_cast<int>(kind)),
      showSelection(showSelectionState),
      dropReplaces(replaces),
      acceptsInsertion(inserts),
      insertLeftRight(leftRight) {
  // A drag held still over the bin's edge keeps scrolling it.
  SetMoveWhilePressed(true);
  DoWindowCreate();
}

// The swatch is borrowed, and null makes the cell empty. The base gets the same pointer with
// redraw off, leaving the one optional redraw to this method.
void TorvaSwatchCell::SetStyle(TorvaStyle* s, bool redraw) {
  swatch = s;
  TorvaSwatchControl::SetStyle(s, false);
  if (redraw) UpdateControl();
}

void TorvaSwatchCell::ShowSelection() {
  if (IsHidden()) return;
  qrPaintDevice device(this);
  DoShowSelection(&device);
}

// The swatch's own state wins over the drop highlight: 2 stays green even under a drag, and only
// state 0 lets the highlight turn the frame red. An empty cell, or one built without
// showSelection, counts as 0.
int TorvaSwatchCell::DoShowSelection(qrDevice* device) {
  const Ring* pens = kPlainPens;
  const int state = showSelection && swatch ? swatch->GetSelectionState() : 0;
  if (state == 1 || (state == 0 && dropHighlight))
    pens = kRedPens;
  else if (state == 2)
    pens = kGreenPens;
  qrRect ring;
  GetClientRect(ring);
  for (int i = 0; i < kFrameWidth; ++i) {
    qrColor colour(pens[i]);
    qrBrush brush(&colour);
    device->FrameRect(ring, brush);
    ring.SetLTRB(ring.Left() + 1, ring.Top() + 1, ring.Right() - 1, ring.Bottom() - 1);
  }
  return kFrameWidth;
}

bool TorvaSwatchCell::OnPaint(qrEvent&) {
  qrPaintDevice device(this);
  const long b = DoShowSelection(&device);
  qrRect client;
  GetClientRect(client);
  const long W = client.Width(), H = client.Height();
  const long w = W - 2 * b, h = H - 2 * b;
  if (!swatch) {
    fill(device, b, b, W - b, H - b, qrColor::eUIDarkShadow);
    return false;
  }
  // A side of 10 pixels or less is all frame, so no rendering of zero or negative size is
  // requested.
  if (w <= 0 || h <= 0) return false;
  if (insertionHighlight) {
    qrPicture* thumbnail = swatch->GetRendering(static_cast<int>(w), static_cast<int>(h));
    if (!thumbnail) return false;
    // The thumbnail slides aside and a dark-edged slot shows where the
    // dragged swatch would go.
    if (insertLeftRight) {
      // In a 70 by 70 cell the black slot spans 0 to 35 across, its grey inside 6 to 33, and the
      // 60-pixel thumbnail starts at 35, so its right part falls outside the cell.
      fill(device, 0, 0, W / 2, H, qrColor::eUIBlack);
      fill(device, b + 1, b + 1, W / 2 - 2, b + h - 1, qrColor::eUIDarkShadow);
      thumbnail->DrawToDevice(&device, W / 2, b);
    } else {
      fill(device, 0, 0, W, H / 2, qrColor::eUIBlack);
      fill(device, b + 1, b + 1, b + w - 1, H / 2 - 2, qrColor::eUIDarkShadow);
      thumbnail->DrawToDevice(&device, b, H / 2);
    }
    // Slot and thumbnail have both painted over the frame drawn at the start, so it is drawn again
    // on top.
    DoShowSelection(&device);
    return false;
  }
  qrPicture* thumbnail = swatch->GetRendering(static_cast<int>(w), static_cast<int>(h));
  if (!thumbnail) return false;
  thumbnail->DrawToDevice(&device, b, b);
  if (swatch->HasMissingComponents()) badge().DrawToDevice(&device, b - 1, thumbnail->GetHeight() - 2 * b);
  return false;
}

bool TorvaSwatchCell::DragTargetEnter(qrDragCtl* drag, const qrEvent&) {
  if (!drag || drag->GetDragKind() != GetDragKind()) return false;
  // An empty cell, or one that replaces, takes the drop whole and lights its frame. An occupied
  // cell that neither replaces nor inserts refuses the drag, with no flag changed.
  if (swatch && !dropReplaces) {
    if (!acceptsInsertion) return false;
    // Over its own cell nothing opens, yet the drop is taken.
    insertionHighlight = m_DragContents != reinterpret_cast<uintptr_t>(swatch);
  } else {
    dropHighlight = true;
  }
  UpdateControl();
  return true;
}

bool TorvaSwatchCell::DragTargetLeave(qrDragCtl*, const qrEvent&) {
  dropHighlight = insertionHighlight = false;
  UpdateControl();
  return true;
}

bool TorvaSwatchCell::DragTargetMove(qrDragCtl* drag, const qrEvent& event, bool&) {
  AutoScroll(drag, event.m_Point.y());
  return true;
}

void TorvaSwatchCell::AutoScroll(qrDragCtl* drag, long y) {
  const long kind = GetDragKind();
  if (!drag || drag->GetDragKind() != kind) return;
  const long now = nowMs();
  if (now - gLastScroll < kScrollInterval) return;
  // Row -1 matches no edge below, so a position left unfilled scrolls nothing.
  int row = -1, col = -1;
  GetDisplayPos(&row, &col);
  TorvaPanelsLink& link = TorvaPanelsLink::Current();
  bool back = false, on = false;
  switch (kind) {
    case eDragMaterialSwatch:
    case eDragLightSwatch:
      back = row == 0 && y < 16;
      on = row == 2 && y >= 45;
      break;
    case eDragLightingStyleSwatch:
      back = row == 0 && y < 16;
      on = row == 4 && y >= 68;
      break;
    case eDragObjectStyleSwatch:
      if (link.SmallObjectStyleCells()) {
        back = row >= 0 && row <= 3 && y < 16;
        on = row >= 16 && row <= 19 && y >= 68;
      } else {
        back = row == 0 && y < 16;
        on = row == 4 && y >= 68;
      }
      break;
    default: return;
  }
  // The clock restarts even when the drag is not at an edge. A material held over row 2 at y 50
  // scrolls on one step, but if it was checked 40 ms earlier at y 30, the step waits until 101 ms
  // after that check.
  gLastScroll = now;
  if (back || on) link.ScrollBin(static_cast<int>(kind), back ? -1 : 1);
}

bool TorvaSwatchCell::DropTargetHit(qrDragCtl* drag, const qrEvent& event) {
  dropHighlight = insertionHighlight = false;
  bool taken = false;
  // The cast turns away drags from other controls, and a null drag too, before the kind is read.
  // The redraw follows either way, so a refused drop also loses its highlight.
  auto* source = dynamic_cast<TorvaSwatchCell*>(drag);
  if (source && drag->GetDragKind() == GetDragKind()) taken = HandOver(source, this, event.m_OptionDown);
  UpdateControl();
  return taken;
}

bool TorvaSwatchCell::OnDoubleClick(qrEvent& event) {
  m_DragContents = GetWhatWeAreDragging();
  HandOver(this, nullptr, event.m_OptionDown);
  return true;
}

// The kind read is this cell's own, which fits both callers: a drop has already matched the
// source's kind, and on a double click the source is this cell. A missing manager gives false.
bool TorvaSwatchCell::HandOver(TorvaSwatchCell* source, TorvaSwatchCell* target, bool option) {
  TorvaApp* app = GetApp();
  if (!app) return false;
  switch (GetDragKind()) {
    case eDragMaterialSwatch: return app->materialManager && app->materialManager->HandleMatDrag(source, target);
    case eDragObjectStyleSwatch:
      return app->objectStyleManager && app->objectStyleManager->HandleStyleDrag(source, target, option);
    case eDragLightSwatch: return app->lightManager && app->lightManager->HandleStyleDrag(source, target);
    case eDragLightingStyleSwatch:
      return app->lightingStyleManager && app->lightingStyleManager->HandleStyleDrag(source, target);
    default: return false;
  }
}

bool TorvaSwatchCell::OnMouseDown(qrEvent& event) {
  qrRect client;
  GetClientRect(client);
  qrPicture& mark = badge();
  // The hit area is the lower left corner, as high as the badge and 5 pixels wider, tested before
  // the drag code sees the press.
  const bool onBadge =
      event.m_Point.x() <= mark.GetWidth() + 5 && event.m_Point.y() >= client.Height() - mark.GetHeight();
  if (swatch && onBadge && swatch->HasMissingComponents()) {
    // The press is the repair offer's; no drag starts.
    OfferRepair();
    return true;
  }
  return qrDragCtl::OnMouseDown(event);
}

void TorvaSwatchCell::OfferRepair() {
  TorvaApp* app = GetApp();
  TorvaSceneManager* files = app ? app->GetSceneManager() : nullptr;
  const bool material = GetDragKind() == eDragMaterialSwatch;
  if (!files || (!material && GetDragKind() != eDragObjectStyleSwatch)) return;
  TorvaStyle* shown = swatch;
  qrArrayClass<SceneMember*> missing;
  shown->GetMissingImageFiles(missing);
  const int answer = files->LoadMissingComponents(missing, material ? "Material" : "Object Style");
  TorvaPanelsLink& link = TorvaPanelsLink::Current();
  // Answer 1 marks the thumbnail stale before the bin is refilled, 2 deletes the swatch, and
  // anything else leaves without saving.
  if (answer == 1) {
    shown->SetRenderingDirty(true);
    if (auto* objectStyle = dynamic_cast<TorvaObjectStyle*>(shown)) objectStyle->SetNeedsUpdate(true);
    link.RefillBin(static_cast<int>(GetDragKind()));
  } else if (answer == 2) {
    // The delete call takes no swatch, so the pressed one is put in the bin's selection first. The
    // pointer may be dead afterwards and is not used again.
    if (material && app->materialManager) {
      app->materialManager->bin->SetSelection(static_cast<TorvaMaterialStyle*>(shown), false);
      link.SelectionChanged(eDragMaterialSwatch);
      app->materialManager->DeleteMaterialBin(true, true);
    } else if (!material && app->objectStyleManager) {
      app->objectStyleManager->bin->SetSelection(static_cast<TorvaObjectStyle*>(shown), false);
      app->objectStyleManager->DeleteStyleBin(true, true);
    }
    link.RefillBin(static_cast<int>(GetDragKind()));
  } else {
    return;
  }
  if (material)
    files->SaveMaterialSwatches(nullptr, false, false);
  else
    files->SaveObjectStyleSwatches(nullptr, false, false);
}

TorvaSwatchCell* TorvaSwatchCell::GetControlAtLocation(qrArrayClass<TorvaSwatchCell*>& cells, int row, int col) {
  for (int i = 0; i < cells.count; ++i) {
    int r = -1, c = -1;
    cells.data[i]->GetDisplayPos(&r, &c);
    if (r == row && c == col) return cells.data[i];
  }
  return nullptr;
}

// Passing null finds the first empty cell. The list entries themselves must not be null, as they
// are dereferenced unchecked.
TorvaSwatchCell* TorvaSwatchCell::GetControlWithStyle(qrArrayClass<TorvaSwatchCell*>& cells, TorvaStyle* s) {
  for (int i = 0; i < cells.count; ++i)
    if (cells.data[i]->GetStyle() == s) return cells.data[i];
  return nullptr;
}

void TorvaSwatchCell::ResetScrollClock() { gLastScroll = kLongAgo; }
