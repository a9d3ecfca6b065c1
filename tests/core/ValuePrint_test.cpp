// A failed comparison of a value type shows its values, not raw bytes.
#include <gtest/gtest.h>

#include "core/Bounds2.h"
#include "core/Bounds3.h"
#include "core/Matrix4.h"
#include "core/Vector2.h"
#include "core/Vector3.h"

TEST(ValuePrint, CoreValueTypesPrintTheirValues) {
  EXPECT_EQ(testing::PrintToString(Vector2(1.5, -2)), "(1.5, -2)");
  EXPECT_EQ(testing::PrintToString(Vector3(0.1, 2, 3)), "(0.1, 2, 3)");
  EXPECT_EQ(testing::PrintToString(Bounds2(0, 1, 2, 3)), "x [0, 2] y [1, 3]");
  Bounds3 box;
  box.expand(Vector3(1, 2, 3));
  EXPECT_EQ(testing::PrintToString(box), "x [1, 1] y [2, 2] z [3, 3]");
  EXPECT_EQ(testing::PrintToString(Matrix4::identity()), "[1 0 0 0; 0 1 0 0; 0 0 1 0; 0 0 0 1]");
}
