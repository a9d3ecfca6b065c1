// The labels of the Set-Up and animation windows fit the controls that show
// them, measured in the interface font each control draws its label in:
// buttons between their edges, check boxes and radio buttons beside their
// box inside the part of the control that shows, rotation balls' captions
// clear of the ball.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/ui/setup/SetupTestSupport.h"
#include "ui/animation/TorvaAnimWindow.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCheckbox.h"
#include "ui/toolkit/qrFont.h"
#include "ui/toolkit/qrOffscreenDevice.h"
#include "ui/toolkit/qrRotation.h"

namespace {

// The widest line of a label in the toolkit font, as the control measures it.
long labelWidth(qrWindow* control, const char* label, qrFont::eFontNum which) {
  qrOffscreenDevice device(control);
  qrFont font(which);
  font.SelectIntoDevice(&device);
  const long width = device.DeviceGetTextWidth(label);
  font.DeselectObjectFromDevice();
  return width;
}

// The right edge (global) up to which a control shows: its own and every
// enclosing window's.
long visibleRight(qrWindow* control) {
  qrRect r;
  control->GetWindowRectGlobal(&r);
  long right = r.right;
  for (qrWindow* w = control->GetParent(); w; w = w->GetParent()) {
    qrRect p;
    w->GetWindowRectGlobal(&p);
    if (p.right < right) right = p.right;
  }
  return right;
}

struct Misfit {
  std::string label;
  long width, room;
};

void collect(qrWindow* w, std::vector<Misfit>* out) {
  for (int i = 0; i < w->ChildCount(); ++i) collect(w->ChildAt(i), out);
  qrRect global;
  w->GetWindowRectGlobal(&global);
  if (auto* button = dynamic_cast<qrButton*>(w)) {
    const char* title = button->GetWindowName();
    if (!title || !*title) return;
    // The frame takes a pixel on each side.
    const long room = std::min(global.right, visibleRight(w)) - global.left - 2;
    // These windows' buttons draw their titles in the small font, all but
    // the animation window's "TRY", whose short title fits in either.
    const long width = labelWidth(w, title, qrFont::eSmallFont);
    if (width > room) out->push_back({title, width, room});
  } else if (auto* box = dynamic_cast<qrCheckbox*>(w)) {
    const char* title = box->Title();
    if (!title || !*title) return;
    const qrRect& t = box->TitleRect();
    const long room = std::min(global.left + t.right, visibleRight(w)) - (global.left + t.left);
    const long width = labelWidth(w, title, qrFont::eSmallFont);
    if (width > room) out->push_back({title, width, room});
  } else if (auto* ball = dynamic_cast<qrRotation*>(w)) {
    const char* caption = ball->GetWindowName();
    if (!caption || !*caption) return;
    // The caption may not run into the ball's rim.
    const long room = ball->CentreX() - ball->Radius() - 1;
    const long width = labelWidth(w, caption, qrFont::eSmallFont);
    if (width > room) out->push_back({caption, width, room});
  }
}

std::string describe(const std::vector<Misfit>& misfits) {
  std::string out;
  for (const Misfit& m : misfits) {
    std::string label = m.label;
    for (char& c : label)
      if (c == '\r') c = '|';
    char line[300];
    std::snprintf(line, sizeof line, "'%s' %ld > %ld\n", label.c_str(), m.width, m.room);
    out += line;
  }
  return out;
}

class InterfaceLabelsTest : public setuptest::BoxSceneTest {
 protected:
  void SetUp() override {
    BoxSceneTest::SetUp();
    app.InitOptionsWindow();
  }
};

TEST_F(InterfaceLabelsTest, EveryLabelFitsItsControl) {
  std::vector<Misfit> misfits;
  collect(window(), &misfits);
  ASSERT_NE(window()->AnimWindow(), nullptr);
  collect(window()->AnimWindow(), &misfits);
  EXPECT_EQ(describe(misfits), "");
}

}  // namespace
