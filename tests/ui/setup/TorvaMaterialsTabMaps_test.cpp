// The material editor's image-map rows, host layer menus and its two
// menus: what each row shows for a map, what a well, switch or layer
// choice does to the edit material, and the commands of "Material
// Commands..." and of the bin's "Swatch..." menu.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/api/VeskPutMember.h"
#include "app/styles/TorvaLightingStyleManager.h"
#include "app/styles/TorvaObjectStyleManager.h"
#include "core/AFileSpec.h"
#include "materials/Image.h"
#include "materials/ImageCache.h"
#include "materials/ImageMedia.h"
#include "materials/ImageSAT.h"
#include "scene/ObjectXStyle.h"
#include "tests/platform/MovieFixtures.h"
#include "tests/support/WhileWaiting.h"
#include "tests/ui/setup/CameraTabTestSupport.h"
#include "tests/ui/setup/MaterialsTabTestSupport.h"
#include "ui/panels/swatches/TorvaSwatchCell.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrPicture.h"
#include "ui/toolkit/qrPictureButton.h"
#include "ui/toolkit/qrPictureChooser.h"

namespace {

using Tab = TorvaMaterialsTabR;

// The fixture works on a map row from both ends. The helpers put a picture into a well or arm an
// answer to an alert, and mapName reads back from the swatch what the tab stored in its material.
class MaterialMapsTest : public setuptest::MaterialsTabTest {
 protected:
  void TearDown() override {
    // The image cache is reached through free functions, not through the fixture, so a host layer
    // image or a loaded file left in it could be found by the next test under the same name.
    icacheExternalClear();
    icacheClear();
    // answerNextAlert turns quiet mode off; a test that ends with it off must not tear down that
    // way.
    app.SetQuiet(true);
    MaterialsTabTest::TearDown();
  }
  // A 2 x 2 Targa in the test's folder.
  AFileSpec still(const char* name) {
    // The four pixels differ: red is 0 or 0.2 by column and green 0 or 0.3 by row, so pixel (1, 1)
    // is (0.2, 0.3, 0.5).
    Image image(2, 2, Image::kRGB8Bit, nullptr, 0);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) {
        Color pixel(0.2f * x, 0.3f * y, 0.5f, 1.0f);
        image.setPixel(x, y, pixel);
      }
    const std::string path = folder + "/" + name;
    const AFileSpec file(path.c_str(), 0, 0);
    EXPECT_EQ(image.writeTGA(file, 0.0), 0);
    return file;
  }
  // The file the well of a row holds, as the dialog or a drop leaves it.
  void chooseFile(int row, AFileSpec* file) {
    // Filling the well does not by itself change the material; the message that follows does. It
    // carries the changed sender with the well's ID as its message, whereas a plain click has the
    // well's ID as sender. A null file empties the well.
    tab()->Chooser(row)->SetFileSpec(file, nullptr);
    send(qrPictureChooser::kChangedSender, Tab::kFirstChooserID + row, false, false, eEventCommand);
  }
  // Gives an empty string for a slot without a file, so callers can compare names without testing
  // for null.
  static std::string mapName(TorvaMaterialStyle* swatch, MaterialX::MapSlot slot) {
    AFileSpec* file = swatch->GetMapFSpec(slot);
    return file ? file->name : "";
  }
  static std::string itemText(qrMenu* menu, long index) {
    char text[qrMenu::kItemTextSize] = "";
    menu->GetItemTextByIndex(index, text);
    return text;
  }
  // Call this just before the command that asks. Quiet mode has to be off for the alert to come
  // up, and the caller turns it on again, or leaves that to TearDown.
  void answerNextAlert(bool yes) {
    app.SetQuiet(false);
    user = halvoren_test::AnswerNextAlert(screen, yes);
  }
  // Held in the fixture because the answerer must outlive answerNextAlert and still be there when
  // the alert appears.
  std::unique_ptr<halvoren_test::WhileWaiting> user;
};

// Indexed by row: entry n is the material slot that row n edits, so the order here must follow the
// tab's row numbers.
const MaterialX::MapSlot kSlots[Tab::kMapRowCount] = {MaterialX::kColorMap, MaterialX::kSpecularMap,
                                                      MaterialX::kBumpMap, MaterialX::kTransparencyMap,
                                                      MaterialX::kReflectionMap};

