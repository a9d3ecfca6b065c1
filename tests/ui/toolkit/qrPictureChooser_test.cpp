/*
 * Checks picture wells that take an image from a file dialog, from a direct call or from another
 * well dragged onto them. A test queues the dialog's answer first and then clicks, since the
 * dialog opens and is answered while the screen runs. The fixture records what the panel hears as
 * pairs of sender and code, which separates a plain click from a change of content. Queued answers
 * and the resource folder are global, so the fixture resets both when it is destroyed.
 */
#include "ui/toolkit/qrPictureChooser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/AFileSpec.h"
#include "platform/files/FileDialog.h"
#include "platform/quickdraw/PixelBuffer.h"
#include "platform/quickdraw/PngCodec.h"
#include "platform/resources/DeliverableResources.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/toolkit/ToolkitHarness.h"
#include "ui/toolkit/qrPicture.h"

using namespace toolkittest;
using platform::FileDialogAnswer;

namespace {

constexpr long kFirstID = 41, kSecondID = 42;

// Two wells side by side in a panel, a folder of files of every kind beside
// them, and the (sender, code) pairs the panel heard.
struct Wells : ::testing::Test {
  Wells()
      : top(log, "top", qrRect(kPanelLeft, kPanelTop, kPanelLeft + 200, kPanelTop + 150)),
        firstRect(10, 10, 50, 50),
        secondRect(100, 10, 140, 50),
        first(firstRect, &top, kFirstID, true, "Texture: "),
        second(secondRect, &top, kSecondID, false, "Background: ") {
    SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources");
    // Leftovers from an earlier run would otherwise show up in the dialog's listing.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Each file holds a single "x", so none is a readable image; the well that is given grain.tga
    // must still show some picture.
    for (const char* n : {"wood.psd", "old.pict", "clip.mov", "notes.txt", "grain.tga"})
      std::ofstream(folder + "/" + n) << "x";
    platform::PixelBuffer green;
    green.allocate(8, 8, 0);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) green.setRGB(x, y, 0x00C000);
    platform::writePngFile(folder + "/green.png", green);
    top.onCommand = [this](qrEvent& e) { heard.push_back({e.m_SenderID, e.m_Message}); };
    s.run();
  }
  ~Wells() override {
    // An answer that no dialog consumed, as in the locked well test, would otherwise be given to
    // the next test's dialog.
    platform::clearFileDialogAnswers();
    SetDeliverableResourceFolder("");
  }
  void click(int x, int y) {
    s.screen.click(kPanelLeft + x, kPanelTop + y);
    s.run();
    s.screen.wait(60);
  }

  Screen s;
  CallLog log;
  TopWindow top;
  qrRect firstRect, secondRect;
  qrPictureChooser first, second;
  std::vector<std::pair<long, long>> heard;
  // Declared last but usable in the constructor's body, which runs after all members are
  // initialised.
  const std::string folder = std::string(HALVOREN_TEST_TMP) + "/wells";
};

TEST_F(Wells, AClickOffersTheWellsKindsAndTakesTheChoice) {
  struct Case {
    qrPictureChooser* well;
    int x;
    bool moviesListed;
    long id;
  };
  // The x values fall inside the wells, 20 within 10 to 50 and 110 within 100 to 140. The first
  // well was built with true and lists Photoshop files and movies; the second was built with false
  // and lists neither.
  for (const Case& c : {Case{&first, 20, true, kFirstID}, Case{&second, 110, false, kSecondID}}) {
    std::vector<std::string> listed;
    FileDialogAnswer answer;
    answer.path = folder + "/grain.tga";
    // Copies the names out while the dialog is available; the checks run after the click has
    // returned.
    answer.look = [&](platform::FileDialog& d) { listed = d.listed(); };
    platform::queueFileDialogAnswer(answer);
    // Each pass compares the whole list, so the first well's messages must not carry over.
    heard.clear();
    click(c.x, 20);
    const bool hasPsd = std::count(listed.begin(), listed.end(), "wood.psd") > 0;
    const bool hasMovie = std::count(listed.begin(), listed.end(), "clip.mov") > 0;
    EXPECT_EQ(hasPsd, c.moviesListed);
    EXPECT_EQ(hasMovie, c.moviesListed);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "notes.txt"), 0);
    ASSERT_NE(c.well->GetFileSpec(), nullptr);
    // The plain click, then the change.
    EXPECT_EQ(heard, (std::vector<std::pair<long, long>>{{c.id, 0}, {qrPictureChooser::kChangedSender, c.id}}));
    ASSERT_NE(c.well->GetPicture(), nullptr);
  }
}

