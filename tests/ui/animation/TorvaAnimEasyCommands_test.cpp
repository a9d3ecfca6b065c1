// The easy layout's and the camera transition pane's controls: each copies
// its value into its advanced twin and reaches the pose or transition
// handler as if the twin had changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/resources/DeliverableResources.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/animation/LaneTestSupport.h"
#include "ui/controls/TorvaDirectionControl.h"
#include "ui/controls/TorvaInteractionControls.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrPicture.h"
#include "ui/toolkit/qrPictureButton.h"

namespace {

// Notes what reaches the pose and transition handlers.
class RoutedWindow : public TorvaAnimWindow {
 public:
  using TorvaAnimWindow::TorvaAnimWindow;
  // Records the identifier and message as they stand on arrival, so a rewritten sender shows up as
  // the twin. The base handler is not called, which keeps its own effects out of the test.
  bool OnCommandPoseEvents(qrEvent& event) override {
    heard.push_back({"pose", event.m_SenderID, event.m_Message});
    return false;
  }
  bool OnCommandTransEvents(qrEvent& event) override {
    heard.push_back({"trans", event.m_SenderID, event.m_Message});
    return false;
  }
  struct Heard {
    std::string handler;
    long id;
    long message;
    bool operator==(const Heard& o) const { return handler == o.handler && id == o.id && message == o.message; }
  };
  std::vector<Heard> heard;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RoutedWindow; a mismatch then prints as "trans 10122 0" instead of raw bytes.
void PrintTo(const RoutedWindow::Heard& h, std::ostream* os) { *os << h.handler << " " << h.id << " " << h.message; }

// The first control of that type under root, depth first, that reports the
// identifier.
template <typename T>
T* find(qrWindow* root, long id) {
  for (int i = 0; i < root->ChildCount(); ++i) {
    qrWindow* child = root->ChildAt(i);
    // A child with the right identifier but another type does not end the search; its own children
    // are still looked through.
    if (auto* hit = dynamic_cast<T*>(child); hit && child->GetCommandID() == id) return hit;
    if (T* inner = find<T>(child, id)) return inner;
  }
  return nullptr;
}

// The picture shown holds the same pixels as the picture resource.
bool ShowsResource(qrPicture* shown, long id) {
  qrPicture resource(id);
  // Without the width test, a resource with no pixels would match an equally empty picture, as the
  // loops would compare nothing.
  if (!shown || resource.GetWidth() == 0) return false;
  if (shown->GetWidth() != resource.GetWidth() || shown->GetHeight() != resource.GetHeight()) return false;
  shown->LockQrPixels();
  resource.LockQrPixels();
  // A mismatch ends both loops through this flag instead of a return, so that the unlock calls
  // below still run. Bytes 1 to 3 of a pixel are compared, and byte 0 is left out.
  bool same = true;
  for (long y = 0; same && y < resource.GetHeight(); ++y)
    for (long x = 0; same && x < resource.GetWidth(); ++x)
      same = std::equal(shown->GetPtrToDIBBits(x, y) + 1, shown->GetPtrToDIBBits(x, y) + 4,
                        resource.GetPtrToDIBBits(x, y) + 1);
  resource.UnlockQrPixels();
  shown->UnlockQrPixels();
  return same;
}

class EasyCommandsTest : public lanetest::LaneTest {
 protected:
  void SetUp() override {
    // The program's own pictures: the move pad's faces.
    SetDeliverableResourceFolder(std::string(HALVOREN_FIXTURES) + "/../../resources");
    // The base builds a window of its own, so the resource folder is set before it runs.
    LaneTest::SetUp();
    // Destroys the base's plain window before the recording one is built on the same track
    // manager. The track area size and time marker went to the old window and are not set again
    // here.
    window.reset();
    qrRect frame(20, 40, 620, 340);
    window = std::make_unique<RoutedWindow>(frame, "Animation", app.trackManager);
    window->ShowWindow();
  }
  void TearDown() override {
    LaneTest::TearDown();
    SetDeliverableResourceFolder("");
  }
  RoutedWindow* routed() { return static_cast<RoutedWindow*>(window.get()); }
  // What the handlers heard from one command the control sent.
  std::vector<RoutedWindow::Heard> send(long id, long message) {
    // Drops what earlier commands left, so the answer, a copy, holds this command's records alone.
    routed()->heard.clear();
    qrEvent event(window.get(), nullptr, Point{0, 0}, 0, eEventCommand);
    event.m_SenderID = id;
    event.m_Message = message;
    window->OnCommand(event);
    return routed()->heard;
  }
  template <typename T>
  T* control(long id) {
    T* found = find<T>(window.get(), id);
    EXPECT_NE(found, nullptr) << id;
    return found;
  }
};

TEST_F(EasyCommandsTest, EachDuplicateCopiesItsValueAndReachesItsTwinsHandler) {
  using Check = std::function<void()>;
  struct Case {
    long id, twin;
    const char* handler;
    long heardMessage;              // -1: the message sent
    // Split in two because the command is sent in between: change sets the duplicate and notes the
    // expected value, and the check it returns reads the twin afterwards.
    std::function<Check()> change;  // changes the duplicate, answers the twin's check
  };
  auto slider = [this](long id, long twin, double a, double b) {
    return [=, this]() -> Check {
      auto* from = control<TorvaSliderControl>(id);
      from->SetValue(a);
      from->SetValue2(b);
      auto* to = control<TorvaSliderControl>(twin);
      // The expected values are read back from the duplicate rather than taken from a and b, so a
      // control that adjusts what it is given can still agree with its twin.
      const double va = from->GetValue(), vb = from->GetValue2();
      // Captures by value, because the check runs after this function's locals are gone.
      return [=]() {
        EXPECT_EQ(to->GetValue(), va) << id;
        if (to->GetDoubleSlider()) {
          EXPECT_EQ(to->GetValue2(), vb) << id;
        }
      };
    };
  };
  auto menu = [this](long id, long twin) {
    return [=, this]() -> Check {
      auto* from = control<TorvaMenuControl>(id);
      auto* to = control<TorvaMenuControl>(twin);
      from->SetItemSelected(from->ItemCount() - 1);
      const long chosen = from->GetItemSelected(nullptr);
      // Were the twin already on the last item, the later check would pass without any copy having
      // been made.
      EXPECT_NE(to->GetItemSelected(nullptr), chosen) << id << ": the twin starts elsewhere";
      return [=]() { EXPECT_EQ(to->GetItemSelected(nullptr), chosen) << id; };
    };
  };
  const Case cases[] = {
      {10105, 10104, "trans", -1, menu(10105, 10104)},
      {10117, 10116, "trans", -1, slider(10117, 10116, 37, 61)},
      {10120, 10119, "trans", -1, slider(10120, 10119, 42, 58)},
      {10123, 10122, "trans", 0, slider(10123, 10122, 23, 71)},
      {10133, 10132, "trans", -1, slider(10133, 10132, 17, 83)},
      {10138, 10137, "trans", -1, slider(10138, 10137, 12, 88)},
      {10181, 10180, "pose", -1, slider(10181, 10180, -150, 250)},
      {10183, 10182, "pose", -1, menu(10183, 10182)},
      {10210, 10209, "pose", -1, slider(10210, 10209, 64, 0)},
      {10218, 10217, "pose", -1, slider(10218, 10217, 1234, 0)},
      {10227, 10226, "pose", -1,
       [this]() -> Check {
         control<TorvaRotationControl>(10227)->SetValue(15, -30, 45);
         auto* to = control<TorvaRotationControl>(10226);
         return [=]() {
           EXPECT_EQ(to->GetXVal(), 15);
           EXPECT_EQ(to->GetYVal(), -30);
           EXPECT_EQ(to->GetZVal(), 45);
         };
       }},
      {10126, 10125, "trans", -1,
       [this]() -> Check {
         auto* from = control<TorvaDirectionKnobControl>(10126);
         auto* to = control<TorvaDirectionKnobControl>(10125);
         // Set to the opposite of the twin's state, so the later check on GetDoubleKnob cannot
         // pass unless that state was copied.
         from->SetDoubleKnob(!to->GetDoubleKnob());
         from->SetStartValue(90);
         from->SetEndValue(270);
         const bool twoKnobs = from->GetDoubleKnob();
         return [=]() {
           EXPECT_EQ(to->GetStartValue(), 90);
           EXPECT_EQ(to->GetEndValue(), 270);
           EXPECT_EQ(to->GetDoubleKnob(), twoKnobs);
         };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const Check check = c.change();
    // Differs from 0, so a passed-on message can be told from a replaced one: 10105 must arrive as
    // 10104 with 7, while 10123 must arrive as 10122 with 0.
    const long message = 7;
    EXPECT_EQ(send(c.id, message),
              (std::vector<RoutedWindow::Heard>{{c.handler, c.twin, c.heardMessage < 0 ? message : c.heardMessage}}));
    check();
  }
}

TEST_F(EasyCommandsTest, TheEasyArchAlwaysReachesTheTransitionHandlerWithMessageZero) {
  for (long message : {-5L, 0L, 1L, 3L}) {
    SCOPED_TRACE(message);
    EXPECT_EQ(send(10123, message), (std::vector<RoutedWindow::Heard>{{"trans", 10122, 0}}));
  }
}

TEST_F(EasyCommandsTest, TheCameraTransitionControlsCopyIntoTheTransitionPane) {
  // Twins 10116, 10119 and 10137 also take values from the easy controls 10117, 10120 and 10138,
  // so one transition control can have two sources.
  const struct {
    long id, twin;
    double a, b;
  } cases[] = {{10118, 10116, 33, 0}, {10121, 10119, 66, 0}, {10139, 10137, 20, 80}, {10141, 10140, 45, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    auto* from = control<TorvaSliderControl>(c.id);
    auto* to = control<TorvaSliderControl>(c.twin);
    from->SetValue(c.a);
    from->SetValue2(c.b);
    EXPECT_EQ(send(c.id, 4), (std::vector<RoutedWindow::Heard>{{"trans", c.twin, 4}}));
    EXPECT_EQ(to->GetValue(), from->GetValue());
    if (from->GetDoubleSlider()) {
      EXPECT_EQ(to->GetValue2(), from->GetValue2());
    }
  }
}

TEST_F(EasyCommandsTest, TheMovePadSetsTheDirectionAndLightsOnlyThePressedButton) {
  // Button 10224 is listed twice since its message decides the result: 0 gives (0, 0) and 1 gives
  // (0, 180). The last row also presses a button that is already lit, and it must stay lit.
  const struct {
    long id, message;
    double first, second;
  } cases[] = {{10220, 0, 90, 0},  {10221, 0, 0, 90}, {10222, 0, -90, 0},
               {10223, 0, 0, -90}, {10224, 0, 0, 0},  {10224, 1, 0, 180}};
  auto* direction = control<TorvaDirectionControl>(10219);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " message " << c.message);
    // No row expects 45 in either value, so a direction left over from the row before cannot pass
    // for a fresh one.
    direction->SetValue(45, 45);
    EXPECT_EQ(send(c.id, c.message), (std::vector<RoutedWindow::Heard>{{"pose", 10219, c.message}}));
    double first = -1, second = -1;
    direction->GetValue(&first, &second);
    EXPECT_DOUBLE_EQ(first, c.first);
    EXPECT_DOUBLE_EQ(second, c.second);
    for (long other = 10220; other <= 10224; ++other)
      EXPECT_EQ(control<qrPictureButton>(other)->IsButtonOn(), other == c.id) << other;
  }
}

TEST_F(EasyCommandsTest, TheCentreButtonsPressedFaceShowsTowardOrAway) {
  auto* centre = control<qrPictureButton>(10224);
  const struct {
    long message;
    long pressedFace;
  } clicks[] = {{1, 20433}, {0, 20439}, {1, 20433}, {2, 20439}};
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.message);
    send(10224, c.message);
    EXPECT_TRUE(ShowsResource(centre->GetOffPicture(), 20438));
    EXPECT_TRUE(ShowsResource(centre->GetOverPicture(), 20438));
    EXPECT_TRUE(ShowsResource(centre->GetOnPicture(), c.pressedFace));
    EXPECT_TRUE(ShowsResource(centre->GetDownPicture(), c.pressedFace));
  }
}

TEST_F(EasyCommandsTest, AnIdOutsideTheTablesIsIgnoredAndNotPassedOn) {
  // The first three are advanced twins, so a command already sent on under a twin's identifier is
  // not picked up a second time.
  for (long id : {10104L, 10116L, 10219L, 10225L, 10099L}) {
    SCOPED_TRACE(id);
    qrEvent event(window.get(), nullptr, Point{0, 0}, 0, eEventCommand);
    event.m_SenderID = id;
    routed()->heard.clear();
    EXPECT_FALSE(window->OnCommandEasyEvents(event));
    EXPECT_FALSE(window->OnCommandCamEvents(event));
    EXPECT_TRUE(routed()->heard.empty());
    // Both functions were given the same event, so neither may change the sender unless it finds
    // an entry for it.
    EXPECT_EQ(event.m_SenderID, id);
  }
}

}  // namespace