TEST_F(MaterialMapsTest, LayerMenusOfferTheHostsLayersAndClearBackToNoLayerMap) {
  // The front end reaches the menus through the window.
  TorvaOptionsWindow* frontEnds = window();
  // One call adds the layer to the menu of every row. Layers 2 and 5 leave a gap, which keeps item
  // index, item ID and layer number apart in the checks below.
  frontEnds->AddLayerMap(2);
  frontEnds->AddLayerMap(5);
  for (int row = 0; row < Tab::kMapRowCount; ++row) {
    qrMenu* menu = tab()->LayerMenu(row);
    ASSERT_EQ(menu->ItemCount(), 3) << row;
    EXPECT_EQ(itemText(menu, 0), "No Layer Map");
    EXPECT_EQ(itemText(menu, 1), "Layer Map 2");
    EXPECT_EQ(itemText(menu, 2), "Layer Map 5");
    // An item's ID is its layer number plus one, since ID 1 belongs to "No Layer Map". Layer 2 has
    // ID 3 at index 1, and layer 5 has ID 6 at index 2.
    EXPECT_EQ(menu->GetItemIndexByID(1), 0);
    EXPECT_EQ(menu->GetItemIndexByID(3), 1);
    EXPECT_EQ(menu->GetItemIndexByID(6), 2);
  }
  frontEnds->ClearLayerMaps();
  for (int row = 0; row < Tab::kMapRowCount; ++row) {
    EXPECT_EQ(tab()->LayerMenu(row)->ItemCount(), 1) << row;
    EXPECT_STREQ(tab()->LayerMenu(row)->Title(), "-");
  }
}

TEST_F(MaterialMapsTest, ChoosingALayerMapsItAndNoLayerMapClearsIt) {
  // With layers 1 to 10 and no gap, a layer's item index equals its number, because "No Layer Map"
  // takes index 0.
  for (int n = 1; n <= 10; ++n) tab()->AddLayerMap(n);
  for (int row = 0; row < Tab::kMapRowCount; ++row) {
    const MaterialX::MapSlot slot = kSlots[row];
    const int steps = undoSteps();
    // The message is an item ID, so layer 3 is sent as 4 and stored under the name "|ExtMap3".
    send(Tab::kFirstLayerMenuID + row, 3 + 1);
    EXPECT_EQ(mapName(edited(), slot), "|ExtMap3") << row;
    EXPECT_TRUE(edited()->GetMapActive(slot)) << row;
    EXPECT_TRUE(tab()->MapBox(row)->IsCheckOn()) << row;
    EXPECT_STREQ(tab()->LayerMenu(row)->Title(), "3");
    ASSERT_NE(tab()->Chooser(row)->GetFileSpec(), nullptr);
    EXPECT_STREQ(tab()->Chooser(row)->GetFileSpec()->name, "|ExtMap3");
    ASSERT_NE(tab()->Chooser(row)->GetPicture(), nullptr);
    // The layer picture is recognised by its width, compared with a freshly loaded one.
    EXPECT_EQ(tab()->Chooser(row)->GetPicture()->GetWidth(), qrPicture(Tab::kLayerMapPicture).GetWidth());
    // File, switch and title all change, yet the choice is one undo step.
    EXPECT_EQ(undoSteps(), steps + 1);
    // Loaded back, the row shows the same.
    tab()->MaterialToSliders();
    EXPECT_TRUE(tab()->MapBox(row)->IsCheckOn()) << row;
    EXPECT_STREQ(tab()->LayerMenu(row)->Title(), "3");
    EXPECT_EQ(tab()->LayerMenu(row)->CurrentIndex(), 3);

    send(Tab::kFirstLayerMenuID + row, 1);
    EXPECT_EQ(edited()->GetMap(slot), nullptr) << row;
    EXPECT_FALSE(edited()->GetMapActive(slot)) << row;
    EXPECT_FALSE(tab()->MapBox(row)->IsCheckOn()) << row;
    EXPECT_STREQ(tab()->LayerMenu(row)->Title(), "-");
    EXPECT_EQ(tab()->Chooser(row)->GetFileSpec(), nullptr);
  }
  // Two rows on the same layer share its one map member.
  send(Tab::kFirstLayerMenuID + Tab::kColorRow, 8);
  // ID 8 is layer 7. The pointers are compared rather than the names, so two separate maps with
  // the same name would fail here.
  send(Tab::kFirstLayerMenuID + Tab::kBumpRow, 8);
  EXPECT_EQ(edited()->GetMap(MaterialX::kColorMap), edited()->GetMap(MaterialX::kBumpMap));
}

