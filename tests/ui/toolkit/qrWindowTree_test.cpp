#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/memory/MemoryManager.h"
#include "platform/toolbox/WindowFrame.h"
#include "tests/ui/toolkit/ToolkitHarness.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrPicture.h"

using namespace toolkittest;

namespace {

TEST(qrWindowTree, GlobalRectanglesAddTheAncestorsOrigins) {
  Screen s;
  CallLog log;
  TopWindow top(log, "top", qrRect(50, 60, 350, 310));
  qrRect r;
  top.GetWindowRect(r);
  EXPECT_EQ(r.Left(), 0);  // the top window starts at 0, 0 once created
  EXPECT_EQ(r.Right(), 300);
  LoggingWindow panel(log, "panel", qrRect(20, 30, 220, 230), &top);
  LoggingWindow child(log, "child", qrRect(5, 6, 25, 36), &panel);
  child.GetWindowRectGlobal(&r);
  EXPECT_EQ(r.Left(), 25);
  EXPECT_EQ(r.Top(), 36);
  EXPECT_EQ(r.Right(), 45);
  EXPECT_EQ(r.Bottom(), 66);
  qrPoint offset;
  child.GetPointTranslationOffset(offset, &top);
  EXPECT_EQ(offset, qrPoint(25, 36));

  // A tree living in a window it does not own: its own corner is the origin.
  qrRect hosted(30, 40, 130, 140);
  qrWindow foreign(hosted, nullptr, "hosted", true, false, false, true);
  foreign.ResetPlatformWindow(top.GetPlatformWindow(), 30, 40);
  qrRect inner(10, 10, 20, 20);
  qrWindow innerChild(inner, &foreign, "inner");
  innerChild.GetWindowRectGlobal(&r);
  EXPECT_EQ(r.Left(), 10);
  EXPECT_EQ(r.Top(), 10);
  EXPECT_TRUE(innerChild.HasNoPlatformWindow());  // inherited from the top window
}

TEST(qrWindowTree, PlatformWindowKinds) {
  Screen s;
  CallLog log;
  struct Case {
    const char* name;
    bool modal, document, zoom;
    int16_t kind;
  };
  const Case cases[] = {
      {"", true, false, false, dBoxProc},
      {"Named", true, false, false, movableDBoxProc},
      {"plain", false, false, false, noGrowDocProc},
      {"zoom", false, false, true, zoomNoGrow},
      {"document", false, true, false, documentProc},
  };
  for (const Case& c : cases) {
    qrRect r(100, 100, 200, 180);
    qrWindow w(r, nullptr, c.name, true, c.modal, c.document, false, c.zoom);
    w.DoWindowCreate();
    ASSERT_NE(w.GetPlatformWindow(), nullptr) << c.name;
    EXPECT_EQ(GetWindowProcID(w.GetPlatformWindow()), c.kind) << c.name;
    EXPECT_EQ(qrEvent::GetQrWindow(w.GetPlatformWindow()), &w);
    EXPECT_STREQ(w.GetWindowName(), c.name);
  }
  // Plain windows go behind every window, documents in front.
  qrRect r(0, 40, 100, 140);
  qrWindow first(r, nullptr, "first", true, false, true);
  first.DoWindowCreate();
  qrWindow behind(r, nullptr, "behind");
  behind.DoWindowCreate();
  qrWindow front(r, nullptr, "front", true, false, true);
  front.DoWindowCreate();
  auto order = s.screen.windowsFrontToBack();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order.front(), front.GetPlatformWindow());
  EXPECT_EQ(order.back(), behind.GetPlatformWindow());
}

TEST(qrWindowTree, WindowsThatAreNotTheToolkitsAreRecognised) {
  Screen s;
  Rect bounds{50, 50, 100, 100};
  Str255 title;
  c2pstrcpy(title, "foreign");
  WindowRef bare = NewCWindow(nullptr, &bounds, title, true, documentProc, nullptr, true, nullptr);
  EXPECT_EQ(qrEvent::GetQrWindow(bare), nullptr);
  Handle unfilled = NewHandle(16);
  std::memset(*unfilled, 0xCC, 16);
  SetWRefCon(bare, unfilled);
  EXPECT_EQ(qrEvent::GetQrWindow(bare), nullptr);
  std::memcpy(*unfilled, "abcd", 4);
  EXPECT_EQ(qrEvent::GetQrWindow(bare), nullptr);
  DisposeHandle(unfilled);
  DisposeWindow(bare);
}

