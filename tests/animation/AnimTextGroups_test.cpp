// 3D text animated by paragraphs, lines or words: the groups made from a
// real text block's walks, and how choosing again or choosing none removes
// the groups of this and later segments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/AnimElementCache.h"
#include "animation/AnimGroup.h"
#include "core/Diagnostics.h"
#include "scene/Group.h"
#include "scene/ObjectP.h"
#include "scene/ObjectX.h"
#include "scene/ProfileT.h"
#include "scene/SceneX.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"
#include "tests/animation/AnimTestSupport.h"
#include "tests/support/FailureExpect.h"

using namespace animtest;

namespace {

// A text block T1 of `text` ('|' a return) with one extruded object per
// character, named after its position (c0, c1, ...), line records at
// `lines`, and a pose and a transition after it whose records are those of
// the characters other than spaces.
struct Text {
  // Characters without a font build no outline; the tests need none.
  DiagnosticsCapture quiet;
  SceneX scene;
  TextBlock* block;
  std::vector<ObjectX*> chars;
  TestSegment pose{&scene, 0};
  TestSegment transition{&scene, 1};
  qrArrayClass<AnimTrackSegment*> segments;

  Text(const std::string& text, std::vector<int> lines) {
    block = new TextBlock(&scene, "T1");
    qrArrayClass<Object*> animated;
    for (size_t i = 0; i < text.size(); ++i) {
      auto* c = new TextChar;
      c->code = text[i] == '|' ? 13 : static_cast<unsigned char>(text[i]);
      block->AddChar(c);
      const std::string n = "c" + std::to_string(i);
      new ProfileT(&scene, ("p" + n).c_str(), block, static_cast<int>(i));
      chars.push_back(new ObjectX(&scene, n.c_str()));
      chars.back()->setFaceProfile(("p" + n).c_str());
      chars.back()->localTransform().setTranslation(Vector3(10.0 * i, 0, 0));
      if (text[i] != ' ') animated.add(chars.back());
    }
    for (int first : lines) block->AddLineStart(first);
    pose.setObjects(animated);
    transition.setObjects(animated);
    segments.add(&pose);
    segments.add(&transition);
  }

  // Each group of the segment as the characters of its objects.
  std::vector<std::string> units(TestSegment& segment) {
    std::vector<std::string> out;
    for (int g = 0; g < segment.getGroupList().count; ++g) {
      qrArrayClass<Object*> objects = segment.getGroupList().data[g]->getObjectList();
      std::string unit;
      for (int k = 0; k < objects.count; ++k) {
        const int i = std::stoi(objects.data[k]->name() + 1);
        const unsigned short code = block->getChar(i)->code;
        unit += code == 13 ? '|' : static_cast<char>(code);
      }
      out.push_back(unit);
    }
    return out;
  }

