#include "core/NameTag.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/Diagnostics.h"

TEST(NameTag, DefaultRefersToUnnamed) {
  NameTag tag;
  EXPECT_EQ(tag.registry(), &NameTag::defaultRegistry);
  EXPECT_STREQ(tag.name(), "unnamed");
  EXPECT_EQ(tag.data(), nullptr);
}

TEST(NameTag, TagsFollowARenameAndEndWithOneReferenceEach) {
  Registry r(4093);
  int member = 0;
  {
    NameTag t1(&r, "A", &member), t2(&r, "A"), t3(&r, "A");
    RegisteredName* a = r.getThis("A");
    ASSERT_EQ(a->refCount, 3);
    r.renameThis(a, "B");
    RegisteredName* b = r.getThis("B");
    ASSERT_EQ(b->refCount, 1);
    t1.checkForwarding();
    EXPECT_EQ(a->refCount, 2);
    EXPECT_EQ(b->refCount, 2);
    EXPECT_STREQ(t2.name(), "B");  // using a tag moves it
    EXPECT_EQ(b->refCount, 3);
    EXPECT_EQ(t3.data(), &member);  // the last one frees A and inherits its link
    EXPECT_EQ(b->refCount, 3);
    EXPECT_EQ(r.numNames(), 1);
  }
  EXPECT_EQ(r.numNames(), 0);
}

TEST(NameTag, ChainsOfRenamesAreFollowedToTheEnd) {
  Registry r(4093);
  NameTag tag(&r, "A");
  r.renameThis(r.getThis("A"), "B");
  r.renameThis(r.getThis("B"), "C");
  EXPECT_STREQ(tag.name(), "C");
  EXPECT_EQ(r.getThis("C")->refCount, 1);
}

TEST(NameTag, ReleasingARenamedTagFreesTheOldEntry) {
  // Destroyed (or reassigned) without being used since the rename: the old
  // entry must not be stranded, nor the new one keep a stale reference.
  Registry r(4093);
  {
    NameTag owner(&r, "B");
    auto* gone = new NameTag(&r, "A");
    r.renameThis(r.getThis("A"), "B");
    {
      DiagnosticsCapture diagnostics;
      delete gone;
      EXPECT_TRUE(diagnostics.messages().empty());  // no "lost name" complaint
    }
    EXPECT_EQ(r.getThis("B")->refCount, 1);

    NameTag reassigned(&r, "C");
    r.renameThis(r.getThis("C"), "D");
    reassigned = owner;
    EXPECT_EQ(r.getThis("B")->refCount, 2);
    EXPECT_EQ(r.getThis("D"), nullptr);  // the forward link's reference went with C
  }
  EXPECT_EQ(r.numNames(), 0);
}

TEST(NameTag, CopyAndAssignCountReferences) {
  Registry r(4093);
  NameTag a(&r, "A");
  NameTag copy(a);
  EXPECT_EQ(r.getThis("A")->refCount, 2);
  EXPECT_TRUE(copy == a);
  NameTag b(&r, "B");
  b = a;
  EXPECT_EQ(r.getThis("A")->refCount, 3);
  EXPECT_EQ(r.getThis("B"), nullptr);
  NameTag& same = b;
  b = same;  // assigning a tag to itself
  EXPECT_EQ(r.getThis("A")->refCount, 3);

  // A copy of a tag whose name moved refers to the new name.
  r.renameThis(r.getThis("A"), "Z");
  NameTag late(a);
  EXPECT_STREQ(late.name(), "Z");
  EXPECT_TRUE(late == b);
  EXPECT_FALSE(late == NameTag(&r, "Y"));
}
