// TorvaLightingStylesTabR: the Set-Up window's lighting-styles panel, a
// right-hand tab. It shows the lighting-style bin (saved sets of all the
// scene's lights) as five rows, each a swatch cell with the style's name
// and description beside it, and a scroll bar.
#pragma once

#include "ui/panels/TorvaTabBase.h"

class TorvaLightingStyle;
class TorvaSwatchCell;
class qrEditField;
class qrScrollbar;

class TorvaLightingStylesTabR : public TorvaTabBase {
 public:
  enum eControl : long {
    kScrollBarID = 11300,
    kFirstCellID = 11310,
    kFirstNameFieldID = 11320,
    kFirstDescriptionID = 11330,
  };
  // The Set-Up window's lighting-style swatch menu.
  enum eSwatchMenuItem : long {
    kSaveStyleItem = 10311,
    kApplyStyleItem = 10312,
    kDuplicateStyleItem = 10315,
    kDeleteSelectedItem = 10317,
    kClearBinItem = 10322,
  };
  static constexpr int kRows = 5;
  static constexpr long kRowHeight = 83;

  TorvaLightingStylesTabR(qrRect& rect, qrWindow* parent);
  ~TorvaLightingStylesTabR() override;

  void GetWinTypeName(char* buf) override;
  bool OnCommand(qrEvent& event) override;
  // A press outside the controls drops the bin's selection.
  bool OnMouseDown(qrEvent& event) override;

  // Fills the rows from the scroll position; an empty place empties its
  // fields.
  void SetupLightingStyleControls(bool redraw);
  // The range lets the last used row scroll up to the middle row.
  void ResetScrollBar();
  void UpdateLightingStyleSelection();
  // Redraws the fields of the row that shows the style (every row for null).
  void UpdateLightingStyleControls(TorvaLightingStyle* style);
  // The lighting-style swatch menu's choice (the event's code).
  void HandleSwatchMenu(qrEvent& event);

  TorvaSwatchCell* Cell(int row) const { return rows[row].cell; }
  qrEditField* NameField(int row) const { return rows[row].name; }
  qrEditField* DescriptionField(int row) const { return rows[row].description; }
  qrScrollbar* ScrollBar() const { return scrollBar; }

 private:
  struct Row {
    TorvaSwatchCell* cell = nullptr;
    qrEditField* name = nullptr;
    qrEditField* description = nullptr;
  };
  void renameFromField(int row, TorvaLightingStyle* style);
  void describeFromField(int row, TorvaLightingStyle* style);
  // The new style in the first free cell, selected alone and written.
  void saveNewStyle();

  Row rows[kRows];
  qrScrollbar* scrollBar = nullptr;
};
