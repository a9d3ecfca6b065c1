// The object-style manager: styles given to the selection and to an object
// under the mouse (one exact undo step), the drags of the object-style tab,
// swatches marked out of date, deleting the bin, and object-style libraries
// saved and appended with their name-conflict questions.
#include "app/styles/TorvaObjectStyleManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/TorvaOptionsWindow.h"
#include "app/api/VeskPick.h"
#include "app/api/VeskPutMember.h"
#include "app/styles/TorvaSwatchControl.h"
#include "core/AFile.h"
#include "core/AFileSpec.h"
#include "core/Diagnostics.h"
#include "core/ScopeGuard.h"
#include "materials/MaterialX.h"
#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "scene/Camera.h"
#include "scene/Profile.h"
#include "scene/ProfileI.h"
#include "scene/ProfileL.h"
#include "tests/app/ObjectLooksTestSupport.h"
#include "tests/scene/ProfileTestSupport.h"
#include "ui/toolkit/qrDragCtl.h"
#include "ui/toolkit/qrPoint.h"
#include "ui/toolkit/qrRect.h"

using namespace apptest;

namespace {

// The object-style tab as far as the manager uses it.
class StyleTabWindow : public TorvaOptionsWindow {
 public:
  int GetBinScroll(eTab tab) const override { return tab == kObjectStyleTab ? scroll : 0; }
  void SetupObjStyleControls(bool) override { calls += "setup "; }
  void UpdateObjStyleSelection() override { calls += "selection "; }
  void ShowUpdateButton(TorvaObjectStyle* swatch) override {
    calls += std::string("update:") + swatch->GetName() + " ";
  }
  void RefreshViewer() override { calls += "viewer "; }
  int scroll = 0;
  std::string calls;
};

using profiletest::loop;

class ObjectStyleManagerTest : public ObjectLooksTest {
 protected:
  void SetUp() override {
    ObjectLooksTest::SetUp();
    // Swatch files, when written, stay in the test's scratch folder.
    namespace fs = std::filesystem;
    fs::create_directories(folder + "/swatches");
    swatchRoot.spec.folder = folder + "/swatches";
    TorvaSceneManager::SetSwatchRootFolder(&swatchRoot);
    app.optionsWindow = &window;
  }
  void TearDown() override {
    qrDragCtl::m_DragContents = 0;
    app.optionsWindow = nullptr;
    TorvaSceneManager::SetSwatchRootFolder(nullptr);
    ObjectLooksTest::TearDown();
  }

  TorvaStyleList<TorvaObjectStyle>& bin() { return *osm.bin; }

  // The scene's style of that name, made with the depth when missing.
  ObjectXStyle* style(const char* name, double depth = 20) {
    auto* s = dynamic_cast<ObjectXStyle*>(scene->objectStyle(name));
    if (!s) {
      s = new ObjectXStyle(scene, name, ObjectXStyle::kAllParts);
      s->setDepth(depth);
    }
    return s;
  }
  // A swatch of the style of that name in the bin at the row (-1: out of
  // the grid).
  TorvaObjectStyle* swatch(const char* name, int row) {
    auto* s = new TorvaObjectStyle(scene, style(name), true, ePutKeepExisting);
    bin().AddStyle(s, row, row < 0 ? -1 : 0);
    return s;
  }
  void fill(std::initializer_list<const char*> names) {
    int row = 0;
    for (const char* name : names) swatch(name, row++);
  }
  // The bin in list order, each swatch with its row ("-" out of the grid)
  // and a star when selected.
  std::string binText() {
    std::string out;
    for (int i = 0; i < bin().count; ++i) {
      TorvaObjectStyle* s = bin().data[i];
      out += out.empty() ? "" : " ";
      out += std::string(s->GetName()) + "@" + (s->GetRow() < 0 ? "-" : std::to_string(s->GetRow()));
      if (s->GetSelectionState() != 0) out += "*";
    }
    return out;
  }

