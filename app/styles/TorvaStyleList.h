// TorvaStyleList: the ordered swatches of one bin, which the Set-Up window
// shows as a grid of cells. The list owns its swatches; each swatch keeps
// its own cell (row, column), -1 for a swatch kept in the list but not
// shown. One template serves the four swatch kinds.
#pragma once

#include <algorithm>
#include <cstring>
#include <new>
#include <ostream>

#include "core/Failure.h"
#include "core/NameTag.h"
#include "core/qrArrayClass.h"

class SceneX;

template <class T>
class TorvaStyleList : public qrArrayClass<T*> {
  using List = qrArrayClass<T*>;

 public:
  // A cell of the grid.
  struct Cell {
    int row = -1, col = -1;
    bool operator==(const Cell& o) const { return row == o.row && col == o.col; }
    friend void PrintTo(const Cell& c, std::ostream* os) { *os << "(" << c.row << "," << c.col << ")"; }
  };

  explicit TorvaStyleList(int columnCount) : columns(columnCount) {}
  ~TorvaStyleList() { ClearList(); }
  TorvaStyleList(const TorvaStyleList&) = delete;
  TorvaStyleList& operator=(const TorvaStyleList&) = delete;

  int GetColumns() const { return columns; }
  int GetRows() const { return rows; }
  int GetSelectedCount() const { return selectedCount; }

  // Entry i, null at or beyond the count.
  T* GetListStyle(int i) const { return i >= 0 && i < this->count ? this->data[i] : nullptr; }

  // Destroys every swatch and empties the list; nothing is left placed or
  // selected, so the rows and the selected count become 0.
  void ClearList() {
    // The count drops first: a swatch's destructor may look at its bin.
    const int n = this->count;
    T** entries = this->data;
    this->count = 0;
    for (int i = 0; i < n; ++i) delete entries[i];
    rows = 0;
    selectedCount = 0;
  }

  void ClearSelection() {
    for (int i = 0; i < this->count; ++i) this->data[i]->SetUnselected();
    selectedCount = 0;
  }

  // Selection by click; with extra the swatch toggles in the extra
  // selection (the first one selected is the main selection).
  void SetSelection(T* style, bool extra) {
    if (!extra) ClearSelection();
    if (!style) return;
    if (!extra) {
      style->SetMainSelection();
      selectedCount = 1;
    } else if (style->GetSelectionState() != 0) {
      style->SetUnselected();
      if (selectedCount > 0) --selectedCount;
    } else {
      if (selectedCount > 0)
        style->SetExtraSelection();
      else
        style->SetMainSelection();
      ++selectedCount;
    }
  }

  // 1 + the largest row of any entry (0 when none is placed), stored.
  int RecalcRowCount() {
    int largest = -1;
    for (int i = 0; i < this->count; ++i) largest = std::max(largest, this->data[i]->GetRow());
    rows = largest + 1;
    return rows;
  }

  // The first entry in a cell; null for an empty cell or one outside the
  // grid.
  T* GetStyleForPos(int row, int col) const {
    if (row < 0 || col < 0) return nullptr;
    for (int i = 0; i < this->count; ++i)
      if (this->data[i]->GetRow() == row && this->data[i]->GetCol() == col) return this->data[i];
    return nullptr;
  }

