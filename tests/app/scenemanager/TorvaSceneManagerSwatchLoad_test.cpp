// A new scene asked to read the swatch folders fills the bins from them.
#include <gtest/gtest.h>

#include "app/styles/TorvaMaterialManager.h"
#include "materials/MaterialX.h"
#include "tests/app/SceneLifeTestSupport.h"

using namespace apptest;

namespace {

// Saves one red material swatch to the test's folders, then makes new scenes with and without
// reading it back. The save has to come before those NewScene calls, because the bin and the
// scene's material can then come from the saved files alone. The bin reference is taken once and
// read again after each new scene.
class SwatchFoldersOnNewSceneTest : public SceneLifeTest {};

TEST_F(SwatchFoldersOnNewSceneTest, ANewSceneWithSwatchesHasTheSavedBinAndItsMaterials) {
  ASSERT_EQ(manager->NewScene(nullptr, false, false, false), 0);
  auto* gold = new MaterialX(manager->GetScene(), "Gold");
  gold->setDiffuse(Color(1, 0, 0));
  TorvaStyleList<TorvaMaterialStyle>& bin = *app.materialManager->bin;
  bin.AddStyle(new TorvaMaterialStyle(manager->GetScene(), gold, 1), -2, -2);
  ASSERT_EQ(manager->SaveMaterialSwatches(nullptr, false, true), 0);

  // Without the swatches the new scene's bin stays empty.
  ASSERT_EQ(manager->NewScene(nullptr, false, false, false), 0);
  EXPECT_EQ(bin.count, 0);
  EXPECT_EQ(manager->GetScene()->material("Gold"), nullptr);

  // Exactly one of the last two flags is set per pass, (true, false) and then (false, true).
  // Either way the bin must hold one swatch, not a second copy.
  for (const bool a : {true, false}) {
    ASSERT_EQ(manager->NewScene(nullptr, false, a, !a), 0);
    ASSERT_EQ(bin.count, 1);
    EXPECT_STREQ(bin.GetListStyle(0)->GetName(), "Gold");
    EXPECT_EQ(bin.GetListStyle(0)->GetRow(), 0);
    auto* read = dynamic_cast<MaterialX*>(manager->GetScene()->material("Gold"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getDiffuse().r, 1.0f);
    EXPECT_EQ(read->getDiffuse().g, 0.0f);
  }
}

}  // namespace