  // A drop of the swatch onto a cell; the cell shows `shown` at the display
  // row (-1: none).
  bool drop(TorvaObjectStyle* dragged, TorvaStyle* shown, int displayRow, bool copy = false) {
    qrDragCtl::m_DragContents = reinterpret_cast<uintptr_t>(static_cast<TorvaStyle*>(dragged));
    source.SetCopyFlag(copy);
    TorvaSwatchControl target(10701, TorvaSwatchControl::kObjectStyleDrag);
    target.SetStyle(shown, false);
    target.SetDisplayPos(displayRow, displayRow < 0 ? -1 : 0);
    return osm.HandleStyleDrag(&source, &target, false);
  }
  bool doubleClick(TorvaObjectStyle* swatch, bool share) {
    qrDragCtl::m_DragContents = reinterpret_cast<uintptr_t>(static_cast<TorvaStyle*>(swatch));
    return osm.HandleStyleDrag(&source, nullptr, share);
  }

  // An extruded box 100 across, centred on the origin where
  // the standard camera looks.
  ObjectX* box(const char* name, const char* styleName) {
    auto* face = new ProfileI(scene, (std::string(name) + ".face").c_str());
    face->profileGeom()->outlines.add(loop({{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}));
    face->forceRebuild();
    ObjectX* object = extruded(name, styleName);
    object->setFaceProfile(face->name());
    object->localTransform().setTranslation(Vector3(0, 0, -20));
    return object;
  }

  std::string libraryPath(const char* name) const { return folder + "/" + name; }
  void saveLibrary(const std::string& path) {
    AFileSpec location(path.c_str(), 0, 0);
    AFile file(&location);
    ASSERT_EQ(file.openFileWrite(FourCC("QROS"), FourCC("HVN1"), 4096), 0);
    osm.SaveLibrary(file);
    ASSERT_EQ(file.closeFile(), 0);
  }
  void appendLibrary(const std::string& path, bool replace) {
    AFileSpec location(path.c_str(), 0, 0);
    AFile file(&location);
    ASSERT_EQ(file.openFileRead(4096), 0);
    osm.AppendLibrary(file, replace);
    file.closeFile();
  }

  StyleTabWindow window;
  TorvaSwatchControl source{10700, TorvaSwatchControl::kObjectStyleDrag};
  TorvaObjectStyleManager& osm = *app.objectStyleManager;
  AFileSpec swatchRoot;
};

// Drags within the tab.

TEST_F(ObjectStyleManagerTest, ADroppedSwatchGoesBeforeTheOneItLandsOn) {
  struct Case {
    const char* dragged;
    const char* onto;
    const char* bin;
  } cases[] = {
      {"D", "B", "A@0 D@1 B@2 C@3"},
      {"A", "C", "B@0 A@1 C@2 D@3"},
      {"B", "B", "A@0 B@1 C@2 D@3"},  // its own cell: nothing changes
  };
  for (const Case& c : cases) {
    bin().ClearList();
    fill({"A", "B", "C", "D"});
    window.calls.clear();
    EXPECT_TRUE(drop(bin().GetNamedStyle(c.dragged), bin().GetNamedStyle(c.onto), 0)) << c.dragged;
    EXPECT_EQ(binText(), c.bin) << c.dragged << " on " << c.onto;
    if (std::string(c.dragged) != c.onto)
      EXPECT_EQ(window.calls, "setup selection viewer ") << c.dragged;
    else
      EXPECT_EQ(window.calls, "") << c.dragged;
  }
}

TEST_F(ObjectStyleManagerTest, OtherDragsAreRefused) {
  fill({"A", "B"});
  TorvaSwatchControl material(10946, TorvaSwatchControl::kMaterialDrag);
  TorvaSwatchControl target(10701, TorvaSwatchControl::kObjectStyleDrag);
  qrDragCtl::m_DragContents = reinterpret_cast<uintptr_t>(static_cast<TorvaStyle*>(bin().GetNamedStyle("A")));
  EXPECT_FALSE(osm.HandleStyleDrag(&material, &target, false));
  EXPECT_FALSE(osm.HandleStyleDrag(&source, &material, false));
  EXPECT_FALSE(osm.HandleStyleDrag(nullptr, &target, false));
  qrDragCtl::m_DragContents = 0;
  EXPECT_FALSE(osm.HandleStyleDrag(&source, &target, false));
  EXPECT_EQ(binText(), "A@0 B@1");
}

TEST_F(ObjectStyleManagerTest, ACopyDroppedOnAnEmptyCellComesUnderANewNameAndIsSelected) {
  fill({"A", "B"});
  TorvaObjectStyle* a = bin().GetNamedStyle("A");
  EXPECT_TRUE(drop(a, nullptr, 2, true));
  ASSERT_EQ(bin().count, 3);
  TorvaObjectStyle* copy = bin().data[2];
  EXPECT_NE(copy, a);
  EXPECT_STRNE(copy->GetName(), "A");
  EXPECT_EQ(binText(), "A@0 B@1 " + std::string(copy->GetName()) + "@2*");
  // The copy stands for a style of its own with the same settings.
  ASSERT_NE(copy->GetObjectXStyle(), nullptr);
  EXPECT_NE(copy->GetObjectXStyle(), a->GetObjectXStyle());
  EXPECT_EQ(copy->GetObjectXStyle()->getDepth(), a->GetObjectXStyle()->getDepth());
}

// The row a drop reaches is the swatches per scroll step times the scroll
// value plus the visible cell: row 4 in the list view, row 13 in the grid,
// where it displaces the swatch that was there out of the grid.
TEST_F(ObjectStyleManagerTest, TheScrollStepDecidesTheRowADropReaches) {
  struct Case {
    int perStep;
    const char* bin;
  } cases[] = {{1, "B@0 C@1 D@2 A@3* E@4"}, {4, "B@0 C@1 D@2 A@3* E@-"}};
  window.scroll = 3;
  for (const Case& c : cases) {
    bin().ClearList();
    fill({"A", "B", "C", "D"});
    swatch("E", 13);
    osm.swatchesPerScrollStep = c.perStep;
    EXPECT_TRUE(drop(bin().GetNamedStyle("A"), nullptr, 1)) << c.perStep;
    EXPECT_EQ(binText(), c.bin) << c.perStep;
  }
}

// A double-click gives the selection the style (the object manager's one
// undo step) and clears the bin's selection.
TEST_F(ObjectStyleManagerTest, ADoubleClickStylesTheSelectionInOneExactStep) {
  fill({"gold", "silver"});
  style("gold")->setDepth(42);
  ObjectX* a = extruded("a", "one");
  ObjectX* b = extruded("b", "two");
  bin().SetSelection(bin().GetNamedStyle("silver"), false);

  // Nothing selected: no object changes.
  std::string before = text();
  EXPECT_TRUE(doubleClick(bin().GetNamedStyle("gold"), true));
  EXPECT_EQ(text(), before);
  EXPECT_EQ(undoCount(), 0);
  EXPECT_EQ(binText(), "gold@0 silver@1");

  select({a, b});
  before = text();
  EXPECT_TRUE(doubleClick(bin().GetNamedStyle("gold"), true));
  EXPECT_EQ(styleOf("a"), style("gold"));
  EXPECT_EQ(styleOf("b"), style("gold"));
  expectOneExactStep(before, "double-click");
}

// Styles to the selection and to an object under the mouse.

TEST_F(ObjectStyleManagerTest, TheSelectionSharesTheStyleOrTakesPrivateCopies) {
  TorvaObjectStyle* gold = swatch("gold", 0);
  style("gold")->setDepth(42);
  ObjectX* a = extruded("a", "one");
  ObjectX* b = extruded("b", "two");
  select({a, b});
  std::string before = text();
  EXPECT_TRUE(osm.ApplyObjStyleToSelection(gold, true));
  EXPECT_EQ(styleOf("a"), style("gold"));
  expectOneExactStep(before, "shared");

  EXPECT_TRUE(osm.ApplyObjStyleToSelection(gold, false));
  EXPECT_NE(styleOf("a"), style("gold"));
  EXPECT_NE(styleOf("a"), styleOf("b"));
  EXPECT_EQ(styleOf("b")->getDepth(), 42);
  EXPECT_FALSE(osm.ApplyObjStyleToSelection(nullptr, true));
}

TEST_F(ObjectStyleManagerTest, ASwatchDroppedOnAnObjectGivesItTheStyleInOneExactStep) {
  TorvaObjectStyle* gold = swatch("gold", 0);
  ObjectX* target = box("target", "plain");
  const qrRect view(0, 0, 201, 201);
  const qrPoint centre(100, 100), corner(0, 0);
  auto* camera = dynamic_cast<Camera*>(scene->camera("dflt_cam"));
  ASSERT_EQ(VeskObjectPick(camera, 201, 201, 100, 100, false), target);
  ASSERT_EQ(VeskObjectPick(camera, 201, 201, 0, 200, false), nullptr);

  std::string before = text();
  osm.ApplyObjStyleToObject(gold, view, corner);  // misses
  osm.ApplyObjStyleToObject(nullptr, view, centre);
  EXPECT_EQ(text(), before);
  EXPECT_EQ(undoCount(), 0);

  osm.ApplyObjStyleToObject(gold, view, centre);
  EXPECT_EQ(target->getExtrusionStyle(), style("gold"));
  expectOneExactStep(before, "dropped on the object");
}

TEST_F(ObjectStyleManagerTest, APrimitiveUnderTheMouseTakesNoStyle) {
  TorvaObjectStyle* gold = swatch("gold", 0);
  ObjectP* ball = primitive("ball");
  ball->setPrimitiveType(ObjectP::kCube);
  ball->setPrimVal1(200);
  ball->setPrimVal2(200);
  ball->setPrimVal3(200);
  ball->makeDirty(Object::kMeshStale | Object::kBoundsStale);
  auto* camera = dynamic_cast<Camera*>(scene->camera("dflt_cam"));
  ASSERT_EQ(VeskObjectPick(camera, 201, 201, 100, 100, false), ball);
  const std::string before = text();
  osm.ApplyObjStyleToObject(gold, qrRect(0, 0, 201, 201), qrPoint(100, 100));
  EXPECT_EQ(text(), before);
  EXPECT_EQ(undoCount(), 0);
}

// Looking swatches up, and marking them out of date.

TEST_F(ObjectStyleManagerTest, FindStyleMatchesTheNameExactly) {
  fill({"gold", "Gold plated"});
  EXPECT_EQ(osm.FindStyle("gold"), bin().GetNamedStyle("gold"));
  EXPECT_EQ(osm.FindStyle("Gold"), nullptr);
  EXPECT_EQ(osm.FindStyle("gold "), nullptr);
  EXPECT_EQ(osm.FindStyle(nullptr), nullptr);
}

TEST_F(ObjectStyleManagerTest, AStyleChangedThroughTheObjectManagerMarksItsSwatch) {
  fill({"gold", "silver"});
  select({extruded("a", "gold")});
  window.calls.clear();
  om.SetPartOnOff(ObjectXStyle::kBack, false);
  EXPECT_TRUE(bin().GetNamedStyle("gold")->GetNeedsUpdate());
  EXPECT_FALSE(bin().GetNamedStyle("silver")->GetNeedsUpdate());
  EXPECT_EQ(window.calls, "update:gold ");

  window.calls.clear();
  osm.ObjStyleChanged("bronze");
  EXPECT_EQ(window.calls, "");
}

// Deleting the bin.

TEST_F(ObjectStyleManagerTest, DeletingTheSelectionTakesUsedAndUnusedSwatchesAndPurgesTheirStyles) {
  fill({"used", "unused", "kept"});
  ObjectX* a = extruded("a", "used");
  select({a});
  om.SetPartOnOff(ObjectXStyle::kBack, false);  // something to undo
  ASSERT_EQ(undoCount(), 1);
  bin().SetSelection(bin().GetNamedStyle("used"), false);
  bin().SetSelection(bin().GetNamedStyle("unused"), true);
  window.calls.clear();

  osm.DeleteStyleBin(true, false);
  EXPECT_EQ(binText(), "kept@2");
  EXPECT_EQ(bin().GetRows(), 3);
  EXPECT_EQ(undoCount(), 0);
  EXPECT_NE(scene->objectStyle("used"), nullptr) << "an object uses it";
  EXPECT_EQ(scene->objectStyle("unused"), nullptr);
  EXPECT_NE(scene->objectStyle("kept"), nullptr) << "its swatch stays";
  EXPECT_EQ(window.calls, "setup ");

  osm.DeleteStyleBin(false, false);
  EXPECT_EQ(bin().count, 0);
  EXPECT_EQ(scene->objectStyle("kept"), nullptr);
}

// Libraries.

TEST_F(ObjectStyleManagerTest, ALibraryHoldsEveryStyleWithItsMaterialsAndProfilesButOnlyPlacedSwatches) {
  new MaterialX(scene, "goldMtl");
  auto* bevel = new ProfileI(scene, "goldBevel");
  bevel->profileGeom()->outlines.add(loop({{0, 0}, {-5, 10}, {-5, 90}}));
  bevel->forceRebuild();
  style("gold", 42)->setMtlListName(0, "goldMtl", true);
  style("gold")->setPerimProfile("goldBevel");
  swatch("gold", 0)->SetDescription("a \"warm\" gold");
  swatch("spare", -1);
  const std::string path = libraryPath("gold.lib");
  saveLibrary(path);
  EXPECT_EQ(osm.libraryScene, nullptr);

  const std::string written = readText(path);
  EXPECT_NE(written.find("name \"ObjectStyleLib\""), std::string::npos);
  std::string blocks;  // the class words of the blocks, in order
  std::istringstream lines(written);
  for (std::string word; lines >> word;)
    if (word == "begin" && lines >> word) blocks += word + " ";
  for (const char* kind : {"MaterialX", "ProfileI", "ObjectXStyle"})
    EXPECT_NE(blocks.find(kind), std::string::npos) << kind << " in " << blocks;
  EXPECT_NE(written.find("\"spare\""), std::string::npos) << "the unplaced swatch's style";
  EXPECT_EQ(blocks.find("TorvaObjectStyle"), blocks.rfind("TorvaObjectStyle")) << "one swatch block: " << blocks;

  // Appended to a fresh scene's bin of two swatches: below them, with the
  // style, its material and its profile in the scene.
  osm.DeleteStyleBin(false, false);
  ASSERT_EQ(manager->NewScene(nullptr, false, false, false), 0);
  scene = manager->GetScene();
  fill({"A", "B"});
  appendLibrary(path, false);
  EXPECT_EQ(binText(), "A@0 B@1 gold@2");
  EXPECT_STREQ(bin().GetNamedStyle("gold")->GetDescription(), "a \"warm\" gold");
  ASSERT_NE(scene->objectStyle("gold"), nullptr);
  EXPECT_EQ(style("gold")->getDepth(), 42);
  EXPECT_STREQ(style("gold")->getMtlListName(0, true)->name(), "goldMtl");
  EXPECT_NE(scene->material("goldMtl"), nullptr);
  EXPECT_NE(scene->profile("goldBevel"), nullptr);
  EXPECT_EQ(osm.libraryScene, nullptr);

  // With replace the former swatches go first.
  appendLibrary(path, true);
  EXPECT_EQ(binText(), "gold@0");
}

class ObjectStyleLibraryConflictTest : public ObjectStyleManagerTest {
 protected:
  // A library of gold and silver (each with a material and a bevel of its
  // own) and bronze; then the scene's gold and silver, their materials and
  // bevels are changed, and the bin holds gold and silver only.
  void SetUp() override {
    ObjectStyleManagerTest::SetUp();
    for (const char* name : {"gold", "silver", "bronze"}) {
      const std::string material = std::string(name) + "Mtl", bevel = std::string(name) + "Bevel";
      new MaterialX(scene, material.c_str());
      auto* profile = new ProfileI(scene, bevel.c_str());
      profile->profileGeom()->outlines.add(loop({{0, 0}, {-5, 10}, {-5, 90}}));
      profile->forceRebuild();
      style(name, 42)->setMtlListName(0, material.c_str(), true);
      style(name)->setPerimProfile(bevel.c_str());
    }
    fill({"gold", "silver", "bronze"});
    path = libraryPath("metals.lib");
    saveLibrary(path);
    bin().DeleteItem(bin().GetNamedStyle("bronze"));
    VeskUndoClear(scene);
    scene->deleteUnusedMembers(1);
    for (const char* name : {"gold", "silver"}) {
      style(name)->setDepth(5);
      profileOf(name)->profileGeom()->outlines.data[0].curves.data[0].controlPoints.data[1] = Vector2(-9, 10);
      profileOf(name)->forceRebuild();
    }
    goldSwatch = bin().GetNamedStyle("gold")->GetIdentity();
  }
  uint64_t goldIdentity() {
    TorvaObjectStyle* gold = bin().GetNamedStyle("gold");
    return gold ? gold->GetIdentity() : 0;
  }
  Profile* profileOf(const char* styleName) {
    return dynamic_cast<Profile*>(scene->profile((std::string(styleName) + "Bevel").c_str()));
  }
  double bevelPoint(const char* styleName) {
    return profileOf(styleName)->profileGeom()->outlines.data[0].curves.data[0].controlPoints.data[1].x;
  }
  static int mentions(const DiagnosticsCapture& messages, const char* text) {
    int n = 0;
    for (const std::string& m : messages.messages()) n += m.find(text) != std::string::npos;
    return n;
  }