  // The first free cell row by row; a new row when all are taken.
  void FindEmptySlot(int& row, int& col) const {
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c)
        if (!GetStyleForPos(r, c)) {
          row = r;
          col = c;
          return;
        }
    row = rows;
    col = 0;
  }

  // The cell after the last occupied one (row by row); (0, 0) when no cell
  // is occupied.
  void FindLastEmptySlot(int& row, int& col) const {
    Cell last{-1, -1};
    for (int i = 0; i < this->count; ++i) {
      const Cell at = cellOf(this->data[i]);
      if (placed(at) && before(last, at)) last = at;
    }
    if (!placed(last)) {
      row = col = 0;
      return;
    }
    const Cell next = forward(last);
    row = next.row;
    col = next.col;
  }

  // The first entry whose name equals the tag's current name exactly.
  T* GetNamedStyle(const NameTag& name, int* index = nullptr) const { return GetNamedStyle(name.name(), index); }
  // The entry named exactly so (null when none).
  T* GetNamedStyle(const char* name, int* index = nullptr) const {
    if (!name) return nullptr;
    for (int i = 0; i < this->count; ++i) {
      const char* own = this->data[i]->GetName();
      if (own && std::strcmp(own, name) == 0) {
        if (index) *index = i;
        return this->data[i];
      }
    }
    return nullptr;
  }

  // Removes that entry (by address) and destroys it.
  void DeleteItem(T* style) {
    const int i = indexOf(style);
    if (i < 0) return;
    if (style->GetSelectionState() != 0 && selectedCount > 0) --selectedCount;
    this->del(i, 1, false);
    delete style;
  }

  // Places a swatch: into a cell (its occupant leaves the grid), at the
  // first free cell (-2), or out of the grid (-1). A swatch of a name the
  // list holds re-binds that entry instead of being added, and that entry
  // takes the cell (at -2 it keeps the cell it has): the incoming swatch
  // then stays its caller's (answers false); true when the list took the
  // incoming swatch or moved it.
  bool AddStyle(T* style, int row, int col) {
    if (!style) return false;
    T* existing = GetNamedStyle(style->GetNameTag());
    T* placedOne = existing ? existing : style;
    if (row == kFirstFree || col == kFirstFree) {
      if (existing && placed(cellOf(existing))) {
        row = existing->GetRow();
        col = existing->GetCol();
      } else {
        FindEmptySlot(row, col);
      }
    }
    if (row >= 0 && col >= 0) {
      T* occupant = GetStyleForPos(row, col);
      if (occupant && occupant != placedOne) occupant->SetBinPosition(kNoCell, kNoCell);
    }
    if (!existing) this->add(style);
    if (existing && existing != style) existing->SetNameTag(style->GetNameTag(), nullptr);
    placedOne->SetBinPosition(row, col);
    RecalcRowCount();
    return placedOne == style;
  }

  // A copy of a swatch (copy mode 5, next unique name when taken) added at
  // the first free cell or out of the grid; answers the copy (or, should
  // the bin already hold the copy's name, that entry).
  T* DuplicateStyle(T* style, bool firstFree) {
    T* copy = new (std::nothrow) T(style->GetScene(), style, style->GetName(), 5);
    if (!copy) throw Failure::allocation("copy of a swatch");
    const int at = firstFree ? kFirstFree : kNoCell;
    if (AddStyle(copy, at, at)) return copy;
    T* kept = GetNamedStyle(copy->GetNameTag());
    delete copy;
    return kept;
  }

  // The first entry in list order that is the main selection.
  T* GetMainSelection() const {
    for (int i = 0; i < this->count; ++i)
      if (this->data[i]->GetSelectionState() == 1) return this->data[i];
    return nullptr;
  }

  // A copy of every selected entry, in list order, each at the first free
  // cell and unselected. A copy that fails escapes; the copies made before
  // stay in the bin.
  qrArrayClass<T*> DuplicateSelection() {
    qrArrayClass<T*> copies;
    qrArrayClass<T*> sources;
    for (int i = 0; i < this->count; ++i)
      if (this->data[i]->GetSelectionState() != 0) sources.add(this->data[i]);
    for (int i = 0; i < sources.count; ++i) {
      T* copy = DuplicateStyle(sources.data[i], true);
      copy->SetUnselected();
      copies.add(copy);
    }
    return copies;
  }

  // Selects exactly the entries whose extrusion style nothing in its scene
  // depends on (object-style bins): the first main, the others extra.
  void SelectUnused() {
    SetSelection(nullptr, false);
    for (int i = 0; i < this->count; ++i) {
      T* entry = this->data[i];
      auto* style = entry->GetObjectXStyle();
      auto* owner = style ? dynamic_cast<SceneX*>(style->scene()) : nullptr;
      if (!owner) continue;
      // The swatch's own lock would make every style look used.
      const bool wasLocked = style->locked;
      style->locked = false;
      const bool used = owner->isDependent(style);
      style->locked = wasLocked;
      if (!used) SetSelection(entry, true);
    }
  }

  // Reads every entry's name in list order; changes nothing.
  void ViewList() const {
    for (int i = 0; i < this->count; ++i) static_cast<void>(this->data[i]->GetName());
  }

  // Orders the entries by cell; unplaced entries follow in the order they
  // had (a stable order, so that a sort never reshuffles them).
  void SortList() {
    std::stable_sort(this->data, this->data + this->count, [](const T* a, const T* b) {
      const Cell ca = cellOf(a), cb = cellOf(b);
      if (placed(ca) != placed(cb)) return placed(ca);
      return placed(ca) && before(ca, cb);
    });
  }

  // Closes the holes of the grid, keeping the order, then sorts.
  void CompressBin() {
    bool hole = false;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        T* style = GetStyleForPos(r, c);
        if (!style) {
          hole = true;
        } else if (hole) {
          int freeRow = 0, freeCol = 0;
          FindEmptySlot(freeRow, freeCol);
          style->SetBinPosition(freeRow, freeCol);
        }
      }
    RecalcRowCount();
    SortList();
  }

  // Moves the bin's swatch of the given swatch's name (the given swatch
  // itself when the bin has none of that name, which is then inserted) to
  // the start of the list and to cell (0, 0); every other placed swatch is
  // laid out again behind it in list order, swatches waiting for a cell
  // (-2) too. The swatch-file readers put each swatch read there, last
  // first, so the bin ends in the index file's order. A given swatch that
  // the bin did not take stays its caller's. Answers the row count.
  int MoveToStart(T* style) {
    if (!style) return rows;
    int index = -1;
    T* moving = GetNamedStyle(style->GetNameTag(), &index);
    if (moving)
      this->del(index, 1, false);
    else
      moving = style;
    this->insert(moving, -1);
    for (int i = 0; i < this->count; ++i)
      if (this->data[i]->GetRow() >= 0) this->data[i]->SetBinPosition(kFirstFree, kFirstFree);
    moving->SetBinPosition(0, 0);
    for (int i = 0; i < this->count; ++i) {
      T* entry = this->data[i];
      if (entry->GetRow() != kFirstFree) continue;
      int r = 0, c = 0;
      FindLastEmptySlot(r, c);
      entry->SetBinPosition(r, c);
    }
    return RecalcRowCount();
  }

  // An insertion by drag: going from the last placed cell backwards, every
  // entry with a cell moves one cell forward (the next column, or column 0
  // of the next row), until the target has moved. Answers the target's
  // former cell ((-1, -1) and nothing moves when the target is not a placed
  // entry of the list); `dragged`, when given, receives the dragged
  // swatch's cell after the shift (moved or not; (-1, -1) when it is not
  // in the list).
  Cell ShiftForwardThrough(T* target, T* draggedStyle, Cell* dragged) {
    if (dragged) *dragged = indexOf(draggedStyle) >= 0 ? cellOf(draggedStyle) : Cell{};
    if (indexOf(target) < 0 || !placed(cellOf(target))) return {};
    qrArrayClass<T*> order;
    for (int i = 0; i < this->count; ++i)
      if (placed(cellOf(this->data[i]))) order.add(this->data[i]);
    std::stable_sort(order.data, order.data + order.count,
                     [](const T* a, const T* b) { return before(cellOf(b), cellOf(a)); });
    const Cell former = cellOf(target);
    for (int i = 0; i < order.count; ++i) {
      T* entry = order.data[i];
      const Cell next = forward(cellOf(entry));
      entry->SetBinPosition(next.row, next.col);
      if (entry == draggedStyle && dragged) *dragged = next;
      if (entry == target) break;
    }
    return former;
  }

 private:
  static constexpr int kNoCell = -1;
  static constexpr int kFirstFree = -2;

  static Cell cellOf(const T* style) { return {style->GetRow(), style->GetCol()}; }
  static bool placed(const Cell& c) { return c.row >= 0 && c.col >= 0; }
  // Row by row order of cells.
  static bool before(const Cell& a, const Cell& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; }
  Cell forward(const Cell& c) const { return c.col < columns - 1 ? Cell{c.row, c.col + 1} : Cell{c.row + 1, 0}; }
  int indexOf(const T* style) const {
    for (int i = 0; i < this->count; ++i)
      if (this->data[i] == style) return i;
    return -1;
  }

  int rows = 0;
  int columns;
  int selectedCount = 0;
};
