// The swatch cell on the headless screen: its frame by pixel probes, what
// a drag entering it shows, the bin scrolling while a drag rests at its
// edge, and a press on the missing-files badge answered with Cancel.
#include "ui/panels/swatches/TorvaSwatchCell.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <filesystem>
#include <map>

#include "app/api/VeskPutMember.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/styles/TorvaMaterialManager.h"
#include "materials/ImageFile.h"
#include "platform/resources/DeliverableResources.h"
#include "tests/app/SwatchFolderTestSupport.h"
#include "tests/support/TestPaths.h"
#include "app/styles/TorvaSwatches.h"
#include "materials/ImageMap.h"
#include "platform/toolbox/EventManager.h"
#include "scene/LightX.h"
#include "tests/app/AppTestSupport.h"
#include "tests/ui/toolkit/ToolkitHarness.h"
#include "ui/panels/TorvaPanelsLink.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrPicture.h"

using namespace toolkittest;

namespace {

// Plays pointer and key input at swatch cells and compares pixels, highlight flags, scroll
// requests and swatch files with expected values. SwatchCellTest owns the styles, the window and
// the cells, and its dragOver() plays a whole drag. A drag's highlights are gone once it ends, so
// ProbeCell repaints itself and calls back into the test while the drag is still over it.
// ScrollLog is installed as the panels link, through which the cells' requests arrive. BadgeTest
// adds a saved bin holding one material with a missing image, so that a press on the badge can be
// checked against the files on disk.
uint32_t rgbOf(qrColor::eUIColor c) {
  qrColor colour(c);
  // The shift by 8 keeps the high byte of each component, so 0xCCCC gives 0xCC. The result is laid
  // out as 0xRRGGBB, like kThumb.
  return static_cast<uint32_t>(colour.R() >> 8) << 16 | static_cast<uint32_t>(colour.G() >> 8) << 8 |
         static_cast<uint32_t>(colour.B() >> 8);
}

// A picture of one colour, the thumbnail a cell of 60 x 60 draws.
qrPicture* plainPicture(uint32_t rgb, int size = 50) {
  // Returned as a raw pointer: the callers hand it straight to SetRendering and do not delete it.
  auto* p = new qrPicture(size, size, 0);
  p->LockQrPixels();
  for (int y = 0; y < size; ++y) {
    unsigned char* row = p->GetPtrToDIBBits(0, y);
    for (int x = 0; x < size; ++x) {
      // A pixel takes four bytes with red, green and blue at offsets 1 to 3; byte 0 is left alone.
      // For 0x2040c0 these are 0x20, 0x40 and 0xc0.
      row[4 * x + 1] = rgb >> 16 & 0xff;
      row[4 * x + 2] = rgb >> 8 & 0xff;
      row[4 * x + 3] = rgb & 0xff;
    }
  }
  p->UnlockQrPixels();
  return p;
}

constexpr uint32_t kThumb = 0x2040c0;

// Paints the window at once, as an update event would.
void paintNow(qrWindow* w) {
  qrEvent paint(w, nullptr, Point{0, 0}, 0, eEventPlatform);
  w->OnPaint(paint);
}
// The window's corner on the screen. The mouse calls take screen positions while cells and pixel
// probes count from the window, so every press and move adds these two.
constexpr int kLeft = 40, kTop = 60;

// A cell that, while a drag moves over it, paints itself and hands the
// test a look at what it shows.
class ProbeCell : public TorvaSwatchCell {
 public:
  using TorvaSwatchCell::TorvaSwatchCell;
  bool DragTargetEnter(qrDragCtl* drag, const qrEvent& event) override {
    // Keeps the base class's answer, which the drag test compares with the accepted column of its
    // table.
    entered = TorvaSwatchCell::DragTargetEnter(drag, event);
    asked = true;
    return entered;
  }
  bool DragTargetMove(qrDragCtl* drag, const qrEvent& event, bool& accepted) override {
    // The base class goes first, so that its highlight is already set when the cell paints and the
    // callback looks at it.
    const bool handled = TorvaSwatchCell::DragTargetMove(drag, event, accepted);
    paintNow(this);
    if (duringMove) duringMove();
    return handled;
  }
  bool asked = false, entered = false;
  // Empty unless a test is watching this cell, which is why DragTargetMove checks it before the
  // call.
  std::function<void()> duringMove;
};

// Scroll steps asked of the panels, with the virtual time of each.
class ScrollLog : public TorvaPanelsLink {
 public:
  // Ticks become milliseconds at 60 to the second, cut to whole numbers: 6 ticks give 100 and 7
  // give 116.
  void ScrollBin(int bin, int step) override { steps.push_back({bin, step, static_cast<long>(TickCount() * 16.6667)}); }
  struct Step {
    int bin, step;
    long ms;
  };
  std::vector<Step> steps;
};

// All four styles carry the same kThumb thumbnail, so a probe tells that a thumbnail is drawn
// there, but not whose it is.
class SwatchCellTest : public apptest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The scroll clock belongs to the class and not to a cell, so a time left by an earlier test
    // could otherwise hold back a scroll in this one.
    TorvaSwatchCell::ResetScrollClock();
    TorvaPanelsLink::Install(&link);
    a = std::make_unique<TorvaMaterialStyle>(&scene, material("A"), ePutKeepExisting);
    b = std::make_unique<TorvaMaterialStyle>(&scene, material("B"), ePutKeepExisting);
    lit = std::make_unique<TorvaLightingStyle>(&scene, nullptr);
    lit2 = std::make_unique<TorvaLightingStyle>(&scene, nullptr);
    // The casts give the braced list one element type, without which the loop could not deduce it
    // from the two style classes.
    for (TorvaStyle* style : {static_cast<TorvaStyle*>(a.get()), static_cast<TorvaStyle*>(b.get()),
                              static_cast<TorvaStyle*>(lit.get()), static_cast<TorvaStyle*>(lit2.get())})
      style->SetRendering(plainPicture(kThumb));
    top = std::make_unique<TopWindow>(log, "top", qrRect(kLeft, kTop, kLeft + 400, kTop + 200));
  }
  void TearDown() override {
    // The cells were made with the window as their parent, so they go before it. The styles they
    // show are still alive here, being members of the fixture.
    cells.clear();
    top.reset();
    // The link is a member and dies with the fixture, so it must not stay installed.
    TorvaPanelsLink::Install(nullptr);
    AppTest::TearDown();
  }
  // A cell at (x, y) of the top window, 60 x 60.
  ProbeCell* cell(int x, int y, long kind, bool replaces, bool inserts, bool leftRight, TorvaStyle* shown, int row = -1,
                  int col = -1) {
    qrRect r(x, y, x + 60, y + 60);
    // Ids count up from 10946 in the order the cells are made, so a test's third cell is 10948.
    cells.push_back(std::make_unique<ProbeCell>(r, top.get(), 10946 + static_cast<long>(cells.size()),
                                                static_cast<qrDragCtl::eDragObjType>(kind), true, replaces, inserts,
                                                leftRight));
    ProbeCell* c = cells.back().get();
    c->SetStyle(shown, false);
    c->SetDisplayPos(row, col);
    return c;
  }
  // Presses the middle of `from`, moves to (x, y) of `over` twice, then away
  // to an empty spot of the window and releases there.
  void dragOver(ProbeCell* from, ProbeCell* over, int x, int y, uint32_t restTicks = 0) {
    qrRect f, o;
    from->GetWindowRect(f);
    over->GetWindowRect(o);
    // GetWindowRect gives a place within the top window, hence the added corner; 30 is half of a
    // cell's 60 pixels.
    s.screen.mouseDown(kLeft + f.Left() + 30, kTop + f.Top() + 30);
    s.screen.mouseMove(kLeft + o.Left() + x, kTop + o.Top() + y);
    // One pixel towards the middle of the cell, so that the pointer really moves yet stays in the
    // same zone: 5 becomes 6, and 30 becomes 29.
    s.screen.mouseMove(kLeft + o.Left() + x, kTop + o.Top() + y + (y < 30 ? 1 : -1));
    // Held there: the pointer trembles by a pixel every tick.
    for (uint32_t t = 0; t < restTicks; ++t) {
      s.screen.wait(1);
      // Alternates between y and y + 1. After a first move from 5 to 6 the rest goes 5, 6, 5, so
      // each tick brings a real move.
      s.screen.mouseMove(kLeft + o.Left() + x, kTop + o.Top() + y + static_cast<int>(t % 2));
    }
    // This spot is clear of the cells the tests lay out, which end at x 350 and y 160. Leaving the
    // target before the release means nothing is dropped on it.
    s.screen.mouseMove(kLeft + 390, kTop + 190);
    s.screen.mouseUp(kLeft + 390, kTop + 190);
    s.run();
    // A second of virtual time sets this release apart from the next case's press.
    s.screen.wait(60);
  }
  uint32_t pixel(ProbeCell* c, int x, int y) {
    qrRect r;
    c->GetWindowRect(r);
    return top->pixel(static_cast<int>(r.Left()) + x, static_cast<int>(r.Top()) + y);
  }

  // Declared ahead of the window and the cells, so it is built before them and destroyed after
  // them.
  Screen s{640, 480};
  CallLog log;
  ScrollLog link;
  std::unique_ptr<TorvaMaterialStyle> a, b;
  std::unique_ptr<TorvaLightingStyle> lit, lit2;
  std::unique_ptr<TopWindow> top;
  // Held by pointer, so that what cell() returned stays valid when the vector grows.
  std::vector<std::unique_ptr<ProbeCell>> cells;
};

