// Typed text laid out by the 3D-text layout becomes character objects
// through the object manager, each where the layout put its character.

#include <gtest/gtest.h>

#include <cmath>

#include "app/TorvaApp.h"
#include "app/objects/TorvaTextDialog.h"
#include "app/objects/TorvaTextLayout.h"
#include "platform/fonts/FontManager.h"
#include "core/Bounds3.h"
#include "materials/MaterialsSetup.h"
#include "scene/ObjectX.h"
#include "scene/ObjectXStyle.h"
#include "scene/TextChar.h"
#include "scene/TorvaTextManager.h"
#include "tests/ui/panels/text/TextLayoutTestSupport.h"
#include "ui/panels/PanelsStartUp.h"

using namespace layouttest;

namespace {

class TextObjectsFromLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    setUpMaterials();
    TorvaTextManager::shared().LoadFontList(platform::FontManager::installed());
    ASSERT_TRUE(metricsOf(kMono, 20).found) << kMono << " is not installed";
    PanelsStartUp();
    app.SetScene(&scene);
    SetApp(&app);
    style = new ObjectXStyle(&scene, "defaultObjXStyle", ObjectXStyle::kAllParts);
  }
  void TearDown() override { SetApp(nullptr); }

  // Lays the block out and builds its objects as the 3D-text dialog's OK
  // does; the objects in character order.
  std::vector<ObjectX*> build(TextBlock* block) {
    TorvaTextDialog::SetTextAttrFontIndices(block);
    EXPECT_TRUE(TorvaTextLayout::RecalcBlock(block));
    TorvaTextDialog::PrepareTextBlockForTorva(block);
    EXPECT_EQ(app.objectManager.CreateTextBlockObjects(block, style, false, false, -1, false), 0);
    std::vector<ObjectX*> out;
    qrArrayClass<Object*> objects = app.objectManager.GetObjectListForTextBlock(block);
    for (int i = 0; i < objects.count; ++i) out.push_back(dynamic_cast<ObjectX*>(objects.data[i]));
    return out;
  }

  SceneX scene;
  TorvaApp app;
  ObjectXStyle* style = nullptr;
};

// "aa aa" wrapped after the first word: the second 'a' lies one advance to
// the right of the first, and the third starts the next line, one line
// distance lower, at the first one's x.
TEST_F(TextObjectsFromLayout, EachCharacterStandsWhereTheLayoutPutIt) {
  TextBlock* block = makeBlock(scene, "aa aa", "", {{.size = 40}});
  const int advance = metricsOf(kMono, 40).width;
  block->SetMaxWidth(5 + 3 * advance);
  const std::vector<ObjectX*> objects = build(block);
  ASSERT_EQ(objects.size(), 4u);  // the space makes no object
  ASSERT_EQ(block->lineCount(), 2);

  Bounds3 b[4];
  for (int i = 0; i < 4; ++i) b[i] = objects[i]->worldBounds(0);
  EXPECT_NEAR(b[1].minX - b[0].minX, advance, 1e-6);
  EXPECT_NEAR(b[1].minY, b[0].minY, 1e-6);
  EXPECT_NEAR(b[2].minX, b[0].minX, 1e-6);
  EXPECT_NEAR(b[0].minY - b[2].minY, block->getChar(3)->y - block->getChar(0)->y, 1e-6);
  EXPECT_GT(block->getChar(3)->y - block->getChar(0)->y, 40);  // one line lower, by the automatic leading
  EXPECT_NEAR(b[3].minX - b[2].minX, advance, 1e-6);
}

// Centred lines: a shorter line's characters move right by half of what
// it lacks of the longer line.
TEST_F(TextObjectsFromLayout, CentredLinesCentreTheirObjects) {
  TextBlock* block = makeBlock(scene, "aaa|a", "", {{.size = 40, .alignment = 1}});
  const int advance = metricsOf(kMono, 40).width;
  const std::vector<ObjectX*> objects = build(block);
  ASSERT_EQ(objects.size(), 4u);
  const double first = objects[0]->worldBounds(0).minX;
  const double second = objects[3]->worldBounds(0).minX;
  EXPECT_NEAR(second - first, advance, 1.0);  // whole pixels: (3 - 1) advances / 2
}

}  // namespace