TEST(qrWindowTree, HitTestingFindsTheDeepestFirstRegisteredWindow) {
  Screen s;
  CallLog log;
  TopWindow top(log, "top", qrRect(0, 40, 300, 340));
  LoggingWindow a(log, "a", qrRect(10, 10, 110, 110), &top);
  LoggingWindow b(log, "b", qrRect(60, 60, 160, 160), &top);      // overlaps a
  LoggingWindow inner(log, "inner", qrRect(70, 70, 90, 90), &b);  // under a's area too
  struct Case {
    long x, y;
    qrWindow* want;
  };
  const Case cases[] = {
      {20, 20, &a},       {80, 80, &a},     // the overlap goes to the first registered
      {135, 135, &inner}, {155, 155, &b},   // inner lies at 130..150 in top coordinates
      {109, 50, &a},      {110, 50, &top},  // right edge is outside
      {50, 109, &a},      {50, 110, &top},  // bottom edge too
      {5, 5, &top},
  };
  for (const Case& c : cases) {
    Point p{static_cast<int16_t>(c.y), static_cast<int16_t>(c.x)};
    EXPECT_EQ(qrEvent::FindqrWindow(&top, p), c.want) << c.x << "," << c.y;
  }
  // A hidden panel takes its children with it, though their own flags stay.
  b.HideWindow();
  EXPECT_TRUE(inner.IsHidden());
  EXPECT_EQ(qrEvent::FindqrWindow(&top, Point{135, 135}), &top);
  b.ShowWindow();
  EXPECT_EQ(qrEvent::FindqrWindow(&top, Point{135, 135}), &inner);
}

TEST(qrWindowTree, PaintOrderMatchesHitTesting) {
  Screen s;
  CallLog log;
  TopWindow top(log, "top", qrRect(0, 40, 200, 240), false, 0xEEEEEE);
  LoggingWindow a(log, "a", qrRect(10, 10, 110, 110), &top, 0xFF0000);
  LoggingWindow b(log, "b", qrRect(60, 60, 160, 160), &top, 0x0000FF);
  LoggingWindow c(log, "c", qrRect(5, 5, 200, 200), &b, 0x00FF00);  // reaches past b: clipped to it
  LoggingWindow hidden(log, "hidden", qrRect(150, 10, 190, 50), &top, 0x000000, false);
  s.run();
  EXPECT_EQ(top.pixel(80, 80), 0xFF0000u);    // a over b
  EXPECT_EQ(top.pixel(120, 120), 0x00FF00u);  // c over b
  EXPECT_EQ(top.pixel(62, 150), 0x0000FFu);   // b's own strip left of c
  EXPECT_EQ(top.pixel(170, 170), 0xEEEEEEu);  // c stays inside b
  EXPECT_EQ(top.pixel(160, 20), 0xEEEEEEu);   // hidden windows do not paint
  EXPECT_EQ(top.pixel(5, 5), 0xEEEEEEu);
}

TEST(qrWindowTree, ABareWindowPaintsAPlaceholderCross) {
  Screen s;
  CallLog log;
  TopWindow top(log, "top", qrRect(0, 40, 100, 100));
  qrRect r(10, 10, 30, 30);
  qrWindow bare(r, &top, "bare");
  s.run();
  EXPECT_EQ(top.pixel(10, 10), 0x000000u);  // top-left to bottom-right
  EXPECT_EQ(top.pixel(20, 20), 0x000000u);
  EXPECT_EQ(top.pixel(29, 11), 0x000000u);  // top-right to bottom-left
  EXPECT_NE(top.pixel(20, 12), 0x000000u);  // between the arms nothing is drawn
  EXPECT_EQ(top.pixel(31, 20), 0xEEEEEEu);  // nothing outside the window
}

TEST(qrWindowTree, ChildListKeepsEachChildOnce) {
  qrRect r(0, 0, 10, 10);
  qrWindow parent(r, nullptr, "parent");
  EXPECT_FALSE(parent.HasChildren());
  {
    qrWindow child(r, &parent, "child");
    parent.RegisterChild(&child);
    EXPECT_EQ(parent.ChildCount(), 1);
    long visits = parent.IterateChildren([](qrWindow*, long p) { return p + 1; }, 41);
    EXPECT_EQ(visits, 42);
  }
  EXPECT_FALSE(parent.HasChildren());
  EXPECT_EQ(parent.IterateChildren([](qrWindow*, long) { return 7L; }, 0), 0);
}

TEST(qrWindowTree, AChildOutlivingItsParentIsCutLoose) {
  qrRect r(0, 0, 10, 10);
  auto parent = std::make_unique<qrWindow>(r, nullptr, "parent");
  qrWindow child(r, parent.get(), "child");
  parent.reset();
  EXPECT_EQ(child.GetParent(), nullptr);  // and its destructor touches no freed parent
}

TEST(qrWindowTree, BackgroundColourIsACopy) {
  Screen s;
  CallLog log;
  TopWindow top(log, "top", qrRect(0, 40, 100, 100));
  qrRect r(10, 10, 40, 40);
  qrWindow panel(r, &top, "panel");
  qrRect cr(0, 0, 5, 5);
  qrWindow holder(cr, &panel, "holder");  // gives the panel a child list
  qrColor colour(0x1200, 0x3400, 0x5600, qrColor::eRGB);
  panel.SetBGColor(colour);
  colour.SetRGB(0xFFFF, 0, 0);
  s.run();
  EXPECT_EQ(top.pixel(30, 30), 0x123456u);
}

