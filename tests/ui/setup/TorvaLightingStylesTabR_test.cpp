// The Set-Up window's lighting-styles panel: the rows filled from the bin,
// scrolling, names and descriptions edited in the rows, and the
// lighting-style swatch menu.
#include "ui/setup/TorvaLightingStylesTabR.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/ui/setup/LightTabsTestSupport.h"
#include "ui/panels/swatches/TorvaSwatchCell.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrScrollbar.h"

namespace {

using Panel = TorvaLightingStylesTabR;
using setuptest::LightTabsTest;

// Most tests fill the bin with placed(), call SetupLightingStyleControls(true) so that the rows
// take up the bin's contents, and then act as the user through send() or chooseSwatchItem().
// Results are read from three places that have to agree: the bin, the row controls and the files
// in the swatch folder.
class StylesPanelTest : public LightTabsTest {
 protected:
  // There is no option argument because the base send() gets false for it. The event type matters
  // for scrolling, where the scroll action travels as the type and the position as the code.
  void send(long sender, long code, bool shift = false, long type = eEventCommand) {
    LightTabsTest::send(styles(), sender, code, shift, false, type);
  }
  // A style of the scene's lights, in the bin at that row.
  TorvaLightingStyle* placed(const char* name, int row, const char* description = "") {
    auto* style = new TorvaLightingStyle(scene, scene);
    // A name longer than kNameSize - 1 characters is cut here, and snprintf still ends it with a
    // zero.
    char buffer[SceneMember::kNameSize];
    std::snprintf(buffer, sizeof buffer, "%s", name);
    style->RenameStyle(buffer);
    style->SetDescription(description);
    // The panel reads its rows from column 0, so styles are placed there. The raw pointer goes to
    // the bin and no test deletes it.
    styleBin()->AddStyle(style, row, 0);
    return style;
  }
  std::string styleFile(const char* name) {
    return swatchFolders.path(swatchfiles::kLightingStyles.folder,
                              swatchfiles::FileName(name, swatchfiles::kLightingStyles));
  }
};

// The last scroll position is the number of styles minus four, but not below zero: 2 styles give
// 0, 5 give 1 and 9 give 5. At position 5 of 9 the first four rows show S5 to S8.
TEST_F(StylesPanelTest, RowsShowTheStylesAtTheScrollPositionAndScrollToTheLastButFour) {
  struct Case {
    int rows;
    long last;
  };
  for (const Case c : {Case{2, 0}, Case{5, 1}, Case{9, 5}}) {
    SCOPED_TRACE(c.rows);
    styleBin()->ClearList();
    for (int r = 0; r < c.rows; ++r)
      placed(("S" + std::to_string(r)).c_str(), r, ("about " + std::to_string(r)).c_str());
    styles()->SetupLightingStyleControls(true);
    // Position 1000 lies beyond every case, so the panel has to cut it back to the last valid
    // position.
    send(Panel::kScrollBarID, 1000, false, qrScrollbar::eScrollOther);
    EXPECT_EQ(styles()->ScrollBar()->GetPos(), c.last);
    // The window keeps the position for each tab besides the scroll bar, and the two have to
    // match.
    EXPECT_EQ(window()->GetBinScroll(TorvaOptionsWindow::kLightingStyleTab), c.last);
    for (int row = 0; row < Panel::kRows; ++row) {
      const int shown = int(c.last) + row;
      const bool filled = shown < c.rows;
      // A row past the last style is compared with what the bin returns for that position, while
      // its two text fields have to be empty.
      EXPECT_EQ(styles()->Cell(row)->GetStyle(), styleBin()->GetStyleForPos(shown, 0));
      EXPECT_EQ(styles()->NameField(row)->Text(), filled ? "S" + std::to_string(shown) : "");
      EXPECT_EQ(styles()->DescriptionField(row)->Text(), filled ? "about " + std::to_string(shown) : "");
    }
  }
}

TEST_F(StylesPanelTest, SaveLightingStyleKeepsTheScenesLightsInANewSelectedStyle) {
  placed("First", 0);
  // Changed before saving, so that finding 0.25 in the style proves it took the light's current
  // state.
  light(2)->setIntensity(0.25);
  chooseSwatchItem(TorvaSetupWindow::kLightingStyleMenu, Panel::kSaveStyleItem);
  // Row 0 is taken by "First", so the saved style lands in row 1.
  ASSERT_EQ(styleBin()->count, 2);
  TorvaLightingStyle* saved = styleBin()->GetStyleForPos(1, 0);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(styleBin()->GetMainSelection(), saved);
  EXPECT_EQ(styleBin()->GetSelectedCount(), 1);
  SceneX* kept = saved->GetLightSceneX();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->lightCount(), scene->lightCount());
  // The style holds a scene of its own, so the light is looked up there by name instead of reusing
  // the fixture's pointer.
  EXPECT_DOUBLE_EQ(dynamic_cast<LightX*>(kept->light(light(2)->name()))->getIntensity(), 0.25);
  EXPECT_EQ(styles()->Cell(1)->GetStyle(), saved);
  EXPECT_EQ(styles()->NameField(1)->Text(), saved->GetName());
  EXPECT_TRUE(std::filesystem::exists(styleFile(saved->GetName())));
  // Applying it brings the lights back.
  light(2)->setIntensity(0.9);
  // Apply works on the selection, which saving moved to the new style. That is why no selection is
  // made here.
  chooseSwatchItem(TorvaSetupWindow::kLightingStyleMenu, Panel::kApplyStyleItem);
  EXPECT_DOUBLE_EQ(dynamic_cast<LightX*>(scene->light(2))->getIntensity(), 0.25);
}

