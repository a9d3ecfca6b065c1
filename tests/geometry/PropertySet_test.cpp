/*
 * These tests pin down how a property set hands out numbers for materials, groups, group sets and
 * whole properties, and how cursors use them. A cursor is built on a set, collects a face's names
 * and smoothing group, and turns them into one property number with getIndex. Another cursor on
 * the same set takes that number through setProperty and reads the values back, so both depend on
 * the shared numbering. Numbers follow first use, which makes the order of calls in each test part
 * of its expected values.
 */
#include "geometry/PropertySet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>

#include "geometry/PropertyInterface.h"

namespace {

qrArrayClass<CString> names(std::initializer_list<const char*> list) {
  qrArrayClass<CString> out;
  for (const char* s : list) out.add(CString(s));
  return out;
}

}  // namespace

TEST(PropertySet, FreshInterfaceStartsWithTheEmptyNames) {
  PropertySet set;
  PropertyInterface cursor(set);
  EXPECT_EQ(cursor.getIndex(), 0);
  Property p;
  set.getProperty(0, &p);
  EXPECT_EQ(p, Property());
  CString name("x");
  set.getMaterial(0, name);
  EXPECT_TRUE(name.isEmpty());
  IString groups;
  set.getGroupSet(0, groups);
  ASSERT_EQ(groups.count, 1);
  EXPECT_EQ(groups.data[0], 0);
  EXPECT_EQ(set.groupCount(), 1);
}

TEST(PropertySet, NumbersInOrderOfFirstAppearance) {
  PropertySet set;
  EXPECT_EQ(set.materialIndex("red"), 0);
  EXPECT_EQ(set.materialIndex("Red"), 1);  // case matters
  EXPECT_EQ(set.materialIndex("red"), 0);
  EXPECT_EQ(set.groupIndex("b"), 0);
  EXPECT_EQ(set.groupIndex("a"), 1);

  PropertyInterface cursor(set);  // adds the empty names after these
  cursor.setGroupSet(names({"b", "a"}));
  // The set is kept by number: b is 0 and a is 1, so both spellings give {0, 1} and must share one
  // entry.
  const int first = cursor.current().groupSet;
  cursor.setGroupSet(names({"a", "b"}));
  EXPECT_EQ(cursor.current().groupSet, first);
  qrArrayClass<CString> out;
  cursor.getGroupSet(out);
  ASSERT_EQ(out.count, 2);
  EXPECT_EQ(out.data[0], CString("b"));  // ascending group number
  EXPECT_EQ(out.data[1], CString("a"));

  cursor.setMaterial("Red");
  cursor.setSmoothGroup(3);
  const int face = cursor.getIndex();
  EXPECT_EQ(cursor.getIndex(), face);
  cursor.setSmoothGroup(4);
  EXPECT_NE(cursor.getIndex(), face);

  // Many names stay distinct and findable.
  for (int i = 0; i < 3000; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "m%d", i);
    ASSERT_EQ(set.materialIndex(text), i + 3);  // after red, Red and the empty name
  }
  EXPECT_EQ(set.materialIndex("m1234"), 1237);
}

TEST(PropertySet, WriterSeesOnlyWhatChanged) {
  PropertySet set;
  PropertyInterface reader(set);
  reader.setMaterial("wood");
  const int wood = reader.getIndex();
  reader.setSmoothGroup(2);
  const int smooth = reader.getIndex();

  PropertyInterface writer(set);
  writer.setProperty(wood);
  EXPECT_TRUE(writer.materialHasChanged());
  // The changed flags compare with the previous setProperty call, so repeating a number must turn
  // them off again.
  writer.setProperty(wood);
  EXPECT_FALSE(writer.materialHasChanged() || writer.groupSetHasChanged() || writer.smoothGroupHasChanged());
  writer.setProperty(smooth);
  EXPECT_FALSE(writer.materialHasChanged());
  EXPECT_TRUE(writer.smoothGroupHasChanged());
  EXPECT_EQ(writer.getSmoothGroup(), 2);
  CString material;
  writer.getMaterial(material);
  EXPECT_EQ(material, CString("wood"));
  // A number the set never gave changes nothing.
  writer.setProperty(-1);
  // Only the values survive an unknown number: the smoothing flag was true after the last good
  // call and reads false below, while the group stays 2.
  writer.setProperty(999);
  EXPECT_FALSE(writer.smoothGroupHasChanged());
  EXPECT_EQ(writer.getSmoothGroup(), 2);
}

TEST(PropertySet, StringHashStaysWithinTwelveBits) {
  PropertySet set;
  char bytes[256];
  // Bytes run from 255 down to 0, so where char is signed the first 128 are negative, and the full
  // length ends in a zero byte.
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<char>(255 - i);
  for (int n : {0, 1, 7, 128, 256}) {
    const int h = set.stringHash(CString(bytes, n));
    EXPECT_GE(h, 0);
    EXPECT_LT(h, 4096);
  }
  EXPECT_EQ(set.stringHash(CString()), 0);
  EXPECT_EQ(set.materialIndex(CString("\xe9t\xe9", 3)), 0);
  EXPECT_EQ(set.materialIndex(CString("\xe9t\xe9", 3)), 0);
}

TEST(PropertySet, ExtremeNumbersFindABucket) {
  PropertySet set;
  Property p;
  p.groupSet = 2147483647;
  p.material = 2147483647;
  p.smoothGroup = -2147483647 - 1;
  EXPECT_EQ(set.propertyIndex(p), 0);
  EXPECT_EQ(set.propertyIndex(p), 0);
  IString huge;
  huge.add(2147483647);
  // Two of the largest int add up to more than an int can hold, so the bucket choice must cope
  // with that.
  huge.add(2147483647);
  EXPECT_EQ(set.groupSetIndex(huge), 0);
  EXPECT_EQ(set.groupSetIndex(huge), 0);
}
