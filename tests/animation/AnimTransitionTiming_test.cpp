// Transition timing: launch windows with overlap, gaps and clumps, the
// ease curve, and the times an element has at a frame or from a progress.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/zRand.h"
#include "tests/animation/AnimTransitionTestSupport.h"

using namespace animtest;

namespace {

struct Window {
  double start, end;
};

// Every element moves, in element order; slot k for element k.
std::vector<Window> windows(TransitionSample& s) {
  s.sizeLists();
  const int n = static_cast<int>(s.boxes.size());
  AnimTransition::LaunchClump clump;
  for (int k = 0; k < n; ++k) s.transition.calcLaunchWindow(k, k, n, clump);
  std::vector<Window> out;
  for (int k = 0; k < n; ++k) out.push_back({s.transition.launchStart.data[k], s.transition.launchEnd.data[k]});
  return out;
}

double drawAt(long seed) {
  zRand(seed);
  return zRand(0);
}

TEST(AnimTransitionTiming, OverlapPlacesTheWindows) {
  struct Case {
    double overlap;
    std::vector<Window> want;
  };
  const Case cases[] = {
      {0, {{0, 1}, {0, 1}, {0, 1}}},
      {100, {{0, 0.25}, {0.25, 0.5}, {0.5, 0.75}, {0.75, 1}}},
      {50, {{0, 0.5}, {0.25, 0.75}, {0.5, 1}}},
      {-300, {{0, 1}, {0, 1}}},     // held at no overlap
      {250, {{0, 0.5}, {0.5, 1}}},  // held at one after another
  };
  for (const Case& c : cases) {
    TransitionSample s(static_cast<int>(c.want.size()));
    s.transition.frameCount = 9;
    s.transition.getSequenceParams().overlap = c.overlap;
    const std::vector<Window> got = windows(s);
    for (size_t k = 0; k < c.want.size(); ++k) {
      EXPECT_NEAR(got[k].start, c.want[k].start, 1e-12) << "overlap " << c.overlap << " element " << k;
      EXPECT_NEAR(got[k].end, c.want[k].end, 1e-12) << "overlap " << c.overlap << " element " << k;
    }
  }
}

// With no overlap g / N is 1: a start gap of 100 spreads the starts over
// [-0.5, 0.5] before clamping; the draws follow the position.
TEST(AnimTransitionTiming, GapsShiftStartsAndEndsByTheirDraws) {
  TransitionSample s(4);
  s.transition.getSequenceParams().startGaps = 100;
  s.transition.getSequenceParams().endGaps = 300;
  const std::vector<Window> got = windows(s);
  for (int j = 0; j < 4; ++j) {
    const double start = std::clamp(0.5 - drawAt(j + 1000), 0.0, 1.0);
    const double end = std::clamp(1.0 + 0.5 - drawAt(j + 2000) * 3.0, 0.0, 1.0);
    EXPECT_NEAR(got[j].start, start, 1e-6) << j;
    EXPECT_NEAR(got[j].end, end, 1e-6) << j;
  }
  TransitionSample none(2);
  none.transition.getSequenceParams().startGaps = 0;
  for (const Window& w : windows(none)) EXPECT_EQ(w.start, 0.0);
}

// Each clump starts where its first element would; the others start a
// quarter of the way from there to their own start. Clumps hold three or
// four elements for a clump size of 4 (0.75 to 1.25 times it).
TEST(AnimTransitionTiming, ClumpsDrawTheirElementsTogether) {
  const int n = 12;
  TransitionSample s(n);
  s.transition.getSequenceParams().overlap = 100;
  s.transition.getSequenceParams().clumps = 4;
  const std::vector<Window> got = windows(s);
  int j = 0;
  while (j < n) {
    const int size = static_cast<int>((0.75 + 0.5 * drawAt(j + 100000)) * 4);
    ASSERT_TRUE(size == 3 || size == 4) << size;
    const double clumpStart = static_cast<double>(j) / n;
    for (int k = j; k < std::min(j + size, n); ++k) {
      EXPECT_NEAR(got[k].start, clumpStart + (static_cast<double>(k) / n - clumpStart) * 0.25, 1e-12) << k;
      EXPECT_NEAR(got[k].end, static_cast<double>(k + 1) / n, 1e-12) << k;  // ends are not clumped
    }
    j += size;
  }
  TransitionSample one(3);
  one.transition.getSequenceParams().overlap = 100;
  one.transition.getSequenceParams().clumps = 1;
  const std::vector<Window> plain = windows(one);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(plain[k].start, k / 3.0, 1e-12);
}

// A 9-frame transition: T runs 0.1 to 0.9 over its frames.
TEST(AnimTransitionTiming, ElementTimesAtFrames) {
  struct Case {
    double frame;
    Window window;
    double actionStart, actionEnd;
    double t, p, a, v;
  };
  const Case cases[] = {
      {0, {0, 1}, 0, 100, 0.1, 0.1, 0.1, 0.1},
      {8, {0, 1}, 0, 100, 0.9, 0.9, 0.9, 0.9},
      {4, {0, 0.5}, 0, 100, 0.5, 1, 1, 1},  // the window ends at the fifth frame
      {2, {0, 0.5}, 0, 100, 0.3, 0.6, 0.6, 0.6},
      {1, {0.25, 0.75}, 0, 100, 0.2, 0, 0, 0},  // before the window
      {3.5, {0, 0.9}, 25, 75, 0.45, 0.5, 0.5, 0.5},
      {1.25, {0, 0.9}, 25, 75, 0.225, 0.25, 0, 0.25},
      {5.75, {0, 0.9}, 25, 75, 0.675, 0.75, 1, 0.75},
      {2, {0.3, 0.3}, 0, 100, 0.3, 0, 0, 0},  // a window of no width
  };
  for (const Case& c : cases) {
    TransitionSample s(1);
    s.transition.frameCount = 9;
    s.sizeLists();
    s.transition.launchStart.data[0] = c.window.start;
    s.transition.launchEnd.data[0] = c.window.end;
    s.transition.getPathAction().startTime = c.actionStart;
    s.transition.getPathAction().endTime = c.actionEnd;
    double t = 0, p = 0, a = 0, v = 0;
    s.transition.calcEvalTimes(c.frame, 0, t, p, a, v, false);
    SCOPED_TRACE(testing::Message() << "frame " << c.frame);
    EXPECT_NEAR(t, c.t, 1e-12);
    EXPECT_NEAR(p, c.p, 1e-12);
    EXPECT_NEAR(a, c.a, 1e-12);
    EXPECT_NEAR(v, c.v, 1e-12);
  }
}

TEST(AnimTransitionTiming, TheEaseCurveOfAFullStartEase) {
  TransitionSample s(1);
  AnimSequenceParams& seq = s.transition.getSequenceParams();
  s.transition.calcEaseCurve(0, 0, 0);
  EXPECT_EQ(s.transition.easeCurve.points(), 0);
  EXPECT_EQ(s.transition.easeCurve.type, Curve2::kBezier);

  seq.startEase = 100;
  s.transition.calcEaseCurve(0, 0, 0);  // the arguments are not read
  const Vector2 want[] = {
      {0, 0}, {0.49005, 0}, {0.82335, 0.6536}, {0.99, 0.98039}, {0.99333, 0.98693}, {0.99667, 0.99346}, {1, 1}};
  ASSERT_EQ(s.transition.easeCurve.points(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_NEAR(s.transition.easeCurve.getPoint(i).x, want[i].x, 5e-6) << i;
    EXPECT_NEAR(s.transition.easeCurve.getPoint(i).y, want[i].y, 5e-6) << i;
  }
}

// Eased progress rises from 0 to 1; from an eased progress the element's
// time is worked back so that the frame's own computation gives that
// progress again.
TEST(AnimTransitionTiming, EasedProgressAndItsWayBack) {
  struct Case {
    double startEase, endEase, amount;
  };
  // Eases that together pass the whole span share it (70 and 70, 100 and
  // 100): progress neither runs backwards nor leaves 0 to 1.
  const Case cases[] = {{0, 0, 50},   {100, 0, 50}, {30, 40, 50},   {0, 60, 80},
                        {50, 50, 50}, {70, 70, 50}, {100, 100, 50}, {60, 60, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.startEase << " " << c.endEase << " " << c.amount);
    TransitionSample s(1);
    AnimSequenceParams& seq = s.transition.getSequenceParams();
    seq.startEase = c.startEase;
    seq.endEase = c.endEase;
    seq.easeAmount = c.amount;
    s.transition.frameCount = 99;
    s.transition.calcEaseCurve(0, 0, 0);
    s.sizeLists();
    s.transition.launchStart.data[0] = 0.2;
    s.transition.launchEnd.data[0] = 0.7;
    double previous = 0;
    for (int frame = 0; frame < 99; ++frame) {
      double t, p, a, v;
      s.transition.calcEvalTimes(frame, 0, t, p, a, v, false);
      EXPECT_GE(p, previous - 1e-4) << frame;
      EXPECT_GE(p, 0.0);
      EXPECT_LE(p, 1.0);
      previous = p;
    }
    for (double wanted : {0.05, 0.3, 0.5, 0.75, 0.95}) {
      double t = 0, p = wanted, a = 0, v = 0;
      s.transition.calcEvalTimes(0, 0, t, p, a, v, true);
      EXPECT_NEAR(p, wanted, 2e-3) << wanted;
      EXPECT_GT(t, 0.2);
      EXPECT_LT(t, 0.7);
    }
  }
}

}  // namespace