TEST_F(StylesPanelTest, ACommittedNameRenamesTheStyleAndItsFile) {
  TorvaLightingStyle* style = placed("Evening", 0);
  styles()->SetupLightingStyleControls(true);
  // The file has to exist under the old name first, otherwise its absence after the rename would
  // prove nothing.
  manager->SaveLightingStyleSwatches(style, false);
  ASSERT_TRUE(std::filesystem::exists(styleFile("Evening")));
  styles()->NameField(0)->SetText("Dusk");
  // A change message means typing is still going on and must not rename; only the commit does.
  send(Panel::kFirstNameFieldID, qrControl::eMsgChanged);
  EXPECT_STREQ(style->GetName(), "Evening");
  send(Panel::kFirstNameFieldID, qrControl::eMsgCommit);
  EXPECT_STREQ(style->GetName(), "Dusk");
  EXPECT_EQ(styleBin()->GetMainSelection(), style);
  EXPECT_TRUE(std::filesystem::exists(styleFile("Dusk")));
  EXPECT_FALSE(std::filesystem::exists(styleFile("Evening")));
  EXPECT_TRUE(std::filesystem::exists(
      swatchFolders.path(swatchfiles::kLightingStyles.folder, swatchfiles::kLightingStyles.index)));
}

TEST_F(StylesPanelTest, DescriptionsChangeOnlyForNewNonEmptyText) {
  TorvaLightingStyle* style = placed("Noon", 0, "bright");
  styles()->SetupLightingStyleControls(true);
  struct Case {
    const char* typed;
    const char* stored;
    bool written;
  };
  // The description carries over from case to case: the empty text leaves "bright" stored, so the
  // second case really commits an equal text.
  for (const Case c :
       {Case{"", "bright", false}, Case{"bright", "bright", false}, Case{"harsh sun", "harsh sun", true}}) {
    SCOPED_TRACE(c.typed);
    // Removing the file first makes its presence afterwards show whether this very commit wrote
    // it.
    std::filesystem::remove(styleFile("Noon"));
    styles()->DescriptionField(0)->SetText(c.typed);
    send(Panel::kFirstDescriptionID, qrControl::eMsgCommit);
    EXPECT_STREQ(style->GetDescription(), c.stored);
    EXPECT_EQ(std::filesystem::exists(styleFile("Noon")), c.written);
  }
}

TEST_F(StylesPanelTest, ARowWithoutAStyleOnlyClearsTheSelection) {
  TorvaLightingStyle* style = placed("Only", 0);
  styles()->SetupLightingStyleControls(true);
  styleBin()->SetSelection(style, false);
  // Only row 0 holds a style, so the name field of row 2 and the cell of row 3 both belong to
  // empty rows.
  for (long sender : {long(Panel::kFirstNameFieldID + 2), long(Panel::kFirstCellID + 3)}) {
    SCOPED_TRACE(sender);
    // Selected again in each pass, because the pass before has cleared the selection.
    styleBin()->SetSelection(style, false);
    styles()->NameField(2)->SetText("Ghost");
    send(sender, qrControl::eMsgCommit);
    EXPECT_EQ(styleBin()->GetSelectedCount(), 0);
    EXPECT_EQ(styleBin()->count, 1);
    EXPECT_STREQ(style->GetName(), "Only");
  }
  // A cell with a style selects it, with Shift into the extra selection.
  TorvaLightingStyle* second = placed("Second", 1);
  styles()->SetupLightingStyleControls(true);
  send(Panel::kFirstCellID, 0);
  send(Panel::kFirstCellID + 1, 0, true);
  // State 1 is the main selection and 2 the extra one, so the Shift click has to leave the first
  // style as main.
  EXPECT_EQ(style->GetSelectionState(), 1);
  EXPECT_EQ(second->GetSelectionState(), 2);
  qrEvent press(styles(), nullptr, Point{400, 300}, 0, eEventMouseDown);
  styles()->OnMouseDown(press);
  EXPECT_EQ(styleBin()->GetSelectedCount(), 0);
}

TEST_F(StylesPanelTest, ClearBinAsksAndWithOptionEmptiesTheLightBinToo) {
  placed("A", 0);
  binLight("Bulb", 0, 0);
  // The answer is set beforehand because the alert opens and closes inside chooseSwatchItem().
  answerNextAlert(false);
  chooseSwatchItem(TorvaSetupWindow::kLightingStyleMenu, Panel::kClearBinItem, true);
  EXPECT_TRUE(alertShown());
  EXPECT_EQ(styleBin()->count, 1);
  answerNextAlert(true);
  chooseSwatchItem(TorvaSetupWindow::kLightingStyleMenu, Panel::kClearBinItem, true);
  EXPECT_TRUE(alertShown());
  EXPECT_EQ(styleBin()->count, 0);
  EXPECT_EQ(lightBin()->count, 0);
  EXPECT_EQ(styles()->Cell(0)->GetStyle(), nullptr);
  EXPECT_EQ(styles()->NameField(0)->Text(), "");
}

}  // namespace