TEST_F(MaterialMapsTest, ARowShowsItsMapAndWhetherTheHostStillOffersTheLayer) {
  for (int n = 1; n <= 10; ++n) tab()->AddLayerMap(n);
  struct Case {
    const char* name;  // null: no map
    bool active;
    // Expected both as SetupImageMap's return value and as the state of the row's box.
    bool shownOn;
    const char* title;
    long item;
  };
  // The title comes from the digits after "|ExtMap" even when the menu lacks that layer:
  // "|ExtMap12" shows "12" but stays at item 0 and off, though active. A row without a map shows
  // the active flag as given.
  const Case cases[] = {
      {nullptr, true, true, "-", 0},       {"/no/such/picture.tga", false, false, "-", 0},
      {"|ExtMap3", true, true, "3", 3},    {"|ExtMap3", false, false, "3", 3},
      {"|ExtMap12", true, false, "12", 0}, {"|ExtMap", true, false, "", 0},
      {"|Background", true, false, "", 0},
  };
  Tab* t = tab();
  for (const Case& c : cases) {
    AFileSpec file(c.name ? c.name : "", 0, 0);
    // Every case reuses row 1, so each call also has to replace what the case before left in the
    // controls.
    const bool on = t->SetupImageMap(c.name ? &file : nullptr, nullptr, t->Chooser(1), t->MapBox(1),
                                     t->MapOptionsButton(1), c.active, t->LayerMenu(1));
    const std::string what = std::string(c.name ? c.name : "none") + (c.active ? " active" : "");
    EXPECT_EQ(on, c.shownOn) << what;
    EXPECT_EQ(t->MapBox(1)->IsCheckOn(), c.shownOn) << what;
    EXPECT_STREQ(t->LayerMenu(1)->Title(), c.title) << what;
    EXPECT_EQ(t->LayerMenu(1)->CurrentIndex(), c.item) << what;
    // A host layer shows the layer picture in place of a thumbnail.
    if (c.name && c.name[0] == '|') {
      ASSERT_NE(t->Chooser(1)->GetPicture(), nullptr) << what;
      EXPECT_EQ(t->Chooser(1)->GetPicture()->GetWidth(), 37) << what;
    }
  }
}

TEST_F(MaterialMapsTest, OnlyATimedMapOffersItsMovieOptions) {
  Tab* t = tab();
  const AFileSpec picture = still("still.tga");
  Image frame(1, 1, Image::kRGB8Bit, nullptr, 0);
  // The two layers go into the cache with different second and third arguments: layer 2, with 0.5
  // and true, counts as timed, and layer 4, with 0.0 and false, does not.
  icacheAddExternalImage(new ImageSAT(&frame, "|ExtMap2", false, false), 0.5, true, true);
  icacheAddExternalImage(new ImageSAT(&frame, "|ExtMap4", false, false), 0.0, false, true);
  struct Case {
    std::string name;
    bool timed;
  };
  std::vector<Case> cases = {{"", false}, {picture.name, false}, {"|ExtMap2", true}, {"|ExtMap4", false}};
  const std::string movie = folder + "/clip.mov";
  // The movie case joins only if the clip could be written; otherwise the other four still run.
  if (movietest::makeMovie(movie, 4, 4, 10, 10, false)) cases.push_back({movie, true});
  // A static switch that outlasts the test, so it is turned off again at the end. The loop uses
  // EXPECT, not ASSERT, so a failed check still reaches that line.
  ImageMedia::m_AllowMovies = true;
  for (const Case& c : cases) {
    AFileSpec file(c.name.c_str(), 0, 0);
    t->SetupImageMap(c.name.empty() ? nullptr : &file, nullptr, t->Chooser(0), t->MapBox(0), t->MapOptionsButton(0),
                     true, t->LayerMenu(0));
    EXPECT_EQ(!t->MapOptionsButton(0)->IsDisabled(), c.timed) << c.name;
  }
  ImageMedia::m_AllowMovies = false;
}

