// TorvaObjectStylesTabR: the Set-Up window's bin of object styles, a
// right-hand tab. It shows the swatches of the object-style manager's bin
// as 20 small cells, four to a row, or as five large cells, each with the
// swatch's name and notes beside it, and carries out the bin's "Swatch..."
// menu: saving the selected object's style, applying, unlinking and
// removing styles, duplicating, selecting unused and deleting swatches.
//
// The bin is one column: cell i shows the swatch at bin position
// first + i, where first follows the scroll bar (four positions a step with
// small cells, one with large cells). The tab keeps no swatches: every
// change of the bin ends with a refill of the cells.
#pragma once

#include <memory>

#include "core/qrArrayClass.h"
#include "ui/panels/TorvaTabBase.h"

class TorvaObjectStyle;
class TorvaSwatchCell;
class qrEditField;
class qrPictureButton;
class qrScrollbar;

class TorvaObjectStylesTabR : public TorvaTabBase {
 public:
  enum eControl : long {
    kScrollBarID = 11200,
    kFirstCellID = 11300,
    kFirstNameID = 11400,
    kFirstNotesID = 11500,
    kFirstUpdateID = 11600,
  };
  static constexpr int kCellCount = 20, kLargeCellCount = 5, kSmallColumns = 4, kShownRows = 5;
  static constexpr long kCellWidth = 74, kCellHeight = 83;
  // The faces of a cell's update button.
  static constexpr long kUpdatePicture = 20282, kUpdatePressedPicture = 20283;

  TorvaObjectStylesTabR(qrRect& rect, qrWindow* parent);
  ~TorvaObjectStylesTabR() override;

  void GetWinTypeName(char* buf) override;
  bool OnCommand(qrEvent& event) override;
  // A click on the background drops the bin's selection.
  bool OnMouseDown(qrEvent& event) override;
  // The chosen item of the bin's "Swatch..." menu, which the Set-Up window
  // holds (TorvaSetupWindow::eSwatchItem), is the event's code.
  virtual void HandleSwatchMenu(qrEvent& event);

  // Fills every cell from the bin at the scroll position.
  void SetupObjStyleControls(bool redraw);
  void ResetScrollBar();
  // The shown cells draw their selection frames again.
  void UpdateObjStyleSelection();
  // The cell showing the swatch (with its name and notes) drawn again, its
  // update button following the swatch; none: every button hidden and
  // every cell drawn again.
  void UpdateObjStyleControls(TorvaObjectStyle* swatch);
  // The swatch's update button among the first five cells follows its
  // needs-update flag.
  void ShowUpdateButton(TorvaObjectStyle* swatch);
  bool LargeCells() const { return largeCells; }
  // Switches between small and large cells, back at the first position.
  void ToggleNamesAndNotes();
  // The first bin position shown.
  int FirstShown();

  TorvaSwatchCell* Cell(int i) const { return cells[i]; }
  qrPictureButton* UpdateButton(int i) const { return updateButtons[i].get(); }
  qrEditField* NameField(int i) const { return nameFields[i].get(); }
  qrEditField* NotesField(int i) const { return notesFields[i].get(); }
  qrScrollbar* ScrollBar() const { return scrollBar.get(); }

 private:
  // Places the cells, buttons and fields for the layout.
  void layOut();
  // The cell's, name field's, notes field's or update button's index; -1
  // for any other control.
  static int indexOf(long id);
  void swatchCommand(qrEvent& event, int index);
  void renameFromField(TorvaObjectStyle& swatch, int index);
  void saveSelectedStyle(bool useDefaultScene);
  // Whether the layout shows cell i.
  bool shows(int i) const { return !largeCells || i < kLargeCellCount; }

  std::unique_ptr<TorvaSwatchCell> ownedCells[kCellCount];
  qrArrayClass<TorvaSwatchCell*> cells;
  std::unique_ptr<qrPictureButton> updateButtons[kCellCount];
  std::unique_ptr<qrEditField> nameFields[kLargeCellCount];
  std::unique_ptr<qrEditField> notesFields[kLargeCellCount];
  std::unique_ptr<qrScrollbar> scrollBar;
  bool largeCells = false;
};