// The selection state is kept in the style and read when the cell paints, so the cell is given its
// style once and just repainted for each case.
TEST_F(SwatchCellTest, TheFrameShowsTheSelectionState) {
  ProbeCell* c = cell(10, 10, 1, false, true, true, a.get());
  struct Case {
    const char* what;
    int state;
    std::vector<uint32_t> rings;  // pixels (i, 30) for i = 0 to 4
  } cases[] = {
      {"plain",
       0,
       {rgbOf(qrColor::eUIText), rgbOf(qrColor::eUISelectionFrame), rgbOf(qrColor::eUILightShadow),
        rgbOf(qrColor::eUISelection), rgbOf(qrColor::eUIText)}},
      {"main selection",
       1,
       {rgbOf(qrColor::eUIBlack), rgbOf(qrColor::eUIRed), rgbOf(qrColor::eUIRed), rgbOf(qrColor::eUIRed),
        rgbOf(qrColor::eUIBlack)}},
      {"extra selection",
       2,
       {rgbOf(qrColor::eUIBlack), rgbOf(qrColor::eUIGreen), rgbOf(qrColor::eUIGreen), rgbOf(qrColor::eUIGreen),
        rgbOf(qrColor::eUIBlack)}},
  };
  for (const Case& k : cases) {
    if (k.state == 1) a->SetMainSelection();
    if (k.state == 2) a->SetExtraSelection();
    if (k.state == 0) a->SetUnselected();
    paintNow(c);
    // Walks inwards from both sides at half height: ring 0 is pixels 0 and 59, ring 4 is pixels 4
    // and 55. The frame must be the same on both sides.
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(pixel(c, i, 30), k.rings[i]) << k.what << " ring " << i;
      EXPECT_EQ(pixel(c, 59 - i, 30), k.rings[i]) << k.what << " right ring " << i;
    }
    EXPECT_EQ(pixel(c, 30, 30), kThumb) << k.what;
  }
  // An empty cell is the dark grey inside its frame.
  c->SetStyle(nullptr, false);
  paintNow(c);
  EXPECT_EQ(pixel(c, 30, 30), rgbOf(qrColor::eUIDarkShadow));
}