TEST_F(MaterialMapsTest, AFileInAWellBecomesTheRowsMapAndAnEmptyWellClearsIt) {
  AFileSpec picture = still("wood.tga");
  // The edit material gets a cell first, so that its changes are saved to a swatch file.
  bin()->AddStyle(edited(), 0, 0);
  const std::string file = swatchFile(edited()->GetName());
  for (int row = 0; row < Tab::kMapRowCount; ++row) {
    const MaterialX::MapSlot slot = kSlots[row];
    const int steps = undoSteps();
    // Removed for each row, so that finding the file later proves this row's choice wrote it and
    // not an earlier one. Removing a file that does not exist is no error.
    std::filesystem::remove(file);
    chooseFile(row, &picture);
    EXPECT_EQ(mapName(edited(), slot), std::string(picture.name)) << row;
    EXPECT_TRUE(edited()->GetMapActive(slot)) << row;
    EXPECT_TRUE(tab()->MapBox(row)->IsCheckOn()) << row;
    EXPECT_STREQ(tab()->LayerMenu(row)->Title(), "-");
    // The controls were loaded again, which leaves no well selected.
    EXPECT_FALSE(tab()->Chooser(row)->IsSelected()) << row;
    EXPECT_EQ(undoSteps(), steps + 1) << row;
    EXPECT_TRUE(std::filesystem::exists(file)) << row;

    // The switch turns the map off and on again, keeping it, with no step.
    tab()->MapBox(row)->SetCheckOff();
    send(Tab::kFirstMapBoxID + row, 0);
    EXPECT_FALSE(edited()->GetMapActive(slot)) << row;
    EXPECT_NE(edited()->GetMap(slot), nullptr) << row;
    // Still the single step from choosing the file.
    EXPECT_EQ(undoSteps(), steps + 1) << row;

    chooseFile(row, nullptr);
    EXPECT_EQ(edited()->GetMap(slot), nullptr) << row;
    EXPECT_FALSE(tab()->MapBox(row)->IsCheckOn()) << row;
  }
}

TEST_F(MaterialMapsTest, ClearMapTakesTheSelectedWellsMapAlone) {
  AFileSpec picture = still("stone.tga");
  chooseFile(Tab::kColorRow, &picture);
  chooseFile(Tab::kSpecularRow, &picture);
  chooseFile(Tab::kReflectionRow, &picture);
  // With the material locked, clearing the specular map below must still leave the color and
  // reflection maps alone. The field is set directly, so the controls have to be loaded again to
  // match.
  material()->locked = true;
  tab()->MaterialToSliders();
  bin()->AddStyle(edited(), 0, 0);
  const std::string file = swatchFile(edited()->GetName());

  // No well selected: no map changes, but the swatch is drawn and saved.
  std::filesystem::remove(file);
  // Forgets the calls made while setting up, so the single palette update counted below belongs to
  // this command.
  window()->ClearCalls();
  send(Tab::kMaterialMenuID, Tab::kClearMapItem);
  for (MaterialX::MapSlot slot : {MaterialX::kColorMap, MaterialX::kSpecularMap, MaterialX::kReflectionMap})
    EXPECT_NE(edited()->GetMap(slot), nullptr) << slot;
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(callCount(std::string("palette updates ") + edited()->GetName()), 1);

  // A click on the specular well selects it for the command.
  send(Tab::kFirstChooserID + Tab::kSpecularRow, 0);
  EXPECT_TRUE(tab()->Chooser(Tab::kSpecularRow)->IsSelected());
  EXPECT_FALSE(tab()->Chooser(Tab::kColorRow)->IsSelected());
  send(Tab::kMaterialMenuID, Tab::kClearMapItem);
  EXPECT_EQ(edited()->GetMap(MaterialX::kSpecularMap), nullptr);
  EXPECT_FALSE(edited()->GetMapActive(MaterialX::kSpecularMap));
  EXPECT_NE(edited()->GetMap(MaterialX::kColorMap), nullptr);
  EXPECT_NE(edited()->GetMap(MaterialX::kReflectionMap), nullptr);
  EXPECT_FALSE(tab()->MapBox(Tab::kSpecularRow)->IsCheckOn());
  EXPECT_EQ(tab()->Chooser(Tab::kSpecularRow)->GetPicture(), nullptr);
  // Clearing also drops the selection, so a repeated command would find no well to clear.
  EXPECT_FALSE(tab()->Chooser(Tab::kSpecularRow)->IsSelected());
  EXPECT_EQ(tab()->MaterialMenu()->CurrentIndex(), 0);
}