  // The records in order: a group's node name, or the object's character.
  std::string records(TestSegment& segment) {
    std::string out;
    qrArrayClass<AnimElementCache*>& list = segment.getElemList();
    for (int i = 0; i < list.count; ++i) {
      if (Group* node = list.data[i]->getGroup())
        out += std::string("[") + node->name() + "]";
      else if (Object* o = list.data[i]->getObject())
        out += static_cast<char>(block->getChar(std::stoi(o->name() + 1))->code);
    }
    return out;
  }
};

using Units = std::vector<std::string>;

struct ModeCase {
  const char* what;
  int mode;
  Units units;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.what; }

class AnimateBy : public ::testing::TestWithParam<ModeCase> {};

TEST_P(AnimateBy, GroupsTheUnitsOfTheTextWithRecords) {
  Text t("ab cd|ef", {0, 3, 6});
  t.pose.createAnimateByGroups(GetParam().mode, t.chars[0], t.segments, 0);
  EXPECT_EQ(t.units(t.pose), GetParam().units);
  for (int g = 0; g < t.pose.getGroupList().count; ++g) {
    AnimGroup* group = t.pose.getGroupList().data[g];
    EXPECT_TRUE(group->autoGroup);
    EXPECT_EQ(group->groupType, AnimGroup::kHard);
    qrArrayClass<Object*> objects = group->getObjectList();
    for (int k = 0; k < objects.count; ++k) EXPECT_EQ(objects.data[k]->parent(), group->getGroup());
  }
  EXPECT_TRUE(t.pose.cacheDirty);
}

INSTANTIATE_TEST_SUITE_P(Modes, AnimateBy,
                         ::testing::Values(ModeCase{"all", AnimTrackSegment::kByAll, {"abcd|ef"}},
                                           ModeCase{"paragraphs", AnimTrackSegment::kByParagraphs, {"abcd|", "ef"}},
                                           ModeCase{"lines", AnimTrackSegment::kByLines, {"ab", "cd|", "ef"}},
                                           ModeCase{"words", AnimTrackSegment::kByWords, {"ab", "cd|", "ef"}},
                                           ModeCase{"none", AnimTrackSegment::kByNone, {}}));

TEST(AnimateByText, GroupsAreNamedFromTheBlockAndTakeTheirFirstObjectsPlace) {
  Text t("ab cd ef", {0});
  t.pose.createAnimateByGroups(AnimTrackSegment::kByWords, t.chars[0], t.segments, 0);
  EXPECT_EQ(t.records(t.pose), "[T1 Group .1]ab[T1 Group .2]cd[T1 Group .3]ef");
  Group* first = t.pose.getGroupList().data[0]->getGroup();
  AnimElementCache* record = t.pose.getElemList().data[0];
  EXPECT_FALSE(record->isInherited);
  EXPECT_EQ(record->startTransform.origin(), first->localTransform().origin());
}

TEST(AnimateByText, ATransitionMakesSoftGroups) {
  Text t("ab cd", {0});
  t.transition.createAnimateByGroups(AnimTrackSegment::kByWords, t.chars[0], t.segments, 1);
  ASSERT_EQ(t.transition.getGroupList().count, 2);
  EXPECT_EQ(t.transition.getGroupList().data[0]->groupType, AnimGroup::kSoft);
}

TEST(AnimateByText, ChoosingAgainReplacesTheGroupingHereAndItsCopiesLater) {
  Text t("ab cd ef", {0, 3, 6});
  auto* other = new ObjectP(&t.scene, "other");
  qrArrayClass<Object*> extra;
  extra.add(other);
  t.transition.addIfNotFound(other, nullptr, true);
  t.pose.createAnimateByGroups(AnimTrackSegment::kByWords, t.chars[0], t.segments, 0);
  // The transition carries the pose's groups, and has one of the user's.
  TestSegment carried(&t.scene, 1);
  carried.copyGroupAndElemListFrom(&t.pose);
  qrArrayClass<AnimGroup*>& later = t.transition.getGroupList();
  for (int g = 0; g < carried.getGroupList().count; ++g) {
    auto* copy = new AnimGroup(&t.scene, AnimGroup::ForReading{});
    *copy = *carried.getGroupList().data[g];
    later.add(copy);
  }
  qrArrayClass<SceneMember*> mine;
  mine.add(other);
  mine.add(t.chars[0]);
  ASSERT_NE(t.transition.makeGroup(&t.scene, "mine", mine, AnimGroup::kSoft), nullptr);
  ASSERT_EQ(later.count, 4);

  t.pose.createAnimateByGroups(AnimTrackSegment::kByLines, t.chars[0], t.segments, 0);
  EXPECT_EQ(t.units(t.pose), (Units{"ab", "cd", "ef"}));
  EXPECT_EQ(t.records(t.pose), "[T1 Group .4]ab[T1 Group .5]cd[T1 Group .6]ef");
  // The word groups' copies left the transition; the user's group stayed.
  ASSERT_EQ(later.count, 1);
  EXPECT_STREQ(later.data[0]->getGroupName(), "mine");
  // The word groups' nodes stay in the scene.
  EXPECT_NE(t.scene.group("T1 Group .1"), nullptr);

  // None clears every group of this segment, the user's too, but only the
  // text groups of later segments.
  qrArrayClass<SceneMember*> pair;
  pair.add(t.chars[0]);
  pair.add(t.chars[1]);
  t.pose.createAnimateByGroups(AnimTrackSegment::kByNone, t.chars[0], t.segments, 0);
  ASSERT_NE(t.pose.makeGroup(&t.scene, "user", pair, AnimGroup::kHard), nullptr);
  t.pose.createAnimateByGroups(AnimTrackSegment::kByNone, t.chars[0], t.segments, 0);
  EXPECT_EQ(t.pose.getGroupList().count, 0);
  EXPECT_EQ(t.records(t.pose), "abcdef");
  EXPECT_EQ(t.chars[0]->parent(), t.scene.DAGRoot());
  EXPECT_EQ(later.count, 1);
}

TEST(AnimateByText, AnObjectWithoutATextBlockIsRefused) {
  Text t("ab", {0});
  auto* plain = new ObjectX(&t.scene, "plain");
  EXPECT_FAILURE(t.pose.createAnimateByGroups(AnimTrackSegment::kByWords, plain, t.segments, 0),
                 eFailureKind::kTorvaError);
  EXPECT_FAILURE(t.pose.createAnimateByGroups(AnimTrackSegment::kByWords, nullptr, t.segments, 0),
                 eFailureKind::kTorvaError);
}

}  // namespace
