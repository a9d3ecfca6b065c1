// The object value window: its layout for extruded objects and primitives,
// and what Apply, OK, Cancel and the Reset buttons write to the selection.
#include "ui/setup/TorvaStatsWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/quickdraw/Text.h"
#include "platform/toolbox/TextEdit.h"
#include "tests/ui/setup/ObjectTabsTestSupport.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrEditField.h"
#include "ui/toolkit/qrOffscreenDevice.h"

namespace {

using Stats = TorvaStatsWindow;

// The window takes its values from the current selection as it is built, so a test selects and
// places its object before calling open().
class StatsWindowTest : public setuptest::ObjectTabsTest {
 protected:
  // Always asks for the full 356 by 217; the narrower width for a primitive is the window's own
  // doing.
  std::unique_ptr<Stats> open() {
    qrRect r(0, 0, 356, 217);
    return std::make_unique<Stats>(r, "Object Stats");
  }
  Transform current() {
    Transform t;
    EXPECT_TRUE(app.objectManager.GetSelectionTransform(t));
    return t;
  }
  // Joins the texts of consecutive ids with single spaces, as in "1 1 1". Each id in the range
  // must have a field, which the meshing ids do not on a primitive.
  static std::string fields(Stats& s, long first, long last) {
    std::string out;
    for (long id = first; id <= last; ++id) out += (id == first ? "" : " ") + s.Field(id)->Text();
    return out;
  }
  // A transform of its own and a hard-shading angle on the selection.
  void place(const Vector3& t, const Vector3& r, const Vector3& s, double angle) {
    Transform placed;
    placed.setTranslation(t);
    placed.setRotation(r);
    placed.setScale(s);
    app.objectManager.SetTransform(placed, nullptr);
    app.objectManager.SetSelectionHardShadingAngle(angle);
  }
};

TEST_F(StatsWindowTest, APrimitiveGetsTheNarrowWindowWithoutMeshing) {
  struct Case {
    bool extruded;
    double angle;
    long width;
    const char* angleText;
  };
  // An angle of -1 means none is set and shows as a word: AUTO for a primitive, FILE for an
  // extruded object. A set angle loses its fraction without rounding, so 45.7 shows as 45. A
  // primitive's window is 356 - 104 = 252 wide.
  const Case cases[] = {
      {false, -1, 356 - 104, "AUTO"},
      {false, 30, 356 - 104, "30"},
      {true, -1, 356, "FILE"},
      {true, 45.7, 356, "45"},
  };
  ObjectX* logo = extruded("Logo", "logo style");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angleText);
    if (c.extruded)
      select({logo});
    else
      select({box});
    app.objectManager.SetSelectionHardShadingAngle(c.angle);
    auto stats = open();
    long w = 0, h = 0;
    stats->GetWindowSize(&w, &h);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, 217);
    EXPECT_EQ(stats->IsExtruded(), c.extruded);
    EXPECT_EQ(stats->MeshingBox() != nullptr, c.extruded);
    // The ids from kDraftXID up to, but not including, kMeshingID belong to extruded objects only;
    // for a primitive Field returns null there.
    for (long id = Stats::kDraftXID; id < Stats::kMeshingID; ++id) EXPECT_EQ(stats->Field(id) != nullptr, c.extruded);
    EXPECT_EQ(stats->Field(Stats::kAngleID)->Text(), c.angleText);
    EXPECT_EQ(fields(*stats, Stats::kScaleXID, Stats::kScaleXID + 2), "1 1 1");
  }
}

