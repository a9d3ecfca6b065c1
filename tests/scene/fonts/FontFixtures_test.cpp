// Every font file kept under fixtures/fonts (fuzzer finds and damaged fonts)
// is read without a crash or a hang; files named "bad-..." must fail with a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/resources/ResourceFork.h"
#include "scene/fonts/Font.h"
#include "scene/fonts/Type1CharstringRun.h"
#include "tests/scene/fonts/TrueTypeTestFont.h"
#include "tests/support/TestPaths.h"

using halvoren::Font;

TEST(FontFixtures, DamagedFilesFailCleanly) {
  const std::filesystem::path folder = std::filesystem::path(HALVOREN_FIXTURES) / "fonts";
  // The folder is part of the repository: without it the test has nothing to show.
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder << " is missing";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string path = entry.path().string();
    const std::string ext = entry.path().extension().string();
    const bool bad = entry.path().filename().string().rfind("bad-", 0) == 0;
    std::unique_ptr<Font> font;
    if (ext == ".ttf" || ext == ".ttc" || ext == ".dfont")
      font = std::make_unique<Font>(false, Font::kTrueType, "Hvn Sans", path.c_str(), nullptr, 0, 0, nullptr);
    else if (ext == ".pfa" || ext == ".pfb" || ext == ".t1")
      font = std::make_unique<Font>(false, Font::kType1, "Hvn Test", path.c_str(), nullptr, 0, -1, nullptr);
    else if (ext == ".charstring") {
      ++files;
      const std::vector<uint8_t> bytes = fonttest::readBytes(path);
      const char* message = nullptr;
      const int status = halvoren::runPlainCharstring(bytes.data(), bytes.size(), &message);
      if (bad) {
        EXPECT_EQ(status, 1) << path;
        EXPECT_STRNE(message, "Font parsed successfully.") << path;
      }
      continue;
    } else
      continue;
    ++files;
    if (bad) {
      EXPECT_EQ(font->fStatus, 1) << path;
      EXPECT_STRNE(font->GetStatusMessage(), "Font parsed successfully.") << path;
    }
  }
  EXPECT_GT(files, 0);
}
