#include "app/styles/TorvaStyleList.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

class Scene;

// The least a swatch needs to live in a bin: a name tag, a cell, a
// selection state and the lock its member would get while it has a cell.
class FakeSwatch {
 public:
  static Registry names;

  FakeSwatch(const char* name, std::set<std::string>* goneSet = nullptr) : tag(&names, name), gone(goneSet) {}
  // The copying constructor of the swatch kinds: copy mode 5 gives the
  // copy the next free name.
  FakeSwatch(Scene*, FakeSwatch* source, const char* name, int mode) : tag(&names, name), gone(source->gone) {
    if (mode == 5) tag = NameTag(&names, (std::string(name) + ".1").c_str());
  }
  ~FakeSwatch() {
    if (gone) gone->insert(GetName());
  }

  Scene* GetScene() const { return nullptr; }
  const char* GetName() const { return tag.name(); }
  NameTag& GetNameTag() { return tag; }
  void SetNameTag(const NameTag& t, Scene*) { tag = t; }
  int GetSelectionState() const { return selection; }
  int GetRow() const { return row; }
  int GetCol() const { return col; }
  void SetBinPosition(int r, int c) {
    row = r;
    col = c;
    locked = r >= 0 && c >= 0;
  }
  void SetMainSelection() { selection = 1; }
  void SetExtraSelection() { selection = 2; }
  void SetUnselected() { selection = 0; }

  NameTag tag;
  int row = -2, col = -2;
  int selection = 0;
  bool locked = false;
  std::set<std::string>* gone;
};

Registry FakeSwatch::names(31);

using Bin = TorvaStyleList<FakeSwatch>;
using Cell = Bin::Cell;

// Entries as "name:row,col", in list order; appended without AddStyle so
// that a case starts from exactly the layout it names.
void fill(Bin& bin, const std::string& layout, std::set<std::string>* gone = nullptr) {
  std::istringstream in(layout);
  for (std::string item; in >> item;) {
    const size_t colon = item.find(':'), comma = item.find(',');
    auto* s = new FakeSwatch(item.substr(0, colon).c_str(), gone);
    s->SetBinPosition(std::stoi(item.substr(colon + 1, comma - colon - 1)), std::stoi(item.substr(comma + 1)));
    bin.add(s);
  }
  bin.RecalcRowCount();
}

std::string layoutOf(const Bin& bin) {
  std::string out;
  for (int i = 0; i < bin.count; ++i) {
    const FakeSwatch* s = bin.GetListStyle(i);
    out += (out.empty() ? "" : " ") + std::string(s->GetName()) + ":" + std::to_string(s->row) + "," +
           std::to_string(s->col);
  }
  return out;
}

FakeSwatch* named(const Bin& bin, const char* name) { return bin.GetNamedStyle(name); }