TEST_F(StatsWindowTest, ResetThenCancelChangesNothingResetThenOKSetsTheScale) {
  select({box});
  place({10, 20, 30}, {0, 45, 0}, {2, 3, 4}, 20);
  // Cancel has to go first: the second pass expects to find 2 3 4 again, and its OK then really
  // changes the scale to 1.
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    // Counted before the window opens, so a step recorded by opening it or by Reset would show up
    // in the Cancel pass.
    const int steps = undoSteps();
    auto stats = open();
    EXPECT_EQ(fields(*stats, Stats::kScaleXID, Stats::kScaleXID + 2), "2 3 4");
    send(stats.get(), Stats::kResetScaleID, 0);
    EXPECT_EQ(fields(*stats, Stats::kScaleXID, Stats::kScaleXID + 2), "1 1 1");
    send(stats.get(), ok ? Stats::kOKID : Stats::kCancelID, 0);
    const Vector3 scale = current().scale();
    EXPECT_NEAR(scale.x, ok ? 1 : 2, 1e-9);
    EXPECT_NEAR(scale.z, ok ? 1 : 4, 1e-9);
    // Resetting the scale must leave the rotation alone, whichever button ends the window.
    EXPECT_NEAR(current().rotation().y, 45, 1e-6);
    EXPECT_EQ(undoSteps() > steps, ok);
  }
}

TEST_F(StatsWindowTest, ApplyThenCancelPutsBackWhatTheWindowFound) {
  ObjectX* logo = extruded("Logo", "logo style");
  select({logo});
  place({5, 6, 7}, {10, 0, 0}, {1, 2, 1}, 33);
  Vector2 tiles;
  double edges = 0;
  bool meshing = false;
  // Keeps the tiles as they were before the window opened, for the comparison after Cancel.
  app.objectManager.GetSelectionMeshing(true, tiles, edges, meshing);
  auto stats = open();
  stats->Field(Stats::kPositionXID + 1)->SetText("60");
  stats->Field(Stats::kRotationXID + 2)->SetText("90");
  stats->Field(Stats::kDraftXID)->SetText("7");
  // Typing the word takes the angle from 33 back to the unset value, -1.
  stats->Field(Stats::kAngleID)->SetText("FILE");
  // Apply writes the fields to the selection but leaves the window usable, so Cancel can still
  // follow.
  send(stats.get(), Stats::kApplyID, 0);
  EXPECT_TRUE(stats->WasApplied());
  EXPECT_NEAR(current().rotation().z, 90, 1e-6);
  double angle = 0;
  app.objectManager.GetSelectionHardShadingAngle(angle);
  EXPECT_EQ(angle, -1);
  Vector2 applied;
  app.objectManager.GetSelectionMeshing(true, applied, edges, meshing);
  EXPECT_EQ(applied.x, 7);

  // Cancel now has something to take back: z rotation from 90 to 0, angle from -1 to 33, and the
  // tiles from 7 to their earlier value. The x rotation and the scale, not edited here, must come
  // through both writes.
  send(stats.get(), Stats::kCancelID, 0);
  EXPECT_NEAR(current().rotation().z, 0, 1e-6);
  EXPECT_NEAR(current().rotation().x, 10, 1e-6);
  EXPECT_NEAR(current().scale().y, 2, 1e-9);
  app.objectManager.GetSelectionHardShadingAngle(angle);
  EXPECT_EQ(angle, 33);
  app.objectManager.GetSelectionMeshing(true, applied, edges, meshing);
  EXPECT_EQ(applied.x, tiles.x);
  EXPECT_EQ(applied.y, tiles.y);
}

