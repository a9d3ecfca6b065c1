#include "ui/setup/TorvaLensDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/ui/panels/PanelsTestSupport.h"
#include "ui/panels/TorvaDialogSupport.h"
#include "ui/toolkit/qrButton.h"
#include "ui/toolkit/qrCaption.h"
#include "ui/toolkit/qrEditField.h"

using namespace panelstest;

namespace {

// Acts as the user each time the modal loop waits for input: the n-th
// wait runs the n-th step; waits past the last step do nothing.
class Steps {
 public:
  explicit Steps(std::vector<std::function<void()>> steps) : m_steps(std::move(steps)) {
    platform::WindowServer::get().setIdleHandler([this] {
      if (m_done < m_steps.size()) m_steps[m_done++]();
    });
  }
  ~Steps() { platform::WindowServer::get().setIdleHandler(nullptr); }
  size_t done() const { return m_done; }

 private:
  std::vector<std::function<void()>> m_steps;
  size_t m_done = 0;
};

// Runs the dialog as the camera tab does, the user typing the text over
// the shown length and pressing OK, then Cancel should the dialog still be
// open. Whether the dialog was still open after OK comes back in open.
LensDialogRet runLens(Screen& s, int32_t shownMM, const std::string& typed, bool pressOK, bool* open,
                      std::string* shown) {
  LensDialogRet answer;
  answer.lensMM = shownMM;
  answer.ok = true;  // the dialog must clear it
  *open = false;
  Steps steps({[&] {
                 auto* dialog = front<TorvaLensDialog>();
                 ASSERT_NE(dialog, nullptr);
                 *shown = dialog->Field()->Text();
                 s.screen.typeText(typed);
                 s.click(pressOK ? dialog->OKButton() : dialog->CancelButton());
               },
               [&] {
                 auto* dialog = front<TorvaLensDialog>();
                 ASSERT_NE(dialog, nullptr);
                 *open = true;
                 s.click(dialog->CancelButton());
               }});
  qrRect rect(0, 0, 190, 115);
  TorvaLensDialog dialog(rect, "", &answer);
  TorvaRunModal(dialog);
  return answer;
}

TEST(LensDialog, OnlyALengthFromTwoToTenThousandEndsTheDialogWithOK) {
  struct Case {
    const char* typed;
    bool pressOK;
    bool ok;
    bool staysOpen;
    int32_t lensMM;
  };
  const Case cases[] = {
      {"2", true, true, false, 2},     {"10000", true, true, false, 10000}, {"85", true, true, false, 85},
      {"1", true, false, true, 1},     {"10001", true, false, true, 10001}, {"0", true, false, true, 0},
      {"-50", true, false, true, -50}, {"abc", true, false, true, 0},       {"85", false, false, false, 35},
  };
  for (const Case& c : cases) {
    Screen s;
    bool open = false;
    std::string shown;
    const LensDialogRet answer = runLens(s, 35, c.typed, c.pressOK, &open, &shown);
    EXPECT_EQ(shown, "35") << c.typed;
    EXPECT_EQ(answer.ok, c.ok) << c.typed;
    EXPECT_EQ(open, c.staysOpen) << c.typed;
    // The caller reads the length only on OK; a refused one is still the typed value.
    EXPECT_EQ(answer.lensMM, c.lensMM) << c.typed;
    EXPECT_EQ(front<TorvaLensDialog>(), nullptr);
  }
}

TEST(LensDialog, IsAModalWindowWithItsFieldAndButtonsInPlace) {
  Screen s;
  LensDialogRet answer{120, false};
  qrRect rect(0, 0, 190, 115);
  TorvaLensDialog dialog(rect, "", &answer);
  EXPECT_TRUE(dialog.IsModalDialog());
  EXPECT_EQ(dialog.Field()->Text(), "120");
  struct Place {
    qrWindow* control;
    const char* text;
    qrRect rect;
  };
  const Place places[] = {
      {dialog.OKButton(), "OK", TorvaRect(98, 78, 68, 20)},
      {dialog.CancelButton(), "Cancel", TorvaRect(18, 78, 68, 20)},
      {dialog.Caption(), "Focal Length (in mm)", TorvaRect(32, 10, 135, 16)},
      {dialog.Field(), nullptr, TorvaRect(63, 38, 58, 22)},
  };
  for (const Place& p : places) {
    qrRect r;
    p.control->GetWindowRect(r);
    EXPECT_EQ(r.left, p.rect.left);
    EXPECT_EQ(r.top, p.rect.top);
    EXPECT_EQ(r.Width(), p.rect.Width());
    EXPECT_EQ(r.Height(), p.rect.Height());
    if (p.text) {
      EXPECT_EQ(std::string(p.control->GetWindowName()), p.text);
    }
  }
  char name[64];
  dialog.GetWinTypeName(name);
  EXPECT_EQ(std::string(name), "TorvaLensDialog");
}

}  // namespace