// The first free cell (a new row when all are taken) and the cell after the
// last occupied one.
TEST(TorvaStyleList, FreeCellSearches) {
  struct Case {
    int columns;
    const char* layout;
    Cell firstFree, afterLast;
  } cases[] = {
      {5, "A:0,0 B:0,1 C:0,2 D:0,3 E:0,4 F:1,0", {1, 1}, {1, 1}},
      {5, "A:0,0 B:0,1 C:0,2 D:0,3 E:0,4 F:1,0 G:1,1 H:1,2 I:1,3 J:1,4", {2, 0}, {2, 0}},
      {5, "A:0,0 B:0,1 D:0,3", {0, 2}, {0, 4}},
      {5, "A:0,0 E:0,4", {0, 1}, {1, 0}},
      {1, "A:0,0 C:2,0", {1, 0}, {3, 0}},
      {5, "", {0, 0}, {0, 0}},
      // Swatches out of the grid take no cell.
      {5, "U:-1,-1 V:-1,-1", {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    Bin bin(c.columns);
    fill(bin, c.layout);
    Cell found{-9, -9};
    bin.FindEmptySlot(found.row, found.col);
    EXPECT_EQ(found, c.firstFree) << c.layout;
    bin.FindLastEmptySlot(found.row, found.col);
    EXPECT_EQ(found, c.afterLast) << c.layout;
  }
}

TEST(TorvaStyleList, RowsCountPlacedSwatchesOnly) {
  struct Case {
    const char* layout;
    int rows;
  } cases[] = {{"", 0}, {"U:-1,-1", 0}, {"W:-2,-2", 0}, {"A:0,3 U:-1,-1", 1}, {"U:-1,-1 A:3,0 B:1,0", 4}};
  for (const Case& c : cases) {
    Bin bin(5);
    fill(bin, c.layout);
    EXPECT_EQ(bin.RecalcRowCount(), c.rows) << c.layout;
    EXPECT_EQ(bin.GetRows(), c.rows) << c.layout;
  }
}

TEST(TorvaStyleList, LookUpsAnswerNullOutsideTheList) {
  Bin bin(5);
  fill(bin, "A:0,0 U:-1,-1");
  EXPECT_EQ(bin.GetListStyle(0), named(bin, "A"));
  EXPECT_EQ(bin.GetListStyle(2), nullptr);
  EXPECT_EQ(bin.GetListStyle(-1), nullptr);
  EXPECT_EQ(bin.GetStyleForPos(0, 0), named(bin, "A"));
  EXPECT_EQ(bin.GetStyleForPos(0, 1), nullptr);
  // A swatch out of the grid is in no cell.
  EXPECT_EQ(bin.GetStyleForPos(-1, -1), nullptr);
  int index = -1;
  EXPECT_EQ(bin.GetNamedStyle(NameTag(&FakeSwatch::names, "U"), &index), named(bin, "U"));
  EXPECT_EQ(index, 1);
  // Names compare exactly.
  EXPECT_EQ(bin.GetNamedStyle("u"), nullptr);
  EXPECT_EQ(bin.GetNamedStyle("A "), nullptr);
}

// Clicks on swatches, with or without the extra modifier; after each the
// selection states in list order and the count.
TEST(TorvaStyleList, ClicksBuildTheMainAndExtraSelections) {
  Bin bin(5);
  fill(bin, "A:0,0 B:0,1 C:0,2");
  struct Click {
    const char* name;  // null: a click beside every swatch
    bool extra;
    const char* states;
    int count;
  } clicks[] = {
      {"A", false, "100", 1},
      {"B", true, "120", 2},
      {"C", true, "122", 3},
      // Extra-clicking the main one unselects it; the others stay extra.
      {"A", true, "022", 2},
      {"B", true, "002", 1},
      // Toggling in again while one is selected joins the extra selection.
      {"A", true, "202", 2},
      {"B", false, "010", 1},
      {nullptr, true, "010", 1},
      {nullptr, false, "000", 0},
      // The first one toggled into an empty selection is the main one.
      {"C", true, "001", 1},
  };
  for (const Click& c : clicks) {
    bin.SetSelection(c.name ? named(bin, c.name) : nullptr, c.extra);
    std::string states;
    for (int i = 0; i < bin.count; ++i) states += std::to_string(bin.GetListStyle(i)->selection);
    EXPECT_EQ(states, c.states) << (c.name ? c.name : "-") << (c.extra ? " extra" : "");
    EXPECT_EQ(bin.GetSelectedCount(), c.count) << (c.name ? c.name : "-") << (c.extra ? " extra" : "");
  }
}

// AddStyle of a new swatch named `name` at (row, col).
TEST(TorvaStyleList, AddStylePlacesRebindsAndMovesOccupantsOut) {
  struct Case {
    const char* what;
    const char* layout;
    const char* name;
    int row, col;
    const char* expected;
    bool taken;
    int rows;
  } cases[] = {
      {"out of the grid", "A:0,0", "X", -1, -1, "A:0,0 X:-1,-1", true, 1},
      {"into a free cell", "A:0,0", "X", 1, 3, "A:0,0 X:1,3", true, 2},
      {"into an occupied cell", "A:0,0 B:0,1", "X", 0, 1, "A:0,0 B:-1,-1 X:0,1", true, 1},
      {"first free cell", "A:0,0 B:0,2", "X", -2, -2, "A:0,0 B:0,2 X:0,1", true, 1},
      {"first free cell of a full row", "A:0,0 B:0,1 C:0,2 D:0,3 E:0,4", "X", -2, -2,
       "A:0,0 B:0,1 C:0,2 D:0,3 E:0,4 X:1,0", true, 2},
      // A name the bin holds re-binds that entry, which takes the cell.
      {"known name into a cell", "A:0,0 B:0,1", "A", 1, 0, "A:1,0 B:0,1", false, 2},
      {"known name onto an occupied cell", "A:0,0 B:0,1", "A", 0, 1, "A:0,1 B:-1,-1", false, 1},
      {"known placed name at the first free cell", "A:0,0 B:0,1", "B", -2, -2, "A:0,0 B:0,1", false, 1},
      {"known unplaced name at the first free cell", "A:0,0 B:-1,-1", "B", -2, -2, "A:0,0 B:0,1", false, 1},
  };
  for (const Case& c : cases) {
    std::set<std::string> gone;
    Bin bin(5);
    fill(bin, c.layout, &gone);
    FakeSwatch* before = named(bin, c.name);
    auto* incoming = new FakeSwatch(c.name);
    EXPECT_EQ(bin.AddStyle(incoming, c.row, c.col), c.taken) << c.what;
    EXPECT_EQ(layoutOf(bin), c.expected) << c.what;
    EXPECT_EQ(bin.GetRows(), c.rows) << c.what;
    for (int i = 0; i < bin.count; ++i) {
      const FakeSwatch* s = bin.GetListStyle(i);
      EXPECT_EQ(s->locked, s->row >= 0) << c.what << ": " << s->GetName();
    }
    EXPECT_TRUE(gone.empty()) << c.what;
    if (!c.taken) {
      // The entry stays the one the bin had; the incoming one is ours.
      EXPECT_EQ(named(bin, c.name), before) << c.what;
      EXPECT_FALSE(incoming->locked) << c.what;
      delete incoming;
    }
  }
}

TEST(TorvaStyleList, ReAddingAListedSwatchMovesIt) {
  Bin bin(5);
  fill(bin, "A:0,0 B:0,1 C:0,2");
  EXPECT_TRUE(bin.AddStyle(named(bin, "C"), 0, 0));
  EXPECT_EQ(layoutOf(bin), "A:-1,-1 B:0,1 C:0,0");
  EXPECT_TRUE(bin.AddStyle(named(bin, "C"), -2, -2));
  EXPECT_EQ(layoutOf(bin), "A:-1,-1 B:0,1 C:0,0");
  EXPECT_TRUE(bin.AddStyle(named(bin, "A"), -2, -2));
  EXPECT_EQ(layoutOf(bin), "A:0,2 B:0,1 C:0,0");
  EXPECT_EQ(bin.count, 3);
}

TEST(TorvaStyleList, DeleteItemDestroysOnlyItsOwnEntriesAndKeepsTheCount) {
  std::set<std::string> gone;
  Bin bin(5);
  fill(bin, "A:0,0 B:0,1 C:0,2", &gone);
  bin.SetSelection(named(bin, "A"), false);
  bin.SetSelection(named(bin, "B"), true);
  bin.DeleteItem(named(bin, "B"));
  EXPECT_EQ(layoutOf(bin), "A:0,0 C:0,2");
  EXPECT_EQ(gone, std::set<std::string>{"B"});
  EXPECT_EQ(bin.GetSelectedCount(), 1);
  bin.DeleteItem(named(bin, "C"));
  EXPECT_EQ(bin.GetSelectedCount(), 1);

  FakeSwatch outsider("A", &gone);
  bin.DeleteItem(&outsider);
  bin.DeleteItem(nullptr);
  EXPECT_EQ(layoutOf(bin), "A:0,0");
  EXPECT_EQ(gone, (std::set<std::string>{"B", "C"}));
}

TEST(TorvaStyleList, ClearListDestroysEverySwatchAndLeavesNothingSelected) {
  std::set<std::string> gone;
  {
    Bin bin(5);
    fill(bin, "A:0,0 B:1,1 U:-1,-1", &gone);
    bin.SetSelection(named(bin, "A"), false);
    bin.SetSelection(named(bin, "B"), true);
    bin.ClearList();
    EXPECT_EQ(gone, (std::set<std::string>{"A", "B", "U"}));
    EXPECT_EQ(bin.count, 0);
    EXPECT_EQ(bin.GetRows(), 0);
    EXPECT_EQ(bin.GetSelectedCount(), 0);
    // The next swatch toggled in is the main selection.
    auto* s = new FakeSwatch("S", &gone);
    bin.AddStyle(s, -2, -2);
    bin.SetSelection(s, true);
    EXPECT_EQ(s->selection, 1);
    EXPECT_EQ(layoutOf(bin), "S:0,0");
  }
  // The bin's destructor destroys what it still holds.
  EXPECT_EQ(gone.count("S"), 1u);
}

TEST(TorvaStyleList, SortListOrdersByCellAndKeepsUnplacedOnesInTheirOrder) {
  struct Case {
    int columns;
    const char* layout;
    const char* sorted;
  } cases[] = {
      {5, "U:-1,-1 A:0,0 B:0,1", "A:0,0 B:0,1 U:-1,-1"},
      {5, "V:-1,-1 B:0,1 U:-1,-1 C:1,0 A:0,0", "A:0,0 B:0,1 C:1,0 V:-1,-1 U:-1,-1"},
      {1, "D:3,0 C:2,0 B:1,0 A:0,0", "A:0,0 B:1,0 C:2,0 D:3,0"},
      // Holes leave the placed ones in cell order, ahead of the others.
      {5, "U:-1,-1 C:0,3 A:0,0", "A:0,0 C:0,3 U:-1,-1"},
  };
  for (const Case& c : cases) {
    Bin bin(c.columns);
    fill(bin, c.layout);
    bin.SortList();
    EXPECT_EQ(layoutOf(bin), c.sorted) << c.layout;
    bin.SortList();
    EXPECT_EQ(layoutOf(bin), c.sorted) << "sorted twice: " << c.layout;
  }
}

TEST(TorvaStyleList, CompressBinClosesHolesKeepingTheOrder) {
  struct Case {
    int columns;
    const char* layout;
    const char* compressed;
    int rows;
  } cases[] = {
      {5, "A:0,0 C:0,2 D:0,3 E:0,4", "A:0,0 C:0,1 D:0,2 E:0,3", 1},
      {3, "F:2,0 U:-1,-1 A:0,0 C:0,2", "A:0,0 C:0,1 F:0,2 U:-1,-1", 1},
      {5, "B:0,1 C:0,2 D:1,4", "B:0,0 C:0,1 D:0,2", 1},
      {1, "A:0,0 C:2,0 D:5,0", "A:0,0 C:1,0 D:2,0", 3},
      {5, "A:0,0 B:0,1", "A:0,0 B:0,1", 1},
  };
  for (const Case& c : cases) {
    Bin bin(c.columns);
    fill(bin, c.layout);
    bin.CompressBin();
    EXPECT_EQ(layoutOf(bin), c.compressed) << c.layout;
    EXPECT_EQ(bin.GetRows(), c.rows) << c.layout;
  }
}

TEST(TorvaStyleList, MoveToStartLaysTheOthersOutBehindTheMovedSwatch) {
  struct Case {
    const char* what;
    const char* layout;
    const char* moved;  // a name not in the layout is a new swatch
    const char* expected;
    int rows;
  } cases[] = {
      {"listed", "A:0,0 B:0,1 C:0,2 D:0,3 E:0,4 F:1,0", "F", "F:0,0 A:0,1 B:0,2 C:0,3 D:0,4 E:1,0", 2},
      {"new swatch", "A:0,0 B:0,1 C:0,2 D:0,3 E:0,4", "N", "N:0,0 A:0,1 B:0,2 C:0,3 D:0,4 E:1,0", 2},
      {"first already", "A:0,0 B:0,1", "A", "A:0,0 B:0,1", 1},
      // Holes close; a swatch out of the grid stays out; a waiting one is placed.
      {"holes", "A:0,0 U:-1,-1 C:1,3 W:-2,-2", "C", "C:0,0 A:0,1 U:-1,-1 W:0,2", 1},
      {"unplaced one moved", "A:0,0 U:-1,-1", "U", "U:0,0 A:0,1", 1},
  };
  for (const Case& c : cases) {
    Bin bin(5);
    fill(bin, c.layout);
    FakeSwatch* swatch = named(bin, c.moved);
    if (!swatch) swatch = new FakeSwatch(c.moved);
    EXPECT_EQ(bin.MoveToStart(swatch), c.rows) << c.what;
    EXPECT_EQ(layoutOf(bin), c.expected) << c.what;
    for (int i = 0; i < bin.count; ++i) EXPECT_EQ(bin.GetListStyle(i)->locked, bin.GetListStyle(i)->row >= 0) << c.what;
  }
}

TEST(TorvaStyleList, MoveToStartOfASwatchNamedLikeAnEntryMovesTheEntry) {
  Bin bin(5);
  fill(bin, "A:0,0 B:0,1");
  FakeSwatch* entry = named(bin, "B");
  FakeSwatch other("B");
  bin.MoveToStart(&other);
  EXPECT_EQ(layoutOf(bin), "B:0,0 A:0,1");
  EXPECT_EQ(bin.GetListStyle(0), entry);
}

// A drop of one placed swatch onto another, as the managers make it: the
// bin shifts forward through the target, the swatch in the dragged one's
// cell takes the target's former cell, and the bin is compacted.
std::string drop(Bin& bin, const char* dragged, const char* target) {
  FakeSwatch* m = named(bin, dragged);
  Cell at;
  const Cell former = bin.ShiftForwardThrough(named(bin, target), m, &at);
  bin.GetStyleForPos(at.row, at.col)->SetBinPosition(former.row, former.col);
  bin.RecalcRowCount();
  bin.CompressBin();
  std::string order;
  for (int i = 0; i < bin.count; ++i) order += bin.GetListStyle(i)->GetName();
  return order;
}

TEST(TorvaStyleList, ADroppedSwatchGoesBeforeItsTargetAndNoCellStaysFree) {
  struct Case {
    int columns;
    const char* layout;
    const char* dragged;
    const char* target;
    const char* order;
  } cases[] = {
      {5, "A:0,0 B:0,1 C:0,2 D:0,3 E:0,4", "E", "B", "AEBCD"},
      {5, "A:0,0 B:0,1 C:0,2 D:0,3 E:0,4", "B", "D", "ACBDE"},
      {5, "A:0,0 B:0,1 C:0,2 D:0,3 E:0,4 F:1,0", "F", "A", "FABCDE"},
      {1, "A:0,0 B:1,0 C:2,0 D:3,0", "D", "B", "ADBC"},
      {1, "A:0,0 B:1,0 C:2,0 D:3,0", "A", "C", "BACD"},
  };
  for (const Case& c : cases) {
    Bin bin(c.columns);
    fill(bin, c.layout);
    EXPECT_EQ(drop(bin, c.dragged, c.target), c.order) << c.dragged << " on " << c.target;
    for (int i = 0; i < bin.count; ++i) {
      const FakeSwatch* s = bin.GetListStyle(i);
      EXPECT_EQ(Cell(s->row, s->col), Cell(i / c.columns, i % c.columns)) << s->GetName();
    }
  }
}

TEST(TorvaStyleList, ShiftForwardThroughReportsTheCellsItMoves) {
  Bin bin(5);
  fill(bin, "A:0,0 B:0,1 C:0,2 D:0,3 E:0,4 U:-1,-1");
  Cell dragged;
  EXPECT_EQ(bin.ShiftForwardThrough(named(bin, "C"), named(bin, "D"), &dragged), Cell(0, 2));
  EXPECT_EQ(dragged, Cell(0, 4));
  EXPECT_EQ(layoutOf(bin), "A:0,0 B:0,1 C:0,3 D:0,4 E:1,0 U:-1,-1");
  // A dragged swatch before the target stays where it is.
  EXPECT_EQ(bin.ShiftForwardThrough(named(bin, "B"), named(bin, "A"), &dragged), Cell(0, 1));
  EXPECT_EQ(dragged, Cell(0, 0));
  // A target out of the grid moves nothing.
  const std::string before = layoutOf(bin);
  EXPECT_EQ(bin.ShiftForwardThrough(named(bin, "U"), named(bin, "A"), &dragged), Cell());
  EXPECT_EQ(layoutOf(bin), before);
}

TEST(TorvaStyleList, DuplicateStyleAddsACopyUnderANewName) {
  for (bool firstFree : {true, false}) {
    Bin bin(5);
    fill(bin, "A:0,0 C:0,2");
    FakeSwatch* copy = bin.DuplicateStyle(named(bin, "A"), firstFree);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::string(copy->GetName()), "A.1");
    EXPECT_EQ(named(bin, "A.1"), copy);
    EXPECT_EQ(layoutOf(bin), firstFree ? "A:0,0 C:0,2 A.1:0,1" : "A:0,0 C:0,2 A.1:-1,-1");
  }
}

}  // namespace

