/*
 * Puts pictures with a known colour at each pixel into render windows and checks what comes out:
 * the pixels drawn, the scroll ranges, the files saved and the interrupt raised on closing.
 * Pictures are built in memory and handed to a window, saving runs through a file dialog answered
 * in advance, and saved files are loaded again and compared with the formula that made the
 * picture. Each test makes its Screen before any window, so the windows go first when the test
 * ends.
 */
#include "ui/panels/TorvaRenderWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/TorvaApp.h"
#include "core/AFileSpec.h"
#include "materials/Image.h"
#include "platform/files/FileDialog.h"
#include "platform/toolbox/WindowFrame.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/VeskInterrupt.h"
#include "tests/ui/panels/PanelsTestSupport.h"
#include "ui/toolkit/qrPicture.h"
#include "ui/toolkit/qrScrollbar.h"

using namespace panelstest;

namespace {

// A picture whose pixel x, y is (coverage, red, green, blue) of f(x, y).
template <class F>
qrPicture* makePicture(long w, long h, F f) {
  // The caller gets a raw pointer. The tests hand it to a window and never delete it themselves.
  auto* p = new qrPicture(w, h, 0);
  // GetPtrToDIBBits gives a raw address into the pixels, so all the writing stays between the lock
  // and the unlock.
  p->LockQrPixels();
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) {
      const std::array<uint8_t, 4> px = f(x, y);
      std::copy(px.begin(), px.end(), p->GetPtrToDIBBits(x, y));
    }
  p->UnlockQrPixels();
  return p;
}

// Each channel weighs x and y differently, so swapped axes, shifted rows or mixed channels show up
// as wrong colours. The casts keep the low eight bits: at 299, 199 red is 1196, stored as 172.
std::array<uint8_t, 4> pattern(long x, long y) {
  return {static_cast<uint8_t>((x * 7 + y * 3) % 256), static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 5),
          static_cast<uint8_t>((x + y) * 2)};
}

// A window whose client area is w x h at 60, 60.
std::unique_ptr<TorvaRenderWindow> window(const char* title, qrPicture* picture, bool composite, long w = 115,
                                          long h = 95, Color background = {0, 0, 1}) {
  // The default 115 x 95 leaves a view of 100 x 80 beside the scroll bars, so a picture of that
  // size just fits.
  qrRect rect(60, 60, 60 + w, 60 + h);
  return std::make_unique<TorvaRenderWindow>(rect, title, picture, composite, background);
}

// Files stay in this folder after a run, so a test that needs a path to be free removes it first.
std::string scratch(const std::string& name) { return std::string(HALVOREN_TEST_TMP) + "/render-window-" + name; }

// Saves through the save dialog answered with the path and the format
// (an index into the kinds offered).
int save(TorvaRenderWindow& w, const std::string& path, int format, bool cancel = false) {
  // The answer has to be queued before SaveRendering, which asks for the file during the call.
  platform::FileDialogAnswer a;
  a.path = path;
  a.format = format;
  a.cancel = cancel;
  platform::queueFileDialogAnswer(a);
  // The order fixes what format means here: 0 is PICT, 1 Targa and 2 JPEG. The count passed below
  // must match the array.
  qrFileSpec::eFileTypes kinds[] = {qrFileSpec::ePICT, qrFileSpec::eTarga, qrFileSpec::eJPEG};
  const int result = w.SaveRendering(3, kinds);
  // An answer that was not taken must not be left to answer the next save.
  platform::clearFileDialogAnswers();
  return result;
}

// The pixel of an image read back, top row first, as 0xAARRGGBB.
uint32_t pixelOf(Image& image, int x, int y) {
  // Images keep their bottom row first, so y is turned over: in an image 48 high, y = 0 reads row
  // 47.
  const int row = image.height - 1 - y;
  // The storage type tells whether the file kept its coverage. The image must hold one of these
  // two kinds; without coverage the pixel counts as opaque, 0xFF in the top byte.
  if (auto* s = image.storageAs<RGBA8Bit>()) {
    RGBA8Bit p;
    s->getPixel(x, row, &p);
    return uint32_t(p.a) << 24 | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
  }
  RGB8Bit p;
  image.storageAs<RGB8Bit>()->getPixel(x, row, &p);
  return 0xFF000000u | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
}

TEST(RenderWindow, TheProposedNameLosesAnEndingOfAFullStopAndThreeLetters) {
  Screen s;
  struct Case {
    const char* title;
    const char* name;
  };
  // Only a full stop with exactly three letters after it is cut, in either case. "t1" is too
  // short, "12a" has digits, and ".tga" stays because nothing would be left of the name.
  const Case cases[] = {{"frame.tga", "frame"}, {"frame.t1", "frame.t1"}, {"shot.12a", "shot.12a"},
                        {".tga", ".tga"},       {"a.PIC", "a"},           {"Untitled Render", "Untitled Render"}};
  for (const Case& c : cases) {
    auto w = window(c.title, makePicture(4, 4, pattern), false);
    char name[64];
    w->GetDefaultSaveName(name, sizeof name);
    EXPECT_STREQ(name, c.name) << c.title;
  }
}