TEST_F(Wells, CancellingChangesNothing) {
  FileDialogAnswer answer;
  answer.cancel = true;
  // The path is set although the answer cancels, so a well that ignored the cancel would end up
  // with a file.
  answer.path = folder + "/grain.tga";
  platform::queueFileDialogAnswer(answer);
  click(20, 20);
  EXPECT_EQ(first.GetFileSpec(), nullptr);
  EXPECT_EQ(first.GetPicture(), nullptr);
  EXPECT_EQ(heard, (std::vector<std::pair<long, long>>{{kFirstID, 0}})) << "the click alone";
  EXPECT_EQ(top.pixel(20, 20), 0x6D6D6Du) << "an empty well is dark grey";
}

TEST_F(Wells, ALockedWellOpensNoDialog) {
  first.SetIsLocked(true);
  FileDialogAnswer answer;
  answer.path = folder + "/grain.tga";
  platform::queueFileDialogAnswer(answer);
  // The fixture's click() runs the screen at once, before Return is queued, and the explanation
  // would then have no key to dismiss it. Here all input is queued before the run.
  s.screen.click(kPanelLeft + 20, kPanelTop + 20);
  s.screen.wait(30);
  s.screen.typeKey(platform::HostKey::Return);  // dismisses the explanation
  s.run();
  // The answer is still waiting, which proves that no dialog opened to use it.
  EXPECT_EQ(platform::pendingFileDialogAnswers(), 1u);
  EXPECT_EQ(heard, (std::vector<std::pair<long, long>>{{kFirstID, 0}})) << "the click alone";
}

TEST_F(Wells, SelectionNeedsAPictureAndShowsARedFrame) {
  // Refused because the well has no picture yet; the same call succeeds below once it has one.
  first.SetSelected(true);
  EXPECT_FALSE(first.IsSelected());
  qrPicture picture(30, 30, 0);
  AFileSpec location((folder + "/green.png").c_str(), 0, 0);
  first.SetFileSpec(&location, &picture);
  first.SetSelected(true);
  EXPECT_TRUE(first.IsSelected());
  s.run();
  EXPECT_EQ(top.pixel(10 + 1, 10 + 5), 0xFC0000u);
  EXPECT_EQ(top.pixel(10 + 2, 10 + 5), 0xFC0000u);
  // The outermost pixel stays black: the red frame lies inside the border, covering at least
  // offsets 1 and 2.
  EXPECT_EQ(top.pixel(10 + 0, 10 + 5), 0x000000u);
  EXPECT_EQ(top.pixel(10 + 10, 10 + 10), 0xFFFFFFu) << "the picture inside";
}

TEST_F(Wells, ALayerNameShowsTheLayerPicture) {
  // A name with a leading bar stands for a layer, not a file. No picture is passed, so the well
  // supplies its own, 64 wide.
  AFileSpec layer("|Layer 1", 0, 0);
  first.SetFileSpec(&layer, nullptr);
  ASSERT_NE(first.GetPicture(), nullptr);
  EXPECT_EQ(first.GetPicture()->GetWidth(), 64);
  first.SetFileSpec(nullptr, nullptr);
  EXPECT_EQ(first.GetPicture(), nullptr);
  EXPECT_EQ(first.GetFileSpec(), nullptr);
}

TEST_F(Wells, DroppingAWellOnAnotherCopiesIt) {
  qrPicture picture(40, 40, 0);
  AFileSpec location((folder + "/green.png").c_str(), 0, 0);
  first.SetFileSpec(&location, &picture);
  s.run();
  s.screen.mouseDown(kPanelLeft + 20, kPanelTop + 20);
  // A stop in the gap between the wells, which runs from x = 50 to 100, before the drag enters the
  // second one.
  s.screen.mouseMove(kPanelLeft + 60, kPanelTop + 25);
  s.screen.mouseMove(kPanelLeft + 115, kPanelTop + 25);
  s.screen.mouseUp(kPanelLeft + 115, kPanelTop + 25);
  s.run();
  ASSERT_NE(second.GetFileSpec(), nullptr);
  EXPECT_TRUE(*second.GetFileSpec() == location);
  ASSERT_NE(second.GetPicture(), nullptr);
  // The width of the picture given to the first well, so the drop carried the picture along with
  // the file.
  EXPECT_EQ(second.GetPicture()->GetWidth(), 40);
  // One change notice, naming the well that received the drop. The drag sends no click from the
  // first well.
  EXPECT_EQ(heard, (std::vector<std::pair<long, long>>{{qrPictureChooser::kChangedSender, kSecondID}}));
}

}  // namespace
