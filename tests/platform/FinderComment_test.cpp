// A Finder comment is the file's user.xdg.comment attribute, in UTF-8 there
// and Mac OS Roman inside the system.
#include "platform/events/FinderComment.h"

#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/FileErrors.h"
#include "tests/support/TestPaths.h"

namespace {

FSSpec specFor(const std::string& folder, const char* name) {
  FSSpec spec;
  spec.folder = folder;
  FSSpecSetName(spec, name);
  return spec;
}

TEST(FinderComment, TheCommentIsTheFilesCommentAttribute) {
  const std::string folder = std::string(HALVOREN_TEST_TMP) + "/finder-comment";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/clip.mov") << "x";
  FSSpec spec = specFor(folder, "clip.mov");
  // "Render Time: 2.50 seconds" with a Mac OS Roman e-acute (0x8E).
  const std::string comment = "Render Time: 2.50 seconds \x8E";
  ASSERT_EQ(MoreFESetComment(&spec, comment.c_str(), nullptr), noErr);
  char raw[64] = {};
  const ssize_t n = getxattr((folder + "/clip.mov").c_str(), "user.xdg.comment", raw, sizeof raw);
  EXPECT_EQ(std::string(raw, n > 0 ? size_t(n) : 0), "Render Time: 2.50 seconds \xC3\xA9");
  std::string back;
  ASSERT_TRUE(MoreFEGetComment(spec, &back));
  EXPECT_EQ(back, comment);
  // A second comment replaces the first.
  ASSERT_EQ(MoreFESetComment(&spec, "later", nullptr), noErr);
  ASSERT_TRUE(MoreFEGetComment(spec, &back));
  EXPECT_EQ(back, "later");
}

TEST(FinderComment, NoFileNoComment) {
  const std::string folder = std::string(HALVOREN_TEST_TMP) + "/finder-comment";
  std::filesystem::create_directories(folder);
  FSSpec spec = specFor(folder, "never-written");
  EXPECT_EQ(MoreFESetComment(&spec, "Render Time: 1.00 seconds", nullptr), fnfErr);
  EXPECT_FALSE(std::filesystem::exists(folder + "/never-written"));
  EXPECT_FALSE(MoreFEGetComment(spec, nullptr));
  EXPECT_EQ(MoreFESetComment(nullptr, "x", nullptr), paramErr);
}

}  // namespace