TEST_F(MaterialMapsTest, NewAndDuplicateMaterialMakeTheEditMaterial) {
  send(Tab::kTransparencyID, 0);
  // Set on the material without loading the controls, so the 0.6 expected in the copy tells it
  // from a fresh material.
  material()->setTransparency(0.6);
  TorvaMaterialStyle* first = edited();
  send(Tab::kMaterialMenuID, Tab::kDuplicateMaterialItem);
  TorvaMaterialStyle* copy = edited();
  ASSERT_NE(copy, first);
  EXPECT_STRNE(copy->GetName(), first->GetName());
  EXPECT_DOUBLE_EQ(copy->GetMaterial()->getTransparency(), 0.6);
  // A negative row means no bin cell. The copy is in the bin's list all the same, as the lookup by
  // name shows.
  EXPECT_LT(copy->GetRow(), 0);
  EXPECT_EQ(bin()->GetNamedStyle(copy->GetNameTag()), copy);
  EXPECT_FALSE(tab()->IsScratch());

  send(Tab::kMaterialMenuID, Tab::kNewMaterialItem);
  EXPECT_NE(edited(), copy);
  // rfind from position 0 is a prefix test: it gives 0 if the name starts with the text and npos
  // otherwise. What follows the prefix is left open.
  EXPECT_EQ(std::string(edited()->GetName()).rfind("New Material.", 0), 0u);
  // Back to 0.0, so a new material does not take over the 0.6 of the one edited before.
  EXPECT_DOUBLE_EQ(material()->getTransparency(), 0.0);
  EXPECT_TRUE(tab()->IsScratch());
  EXPECT_EQ(tab()->MaterialMenu()->CurrentIndex(), 0);
}

TEST_F(MaterialMapsTest, SaveToBinPlacesTheSwatchOnceAndWritesItsFile) {
  // Takes the first cell, so the save must go on to the next free one, row 0 and column 1, which
  // is bin cell 1.
  placed("Taken", 0, 0);
  const std::string name = edited()->GetName();
  send(Tab::kMaterialMenuID, Tab::kSaveToBinItem);
  EXPECT_EQ(edited()->GetRow(), 0);
  EXPECT_EQ(edited()->GetCol(), 1);
  EXPECT_EQ(tab()->BinCell(1)->GetStyle(), edited());
  EXPECT_TRUE(std::filesystem::exists(swatchFile(name.c_str())));

  // Already in a cell: nothing is written.
  std::filesystem::remove_all(swatchFolders.folder(swatchfiles::kMaterials.folder));
  send(Tab::kMaterialMenuID, Tab::kSaveToBinItem);
  EXPECT_FALSE(std::filesystem::exists(swatchFolders.folder(swatchfiles::kMaterials.folder)));
  // The second save must not move the swatch on to another free cell either.
  EXPECT_EQ(edited()->GetCol(), 1);
}

TEST_F(MaterialMapsTest, DuplicateSelectedCopiesIntoFreeCellsWithTheirFiles) {
  TorvaMaterialStyle* a = placed("Alpha", 0, 0);
  placed("Beta", 0, 1);
  bin()->SetSelection(a, false);
  // Sent to the window, not the tab, so the passing on of the swatch menu's command is tested as
  // well.
  window()->SendMessage(TorvaSetupWindow::kFirstSwatchMenuID + TorvaSetupWindow::kMaterialMenu,
                        Tab::kDuplicateSelectedItem, eEventPlatform);
  // Alpha and Beta fill columns 0 and 1, so the first free cell is column 2.
  TorvaMaterialStyle* copy = bin()->GetStyleForPos(0, 2);
  ASSERT_NE(copy, nullptr);
  EXPECT_STRNE(copy->GetName(), "Alpha");
  EXPECT_EQ(copy->GetSelectionState(), 0);
  EXPECT_EQ(tab()->BinCell(2)->GetStyle(), copy);
  EXPECT_TRUE(std::filesystem::exists(swatchFile(copy->GetName())));
}

