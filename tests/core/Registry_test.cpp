#include "core/Registry.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/Diagnostics.h"
#include "core/NameTag.h"

TEST(Registry, HashStaysInRangeForEveryName) {
  std::string longName(300, '\xFF');
  for (int i = 0; i < 300; ++i) longName[i] = static_cast<char>(0x80 + i % 100);
  for (int buckets : {1, 7, 4093, 4096}) {
    Registry r(buckets);
    EXPECT_EQ(r.bucketCount(), buckets);
    for (const char* name : {"abc", "unnamed", "\xE9", "", longName.c_str()}) {
      int h = r.hashFunction(name);
      EXPECT_GE(h, 0) << name;
      EXPECT_LT(h, buckets) << name;
    }
    // Only the stored length of a name counts.
    EXPECT_EQ(r.hashFunction(longName.c_str()), r.hashFunction(longName.substr(0, 255).c_str()));
  }
}

// A table made small grows with its names; every lookup, reference count,
// rename and forward reference works as in a table that never had to grow.
TEST(Registry, GrowsWithItsNamesAndKeepsEveryEntry) {
  Registry r(3);
  std::vector<int> members(5000);
  std::vector<RegisteredName*> entries;
  for (int i = 0; i < 5000; ++i) {
    const std::string name = "object" + std::to_string(i);
    entries.push_back(r.registerThis(name.c_str(), i % 2 ? &members[i] : nullptr));
  }
  EXPECT_GT(r.bucketCount(), 5000 / 2);
  EXPECT_EQ(r.numNames(), 5000);
  for (int i = 0; i < 5000; ++i) {
    const std::string name = "object" + std::to_string(i);
    ASSERT_EQ(r.getThis(name.c_str()), entries[i]) << name;
    EXPECT_EQ(entries[i]->data, i % 2 ? &members[i] : nullptr);
    // Forward references (no data yet) are filled when the member arrives.
    if (i % 2 == 0) {
      EXPECT_EQ(r.registerThis(name.c_str(), &members[i]), entries[i]);
    }
  }
  // Renames made after the growth, and growth after renames.
  for (int i = 0; i < 5000; i += 10) r.renameThis(entries[i], ("renamed" + std::to_string(i)).c_str());
  for (int i = 5000; i < 9000; ++i) r.registerThis(("later" + std::to_string(i)).c_str(), nullptr);
  for (int i = 0; i < 5000; i += 10) {
    EXPECT_EQ(r.getThis(("object" + std::to_string(i)).c_str()), nullptr);
    RegisteredName* target = r.getThis(("renamed" + std::to_string(i)).c_str());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(entries[i]->forward, target);
    EXPECT_EQ(target->data, &members[i]);
  }
  EXPECT_EQ(r.numNames(), 9000);
  int visits = 0;
  for (RegisteredName* e = r.startWalk(); e; e = r.nextWalk()) ++visits;
  EXPECT_EQ(visits, 9000);
  for (int i = 0; i < 5000; i += 10)
    RegisteredName::destroy(entries[i]);  // forwarding entries: no tags here release them
}

TEST(Registry, GrowingEndsAWalkUnderWay) {
  Registry r(2);
  r.registerThis("a", nullptr);
  r.registerThis("b", nullptr);
  ASSERT_NE(r.startWalk(), nullptr);
  r.registerThis("c", nullptr);  // three names in two buckets: the table grows
  EXPECT_EQ(r.nextWalk(), nullptr);
}

// The first free number after a prefix, checked against asking the table
// for every number in turn, while numbered names come and go.
TEST(Registry, FirstFreeNumberIsTheFirstNameNotInTheTable) {
  const char* prefixes[] = {"box.", "", ".", "a.b.", "box"};
  auto slow = [](const Registry& r, const std::string& prefix, long long from) {
    for (long long n = from;; ++n)
      if (!r.getThis((prefix + std::to_string(n)).c_str())) return n;
  };
  std::mt19937 random(29);
  Registry r(5);
  std::vector<NameTag> held;  // tags release and follow renames as scene members do
  for (int step = 0; step < 4000; ++step) {
    const std::string prefix = prefixes[random() % 5];
    const int choice = static_cast<int>(random() % 10);
    if (choice < 6) {
      // Mostly small numbers, so that runs form, merge and split; now and
      // then a leading zero, which is no plain number.
      std::string name = prefix + std::to_string(1 + random() % 60);
      if (choice == 0) name = prefix + "0" + std::to_string(random() % 9);
      held.emplace_back(&r, name.c_str());
    } else if (choice < 9 && !held.empty()) {
      held.erase(held.begin() + static_cast<long>(random() % held.size()));
    } else if (!held.empty()) {
      NameTag& tag = held[random() % held.size()];
      const std::string to = prefix + std::to_string(1 + random() % 60);
      if (std::string(tag.name()) != to) r.renameThis(tag.entry(), to.c_str());
    }
    const long long from = 1 + static_cast<long long>(random() % 50);
    for (const char* p : prefixes)
      ASSERT_EQ(r.firstFreeNumber(p, from), slow(r, p, from))
          << "prefix \"" << p << "\" from " << from << " step " << step;
  }
  held.clear();
  EXPECT_EQ(r.numNames(), 0);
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
  RegisteredName::destroy(a);  // no tags here to release it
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
  RegisteredName::destroy(a);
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
  DiagnosticsCapture capture;
  r.unregisterThis(a);  // count 0, but no longer in the table
  ASSERT_EQ(capture.messages().size(), 1u);
  EXPECT_EQ(capture.messages()[0], "ASSERTION in Registry:  trying to unregister a lost (not in hash) name.");
  RegisteredName::destroy(a);
}
