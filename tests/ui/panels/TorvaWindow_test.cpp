/*
 * Checks that a panel window and a tab own the captions and fills they create, even those placed
 * inside another window. A shared helper fills either kind of owner, the tests compare the owner's
 * lists with the child counts, and then the owner is destroyed to see that its decorations leave
 * their parents.
 */
#include "ui/panels/TorvaWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/panels/PanelsTestSupport.h"
#include "ui/panels/TorvaTabBase.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrFill.h"

using namespace panelstest;

namespace {

// Empty overrides keep the mode controls out of the way, so the tests exercise just the base
// class.
class PlainWindow : public TorvaWindow {
 public:
  using TorvaWindow::TorvaWindow;
  void ActivateObjectControls(bool, bool) override {}
  void ActivateLightControls(bool, bool) override {}
  void ActivateCameraControls(bool, bool) override {}
};

// Makes captions and fills in a window of either base, beyond the lists'
// grow step, some of them inside a child of the window.
template <class Owner>
void decorate(Owner& owner, qrWindow* inner, int captions, int fills) {
  qrColor red(0xFFFF, 0, 0, qrColor::eRGB);
  for (int i = 0; i < captions; ++i) {
    qrRect r(0, i * 12, 80, i * 12 + 12);
    // Odd captions go into the inner window: of 13, numbers 0 to 12, seven land on the owner and
    // six inside.
    qrCaption* c = owner.CreateCaption(r, i % 2 ? inner : &owner, ("label " + std::to_string(i)).c_str(),
                                       qrCaption::eSmallFont, 1, nullptr, false);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetParent(), i % 2 ? inner : &owner);
  }
  for (int i = 0; i < fills; ++i) {
    qrRect r(100, i * 5, 120, i * 5 + 4);
    ASSERT_NE(owner.CreateFill(r, &owner, red), nullptr);
  }
}

TEST(WindowBase, AWindowOwnsItsCaptionsAndFills) {
  Screen s;
  qrRect rect(100, 100, 400, 400);
  auto* window = new PlainWindow(rect, "Owner", false);
  EXPECT_TRUE(window->IsHidden());
  EXPECT_NE(window->GetPlatformWindow(), nullptr);
  qrRect innerRect(200, 0, 280, 200);
  auto* inner = new qrWindow(innerRect, window, "inner");
  decorate(*window, inner, 13, 11);
  EXPECT_EQ(window->Decor().CaptionCount(), 13);
  EXPECT_EQ(window->Decor().FillCount(), 11);
  // The inner window itself, seven captions and eleven fills.
  EXPECT_EQ(window->ChildCount(), 1 + 7 + 11);
  EXPECT_EQ(inner->ChildCount(), 6);
  EXPECT_STREQ(window->Decor().CaptionAt(12)->GetWindowName(), "label 12");
  // The window deletes what it made; the leak checker sees the rest.
  delete window;
  // The inner window survives its parent but has lost the six captions, which belonged to the
  // deleted window. The test must delete it itself.
  EXPECT_EQ(inner->ChildCount(), 0);
  delete inner;
}

TEST(WindowBase, ATabOwnsItsCaptionsAndFills) {
  Screen s;
  qrRect rect(100, 100, 400, 400);
  PlainWindow window(rect, "Holder", false);
  qrRect tabRect(10, 10, 250, 250);
  {
    TorvaTabBase tab(tabRect, &window);
    EXPECT_EQ(tab.GetParent(), &window);
    // The tab is its own inner window here, so all 12 captions and 3 fills are its children.
    decorate(tab, &tab, 12, 3);
    EXPECT_EQ(tab.Decor().CaptionCount(), 12);
    EXPECT_EQ(tab.Decor().FillCount(), 3);
    EXPECT_EQ(tab.ChildCount(), 15);
    EXPECT_EQ(window.ChildCount(), 1);
  }
  EXPECT_EQ(window.ChildCount(), 0);
}

}  // namespace