TEST(RenderWindow, APictureThatFitsIsShownWholeAndCannotScroll) {
  Screen s;
  auto w = window("frame.tga", makePicture(100, 80, pattern), false);
  w->ShowWindow();
  // The events that showing the window raises are handled before the bars are read.
  s.screen.runUntilIdle([](EventRecord& e) { qrEvent::HandleEvent(&e, true, false, nullptr, nullptr); });
  for (qrScrollbar* bar : {w->HorizontalBar(), w->VerticalBar()}) {
    EXPECT_EQ(bar->GetMin(), 0);
    EXPECT_EQ(bar->GetMax(), 0);
  }
  w->UpdateTopWindow(true);
  const platform::PixelBuffer& pixels = w->GetPlatformPort()->pixels;
  // Three corners and the middle; 99, 79 is the last pixel of both the picture and the view.
  for (auto [x, y] : {std::pair{0, 0}, {99, 79}, {50, 40}, {99, 0}}) {
    // Without compositing the colour bytes are shown as they are, whatever the coverage: 50, 40
    // has coverage 214 and still shows 0xC8C8B4.
    const std::array<uint8_t, 4> p = pattern(x, y);
    EXPECT_EQ(pixels.rgb(x, y), uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]) << x << "," << y;
  }
}

TEST(RenderWindow, ALargerPictureScrollsToItsFarEdgesAndNoFurther) {
  Screen s;
  auto w = window("big", makePicture(300, 200, pattern), false, 115, 95);
  // The view is the client area less 15 pixels on the right and at the bottom.
  EXPECT_EQ(w->HorizontalBar()->GetMax(), 300 - 100);
  // The view is 100 x 80, which leaves 200 pixels to scroll across and 120 down.
  EXPECT_EQ(w->VerticalBar()->GetMax(), 200 - 80);
  w->ShowWindow();
  w->HorizontalBar()->SetPos(w->HorizontalBar()->GetMax());
  w->VerticalBar()->SetPos(w->VerticalBar()->GetMax());
  w->UpdateTopWindow(true);
  // The view's last pixel is the picture's last, and the bars moved back
  // to where the view ends at the far edges.
  const platform::PixelBuffer& pixels = w->GetPlatformPort()->pixels;
  // Scrolled by 200 and 120, the view's pixel 99, 79 is the picture's 299, 199.
  const std::array<uint8_t, 4> p = pattern(299, 199);
  EXPECT_EQ(pixels.rgb(99, 79), uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
  EXPECT_EQ(w->HorizontalBar()->GetPos(), 200);
  EXPECT_EQ(w->VerticalBar()->GetPos(), 120);
}

TEST(RenderWindow, CoverageIsShownOverTheWindowsBackground) {
  Screen s;
  // No coverage, full coverage and about half, one pixel each.
  const uint8_t coverage[] = {0, 255, 128};
  auto w = window("composite",
                  makePicture(3, 1,
                              [&](long x, long) {
                                return std::array<uint8_t, 4>{coverage[x], 200, 100, 0};
                              }),
                  true, 115, 95, Color(1, 0, 0.5f));
  w->ShowWindow();
  w->UpdateTopWindow(true);
  const platform::PixelBuffer& pixels = w->GetPlatformPort()->pixels;
  // The factor is 1/255 rounded, so coverage 128 weighs about 0.502. The third pixel then mixes to
  // 227, 50, 63, with fractions cut off rather than rounded.
  const double a = 128 * 0.003921569;
  const auto mix = [a](int c, int b) { return static_cast<uint32_t>(c * a + b * (1 - a)); };
  // With no coverage the background shows alone; its blue of 0.5 is 127.5, cut to 127.
  EXPECT_EQ(pixels.rgb(0, 0), 0xFF007Fu);
  EXPECT_EQ(pixels.rgb(1, 0), 0xC86400u);
  EXPECT_EQ(pixels.rgb(2, 0), mix(200, 255) << 16 | mix(100, 0) << 8 | mix(0, 127));
}

TEST(RenderWindow, SavedFilesReadBackAsThePicture) {
  Screen s;
  TorvaApp app;
  TorvaRenderer renderer;
  // Green here and the window's default blue differ on purpose, so the JPEG check below can tell
  // which background was used.
  renderer.SetBGColor(Color(0.0f, 1.0f, 0.0f));
  app.renderer = &renderer;
  SetApp(&app);
  auto w = window("frame.tga", makePicture(64, 48, pattern), true);
  struct Case {
    const char* file;
    int format;
  };
  // The window composites on screen, yet these two formats must keep the coverage and the unmixed
  // colours.
  for (const Case& c : {Case{"still.pict", 0}, Case{"still.tga", 1}}) {
    const std::string path = scratch(c.file);
    // A file left by an earlier run could otherwise be read back in place of the new one.
    std::filesystem::remove(path);
    ASSERT_EQ(save(*w, path, c.format), TorvaRenderWindow::kSaved) << c.file;
    Image image{AFileSpec(path.c_str(), 0, 0)};
    ASSERT_EQ(image.width, 64) << c.file;
    ASSERT_EQ(image.height, 48) << c.file;
    // Steps of 7 and 5 sample the whole picture without comparing every pixel.
    for (int y = 0; y < 48; y += 7)
      for (int x = 0; x < 64; x += 5) {
        const std::array<uint8_t, 4> p = pattern(x, y);
        const uint32_t expected = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
        ASSERT_EQ(pixelOf(image, x, y), expected) << c.file << " " << x << "," << y;
      }
  }
  // The PICT file starts with its 512-byte header of zeros.
  std::ifstream in(scratch("still.pict"), std::ios::binary);
  std::vector<char> head(512);
  in.read(head.data(), 512);
  EXPECT_EQ(std::count(head.begin(), head.end(), 0), 512);

  // JPEG has no coverage: the picture lies over the renders' background,
  // not the window's.
  w->SetImage(makePicture(64, 48, [](long, long) { return std::array<uint8_t, 4>{0, 255, 0, 0}; }));
  const std::string jpeg = scratch("still.jpg");
  ASSERT_EQ(save(*w, jpeg, 2), TorvaRenderWindow::kSaved);
  Image image{AFileSpec(jpeg.c_str(), 0, 0)};
  ASSERT_EQ(image.width, 64);
  for (auto [x, y] : {std::pair{0, 0}, {63, 47}, {30, 20}}) {
    const uint32_t p = pixelOf(image, x, y);
    // JPEG is lossy, so each channel may be off by 2 from pure green. The picture is red with
    // coverage 0: red here would mean the coverage was ignored, blue that the window's background
    // was used.
    EXPECT_LE((p >> 16) & 0xFF, 2u);
    EXPECT_GE((p >> 8) & 0xFF, 253u);
    EXPECT_LE(p & 0xFF, 2u);
  }
  // The app and renderer are locals, so the global pointer is cleared before they go.
  SetApp(nullptr);
}

TEST(RenderWindow, SavingTellsSuccessCancelAndFailureApart) {
  Screen s;
  auto w = window("frame.tga", makePicture(8, 8, pattern), false);
  const std::string cancelled = scratch("cancelled.tga");
  // The file must be absent beforehand, or its absence after the cancel would prove nothing.
  std::filesystem::remove(cancelled);
  EXPECT_EQ(save(*w, cancelled, 1, true), TorvaRenderWindow::kSaveCancelled);
  EXPECT_FALSE(std::filesystem::exists(cancelled));
  // A folder where the file should go: the file cannot be written.
  const std::string taken = scratch("taken");
  std::filesystem::create_directories(taken);
  for (int format : {0, 1, 2}) EXPECT_EQ(save(*w, taken, format), TorvaRenderWindow::kSaveFailed) << format;
  // A failed save must leave what stands at the path in place.
  EXPECT_TRUE(std::filesystem::is_directory(taken));
  EXPECT_EQ(save(*w, scratch("ok.pict"), 0), TorvaRenderWindow::kSaved);
  // There are two ways to have nothing to save: no picture at all, and a picture made without a
  // size. Both count as failures, not as cancelling.
  auto empty = window("empty", nullptr, false);
  EXPECT_EQ(save(*empty, scratch("empty.pict"), 0), TorvaRenderWindow::kSaveFailed);
  auto blank = window("blank", new qrPicture(), false);
  EXPECT_EQ(save(*blank, scratch("blank.pict"), 0), TorvaRenderWindow::kSaveFailed);
}

TEST(RenderWindow, ClosingRaisesTheInterruptSoARenderForItStops) {
  Screen s;
  // The interrupt is global, so one left by an earlier test is cleared before the window exists.
  VeskSetInterrupted(false, 0);
  auto w = window("frame.tga", makePicture(100, 80, pattern), false);
  w->ShowWindow();
  WindowRef platformWindow = w->GetPlatformWindow();
  const platform::IntRect box = platform::closeBoxRect(*platformWindow);
  // The close box deletes the window.
  s.screen.click((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  s.screen.runUntilIdle([](EventRecord& e) { qrEvent::HandleEvent(&e, true, false, nullptr, nullptr); });
  // The window has already been deleted by its close box; releasing the pointer keeps it from
  // being deleted twice.
  TorvaRenderWindow* left = w.release();
  (void)left;
  EXPECT_TRUE(VeskIsInterrupted(0, 0));
  EXPECT_EQ(VeskInterruptError(), TorvaRenderWindow::kClosedInterrupt);
  // Later tests must not start interrupted.
  VeskSetInterrupted(false, 0);
}

}  // namespace
