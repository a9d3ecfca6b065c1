// The material bin's swatch files as the manager's edits keep them: a
// deleted swatch's file goes, and a drop rewrites the index in the bin's
// new order.
#include <gtest/gtest.h>

#include <string>

#include "app/styles/TorvaMaterialManager.h"
#include "materials/MaterialX.h"
#include "tests/app/SceneManagerTestSupport.h"
#include "tests/app/SwatchFolderTestSupport.h"
#include "tests/app/styles/MaterialManagerTestSupport.h"

using namespace apptest;

namespace {

constexpr const char* kFolder = "Material Swatches";
constexpr const char* kIndex = "_Material Swatches.idx";

class MaterialFilesTest : public SceneManagerTest {
 protected:
  void SetUp() override {
    SceneManagerTest::SetUp();
    app.optionsWindow = &window;
    for (const char* name : {"A", "B", "C"}) {
      auto* s = new TorvaMaterialStyle(manager->scene, new MaterialX(manager->scene, name), 1);
      // The count before each addition is the column, so A, B and C stand in columns 0, 1 and 2 of
      // row 0. Saving them afterwards gives the tests swatch files and an index to start from.
      bin().AddStyle(s, 0, bin().count);
    }
    ASSERT_EQ(manager->SaveMaterialSwatches(nullptr, false, false), 0);
  }
  void TearDown() override {
    // The window is a member of this fixture and is destroyed after TearDown, so the app must let
    // go of it here.
    app.optionsWindow = nullptr;
    SceneManagerTest::TearDown();
  }
  TorvaStyleList<TorvaMaterialStyle>& bin() { return *app.materialManager->bin; }
  // Where each name stands in the index (npos when absent).
  size_t inIndex(const char* name) { return swatches.read(kFolder, kIndex).find(name); }

  ScratchSwatchFolders swatches;
  MaterialWindow window;
};

TEST_F(MaterialFilesTest, ADeletedSwatchTakesItsFileAlong) {
  ASSERT_TRUE(swatches.exists(kFolder, "B.qrm"));
  // The tab reports A and C as used and leaves B out, so the selected B can be deleted along with
  // its file.
  window.used = {"A", "C"};
  bin().SetSelection(bin().GetNamedStyle("B"), false);
  app.materialManager->DeleteMaterialBin(true, true);
  EXPECT_FALSE(swatches.exists(kFolder, "B.qrm"));
  EXPECT_TRUE(swatches.exists(kFolder, "A.qrm"));
  EXPECT_EQ(inIndex("B"), std::string::npos);
  EXPECT_NE(inIndex("C"), std::string::npos);
}

TEST_F(MaterialFilesTest, ADropRewritesTheIndexInTheNewOrder) {
  TorvaSwatchControl source(TorvaMaterialManager::kFirstBinCellID + 2, 1),
      target(TorvaMaterialManager::kFirstBinCellID, 1);
  source.SetDisplayPos(0, 2);
  source.SetStyle(bin().GetNamedStyle("C"), false);
  target.SetDisplayPos(0, 0);
  target.SetStyle(bin().GetNamedStyle("A"), false);
  // C is dropped from column 2 onto A in column 0, so the bin becomes C A B. The drag contents are
  // global and are zeroed straight after the call, so no address outlives the test.
  qrDragCtl::m_DragContents = reinterpret_cast<uintptr_t>(bin().GetNamedStyle("C"));
  EXPECT_TRUE(app.materialManager->HandleMatDrag(&source, &target));
  qrDragCtl::m_DragContents = 0;
  // An absent name gives npos, the largest size_t, which would let the comparison of C with A pass
  // without an A in the index.
  ASSERT_NE(inIndex("A"), std::string::npos);
  EXPECT_LT(inIndex("C"), inIndex("A"));
  EXPECT_LT(inIndex("A"), inIndex("B"));
}

}  // namespace
