#include "ToolboxSupport.h"

#include <cstdlib>

#include "platform/gl/AGL.h"
#include "tests/support/ReferenceImage.h"
#include "platform/quickdraw/PngCodec.h"
#include "platform/toolbox/ScreenChoice.h"
#include "tests/support/TestPaths.h"

using ToolboxScreen = ToolboxTest;

namespace {

void paintContent(WindowRef w, uint16_t r, uint16_t g, uint16_t b, const char* label) {
  SetPort(GetWindowPort(w));
  BeginUpdate(w);
  const RGBColor c{r, g, b};
  RGBForeColor(&c);
  Rect all;
  GetPortBounds(GetWindowPort(w), &all);
  PaintRect(&all);
  ForeColor(blackColor);
  MoveTo(6, 16);
  DrawText(label, 0, int16_t(strlen(label)));
  EndUpdate(w);
}

}  // namespace

// The whole screen: menu bar, an active document window with close, zoom
// and grow boxes, an inactive one behind it, a floating window and the
// desktop.
TEST_F(ToolboxScreen, ScreenLooksAsDrawn) {
  Str255 t;
  c2pstrcpy(t, "File");
  MenuRef file = NewMenu(128, t);
  c2pstrcpy(t, "Edit");
  MenuRef edit = NewMenu(129, t);
  InsertMenu(file, 0);
  InsertMenu(edit, 0);
  WindowRef back = makeWindow("Behind", 20, 50, 160, 140, noGrowDocProc);
  WindowRef front = makeWindow("Front window", 90, 90, 250, 200, zoomDocProc);
  WindowRef palette = makeWindow("Tools", 260, 40, 310, 120, floatGrowProc);
  paintContent(back, 0xDDDD, 0xEEEE, 0xFFFF, "back");
  paintContent(front, 0xFFFF, 0xF000, 0xD000, "front");
  paintContent(palette, 0xEEEE, 0xFFFF, 0xEEEE, "tool");
  HiliteMenu(129);
  EXPECT_TRUE(halvoren_test::matchesReferenceImage("quickdraw", "screen", screen.screen()));
  const std::string path = std::string(HALVOREN_TEST_TMP) + "/toolbox_screen.png";
  ASSERT_TRUE(screen.saveScreen(path));
  platform::PixelBuffer saved;
  ASSERT_TRUE(platform::readPngFile(path, saved));
  EXPECT_EQ(saved.width(), 320);
  EXPECT_EQ(saved.height(), 240);
  DisposeMenu(file);
  DisposeMenu(edit);
}

// The Window Manager's port reads the screen as it is shown at the moment
// of the read: the front window where windows overlap, the one behind
// where it is uncovered, the desktop, and changes made after it was got.
TEST_F(ToolboxScreen, TheWindowManagerPortReadsTheScreenAsShown) {
  WindowRef back = makeWindow("Behind", 20, 50, 160, 140, noGrowDocProc);
  WindowRef front = makeWindow("Front", 90, 90, 250, 200, noGrowDocProc);
  paintContent(back, 0xFFFF, 0, 0, "");
  paintContent(front, 0, 0xFFFF, 0, "");
  CGrafPtr wm = nullptr;
  GetCWMgrPort(&wm);
  ASSERT_NE(wm, nullptr);
  auto read = [wm](int h, int v) {
    const PortSaver onScreen(wm);
    RGBColor c;
    GetCPixel(int16_t(h), int16_t(v), &c);
    return platform::packRGB(c);
  };
  struct Case {
    const char* what;
    int h, v;
    uint32_t rgb;
  };
  const Case cases[] = {
      {"the window behind, uncovered", 40, 120, 0xFF0000},
      {"the front window over it", 120, 120, 0x00FF00},
      {"the desktop", 300, 220, 0x6F7F99},
      {"outside the screen", 400, 10, 0xFFFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.h, c.v), c.rgb) << c.what;

  {
    const PortSaver inFront(GetWindowPort(front));
    const RGBColor blue{0, 0, 0xFFFF};
    RGBForeColor(&blue);
    const Rect r = MakeRect(20, 20, 40, 40);
    PaintRect(&r);
  }
  EXPECT_EQ(read(120, 120), 0x0000FFu) << "drawing after the port was got shows";
  MoveWindow(front, 200, 150, false);
  EXPECT_EQ(read(120, 120), 0xFF0000u) << "the window behind shows where the front one left";

  // Local coordinates in it are global ones.
  screen.mouseMove(77, 88);
  run();
  const PortSaver onScreen(wm);
  Point where;
  GetMouse(&where);
  EXPECT_EQ(where.h, 77);
  EXPECT_EQ(where.v, 88);
}

// SDL keeps a desktop bus connection whose library never frees its last
// buffers; where the desktop test runs, that is not our leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

// The desktop window is used only where a display exists.
TEST(ToolboxDesktopScreen, OpensShowsAndTakesInputWhereADisplayExists) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
  std::string error;
  if (!platform::UseDesktopScreen(320, 240, &error)) GTEST_SKIP() << "cannot open the display: " << error;
  makeWindow("Desktop", 20, 40, 200, 150);
  EventRecord ev;
  for (int i = 0; i < 5; ++i) WaitNextEvent(everyEvent, &ev, 1, nullptr);
  platform::WindowServer::get().presentIfDue(true);
  ScrapRef scrap;
  GetCurrentScrap(&scrap);
  EXPECT_EQ(PutScrapFlavor(scrap, kScrapFlavorTypeText, 0, 3, "abc"), noErr);
  platform::WindowServer::get().reset(1024, 768);
}

// The scene preview draws through an OpenGL context of its own while the
// desktop screen is shown: the screen leaves none of its own current.
TEST(ToolboxDesktopScreen, APreviewsOpenGLContextCanBeMadeCurrentOnTheDesktopScreen) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
  std::string error;
  if (!platform::UseDesktopScreen(320, 240, &error)) GTEST_SKIP() << "cannot open the display: " << error;
  WindowRef window = makeWindow("Preview", 20, 40, 200, 150);
  EventRecord ev;
  for (int i = 0; i < 3; ++i) WaitNextEvent(everyEvent, &ev, 1, nullptr);
  platform::WindowServer::get().presentIfDue(true);
  const GLint attributes[] = {AGL_RGBA, AGL_DOUBLEBUFFER, AGL_DEPTH_SIZE, 32, AGL_PIXEL_SIZE, 32, AGL_NONE};
  AGLPixelFormat format = aglChoosePixelFormat(nullptr, 0, attributes);
  ASSERT_NE(format, nullptr);
  AGLContext context = aglCreateContext(format, nullptr);
  aglDestroyPixelFormat(format);
  ASSERT_NE(context, nullptr);
  EXPECT_TRUE(aglSetDrawable(context, GetWindowPort(window)));
  EXPECT_TRUE(aglSetCurrentContext(context)) << "error " << aglGetError();
  aglSetCurrentContext(nullptr);
  aglDestroyContext(context);
  platform::WindowServer::get().reset(1024, 768);
}
