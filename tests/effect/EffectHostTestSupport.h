// The effect plug-in driven through the stand-in host, as the host
// application drives it: the preferences go to a scratch folder of the
// test program, and every instance a test makes is set down at its end.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "hosts/effecthost/EffectHost.h"
#include "tests/support/TestPaths.h"

namespace effecttest {

class EffectHostTest : public ::testing::Test {
 protected:
  EffectHostTest() : EffectHostTest(std::make_unique<EffectHost>(HALVOREN_DEFAULT_PLUGIN)) {}
  // A host of the fixture's choosing (the entry point linked in, say).
  explicit EffectHostTest(std::unique_ptr<EffectHost> given) : owner(std::move(given)), host(*owner) {}

  void SetUp() override {
    static const std::string prefs = [] {
      std::string folder = std::string(HALVOREN_TEST_TMP) + "/effect-prefs." + std::to_string(getpid());
      std::filesystem::create_directories(folder);
      return folder;
    }();
    // The plug-in reads the preferences folder at its first set-up.
    setenv("XDG_CONFIG_HOME", prefs.c_str(), 1);
    ASSERT_TRUE(host.loaded()) << host.loadError();
    ASSERT_EQ(host.start(), PF_Err_NONE) << host.out.return_msg;
  }
  void TearDown() override {
    host.failing.clear();
    host.removed.clear();
    for (EffectHost::Instance* instance : made)
      if (instance->sequence) host.send(PF_Cmd_SEQUENCE_SETDOWN, instance);
    EXPECT_EQ(host.heap.unknownHandles, 0);
    EXPECT_EQ(host.heap.unbalancedUnlocks, 0);
  }

  // A set-up instance, set down at the end of the test.
  EffectHost::Instance& instance() {
    auto& made_ = owned.emplace_back(std::make_unique<EffectHost::Instance>());
    made.push_back(made_.get());
    EXPECT_EQ(host.newInstance(*made_), PF_Err_NONE) << host.out.return_msg;
    return *made_;
  }
  // An instance whose sequence data holds the bytes given (its parameter
  // values the defaults), set down at the end of the test.
  EffectHost::Instance& instanceWith(const std::vector<char>& bytes) {
    auto& made_ = owned.emplace_back(std::make_unique<EffectHost::Instance>());
    made.push_back(made_.get());
    made_->values.assign(host.definitions.size() + 1, PF_ParamDef{});
    for (size_t i = 0; i < host.definitions.size(); ++i) made_->values[i + 1] = host.definitions[i];
    made_->sequence = bytes.empty() ? nullptr : host.heap.makeFrom(bytes);
    return *made_;
  }
  // A flattened scene's bytes, the instance taken back live again.
  std::vector<char> flattened(EffectHost::Instance& live) {
    EXPECT_EQ(host.send(PF_Cmd_SEQUENCE_FLATTEN, &live), PF_Err_NONE) << host.out.return_msg;
    std::vector<char> bytes = host.heap.bytes(live.sequence);
    EXPECT_EQ(host.send(PF_Cmd_SEQUENCE_RESETUP, &live), PF_Err_NONE) << host.out.return_msg;
    return bytes;
  }
  // The scene text of flattened bytes, up to its terminator.
  static std::string text(const std::vector<char>& bytes) {
    if (bytes.size() < 8) return "";
    return std::string(bytes.data() + 8, strnlen(bytes.data() + 8, bytes.size() - 8));
  }

  std::unique_ptr<EffectHost> owner;
  EffectHost& host;
  std::vector<std::unique_ptr<EffectHost::Instance>> owned;
  std::vector<EffectHost::Instance*> made;
};

}  // namespace effecttest
