/*
 * Runs a drag source against two drop targets, one that accepts the drag and one that refuses it,
 * and checks the calls each target gets. The source is pressed, moved through a list of points and
 * released at the last one. The targets log enter, move, leave and drop, while the parent window
 * records click messages. The tests then cover when a drag may start, when the outline shows and
 * what a double click sends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/ui/toolkit/ToolkitHarness.h"
#include "ui/toolkit/qrDragCtl.h"

using namespace toolkittest;

namespace {

// A drop target that logs the protocol calls it receives.
class Target : public LoggingWindow {
 public:
  Target(CallLog& log, const char* name, qrRect rect, qrWindow* parent, bool accepts, bool ownFeedback = false)
      : LoggingWindow(log, name, rect, parent), m_Accepts(accepts), m_OwnFeedback(ownFeedback) {}
  bool DragTargetEnter(qrDragCtl*, const qrEvent&) override {
    calls.push_back("enter");
    return m_Accepts;
  }
  bool DragTargetLeave(qrDragCtl*, const qrEvent&) override {
    calls.push_back("leave");
    return true;
  }
  bool DragTargetMove(qrDragCtl*, const qrEvent&, bool& accepted) override {
    calls.push_back("move");
    // Clearing accepted hides the source's outline while the pointer is over this target, yet the
    // target still counts as a taker.
    if (m_OwnFeedback) accepted = false;
    return true;
  }
  bool DropTargetHit(qrDragCtl* drag, const qrEvent& e) override {
    // The log entry holds the source's ID, 21, and the x coordinate of the drop point.
    calls.push_back("drop " + std::to_string(drag->GetCommandID()) + " at " + std::to_string(e.m_Point.x()));
    return true;
  }
  std::vector<std::string> calls;

 private:
  bool m_Accepts, m_OwnFeedback;
};

// A drag source whose willingness and contents the test sets.
class Source : public PressSampler<qrDragCtl> {
 public:
  Source(qrRect& r, qrWindow* parent, eDragObjType kind) : PressSampler(r, parent, "source", 21, kind) {
    DoWindowCreate();
  }
  bool IsOkToDrag() override { return okToDrag; }
  uintptr_t GetWhatWeAreDragging() override { return contents; }
  bool okToDrag = true;
  uintptr_t contents = 0;
};

struct DragPanel {
  explicit DragPanel(qrDragCtl::eDragObjType kind = qrDragCtl::eDragMaterialSwatch, bool ownFeedback = false)
      : top(log, "top", qrRect(kPanelLeft, kPanelTop, kPanelLeft + 300, kPanelTop + 200)),
        taker(log, "taker", qrRect(100, 10, 180, 90), &top, true, ownFeedback),
        refuser(log, "refuser", qrRect(200, 10, 280, 90), &top, false),
        sourceRect(10, 10, 50, 40),
        source(sourceRect, &top, kind) {
    top.onCommand = [this](qrEvent& e) { messages.push_back(e.m_Message); };
    s.run();
  }
  // Presses the source at (20, 20) of the top window, moves through the
  // points (top-window coordinates) and releases at the last.
  void drag(std::vector<std::pair<int, int>> points) {
    s.screen.mouseDown(kPanelLeft + 20, kPanelTop + 20);
    for (auto [x, y] : points) s.screen.mouseMove(kPanelLeft + x, kPanelTop + y);
    // With no points the button comes up where it went down, which makes a plain click.
    const auto [x, y] = points.empty() ? std::pair{20, 20} : points.back();
    s.screen.mouseUp(kPanelLeft + x, kPanelTop + y);
    s.run();
  }
  Screen s;
  CallLog log;
  TopWindow top;
  Target taker, refuser;
  // This must be declared before source, whose constructor takes it by reference and reads it
  // during initialisation.
  qrRect sourceRect;
  Source source;
  std::vector<long> messages;
};

TEST(qrDragCtl, DragsAndDrops) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> path;
    std::vector<std::string> taker, refuser;
    std::vector<long> messages;
  };
  // A taker gets an enter and a move from the same mouse event when the pointer arrives. A refuser
  // is asked once: it sees neither the second move over it (230, 30) nor a leave. A release over a
  // taker sends a drop and no click, while one over a refuser falls back to the click message 0.
  // The drop at x = 130 is logged as 130 - 10 = 120.
  const Case cases[] = {
      {"press and release in place: a click", {}, {}, {}, {0}},
      // The drop point is in the source's coordinates (its left edge at 10).
      {"drop on a taker", {{21, 20}, {120, 30}, {130, 30}}, {"enter", "move", "move", "drop 21 at 120"}, {}, {}},
      {"across a refuser and back",
       {{120, 30}, {220, 30}, {230, 30}, {130, 30}},
       {"enter", "move", "leave", "enter", "move", "drop 21 at 120"},
       {"enter"},
       {}},
      {"released over a refuser: a click though outside", {{220, 30}}, {}, {"enter"}, {0}},
  };
  for (const Case& c : cases) {
    DragPanel p;
    p.drag(c.path);
    EXPECT_EQ(p.taker.calls, c.taker) << c.what;
    EXPECT_EQ(p.refuser.calls, c.refuser) << c.what;
    EXPECT_EQ(p.messages, c.messages) << c.what;
    EXPECT_FALSE(p.source.IsDragging()) << c.what;
    // The contents are static and shared by all sources, so a value left behind would still be
    // there for the next panel.
    EXPECT_EQ(qrDragCtl::m_DragContents, 0u) << c.what;
  }
}

TEST(qrDragCtl, WhoMayDrag) {
  struct Case {
    const char* what;
    qrDragCtl::eDragObjType kind;
    bool okToDrag;
    uintptr_t contents;
    bool drags;
  };
  // A drag starts when the kind is not eDragNothing and the source is either willing or has
  // non-zero contents. Kind 0 wins over both, as the first case shows.
  const Case cases[] = {
      {"kind 0 never drags", qrDragCtl::eDragNothing, true, 42, false},
      {"a willing source", qrDragCtl::eDragImageWell, true, 0, true},
      {"unwilling but carrying something", qrDragCtl::eDragImageWell, false, 42, true},
      {"unwilling and empty", qrDragCtl::eDragImageWell, false, 0, false},
  };
  for (const Case& c : cases) {
    DragPanel p(c.kind);
    p.source.okToDrag = c.okToDrag;
    p.source.contents = c.contents;
    bool sawDrag = false;
    // IsDragging() is false again after the release, so it has to be sampled while the moves are
    // handled.
    p.source.duringMove = [&] { sawDrag = sawDrag || p.source.IsDragging(); };
    p.drag({{21, 20}, {120, 30}});
    EXPECT_EQ(sawDrag, c.drags) << c.what;
    EXPECT_EQ(!p.taker.calls.empty(), c.drags) << c.what;
  }
}

TEST(qrDragCtl, TheOutlineFollowsUnlessATargetDrawsItsOwn) {
  for (bool ownFeedback : {false, true}) {
    DragPanel p(qrDragCtl::eDragMaterialSwatch, ownFeedback);
    std::vector<bool> shown;
    p.source.duringMove = [&] {
      if (p.source.IsButtonDown()) shown.push_back(p.source.IsOutlineShown());
    };
    const uint32_t before = p.top.pixel(150, 150);
    p.drag({{21, 20}, {120, 30}, {150, 150}});
    // One entry per move: on the way out, over the taker at (120, 30), and at (150, 150), which is
    // below both targets. Only the middle one depends on the target, so the outline must come back
    // after it.
    EXPECT_EQ(shown, (std::vector<bool>{true, !ownFeedback, true})) << ownFeedback;
    EXPECT_EQ(p.top.pixel(150, 150), before) << "the outline is erased at the release";
  }
}

TEST(qrDragCtl, ADoubleClickCommits) {
  DragPanel p;
  // There is no wait between the clicks, so the second counts as a double click and sends 1 in
  // place of another 0.
  p.s.screen.click(kPanelLeft + 20, kPanelTop + 20);
  p.s.screen.click(kPanelLeft + 20, kPanelTop + 20);
  p.s.run();
  EXPECT_EQ(p.messages, (std::vector<long>{0, 1}));
}

}  // namespace
