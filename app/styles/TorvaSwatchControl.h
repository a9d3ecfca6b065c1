// TorvaSwatchControl: what the style managers ask of a swatch cell of the
// Set-Up window (a bin cell, a material dock or an editor). The cells on
// screen are the panels' TorvaSwatchCell (ui/panels/swatches), which
// derives from this; the managers see only this part, so that they run
// (and are tested) without windows.
#pragma once

class TorvaStyle;

class TorvaSwatchControl {
 public:
  // Drag kinds of the swatch cells.
  enum eDragKind { kMaterialDrag = 1, kObjectStyleDrag = 3, kLightingStyleDrag = 4, kLightDrag = 5 };

  TorvaSwatchControl(int id, int kind) : identifier(id), dragKind(kind) {}
  virtual ~TorvaSwatchControl() = default;

  int GetID() const { return identifier; }
  int GetDragKind() const { return dragKind; }
  virtual TorvaStyle* GetStyle() const { return style; }
  // Shows a swatch (null: an empty cell); redraws when asked.
  virtual void SetStyle(TorvaStyle* s, bool /*redraw*/) { style = s; }
  // The cell's place in the visible part of its bin; (-1, -1) outside a
  // bin (docks and editors).
  virtual void GetDisplayPos(int* row, int* col) const {
    *row = displayRow;
    *col = displayCol;
  }
  void SetDisplayPos(int row, int col) {
    displayRow = row;
    displayCol = col;
  }
  // The copy modifier as it was at mouse-down.
  virtual bool GetCopyFlag() const { return copyFlag; }
  void SetCopyFlag(bool on) { copyFlag = on; }
  virtual void ShowSelection() {}
  virtual void UpdateControl() {}

 private:
  int identifier;
  int dragKind;
  TorvaStyle* style = nullptr;
  int displayRow = -1, displayCol = -1;
  bool copyFlag = false;
};