// The fields are narrow: each value shows whole, in a form that reads right
// (a tiny value as 0, never an exponent cut off), and OK on fields left as
// shown writes back the values the window found, not their rounded texts.
TEST_F(StatsWindowTest, ValuesShowWholeInTheNarrowFieldsAndOKKeepsThemExact) {
  select({box});
  // Each number strains the formatting differently: a rounding residue that must not show as "-0",
  // a fraction cut to two decimals, a small value kept to two digits, and one too long for plain
  // digits, which becomes 1.2e+07.
  const Vector3 position{-5.3290705e-15, 2.5, 0};
  const Vector3 rotation{10, -123.45678, 0};
  const Vector3 scale{1234567.8, 0.000123456, 12345678};
  place(position, rotation, scale, 20);
  auto stats = open();
  EXPECT_EQ(fields(*stats, Stats::kPositionXID, Stats::kPositionXID + 2), "0 2.5 0");
  EXPECT_EQ(fields(*stats, Stats::kRotationXID, Stats::kRotationXID + 2), "10 -123.46 0");
  EXPECT_EQ(fields(*stats, Stats::kScaleXID, Stats::kScaleXID + 2), "1234568 0.00012 1.2e+07");
  // Each text is no wider than the field's text area in the field's font.
  for (long id = Stats::kPositionXID; id <= Stats::kScaleXID + 2; ++id) {
    qrEditField* field = stats->Field(id);
    TEHandle te = *field->GetEditHandle();
    ASSERT_NE(te, nullptr);
    qrOffscreenDevice device(field);
    // These calls set the current port's text style; without them the width would be measured in
    // another font than the one the field draws with.
    TextFont((*te)->txFont);
    TextSize((*te)->txSize);
    TextFace((*te)->txFace);
    const long width = (*te)->viewRect.right - (*te)->viewRect.left;
    EXPECT_LE(device.DeviceGetTextWidth(field->Text().c_str()), width) << field->Text();
    // Guards the check above: if the field were wide enough for this text, fitting would prove
    // nothing.
    EXPECT_GT(device.DeviceGetTextWidth("-5.32907e-15"), width) << "the plain %g text would be cut";
  }
  send(stats.get(), Stats::kOKID, 0);
  Transform now = current();
  // The tolerances are far below the rounding of the shown texts. Reading "-123.46" back would be
  // off by about 0.003, and "1234568" by 0.2, so either would fail here.
  EXPECT_NEAR(now.rotation().y, rotation.y, 1e-9);
  EXPECT_NEAR(now.scale().x, scale.x, 1e-6);
  EXPECT_NEAR(now.scale().y, scale.y, 1e-12);
  EXPECT_NEAR(now.scale().z, scale.z, 1e-6);
}

TEST_F(StatsWindowTest, CancelWithoutApplyWritesNothing) {
  select({box});
  auto stats = open();
  stats->Field(Stats::kPositionXID)->SetText("99");
  // Counted after the edit, so what is measured is Cancel alone.
  const int steps = undoSteps();
  send(stats.get(), Stats::kCancelID, 0);
  EXPECT_FALSE(stats->WasApplied());
  EXPECT_EQ(undoSteps(), steps);
}

TEST_F(StatsWindowTest, ReturnCommitsTheFieldBeingEditedThenActsAsOK) {
  select({box});
  auto stats = open();
  stats->ShowWindow();
  qrEditField* field = stats->Field(Stats::kPositionXID + 2);
  field->Activate(true);
  // The field must really hold the focus, or the Return below would have no edit to commit.
  ASSERT_EQ(stats->GetFocusWindow(), field);
  field->SetText("12");
  // 13 is the carriage return. No event loop runs here, so the test passes the same event by hand,
  // first to the field and then to the window.
  qrEvent key(field, nullptr, Point{0, 0}, 13, eEventKeyDown);
  key.m_Key = 13;
  EXPECT_TRUE(field->OnKeyDown(key));
  EXPECT_EQ(stats->GetFocusWindow(), stats.get()) << "the window took the focus";
  EXPECT_FALSE(stats->WasApplied());
  // Return works in two stages: the field gives up the focus without applying anything, and only
  // the window's own handling writes the values, 12 included.
  EXPECT_TRUE(stats->OnKeyDown(key));
  EXPECT_TRUE(stats->WasApplied());
  Transform now;
  ASSERT_TRUE(app.objectManager.GetSelectionTransform(now));
  EXPECT_NEAR(now.translation().z, 12, 1e-6);
  // Other keys are not the window's.
  key.m_Key = 'a';
  EXPECT_FALSE(stats->OnKeyDown(key));
}

}  // namespace
