// A failed comparison of a toolkit value shows its values, not raw bytes.
#include <gtest/gtest.h>

#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrPoint.h"
#include "ui/toolkit/qrRect.h"

TEST(ValuePrint, ToolkitValueTypesPrintTheirValues) {
  EXPECT_EQ(testing::PrintToString(qrRect(1, 2, 30, 40)), "qrRect(1, 2, 30, 40)");
  EXPECT_EQ(testing::PrintToString(qrPoint(-3, 7)), "qrPoint(-3, 7)");
  EXPECT_EQ(testing::PrintToString(qrColor(65535, 0, 128, qrColor::eRGB)), "qrColor(RGB 65535, 0, 128)");
  EXPECT_EQ(testing::PrintToString(qrColor(100, 200, 300, qrColor::eHSV)), "qrColor(HSV 100, 200, 300)");
}
