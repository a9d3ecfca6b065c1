// A material swatch dropped on the scene viewer: the picked part of the
// object under the point, or the same slot of every selected object, takes
// the material in one undo step.
#include <gtest/gtest.h>

#include <string>

#include "app/api/VeskPick.h"
#include "app/styles/TorvaMaterialManager.h"
#include "materials/MaterialX.h"
#include "scene/Camera.h"
#include "tests/app/ObjectLooksTestSupport.h"
#include "ui/toolkit/qrPoint.h"
#include "ui/toolkit/qrRect.h"

using namespace apptest;

namespace {

class MaterialDropTest : public ObjectLooksTest {
 protected:
  void SetUp() override {
    ObjectLooksTest::SetUp();
    ball = primitive("ball");
    // A cube of 100 along each axis sits under the middle of the view, leaving the corner free for
    // the miss. Its mesh and bounds are marked stale because type and sizes were changed directly.
    ball->setPrimitiveType(ObjectP::kCube);
    ball->setPrimVal1(100);
    ball->setPrimVal2(100);
    ball->setPrimVal3(100);
    ball->makeDirty(Object::kMeshStale | Object::kBoundsStale);
    red = app.materialManager->AddMaterial(new MaterialX(scene, "red"));
    ASSERT_NE(red, nullptr);
  }
  // The pick counts y from the opposite edge to the drop, hence the flip: in a view 101 high, y 0
  // becomes 100 and y 50 stays 50. A negative result means nothing was hit. The view size must
  // match the rectangle in drop(), or the two would look at different points.
  int pickedSlot(long x, long y) {
    return VeskPropertyPick(dynamic_cast<Camera*>(scene->camera("dflt_cam")), 101, 101, static_cast<int>(x),
                            static_cast<int>(101 - y - 1));
  }
  void drop(long x, long y) { app.materialManager->ApplyMaterialToObject(red, qrRect(0, 0, 101, 101), qrPoint(x, y)); }

  static std::string wears(Object* object, int slot) { return object->getMtlListName(slot, true)->name(); }

  ObjectP* ball = nullptr;
  TorvaMaterialStyle* red = nullptr;
};

TEST_F(MaterialDropTest, ThePickedPartTakesTheMaterialInOneStep) {
  const int slot = pickedSlot(50, 50);
  ASSERT_GE(slot, 0);
  const std::string before = text();
  drop(50, 50);
  EXPECT_EQ(wears(ball, slot), "red");
  expectOneExactStep(before, "drop");
}

TEST_F(MaterialDropTest, WithASelectionTheSelectedObjectsTakeItInThePickedSlot) {
  ObjectP* other = primitive("other");
  select({other});
  // The point still hits the ball, which is not selected. The ball supplies only the slot number;
  // the selected object takes the material and the ball keeps its own.
  const int slot = pickedSlot(50, 50);
  ASSERT_GE(slot, 0);
  const std::string before = text();
  drop(50, 50);
  EXPECT_EQ(wears(other, slot), "red");
  EXPECT_NE(wears(ball, slot), "red");
  expectOneExactStep(before, "drop on a selection");
}

TEST_F(MaterialDropTest, ADropBesideEveryObjectChangesNothing) {
  ASSERT_LT(pickedSlot(0, 0), 0);
  const std::string before = text();
  drop(0, 0);
  EXPECT_EQ(text(), before);
  EXPECT_EQ(undoCount(), 0);
}

}  // namespace
