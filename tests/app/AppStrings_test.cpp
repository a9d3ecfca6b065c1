/*
 * Checks the numbered text tables of two deliverables, the effect and the standalone application,
 * which share most texts under shifted numbers. One group loads a table into a local qrStringTable
 * and looks numbers up; another walks the raw entry lists to check counts, gaps and the mapping
 * between the two numberings. The last tests go through a live application object, where the
 * string table in force is shared state: an object is installed with SetApp, then initialised,
 * then asked, and uninstalled before it is destroyed. Those tests save the table pointer at the
 * start and put it back at the end.
 */
#include "app/AppStrings.h"

#include <gtest/gtest.h>

#include "tests/app/SharedDataScope.h"

#include <map>
#include <set>
#include <string>

#include "app/TorvaApp.h"
#include "ui/toolkit/qrAppString.h"
#include "ui/toolkit/qrStringTable.h"

namespace {

// One lookup and its answer, the number being in the tested deliverable's own numbering: 4 is "OK"
// in one table and "Render Movie" in the other. An empty text means an entry that exists and is
// blank, which is not the same as a null one.
struct Expected {
  long number;
  const char* text;  // null: no entry
};

// Loads a fresh table for each call, so nothing carries over between deliverables. Null is passed
// as the second argument of the lookup, and a number without an entry must give null back.
void expectTable(eDeliverable deliverable, const std::vector<Expected>& cases) {
  qrStringTable table;
  LoadTorvaStrings(&table, deliverable);
  for (const Expected& c : cases) {
    const char* got = table.GetStringID(c.number, static_cast<char*>(nullptr));
    if (!c.text) {
      EXPECT_EQ(got, nullptr) << c.number;
    } else {
      // Stops this helper before EXPECT_STREQ compares a missing text; the remaining cases of the
      // list are then skipped.
      ASSERT_NE(got, nullptr) << c.number;
      EXPECT_STREQ(got, c.text) << c.number;
    }
  }
}

// Expected under 504 in the effect table and 510 in the standalone one, the last entry of each.
const char* const kTweakText =
    "You are about to Tweak something. Using Tweaks may make it difficult to make changes or apply the animation to "
    "other objects. We recommend that you use the Pose controls for positioning objects. See the User Guide for more "
    "about Tweaks.";

// The null cases cover gaps inside the range (222, 260, 408), the number just past the last entry
// (505) and one below the first (-1).
TEST(AppStrings, TheEffectPluginsTable) {
  expectTable(eDeliverable::kEffect, {
                                         {0, "Orbixandrel"},
                                         {4, "OK"},
                                         {13, "Create 3D Text"},
                                         {45, "Draft:"},
                                         {46, "Best:"},
                                         {51, "Maintain edge propor-\r\ntions as depth changes"},
                                         {324, "Object\rPose"},
                                         {327, "Kinemast Presets"},
                                         {334, "     Pose Positioning"},
                                         {348, ""},
                                         {367, "Num Rotations"},
                                         {400, ""},
                                         {476, ""},
                                         {431, "Select \\ Structure"},
                                         {504, kTweakText},
                                         {222, nullptr},
                                         {260, nullptr},
                                         {408, nullptr},
                                         {505, nullptr},
                                         {-1, nullptr},
                                     });
}

// Numbers 8 to 13 hold texts that the effect table lacks, which is why effect entry 13 is found
// here at 19 and the gap at 222 becomes one at 228.
TEST(AppStrings, TheStandaloneApplicationsTable) {
  expectTable(eDeliverable::kStandalone, {
                                             {0, "Orbixandrel"},
                                             {4, "Render Movie"},
                                             {7, "Cancel"},
                                             {8, "New Scene"},
                                             {9, "Save Scene"},
                                             {10, "Save Scene As..."},
                                             {11, "Revert"},
                                             {12, "Delete Scene"},
                                             {13, "Last Scene"},
                                             {14, "Create a New Scene"},
                                             {19, "Create 3D Text"},
                                             {51, "Preview:"},
                                             {52, "Final:"},
                                             {57, "Maintain edge propor-\r\ntions as depth changes"},
                                             {333, "Kinemast Presets"},
                                             {340, "     Pose Positioning"},
                                             {373, "Num Rotations"},
                                             {354, ""},
                                             {510, kTweakText},
                                             {228, nullptr},
                                             {511, nullptr},
                                         });
}

TEST(AppStrings, EveryEntryIsAddedOnceButTheDoubledOne) {
  for (eDeliverable d : {eDeliverable::kEffect, eDeliverable::kStandalone}) {
    const std::vector<AppStringEntry> list = AppStringList(d);
    std::map<long, int> seen;
    for (const AppStringEntry& e : list) ++seen[e.number];
    // Effect number 367 is the one listed twice; mapped to the standalone numbering it is 373.
    const long doubled = AppTextNumber(static_cast<eAppText>(367), d);
    for (const auto& [number, times] : seen) EXPECT_EQ(times, number == doubled ? 2 : 1) << number;
    // Distinct numbers, so the doubled entry counts once: 0 to 504 is 505 numbers less three gaps,
    // and 0 to 510 is 511 less three.
    EXPECT_EQ(seen.size(), d == eDeliverable::kEffect ? 502u : 508u);
    EXPECT_EQ(seen.begin()->first, 0);
    EXPECT_EQ(seen.rbegin()->first, d == eDeliverable::kEffect ? 504 : 510);
  }
}

// The standalone table is the effect table moved up by six from 8 on, but
// for the texts that read differently there.
TEST(AppStrings, TheStandaloneTableFollowsTheEffectTable) {
  std::map<long, std::string> effect, standalone;
  // emplace keeps the first text when a number comes twice, so the doubled entry is compared by
  // its first occurrence.
  for (const AppStringEntry& e : AppStringList(eDeliverable::kEffect)) effect.emplace(e.number, e.text);
  for (const AppStringEntry& e : AppStringList(eDeliverable::kStandalone)) standalone.emplace(e.number, e.text);
  // Given as effect numbers: "OK" against "Render Movie", "Draft:" against "Preview:" and "Best:"
  // against "Final:".
  const std::set<long> ownTexts = {4, 45, 46};
  for (const auto& [number, text] : effect) {
    const long there = AppTextNumber(static_cast<eAppText>(number), eDeliverable::kStandalone);
    // Must come before the comparison, since operator[] on the map would insert an empty string
    // for a missing number.
    ASSERT_TRUE(standalone.count(there)) << number;
    if (!ownTexts.count(number)) {
      EXPECT_EQ(standalone[there], text) << number;
    }
  }
}

TEST(AppStrings, NamedTextsReachTheirDeliverablesNumbers) {
  EXPECT_EQ(AppTextNumber(kTextPresetsFolder, eDeliverable::kEffect), 327);
  EXPECT_EQ(AppTextNumber(kTextPresetsFolder, eDeliverable::kStandalone), 333);
  for (eDeliverable d : {eDeliverable::kEffect, eDeliverable::kStandalone}) {
    qrStringTable table;
    LoadTorvaStrings(&table, d);
    EXPECT_STREQ(table.GetStringID(AppTextNumber(kTextPresetsFolder, d), static_cast<char*>(nullptr)),
                 "Kinemast Presets");
    EXPECT_STREQ(table.GetStringID(AppTextNumber(kTextStartupText, d), static_cast<char*>(nullptr)), "Create 3D Text");
  }
}

TEST(AppStrings, GetAppStringPtrAnswersFromTheCurrentApplicationsTable) {
  apptest::SharedDataScope shared;
  qrStringTable* before = GetAppStringTable();
  {
    TorvaApp app;
    SetApp(&app);
    app.Init(false);
    EXPECT_EQ(GetAppStringTable(), app.GetStringTable());
    EXPECT_STREQ(GetAppStringPtr(367), "Num Rotations");
    EXPECT_STREQ(GetAppStringPtr(476), "");
    EXPECT_EQ(GetAppStringPtr(260), nullptr);
    // Uninstalls the object while it still exists, so the global pointer never outlives it.
    SetApp(nullptr);
  }
  // The deleted object's table is no longer asked: no table, no text.
  EXPECT_EQ(GetAppStringTable(), nullptr);
  EXPECT_EQ(GetAppStringPtr(367), nullptr);
  SetAppStringTable(before);
}

// Shared code asks for named texts; a standalone application object answers
// them from its own numbering (six texts further on from 8).
class StandaloneApp : public TorvaApp {
 public:
  eDeliverable Deliverable() const override { return eDeliverable::kStandalone; }
};

TEST(AppStrings, NamedTextsComeFromTheRunningDeliverablesTable) {
  apptest::SharedDataScope shared;
  qrStringTable* before = GetAppStringTable();
  // One expected text serves both applications, so only texts worded alike in the two tables can
  // be listed here.
  const struct {
    eAppText text;
    const char* expected;
  } cases[] = {{kTextViewFront, "Front"},
               {kTextViewTop, "Top"},
               {kTextSaveView, "Save View..."},
               {kTextPresetsFolder, "Kinemast Presets"},
               {kTextReplaceDockMaterial, "Replace the material in dock number %d for all selected objects?"}};
  {
    TorvaApp effect;
    StandaloneApp standalone;
    // The casts give both pointers one type, which a braced list in a range-for needs.
    for (TorvaApp* app : {static_cast<TorvaApp*>(&effect), static_cast<TorvaApp*>(&standalone)}) {
      SetApp(app);
      app->Init(false);
      for (const auto& c : cases) {
        const char* got = GetAppText(c.text);
        ASSERT_NE(got, nullptr) << c.text;
        EXPECT_STREQ(got, c.expected) << c.text;
      }
      SetApp(nullptr);
    }
  }
  SetAppStringTable(before);
}

}  // namespace