  std::string path;
  // The scene's gold swatch; a swatch that replaces it may take its address.
  uint64_t goldSwatch = 0;
};

// Quiet use answers every question with "Ignore new": each kind is asked
// once, profiles too; the conflicting swatches and members stay as they
// were, the library's other style is added.
TEST_F(ObjectStyleLibraryConflictTest, EachKindIsAskedOnceAndIgnoreKeepsOnlyTheConflictingOnes) {
  DiagnosticsCapture messages;
  appendLibrary(path, false);
  EXPECT_EQ(mentions(messages, "incoming (new) object styles"), 1);
  EXPECT_EQ(mentions(messages, "materials in the incoming object style"), 1);
  EXPECT_EQ(mentions(messages, "profiles in the incoming object style"), 1);
  EXPECT_EQ(binText(), "gold@0 silver@1 bronze@4");
  EXPECT_EQ(goldIdentity(), goldSwatch);
  EXPECT_EQ(style("gold")->getDepth(), 5);
  EXPECT_EQ(bevelPoint("gold"), -9) << "the profile is not replaced unasked";
  EXPECT_EQ(style("bronze")->getDepth(), 42);
}

// The user's answers: the first button of every question replaces (the
// swatch takes the old one's cell), the second renames (a new swatch below).
TEST_F(ObjectStyleLibraryConflictTest, TheAnswersReplaceOrRename) {
  SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources");
  app.SetQuiet(false);
  ScopeExit quietAgain([this] {
    app.SetQuiet(true);
    SetDeliverableResourceFolder("");
  });
  platform::HeadlessScreen screen{800, 600};
  auto answer = [&](bool rename) {
    for (int question = 0; question < 3; ++question) {
      if (rename) screen.keyDown(platform::HostKey::LeftCtrl);
      screen.typeKey(rename ? platform::HostKey::Period : platform::HostKey::Return);
      if (rename) screen.keyUp(platform::HostKey::LeftCtrl);
    }
  };

  answer(false);
  appendLibrary(path, false);
  screen.wait(2);
  EXPECT_EQ(binText(), "gold@0 silver@1 bronze@4");
  EXPECT_NE(goldIdentity(), goldSwatch);
  EXPECT_EQ(style("gold")->getDepth(), 42);
  EXPECT_EQ(bevelPoint("gold"), -5);

  style("gold")->setDepth(5);
  answer(true);
  appendLibrary(path, false);
  screen.wait(2);
  EXPECT_EQ(style("gold")->getDepth(), 5);
  ASSERT_EQ(bin().count, 6) << binText();
  TorvaObjectStyle* renamed = bin().data[3];
  EXPECT_STRNE(renamed->GetName(), "gold");
  ASSERT_NE(renamed->GetObjectXStyle(), nullptr);
  EXPECT_EQ(renamed->GetObjectXStyle()->getDepth(), 42);
  EXPECT_EQ(renamed->GetRow(), 5);
}

// Deleting with the files takes the chosen swatches' files and rewrites the
// index; without, the folder stays as it was.
TEST_F(ObjectStyleManagerTest, DeletingWithFilesTakesTheSwatchFilesAndRewritesTheIndex) {
  const std::string styles = folder + "/swatches/Halvoren Swatches/Object Style Swatches/";
  const std::string index = styles + "_Object Style Swatches.idx";
  auto files = [&] {
    std::string out;
    for (const char* name : {"gold", "silver", "bronze"})
      if (exists(styles + name + ".qrs")) out += std::string(name) + " ";
    return out;
  };
  fill({"gold", "silver", "bronze"});
  ASSERT_EQ(manager->SaveObjectStyleSwatches(nullptr, false, false), 0);
  ASSERT_EQ(files(), "gold silver bronze ");

  bin().SetSelection(bin().GetNamedStyle("silver"), false);
  osm.DeleteStyleBin(true, true);
  EXPECT_EQ(binText(), "gold@0 bronze@1") << "the bin is closed up";
  EXPECT_EQ(files(), "gold bronze ");
  EXPECT_EQ(readText(index), "gold\nbronze\n");

  osm.DeleteStyleBin(false, false);
  EXPECT_EQ(bin().count, 0);
  EXPECT_EQ(files(), "gold bronze ");
  EXPECT_EQ(readText(index), "gold\nbronze\n");
}

}  // namespace
