// The importer driven through the stand-in import host, as the host
// application drives it: the preferences go to a scratch folder of the
// test program, and the fixtures are small scenes of tests/fixtures/importer.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "hosts/importhost/ImportHost.h"
#include "tests/support/TestPaths.h"

namespace importtest {

inline std::string fixture(const std::string& name) { return std::string(HALVOREN_FIXTURES) + "/importer/" + name; }

inline std::string scratch(const std::string& name) {
  const std::string folder = std::string(HALVOREN_TEST_TMP) + "/importer." + std::to_string(getpid());
  std::filesystem::create_directories(folder);
  return folder + "/" + name;
}

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text of an empty project whose host saw no import work: no items,
// no undo group, every handle and reference given back.
inline const char* kUntouched =
    "empty project\n"
    "memory handles left 0, locked 0\n"
    "streams left open 0, value records left 0\n"
    "suites acquired and released, unknown references 0\n";

class ImportHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const std::string prefs = [] {
      std::string folder = std::string(HALVOREN_TEST_TMP) + "/importer-prefs." + std::to_string(getpid());
      std::filesystem::create_directories(folder);
      return folder;
    }();
    setenv("XDG_CONFIG_HOME", prefs.c_str(), 1);
    ASSERT_TRUE(host.loaded()) << host.loadError();
    ASSERT_EQ(host.start(), A_Err_NONE);
  }
  // The host's text without the Info panel's lines, which an import shows
  // before it knows whether the file is a scene.
  std::string projectText() const {
    std::string text = host.describe(), kept;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("info ", 0) != 0) kept += line + "\n";
    return kept;
  }

  ImportHost host{HALVOREN_DEFAULT_IMPORTER};
};

}  // namespace importtest
