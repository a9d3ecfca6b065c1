// TorvaStyleList: the ordered swatches of one bin, which the Set-Up window
// shows as a grid of cells. The list owns its swatches; each swatch keeps
// its own cell (row, column), -1 for a swatch kept in the list but not
// shown. One template serves the four swatch kinds.
#pragma once

#include "core/NameTag.h"
#include "core/qrArrayClass.h"

template <class T>
class TorvaStyleList : public qrArrayClass<T*> {
 public:
  // A cell of the grid.
  struct Cell {
    int row = -1, col = -1;
  };

  explicit TorvaStyleList(int columns) : columns(columns) {}
  ~TorvaStyleList() { ClearList(); }
  TorvaStyleList(const TorvaStyleList&) = delete;
  TorvaStyleList& operator=(const TorvaStyleList&) = delete;

  int GetColumns() const { return columns; }
  int GetRows() const { return rows; }
  int GetSelectedCount() const { return selectedCount; }

  // Entry i, null at or beyond the count.
  T* GetListStyle(int i) const { return nullptr; }
  // Destroys every swatch and empties the list (rows and selected count
  // stay as they are).
  void ClearList() {}
  void ClearSelection() {}
  // Selection by click; with extra the swatch toggles in the extra
  // selection (the first one selected is the main selection).
  void SetSelection(T* style, bool extra) {}
  // 1 + the largest row of any entry (0 when none is placed), stored.
  int RecalcRowCount() { return 0; }
  T* GetStyleForPos(int row, int col) const { return nullptr; }
  // The first free cell row by row; a new row when all are taken.
  void FindEmptySlot(int& row, int& col) const {}
  T* GetNamedStyle(const NameTag& name, int* index = nullptr) const { return nullptr; }
  // The entry named exactly so (null when none).
  T* GetNamedStyle(const char* name, int* index = nullptr) const { return nullptr; }
  // Removes that entry (by address) and destroys it.
  void DeleteItem(T* style) {}
  // Places a swatch: into a cell (its occupant leaves the grid), at the
  // first free cell (-2), or out of the grid (-1). A swatch of a name the
  // list holds re-binds that entry instead of being added: the incoming
  // swatch then stays its caller's (answers false); true when the list took
  // the incoming swatch or moved it.
  bool AddStyle(T* style, int row, int col) { return false; }
  // A copy of a swatch (copy mode 5, next unique name when taken) added at
  // the first free cell or out of the grid; answers the copy.
  T* DuplicateStyle(T* style, bool firstFree) { return nullptr; }
  // Orders the entries by cell; unplaced entries follow.
  void SortList() {}
  // Closes the holes of the grid, keeping the order, then sorts.
  void CompressBin() {}
  // Moves an entry to the start of the list: the swatch-file readers put
  // each swatch read there, so the bin ends in the index file's order.
  void MoveToStart(T* style) {}
  // An insertion by drag: going from the last entry backwards, every entry
  // with a cell moves one cell forward (the next column, or column 0 of the
  // next row), until the target has moved. Answers the target's former
  // cell; `dragged` receives the dragged swatch's new cell when it moved.
  Cell ShiftForwardThrough(T* target, T* draggedStyle, Cell* dragged) { return {}; }

 private:
  int rows = 0;
  int columns;
  int selectedCount = 0;
};