namespace {

// Selects the named entries: the first main, the rest extra.
void selectNamed(Bin& bin, std::initializer_list<const char*> names) {
  bin.ClearSelection();
  for (const char* n : names) bin.SetSelection(named(bin, n), true);
}

}  // namespace

TEST(TorvaStyleList, MainSelectionIsTheFirstEntrySelectedFirst) {
  struct Case {
    std::initializer_list<const char*> clicked;
    const char* main;  // null: none
  } cases[] = {
      {{}, nullptr},
      {{"B"}, "B"},
      {{"C", "A"}, "C"},
  };
  for (const Case& c : cases) {
    Bin bin(5);
    fill(bin, "A:0,0 B:0,1 C:0,2");
    selectNamed(bin, c.clicked);
    FakeSwatch* main = bin.GetMainSelection();
    EXPECT_EQ(main ? std::string(main->GetName()) : "none", c.main ? c.main : "none");
  }
  // Extra selections alone are no main selection.
  Bin bin(5);
  fill(bin, "A:0,0 B:0,1");
  named(bin, "B")->SetExtraSelection();
  EXPECT_EQ(bin.GetMainSelection(), nullptr);
}

TEST(TorvaStyleList, DuplicateSelectionCopiesSelectedEntriesInListOrderIntoFreeCells) {
  Bin bin(5);
  fill(bin, "A:0,0 B:0,1 C:0,2 D:0,3");
  // Clicked out of list order: the copies still follow the list.
  selectNamed(bin, {"C", "A"});
  qrArrayClass<FakeSwatch*> copies = bin.DuplicateSelection();
  ASSERT_EQ(copies.count, 2);
  EXPECT_STREQ(copies.data[0]->GetName(), "A.1");
  EXPECT_STREQ(copies.data[1]->GetName(), "C.1");
  EXPECT_EQ(layoutOf(bin), "A:0,0 B:0,1 C:0,2 D:0,3 A.1:0,4 C.1:1,0");
  for (int i = 0; i < copies.count; ++i) EXPECT_EQ(copies.data[i]->GetSelectionState(), 0);
  // The sources keep their selection.
  EXPECT_EQ(bin.GetMainSelection(), named(bin, "C"));
  EXPECT_EQ(bin.DuplicateSelection().count, 2);
}

TEST(TorvaStyleList, AfterClearListTheFirstToggleIsTheMainSelection) {
  Bin bin(5);
  fill(bin, "A:0,0 B:0,1");
  selectNamed(bin, {"A", "B"});
  bin.ClearList();
  fill(bin, "C:0,0");
  bin.SetSelection(named(bin, "C"), true);
  EXPECT_EQ(named(bin, "C")->GetSelectionState(), 1);
}