// Deleting swatches asks first; only "Yes" deletes, and Option with "Clear
// Bin" empties the other bins too.
TEST_F(MaterialMapsTest, DeletingAndClearingTheBinAskFirst) {
  auto* style = dynamic_cast<ObjectXStyle*>(scene->objectStyle("defaultObjXStyle"));
  ASSERT_NE(style, nullptr);
  struct Case {
    long item;
    bool yes, option;
    bool materialsLeft, othersLeft;
  };
  // The first case holds Option but answers "No", and nothing may go. The last empties all three
  // bins, so it comes after the cases that need the other two filled.
  const Case cases[] = {{Tab::kClearBinItem, false, true, true, true},
                        {Tab::kDeleteSelectedItem, true, false, false, true},
                        {Tab::kClearBinItem, true, false, false, true},
                        {Tab::kClearBinItem, true, true, false, false}};
  int round = 0;
  for (const Case& c : cases) {
    // Both names get the same number, since the first is complete before round++ runs in the
    // second: Alpha0 and Beta0, then Alpha1 and Beta1.
    const std::string alpha = "Alpha" + std::to_string(round), beta = "Beta" + std::to_string(round++);
    TorvaMaterialStyle* a = placed(alpha.c_str(), 0, 0);
    placed(beta.c_str(), 0, 1);
    bin()->SetSelection(a, false);
    window()->SetupMaterialControls(true, false);
    // Option can only be seen to empty the other bins, or to spare them, if they hold something.
    if (app.objectStyleManager->bin->count == 0)
      app.objectStyleManager->bin->AddStyle(new TorvaObjectStyle(scene, style, true, ePutKeepExisting), 0, 0);
    if (app.lightingStyleManager->bin->count == 0)
      app.lightingStyleManager->bin->AddStyle(new TorvaLightingStyle(scene, nullptr), 0, 0);
    window()->ClearCalls();
    // Armed before the command, because the question comes up inside HandleSwatchMenu.
    answerNextAlert(c.yes);
    qrEvent event(tab(), nullptr, Point{0, 0}, 0, eEventCommand);
    event.m_Message = c.item;
    event.m_OptionDown = c.option;
    tab()->HandleSwatchMenu(event);
    user.reset();
    // A swatch counts as removed whether it has left the bin's list or is still listed without a
    // cell.
    const auto inACell = [this](const std::string& name) {
      TorvaMaterialStyle* swatch = bin()->GetNamedStyle(name.c_str());
      return swatch && swatch->GetRow() >= 0;
    };
    const bool alphaPlaced = inACell(alpha), betaPlaced = inACell(beta);
    EXPECT_EQ(alphaPlaced, c.materialsLeft) << c.item << c.yes << c.option;
    // "Delete Selected Materials" leaves the unselected one.
    EXPECT_EQ(betaPlaced, c.materialsLeft || c.item == Tab::kDeleteSelectedItem) << c.item << c.yes << c.option;
    // The cell on screen must agree with the bin, also when both are empty.
    EXPECT_EQ(tab()->BinCell(0)->GetStyle(), bin()->GetStyleForPos(0, 0));
    EXPECT_EQ(app.objectStyleManager->bin->count > 0, c.othersLeft) << c.item << c.yes << c.option;
    EXPECT_EQ(app.lightingStyleManager->bin->count > 0, c.othersLeft) << c.item << c.yes << c.option;
    // The object style controls are set up again just when their bin was emptied.
    EXPECT_EQ(callCount("object style controls 1") > 0, !c.othersLeft);
    app.SetQuiet(true);
    // After "No", both swatches still hold the cells that the next round fills.
    for (const std::string& name : {alpha, beta})
      if (TorvaMaterialStyle* s = bin()->GetNamedStyle(name.c_str())) bin()->DeleteItem(s);
  }
}

}  // namespace

// The standalone application offers no host layers: its map rows have no
// layer menus, and a map that names a host layer shows, off.
class StandaloneMapRowsTest : public setuptest::StandaloneCameraTabTest {};

TEST_F(StandaloneMapRowsTest, RowsHaveNoLayerMenusAndAHostLayersMapShowsOff) {
  TorvaMaterialsTabR* tab = dynamic_cast<TorvaSetupWindow*>(app.optionsWindow)->MaterialsTab();
  ASSERT_NE(tab, nullptr);
  for (int row = 0; row < TorvaMaterialsTabR::kMapRowCount; ++row) EXPECT_EQ(tab->LayerMenu(row), nullptr);
  // These calls have no menus to work on here and must simply return.
  tab->ClearLayerMaps();
  tab->AddLayerMap(2);

  // The layer was added just above, yet its map shows off although active. An ordinary file
  // follows its active flag.
  const struct {
    const char* name;
    bool active, shownOn;
  } cases[] = {{"|ExtMap2", true, false}, {"wood.jpg", true, true}, {"wood.jpg", false, false}};
  for (const auto& c : cases) {
    AFileSpec file(c.name, 0, 0);
    const bool on = tab->SetupImageMap(&file, nullptr, tab->Chooser(0), tab->MapBox(0), tab->MapOptionsButton(0),
                                       c.active, tab->LayerMenu(0));
    EXPECT_EQ(on, c.shownOn) << c.name;
    EXPECT_EQ(tab->MapBox(0)->IsCheckOn(), c.shownOn) << c.name;
    // Shown off or on, the well keeps the map's name.
    ASSERT_NE(tab->Chooser(0)->GetFileSpec(), nullptr) << c.name;
    EXPECT_STREQ(tab->Chooser(0)->GetFileSpec()->name, c.name);
  }
}
