#include "core/Registry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(Registry, HashMatchesTheStoredTables) {
  struct Case {
    const char* name;
    int buckets;
    int index;
  } cases[] = {
      {"abc", 4093, 297},     {"unnamed", 4093, 364},
      {"unnamed", 4096, 361}, {"\xE9", 4093, 23},  // a high byte counts sign-extended
      {"", 4093, 0},
  };
  for (const Case& c : cases) {
    Registry r(c.buckets);
    EXPECT_EQ(r.hashFunction(c.name), c.index) << c.name;
  }
  // Long names shift bytes past 32 bits and go negative: still in range.
  Registry r(4093);
  std::string longName(300, '\xFF');
  for (int i = 0; i < 300; ++i) longName[i] = static_cast<char>(0x80 + i % 100);
  int h = r.hashFunction(longName.c_str());
  EXPECT_GE(h, 0);
  EXPECT_LT(h, 4093);
}

TEST(Registry, RegisterCountsReferencesAndKeepsOrReplacesData) {
  Registry r(4093);
  int first = 1, second = 2;
  RegisteredName* a = r.registerThis("member", &first);
  EXPECT_EQ(a->refCount, 1);
  EXPECT_EQ(r.registerThis("member", nullptr), a);
  EXPECT_EQ(a->refCount, 2);
  EXPECT_EQ(a->data, &first);  // a null data pointer keeps the data
  r.registerThis("member", &second);
  EXPECT_EQ(a->data, &second);
  EXPECT_EQ(r.numNames(), 1);

  // Dropping every reference removes the entry.
  r.unregisterThis(a);
  r.unregisterThis(a);
  EXPECT_EQ(r.getThis("member"), a);
  r.unregisterThis(a);
  EXPECT_EQ(r.getThis("member"), nullptr);
  EXPECT_EQ(r.numNames(), 0);
}

TEST(Registry, ForwardReferenceIsFilledWhenTheMemberArrives) {
  Registry r(4093);
  RegisteredName* ref = r.registerThis("later", nullptr);
  EXPECT_EQ(ref->data, nullptr);
  EXPECT_TRUE(r.isDefined("later", true));
  int member = 0;
  EXPECT_EQ(r.registerThis("later", &member), ref);
  EXPECT_EQ(ref->data, &member);
  EXPECT_EQ(ref->refCount, 2);
}

TEST(Registry, CaseMattersUnlessInexact) {
  Registry r(4093);
  r.registerThis("Chrome", nullptr);
  EXPECT_FALSE(r.isDefined("chrome", true));
  EXPECT_TRUE(r.isDefined("chrome", false));
  EXPECT_TRUE(r.isDefined("CHROME", false));
  EXPECT_FALSE(r.isDefined("chrom", false));
  r.registerThis("chrome", nullptr);
  EXPECT_EQ(r.numNames(), 2);
}

TEST(Registry, RenameLeavesAForwardingEntry) {
  Registry r(4093);
  int member = 0;
  RegisteredName* a = r.registerThis("A", &member);
  r.registerThis("A", nullptr);  // a second reference
  EXPECT_EQ(r.renameThis(a, "B"), 0);
  RegisteredName* b = r.getThis("B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(r.getThis("A"), nullptr);
  EXPECT_FALSE(r.isDefined("A", true));
  EXPECT_EQ(a->forward, b);
  EXPECT_EQ(a->refCount, 2);  // still counts the references to the old name
  EXPECT_EQ(b->refCount, 1);  // held by the forward link
  EXPECT_EQ(b->data, &member);
  EXPECT_EQ(r.numNames(), 1);
  delete a;  // no tags here to release it
}

TEST(Registry, RenameOntoAnExistingNameMergesAndTakesTheData) {
  Registry r(4093);
  int memberA = 0;
  RegisteredName* a = r.registerThis("A", &memberA);
  RegisteredName* b = r.registerThis("B", nullptr);
  r.renameThis(a, "B");
  EXPECT_EQ(a->forward, b);
  EXPECT_EQ(b->refCount, 2);
  EXPECT_EQ(b->data, &memberA);
  delete a;
}

TEST(Registry, RenameToTheSameNameChangesNothing) {
  Registry r(4093);
  RegisteredName* a = r.registerThis("A", nullptr);
  r.renameThis(a, "A");
  EXPECT_EQ(a->forward, nullptr);
  EXPECT_EQ(a->refCount, 1);
  EXPECT_EQ(r.getThis("A"), a);
}

TEST(Registry, WalkVisitsEveryEntryOnce) {
  Registry empty(4093);
  EXPECT_EQ(empty.startWalk(), nullptr);
  EXPECT_EQ(empty.nextWalk(), nullptr);

  Registry r(7);  // few buckets: long chains
  std::set<std::string> names;
  for (int i = 0; i < 200; ++i) {
    std::string n = "m" + std::to_string(i);
    names.insert(n);
    r.registerThis(n.c_str(), nullptr);
  }
  std::set<std::string> seen;
  int visits = 0;
  for (RegisteredName* e = r.startWalk(); e; e = r.nextWalk()) {
    seen.insert(e->name);
    ++visits;
  }
  EXPECT_EQ(visits, 200);
  EXPECT_EQ(seen, names);
  EXPECT_EQ(r.nextWalk(), nullptr);  // the walk is over
}

TEST(Registry, OverlongNamesAreCutConsistently) {
  Registry r(4093);
  std::string longName(400, 'x');
  RegisteredName* e = r.registerThis(longName.c_str(), nullptr);
  EXPECT_EQ(std::string(e->name), std::string(255, 'x'));
  EXPECT_EQ(r.getThis(longName.c_str()), e);
  EXPECT_EQ(r.getThis(e->name), e);
  EXPECT_EQ(r.registerThis(longName.c_str(), nullptr), e);
}

TEST(Registry, ReleasingALostNameIsReportedNotFreed) {
  Registry r(4093);
  RegisteredName* a = r.registerThis("A", nullptr);
  r.renameThis(a, "B");
  testing::internal::CaptureStdout();
  r.unregisterThis(a);  // count 0, but no longer in the table
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ASSERTION in Registry:  trying to unregister a lost (not in hash) name.\n");
  delete a;
}
