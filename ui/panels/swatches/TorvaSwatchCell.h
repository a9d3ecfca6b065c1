// TorvaSwatchCell: one cell of the Set-Up window's panels that shows a
// swatch: a bin cell, a material dock, the edited material or the active
// light. It draws the swatch's thumbnail inside a five-pixel frame that
// shows the selection, marks swatches with missing image files, drags a
// swatch to another cell of its kind (scrolling the bin when held at its
// edge) and hands every drop and double click to the style manager of its
// kind, which sees it as a TorvaSwatchControl.
#pragma once

#include <cstdint>

#include "app/styles/TorvaSwatchControl.h"
#include "core/qrArrayClass.h"
#include "ui/toolkit/qrDragCtl.h"

class qrDevice;
class qrPen;

class TorvaSwatchCell : public qrDragCtl, public TorvaSwatchControl {
 public:
  // The frame's width in pixels.
  static constexpr int kFrameWidth = 5;
  // The badge on swatches with missing image files.
  static constexpr long kMissingBadge = 20850;

  // showSelection: the frame shows the selection state; dropReplaces: a
  // drop onto an occupied cell replaces its swatch (single cells);
  // acceptsInsertion: a drop onto an occupied cell inserts before it (bin
  // cells); insertLeftRight: the insertion gap opens on the left, else at
  // the top.
  TorvaSwatchCell(qrRect& rect, qrWindow* parent, long commandId, eDragObjType kind, bool showSelection,
                  bool dropReplaces, bool acceptsInsertion, bool insertLeftRight);
  ~TorvaSwatchCell() override = default;

  using qrDragCtl::GetDragKind;

  void SetStyle(TorvaStyle* swatch, bool redraw) override;
  TorvaStyle* GetStyle() const override { return swatch; }
  bool GetCopyFlag() const override { return GetOptionAtPress(); }
  void SetInsertLeftRight(bool on) { insertLeftRight = on; }
  // Redraws the frame alone (nothing while the cell is hidden).
  void ShowSelection() override;
  void UpdateControl() override { qrDragCtl::UpdateControl(); }
  // Draws the frame; answers its width.
  int DoShowSelection(qrDevice* device);

  bool IsOkToDrag() override { return swatch != nullptr; }
  uintptr_t GetWhatWeAreDragging() override { return reinterpret_cast<uintptr_t>(swatch); }
  bool DragTargetEnter(qrDragCtl* drag, const qrEvent& event) override;
  bool DragTargetLeave(qrDragCtl* drag, const qrEvent& event) override;
  bool DragTargetMove(qrDragCtl* drag, const qrEvent& event, bool& accepted) override;
  bool DropTargetHit(qrDragCtl* drag, const qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;
  bool OnMouseDown(qrEvent& event) override;
  bool OnDoubleClick(qrEvent& event) override;

  bool HasDropHighlight() const { return dropHighlight; }
  bool HasInsertionHighlight() const { return insertionHighlight; }

  // The first cell of the list at that display position, or none.
  static TorvaSwatchCell* GetControlAtLocation(qrArrayClass<TorvaSwatchCell*>& cells, int row, int col);
  // The first cell of the list showing that swatch, or none.
  static TorvaSwatchCell* GetControlWithStyle(qrArrayClass<TorvaSwatchCell*>& cells, TorvaStyle* swatch);
  // Forgets when the bins last scrolled (a new drag session in the tests).
  static void ResetScrollClock();

 private:
  // The manager of this cell's kind takes the drop (or, without a target,
  // the double click); its answer.
  bool HandOver(TorvaSwatchCell* source, TorvaSwatchCell* target, bool option);
  // Scrolls the bin one step when the drag rests at its edge.
  void AutoScroll(qrDragCtl* drag, long y);
  // A press on the missing-files badge: repair, delete or leave the swatch.
  void OfferRepair();

  bool showSelection;
  bool dropReplaces;
  bool acceptsInsertion;
  bool insertLeftRight;
  bool dropHighlight = false;
  bool insertionHighlight = false;
  TorvaStyle* swatch = nullptr;
};