// Hides another window of the same tree from inside its own hide.
class MeddlingWindow : public qrWindow {
 public:
  MeddlingWindow(qrRect r, qrWindow* parent, qrWindow* victim) : qrWindow(r, parent, "meddler"), m_Victim(victim) {}
  void HideWindow() override {
    ++m_Calls;
    m_Victim->HideWindow();
    qrWindow::HideWindow();
  }
  int m_Calls = 0;

 private:
  qrWindow* m_Victim;
};

TEST(qrWindowTree, ShowAndHideInsideAWalkDoNothing) {
  Screen s;
  CallLog log;
  TopWindow top(log, "top", qrRect(0, 40, 100, 100));
  qrRect r(0, 0, 50, 50);
  qrWindow panel(r, &top, "panel");
  qrWindow victim(r, &top, "victim");
  MeddlingWindow meddler(r, &panel, &victim);
  panel.HideWindow();
  EXPECT_EQ(meddler.m_Calls, 1);  // told by the walk
  EXPECT_TRUE(meddler.IsHidden());
  EXPECT_FALSE(victim.IsHidden());  // its hide came during the walk
  meddler.HideWindow();             // outside a walk it works
  EXPECT_TRUE(victim.IsHidden());
}

TEST(qrWindowTree, CaptureAndFocusStayWithinTheTree) {
  Screen s;
  CallLog log;
  TopWindow top(log, "top", qrRect(0, 40, 100, 100));
  LoggingWindow a(log, "a", qrRect(0, 0, 10, 10), &top);
  LoggingWindow b(log, "b", qrRect(0, 0, 10, 10), &a);
  a.SetCapture();
  b.SetCapture();
  EXPECT_EQ(top.GetCapturedWindow(), &b);
  EXPECT_FALSE(a.IsCaptured());
  a.ReleaseCapture();
  EXPECT_EQ(top.GetCapturedWindow(), nullptr);
  b.SetFocusWindow(&a);
  EXPECT_EQ(top.GetFocusWindow(), &a);

  qrRect r(0, 0, 10, 10);
  qrWindow hostedTop(r, nullptr, "hosted", true, false, false, true);
  qrWindow hosted(r, &hostedTop, "child");
  hosted.SetCapture();
  hosted.SetFocusWindow(&hosted);
  EXPECT_EQ(hostedTop.GetCapturedWindow(), nullptr);
  EXPECT_EQ(hosted.GetFocusWindow(), nullptr);
}

}  // namespace

namespace {

// A top window whose background picture is a pattern that tells where each
// of its pixels came from.
class PictureBackedWindow : public toolkittest::TopWindow {
 public:
  PictureBackedWindow(CallLog& log, qrRect rect) : TopWindow(log, "backed", rect) {
    m_BGPicture = new qrPicture(rect.Width(), rect.Height(), 0);
    m_BGPicture->LockQrPixels();
    for (long y = 0; y < rect.Height(); ++y)
      for (long x = 0; x < rect.Width(); ++x) {
        unsigned char* p = m_BGPicture->GetPtrToDIBBits(x, y);
        p[1] = static_cast<unsigned char>(x);
        p[2] = static_cast<unsigned char>(y);
        p[3] = 0x40;
      }
    m_BGPicture->UnlockQrPixels();
  }
};

TEST(qrWindowTree, PanelsShowTheBackgroundBehindThem) {
  Screen s;
  CallLog log;
  PictureBackedWindow top(log, qrRect(0, 40, 120, 100));
  qrRect panelRect(30, 20, 70, 50);
  qrWindow panel(panelRect, &top, "panel");
  qrRect inner(2, 2, 6, 6);
  qrWindow holder(inner, &panel, "holder");  // a child list makes the panel draw the background
  s.run();
  EXPECT_EQ(top.pixel(40, 30), 0x281E40u);  // the picture's own pixel 40, 30
  EXPECT_EQ(top.pixel(69, 49), 0x453140u);
}

TEST(qrWindowTree, PaintingOutsideAPassIsNotClipped) {
  Screen s;
  CallLog log;
  TopWindow top(log, "top", qrRect(0, 40, 200, 200));
  LoggingWindow a(log, "a", qrRect(10, 10, 110, 110), &top, 0xFF0000);
  LoggingWindow b(log, "b", qrRect(60, 60, 160, 160), &top, 0x0000FF);
  s.run();
  ASSERT_EQ(top.pixel(80, 80), 0xFF0000u);
  b.UpdateWindow();  // straight away, at b's corner, over a
  EXPECT_EQ(top.pixel(80, 80), 0x0000FFu);
  EXPECT_EQ(top.pixel(40, 40), 0xFF0000u);
  b.ForceWindowUpdate();  // a pass of b alone: b paints whatever is visible of it
  EXPECT_EQ(top.pixel(80, 80), 0x0000FFu);
}

TEST(qrWindowTree, BackgroundPicturesComeAndGo) {
  qrRect r(0, 0, 10, 10);
  qrWindow w(r, nullptr, "w");
  w.SetBGBitmapID(20267);
  EXPECT_NE(w.GetBGPicture(), nullptr);
  w.SetBGBitmapID(0);
  EXPECT_EQ(w.GetBGPicture(), nullptr);
}

}  // namespace
