// A node's child list: removal through the slot a child was given, or by
// looking, keeps the order of the rest; checked against a plain list.
#include "scene/DAGNodeChildren.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

TEST(DAGNodeChildren, KeepsTheOrderOfThoseLeftWhateverIsRemoved) {
  Registry registry(64);
  std::mt19937 random(7);
  DAGNodeChildren list;
  std::vector<std::string> model;
  std::map<std::string, int> slot;  // as each node keeps its own
  int made = 0;
  for (int step = 0; step < 20000; ++step) {
    const int choice = static_cast<int>(random() % 10);
    if (choice < 4 || model.empty()) {
      const std::string name = "n" + std::to_string(made++);
      slot[name] = list.add(NameTag(&registry, name.c_str()));
      model.push_back(name);
    } else if (choice < 8) {
      const size_t i = random() % model.size();
      // Now and then the slot is unknown and the child is looked for.
      const int hint = choice == 7 ? -1 : slot[model[i]];
      ASSERT_TRUE(list.remove(NameTag(&registry, model[i].c_str()), hint));
      model.erase(model.begin() + static_cast<long>(i));
      list.compactIfSparse([&](const NameTag& moved, int s) { slot[moved.name()] = s; });
    } else {
      const int i = static_cast<int>(random() % model.size());
      list.removeAt(i);
      model.erase(model.begin() + i);
    }
    ASSERT_EQ(list.count(), static_cast<int>(model.size()));
    if (step % 97 == 0 || model.size() < 40) {
      for (size_t i = 0; i < model.size(); ++i) ASSERT_EQ(std::string(list.at(static_cast<int>(i)).name()), model[i]);
    }
  }
  EXPECT_FALSE(list.remove(NameTag(&registry, "never added"), 0));
}

TEST(DAGNodeChildren, AWrongSlotFallsBackToTheFirstChildWithTheTag) {
  Registry registry(64);
  DAGNodeChildren list;
  for (const char* n : {"a", "b", "c"}) list.add(NameTag(&registry, n));
  EXPECT_TRUE(list.remove(NameTag(&registry, "b"), 0));  // slot 0 holds "a"
  ASSERT_EQ(list.count(), 2);
  EXPECT_STREQ(list.at(0).name(), "a");
  EXPECT_STREQ(list.at(1).name(), "c");
  EXPECT_TRUE(list.remove(NameTag(&registry, "c"), 99));
  EXPECT_STREQ(list.at(0).name(), "a");
}
