/*
 * Checks that texts stored under numbers can be read back through the returned pointer or a
 * caller's buffer. The last test goes through GetAppStringPtr, which answers from the table
 * installed with SetAppStringTable and gives null while none is installed.
 */
#include "ui/toolkit/qrStringTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ui/toolkit/qrAppString.h"

TEST(StringTable, FindsTheFirstTextOfANumberAndNullForAMissingOne) {
  qrStringTable table;
  table.AddStringToTable(7, const_cast<char*>("first"));
  table.AddStringToTable(7, reinterpret_cast<unsigned char*>(const_cast<char*>("second")));
  table.AddStringToTable(8, const_cast<char*>(""));
  EXPECT_STREQ(table.GetStringID(7, static_cast<char*>(nullptr)), "first");
  EXPECT_STREQ(table.GetStringID(8, static_cast<char*>(nullptr)), "");
  char buffer[16];
  // Filled with 'x' so that the zero checked below can only come from the lookup, which empties
  // the buffer on a miss.
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(table.GetStringID(9, buffer), nullptr);
  EXPECT_EQ(buffer[0], 0);
}

TEST(StringTable, ABufferReceivesExactlyTheTextAndItsNul) {
  qrStringTable table;
  const std::string longText(300, 'q');
  table.AddStringToTable(1, const_cast<char*>(longText.c_str()));
  // Holds 300 letters, the NUL at index 300 and a '#' at 301 that a copy running too far would
  // overwrite.
  std::string buffer(302, '#');
  ASSERT_NE(table.GetStringID(1, buffer.data()), nullptr);
  EXPECT_EQ(std::string(buffer.c_str()), longText);
  EXPECT_EQ(buffer[300], 0);
  EXPECT_EQ(buffer[301], '#');
}

TEST(StringTable, PointersStayValidAsTextsAreAdded) {
  qrStringTable table;
  table.AddStringToTable(1, const_cast<char*>("kept"));
  const char* kept = table.GetStringID(1, static_cast<char*>(nullptr));
  for (long i = 2; i < 200; ++i) table.AddStringToTable(i, const_cast<char*>("more"));
  EXPECT_STREQ(kept, "kept");
}

TEST(StringTable, GetAppStringPtrReadsTheInstalledTable) {
  EXPECT_EQ(GetAppStringPtr(3), nullptr);
  qrStringTable table;
  table.AddStringToTable(3, const_cast<char*>("Render"));
  SetAppStringTable(&table);
  EXPECT_STREQ(GetAppStringPtr(3), "Render");
  EXPECT_EQ(GetAppStringPtr(4), nullptr);
  // Uninstalled while the local table is still alive.
  SetAppStringTable(nullptr);
  EXPECT_EQ(GetAppStringPtr(3), nullptr);
}