TEST_F(SwatchCellTest, WhatADragShowsOverEachKindOfCell) {
  ProbeCell* source = cell(10, 10, 1, false, true, true, a.get(), 0, 0);
  ProbeCell* binCell = cell(80, 10, 1, false, true, true, b.get(), 0, 1);
  ProbeCell* empty = cell(150, 10, 1, false, true, true, nullptr, 0, 2);
  // This cell replaces and does not insert, so although it is occupied it takes the drop highlight
  // and opens no gap.
  ProbeCell* dock = cell(220, 10, 1, true, false, true, b.get());
  // Its kind, 5, differs from the source's 1, so the drag must be refused.
  ProbeCell* lightCell = cell(290, 10, 5, false, true, true, nullptr, 0, 0);
  // The last flag is false for the lighting cells, which puts the gap at the top instead of on the
  // left.
  ProbeCell* litSource = cell(10, 100, 4, false, true, false, lit.get(), 0, 0);
  ProbeCell* litCell = cell(80, 100, 4, false, true, false, lit2.get(), 1, 0);
  s.run();

  const uint32_t red = rgbOf(qrColor::eUIRed), black = rgbOf(qrColor::eUIBlack), slot = rgbOf(qrColor::eUIDarkShadow);
  // In the gap cases the probes at 5 and 29 hit the slot's black edges, 8 its grey inside and 40
  // the thumbnail still seen beyond it. The lighting case uses the same distances downwards.
  struct Case {
    const char* what;
    ProbeCell* from;
    ProbeCell* over;
    bool accepted, insertion, drop;
    std::vector<std::pair<std::pair<int, int>, uint32_t>> probes;  // (x, y) of the cell and its colour
  } cases[] = {
      {"another kind", source, lightCell, false, false, false, {}},
      {"its own cell", source, source, true, false, false, {{{1, 30}, rgbOf(qrColor::eUISelectionFrame)}}},
      {"occupied bin cell: gap on the left",
       source,
       binCell,
       true,
       true,
       false,
       {{{5, 30}, black}, {{8, 30}, slot}, {{29, 30}, black}, {{40, 30}, kThumb}}},
      {"occupied lighting-style cell: gap at the top",
       litSource,
       litCell,
       true,
       true,
       false,
       {{{30, 5}, black}, {{30, 8}, slot}, {{30, 29}, black}, {{30, 40}, kThumb}}},
      {"empty cell", source, empty, true, false, true, {{{1, 30}, red}, {{30, 30}, slot}}},
      {"dock", source, dock, true, false, true, {{{1, 30}, red}, {{30, 30}, kThumb}}},
  };
  for (const Case& k : cases) {
    ProbeCell* target = k.over;
    target->asked = target->entered = false;
    bool insertion = false, drop = false;
    std::vector<uint32_t> seen;
    // Runs after each repaint during the drag and overwrites what the move before it saw, so the
    // values of the last move over the cell are the ones compared.
    target->duringMove = [&] {
      insertion = target->HasInsertionHighlight();
      drop = target->HasDropHighlight();
      seen.clear();
      for (const auto& p : k.probes) seen.push_back(pixel(target, p.first.first, p.first.second));
    };
    dragOver(k.from, target, 30, 30);
    // The callback refers to locals of this pass of the loop, so it has to go before they do.
    target->duringMove = nullptr;
    EXPECT_EQ(target->entered, k.accepted) << k.what;
    EXPECT_EQ(insertion, k.insertion) << k.what;
    EXPECT_EQ(drop, k.drop) << k.what;
    // If the callback never ran, seen is empty and the loop below would pass without comparing
    // anything; this stops the test first.
    ASSERT_EQ(seen.size(), k.probes.size()) << k.what;
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], k.probes[i].second) << k.what << " probe " << i;
    // Leaving takes every highlight off.
    EXPECT_FALSE(target->HasInsertionHighlight()) << k.what;
    EXPECT_FALSE(target->HasDropHighlight()) << k.what;
  }
}

