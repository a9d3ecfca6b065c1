/*
 * Checks where the about box gets its version text, what it adds while Shift is held, and which of
 * its two forms a click closes. The text cases point the resource folder at a scratch one holding
 * chosen bytes, while the box on the screen is drawn from the real resources. The resource folder
 * and the build ID outlive a test, so the code that sets them also clears them again.
 */
#include "ui/panels/TorvaAboutDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/resources/DeliverableResources.h"
#include "tests/ui/panels/PanelsTestSupport.h"
#include "ui/toolkit/qrPicture.h"

using namespace panelstest;

namespace {

// A resource folder of the test's own with the version resource's bytes
// (none when empty).
class VersionResource {
 public:
  explicit VersionResource(const std::vector<uint8_t>& bytes) {
    namespace fs = std::filesystem;
    // Files left by an interrupted run would otherwise turn up in the case that must find no
    // version resource.
    fs::remove_all(root);
    fs::create_directories(root + "/vers");
    if (!bytes.empty())
      std::ofstream(root + "/vers/1.bin", std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    SetDeliverableResourceFolder(root);
  }
  ~VersionResource() {
    // The setting is cleared first, so it does not name a folder that is already gone.
    SetDeliverableResourceFolder("");
    std::filesystem::remove_all(root);
  }

 private:
  std::string root = std::string(HALVOREN_TEST_TMP) + "/about-resources";
};

TEST(AboutBox, TheVersionComesFromTheVersionResourceAndShiftAddsTheBuild) {
  TorvaAboutDialog::SetBuildID("121");
  struct Case {
    std::vector<uint8_t> bytes;
    bool build;
    const char* text;
  };
  // The second byte is read as two hex digits: 0x05, 0x23 gives 5, 2 and 3. One byte is too short
  // and reads as 0.0.0, just like no resource. The text ends in a space even without a build,
  // hence the two spaces before "(Build 121)".
  const Case cases[] = {
      {{0x04, 0x01, 0x80, 0x00}, false, "4.0.1 "},
      {{0x05, 0x23}, false, "5.2.3 "},
      {{0x05, 0x23}, true, "5.2.3  (Build 121)"},
      {{0x07}, false, "0.0.0 "},
      {{}, true, "0.0.0  (Build 121)"},
  };
  for (const Case& c : cases) {
    VersionResource resource(c.bytes);
    EXPECT_EQ(TorvaAboutDialog::VersionText(c.build), c.text);
  }
  TorvaAboutDialog::SetBuildID("");
}

TEST(AboutBox, TheBoxShowsTheVersionOverItsPictureWithTheBuildWhileShiftIsHeld) {
  SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources");
  TorvaAboutDialog::SetBuildID("121");
  for (bool shift : {false, true}) {
    Screen s;
    if (shift) s.screen.keyDown(HostKey::LeftShift);
    // The waiting events, the Shift press among them, are handled before the box is built and its
    // text is read.
    s.screen.runUntilIdle([](EventRecord& e) { qrEvent::HandleEvent(&e, true, false, nullptr, nullptr); });
    qrRect frame(0, 0, TorvaAboutDialog::kWidth, TorvaAboutDialog::kHeight);
    TorvaAboutDialog box(frame, "", false);
    EXPECT_EQ(std::string(box.ShownVersion()), shift ? "v4.0.1  (Build 121)" : "v4.0.1 ");
    ASSERT_NE(box.GetBGPicture(), nullptr);
    EXPECT_EQ(box.GetBGPicture()->GetWidth(), TorvaAboutDialog::kWidth);
    // The picture fills the box: a pixel of its dark ground, away from the text.
    box.UpdateTopWindow(true);
    EXPECT_EQ(box.GetPlatformPort()->pixels.rgb(10, 10), 0x151F49u);
    if (shift) s.screen.keyUp(HostKey::LeftShift);
    if (!shift) s.save("about_box");
  }
  TorvaAboutDialog::SetBuildID("");
  SetDeliverableResourceFolder("");
}

TEST(AboutBox, AClickClosesThePlugInsBoxButNotASplash) {
  Screen s;
  qrRect frame(0, 0, TorvaAboutDialog::kWidth, TorvaAboutDialog::kHeight);
  {
    TorvaAboutDialog splash(frame, "", true);
    s.click(&splash);
    s.screen.runUntilIdle([](EventRecord& e) { qrEvent::HandleEvent(&e, true, false, nullptr, nullptr); });
    EXPECT_EQ(qrWindow::GetFrontWindow(), &splash);
  }
  // Had the splash's click asked to quit, the box's loop would end before
  // it ever waited for the user.
  bool seen = false;
  halvoren_test::WhileWaiting user(s.screen, [&] {
    auto* box = front<TorvaAboutDialog>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->IsSplash());
    seen = true;
    s.click(box);
  });
  TorvaAboutDialog::Run();
  // Without this the test would also pass if the box had never come up.
  EXPECT_TRUE(seen);
  EXPECT_EQ(front<TorvaAboutDialog>(), nullptr);
}

}  // namespace