TEST_F(SwatchCellTest, ADragRestingInTheTopRowsEdgeScrollsOncePer101Ms) {
  ProbeCell* source = cell(10, 10, 1, false, true, true, a.get(), 0, 0);
  ProbeCell* firstRow = cell(80, 10, 1, false, true, true, b.get(), 0, 1);
  ProbeCell* middleRow = cell(150, 10, 1, false, true, true, nullptr, 1, 1);
  s.run();
  struct Case {
    const char* what;
    ProbeCell* over;
    int y;
    bool scrolls;
  } cases[] = {
      {"top 15 pixels of the first row", firstRow, 5, true},
      {"below them", firstRow, 20, false},
      {"a middle row", middleRow, 5, false},
  };
  for (const Case& k : cases) {
    link.steps.clear();
    // Each case starts with a fresh clock, so the steps of one cannot delay those of the next.
    TorvaSwatchCell::ResetScrollClock();
    // 60 ticks are about 1000 ms. Steps at least 101 ms apart need 7 ticks each, so about eight
    // fit, and asking for three leaves room.
    dragOver(source, k.over, 30, k.y, 60);
    if (!k.scrolls) {
      EXPECT_TRUE(link.steps.empty()) << k.what;
      continue;
    }
    // A second held: several steps back, never two within 101 ms.
    ASSERT_GE(link.steps.size(), 3u) << k.what;
    for (size_t i = 0; i < link.steps.size(); ++i) {
      EXPECT_EQ(link.steps[i].bin, 1) << k.what;
      EXPECT_EQ(link.steps[i].step, -1) << k.what;
      if (i > 0) {
        // Steps 6 ticks apart would be 100 ms and fail; 7 ticks give at least 116.
        EXPECT_GE(link.steps[i].ms - link.steps[i - 1].ms, 101) << k.what;
      }
    }
  }
}

// Every file under a folder with its bytes.
std::map<std::string, std::string> filesUnder(const std::string& root) {
  std::map<std::string, std::string> out;
  // The directory iterator would throw on a missing folder. The empty map returned instead is
  // caught by the Cancel test's check on before.
  if (!std::filesystem::exists(root)) return out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (entry.is_regular_file()) out[entry.path().string()] = halvoren_test::readFile(entry.path().string());
  return out;
}

class BadgeTest : public SwatchCellTest {
 protected:
  void SetUp() override {
    SwatchCellTest::SetUp();
    SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources");
    app.AdoptSceneManager(new TorvaSceneManager);
    // The tests answer an alert on the screen, so the app must not be quiet.
    app.SetQuiet(false);
    MaterialX* wood = material("Wood");
    auto* map = new ImageMap(&scene, "wood map");
    AFileSpec gone("/nowhere/wood.jpg", 0L, 0L);
    map->setFSpec(gone);
    // Marked missing by hand, so the badge does not depend on a search of the disk.
    map->getImageFile()->setMissing(true);
    // The map is tied to the material by name, so this must match the name given to ImageMap
    // above.
    wood->setColorMap("wood map");
    wood->setFlags(wood->getFlags() | MaterialX::kColorMapFlag);
    swatch = new TorvaMaterialStyle(&scene, wood, ePutKeepExisting);
    swatch->SetRendering(plainPicture(kThumb));
    // Asked for at -2, -2, the swatch ends up in row 0, where the cell below is placed to show it.
    app.materialManager->bin->AddStyle(swatch, -2, -2);
    // Puts the swatch on disk, so that the tests have a file to find unchanged or removed.
    app.GetSceneManager()->SaveMaterialSwatches(nullptr, false, false);
    shown = cell(10, 10, 1, false, true, true, swatch, 0, 0);
    s.run();
    // Drops what the set-up itself reported, leaving the log to the badge press.
    link.log.clear();
  }
  void TearDown() override {
    SetDeliverableResourceFolder("");
    SwatchCellTest::TearDown();
  }
  // A press on the badge (bottom left of the cell).
  void pressBadge() {
    // The cell sits at (10, 10), so this is 4 pixels from its left edge and 57 down its 60, at
    // (54, 127) on the screen.
    s.screen.click(kLeft + 10 + 4, kTop + 10 + 57);
    s.screen.wait(2);
  }
  // A member, so the scratch folders are in place before SetUp saves the swatches.
  apptest::ScratchSwatchFolders folders;
  TorvaMaterialStyle* swatch = nullptr;
  ProbeCell* shown = nullptr;
};

TEST_F(BadgeTest, CancelChangesNoSwatchAndNoFile) {
  ASSERT_TRUE(swatch->HasMissingComponents());
  const auto before = filesUnder(folders.root());
  ASSERT_FALSE(before.empty());
  pressBadge();
  // Cancel, the alert's third button, centred across a third of the way down.
  s.screen.click((640 - 420) / 2 + 30, (480 - 140) / 3 + 110);
  s.run();
  TorvaStyleList<TorvaMaterialStyle>& bin = *app.materialManager->bin;
  EXPECT_EQ(bin.count, 1);
  EXPECT_EQ(bin.GetListStyle(0), swatch);
  EXPECT_EQ(swatch->GetRow(), 0);
  EXPECT_EQ(shown->GetStyle(), swatch);
  EXPECT_TRUE(link.log.empty());
  // Compares paths and bytes, so a file rewritten with the same content counts as unchanged.
  EXPECT_EQ(filesUnder(folders.root()), before);
  // The press started no drag.
  EXPECT_FALSE(shown->IsDragging());
}

TEST_F(BadgeTest, DeleteEmptiesItsCellAndRemovesItsFile) {
  const auto before = filesUnder(folders.root());
  pressBadge();
  // Delete, the second button: Command-period.
  s.screen.keyDown(platform::HostKey::LeftCtrl);
  s.screen.typeKey(platform::HostKey::Period);
  s.screen.keyUp(platform::HostKey::LeftCtrl);
  s.run();
  // Without a Set-Up window the bin keeps the material, out of its cell.
  EXPECT_EQ(app.materialManager->bin->GetStyleForPos(0, 0), nullptr);
  EXPECT_NE(filesUnder(folders.root()), before);
  EXPECT_FALSE(std::filesystem::exists(folders.path("Material Swatches", "Wood.qrm")));
  // Stops here on an empty log, since back() needs at least one entry.
  ASSERT_FALSE(link.log.empty());
  EXPECT_EQ(link.log.back(), "refill 1");
  shown->SetStyle(nullptr, false);
}

}  // namespace
