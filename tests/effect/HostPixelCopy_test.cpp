// The copy of rendered frames into the host's output world: every
// compositing branch of the full-quality and draft paths on 2 x 2 images,
// row order, half-size output, sums that would pass 255, and output worlds
// larger than the input layer or with strides that are no multiple of 4.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "effect/HostFrameTiming.h"
#include "effect/HostPixelCopy.h"

namespace {

using ARGB = std::array<uint8_t, 4>;

// A layer of exactly rows * stride bytes, so that a read past it is caught.
struct Layer {
  std::vector<uint8_t> bytes;
  PF_LayerDef def{};
  Layer(long w, long h, long rowBytes, ARGB fill = {0, 0, 0, 0}) {
    def.width = A_long(w);
    def.height = A_long(h);
    def.rowbytes = A_long(rowBytes);
    const long step = rowBytes & ~3L;
    bytes.assign(size_t(step * (h - 1) + w * 4), 0);
    def.data = bytes.data();
    for (long y = 0; y < h; ++y)
      for (long x = 0; x < w; ++x) set(x, y, fill);
  }
  uint8_t* at(long x, long y) { return bytes.data() + y * (def.rowbytes & ~3L) + x * 4; }
  void set(long x, long y, ARGB p) { std::copy(p.begin(), p.end(), at(x, y)); }
  ARGB get(long x, long y) {
    ARGB p;
    std::copy(at(x, y), at(x, y) + 4, p.begin());
    return p;
  }
};

// A render of w x h pixels, row 0 at the bottom; transparent outside.
struct FakeFrame : RenderedFrame {
  long w, h;
  std::vector<ARGB> pixels;
  uint8_t cover = 0;
  FakeFrame(long w_, long h_, ARGB fill) : w(w_), h(h_), pixels(size_t(w_ * h_), fill) {}
  void pixel(long x, long y, uint8_t argb[4]) const override {
    const bool inside = x >= 0 && y >= 0 && x < w && y < h;
    for (int k = 0; k < 4; ++k) argb[k] = inside ? pixels[size_t(y * w + x)][k] : 0;
  }
  uint8_t coverage(long, long) const override { return cover; }
};

// A draft buffer of w x h pixels, rows from the top, blue, green, red, alpha.
struct FakeDraft {
  long w, h;
  std::vector<uint8_t> bytes;
  FakeDraft(long w_, long h_, ARGB fill) : w(w_), h(h_), bytes(size_t(w_ * h_ * 4)) {
    for (long y = 0; y < h; ++y)
      for (long x = 0; x < w; ++x) set(x, y, fill);
  }
  void set(long x, long yFromTop, ARGB p) {
    uint8_t* b = &bytes[size_t((yFromTop * w + x) * 4)];
    b[0] = p[3];
    b[1] = p[2];
    b[2] = p[1];
    b[3] = p[0];
  }
  DraftBuffer buffer() const { return DraftBuffer{bytes.data(), w * 4, w, h}; }
};

struct FullCase {
  const char* name;
  ARGB render, input;
  uint8_t coverage;
  bool composite, keepAlpha;
  ARGB expected;
};

const FullCase kFullCases[] = {
    {"over the input", {128, 200, 100, 50}, {100, 10, 20, 30}, 0, true, false, {177, 105, 60, 40}},
    {"covered: the render alone", {200, 200, 100, 50}, {100, 10, 20, 30}, 100, true, false, {200, 200, 100, 50}},
    {"partly covered", {100, 200, 100, 50}, {100, 10, 20, 30}, 50, true, false, {141, 82, 47, 31}},
    {"empty: the input", {0, 200, 100, 50}, {100, 10, 20, 30}, 0, true, false, {100, 10, 20, 30}},
    {"empty but covered: input thinned", {0, 200, 100, 50}, {100, 10, 20, 30}, 60, true, false, {76, 10, 20, 30}},
    {"nearly opaque over opaque", {250, 250, 250, 250}, {250, 250, 250, 250}, 0, true, false, {254, 250, 250, 250}},
    {"alpha mask: copied", {128, 200, 100, 50}, {100, 10, 20, 30}, 0, false, true, {128, 200, 100, 50}},
    {"over the background", {128, 200, 100, 50}, {100, 10, 20, 30}, 0, false, false, {255, 163, 81, 152}},
    {"background alone", {0, 200, 100, 50}, {100, 10, 20, 30}, 0, false, false, {255, 127, 63, 255}},
};

HostCopyOptions options(bool composite, bool keepAlpha) {
  HostCopyOptions o;
  o.composite = composite;
  o.keepAlpha = keepAlpha;
  o.background[0] = 0.5;
  o.background[1] = 0.25;
  o.background[2] = 1.0;
  return o;
}

TEST(HostPixelCopy, EveryFullQualityBranchOnTwoByTwo) {
  for (const FullCase& c : kFullCases) {
    SCOPED_TRACE(c.name);
    FakeFrame frame(2, 2, c.render);
    frame.cover = c.coverage;
    Layer input(2, 2, 8, c.input), output(2, 2, 8);
    ASSERT_TRUE(CopyFrameToHost(frame, &input.def, output.def, options(c.composite, c.keepAlpha)));
    for (long y = 0; y < 2; ++y)
      for (long x = 0; x < 2; ++x) EXPECT_EQ(output.get(x, y), c.expected) << x << "," << y;
  }
}

struct DraftCase {
  const char* name;
  ARGB render, input;
  bool composite, keepAlpha;
  ARGB expected;
};

const DraftCase kDraftCases[] = {
    {"empty: the input", {0, 200, 100, 50}, {100, 10, 20, 30}, true, false, {100, 10, 20, 30}},
    {"over a transparent input", {128, 200, 100, 50}, {0, 10, 20, 30}, true, false, {128, 204, 109, 64}},
    {"sums past 255 stop there", {200, 250, 250, 250}, {0, 200, 200, 200}, true, false, {200, 255, 255, 255}},
    {"over an opaque input", {128, 200, 100, 50}, {100, 10, 20, 30}, true, false, {114, 105, 60, 40}},
    {"alpha kept", {128, 200, 100, 50}, {100, 10, 20, 30}, false, true, {128, 200, 100, 50}},
    {"opaque", {128, 200, 100, 50}, {100, 10, 20, 30}, false, false, {255, 200, 100, 50}},
};

TEST(HostPixelCopy, EveryDraftBranchOnTwoByTwo) {
  for (const DraftCase& c : kDraftCases) {
    SCOPED_TRACE(c.name);
    FakeDraft draft(2, 2, c.render);
    Layer input(2, 2, 8, c.input), output(2, 2, 8);
    ASSERT_TRUE(CopyDraftToHost(draft.buffer(), &input.def, output.def, c.composite, c.keepAlpha));
    for (long y = 0; y < 2; ++y)
      for (long x = 0; x < 2; ++x) EXPECT_EQ(output.get(x, y), c.expected) << x << "," << y;
  }
}

// Pixel (x, y) of a render numbered so that every pixel differs.
ARGB numbered(long x, long y) { return {255, uint8_t(10 * x + 1), uint8_t(10 * y + 1), 7}; }

TEST(HostPixelCopy, RowsTurnOverOnTheFullPathAndNotOnTheDraft) {
  FakeFrame frame(2, 2, {});
  FakeDraft draft(2, 2, {});
  for (long y = 0; y < 2; ++y)
    for (long x = 0; x < 2; ++x) {
      frame.pixels[size_t(y * 2 + x)] = numbered(x, y);
      draft.set(x, y, numbered(x, y));
    }
  Layer input(2, 2, 8), full(2, 2, 8), quick(2, 2, 8);
  ASSERT_TRUE(CopyFrameToHost(frame, &input.def, full.def, options(false, true)));
  ASSERT_TRUE(CopyDraftToHost(draft.buffer(), &input.def, quick.def, false, true));
  for (long y = 0; y < 2; ++y)
    for (long x = 0; x < 2; ++x) {
      EXPECT_EQ(full.get(x, y), numbered(x, 1 - y));  // stored bottom row first
      EXPECT_EQ(quick.get(x, y), numbered(x, y));     // rows from the top
    }
}

TEST(HostPixelCopy, HalfSizeOutputTakesEverySecondPixelOfEverySecondRow) {
  FakeFrame frame(4, 4, {});
  FakeDraft draft(4, 4, {});
  for (long y = 0; y < 4; ++y)
    for (long x = 0; x < 4; ++x) {
      frame.pixels[size_t(y * 4 + x)] = numbered(x, y);
      draft.set(x, y, numbered(x, y));
    }
  Layer input(4, 4, 16), full(2, 2, 8), quick(2, 2, 8);
  ASSERT_TRUE(CopyFrameToHost(frame, &input.def, full.def, options(false, true)));
  ASSERT_TRUE(CopyDraftToHost(draft.buffer(), &input.def, quick.def, false, true));
  // Output row r reads render row 2 * (1 - r): rows 2 and 0 of the render
  // (from the bottom), rows 1 and 3 of the draft (from the top).
  const long fullRows[2] = {2, 0}, draftRows[2] = {1, 3};
  for (long r = 0; r < 2; ++r)
    for (long x = 0; x < 2; ++x) {
      EXPECT_EQ(full.get(x, r), numbered(2 * x, fullRows[r])) << x << "," << r;
      EXPECT_EQ(quick.get(x, r), numbered(2 * x, draftRows[r])) << x << "," << r;
    }
}

TEST(HostPixelCopy, AnOutputLargerThanTheInputReadsNothingOutsideIt) {
  // The input's bytes end with its last pixel; strides of 11 and 19 step by 8 and 16.
  Layer input(2, 2, 11, {255, 40, 50, 60});
  Layer output(4, 3, 19, {9, 9, 9, 9});
  FakeFrame emptyFrame(2, 2, {0, 0, 0, 0});
  ASSERT_TRUE(CopyFrameToHost(emptyFrame, &input.def, output.def, options(true, false)));
  FakeDraft emptyDraft(2, 2, {0, 0, 0, 0});
  Layer quick(4, 3, 19, {9, 9, 9, 9});
  ASSERT_TRUE(CopyDraftToHost(emptyDraft.buffer(), &input.def, quick.def, true, false));
  for (long y = 0; y < 3; ++y)
    for (long x = 0; x < 4; ++x) {
      const ARGB expected = x < 2 && y < 2 ? ARGB{255, 40, 50, 60} : ARGB{0, 0, 0, 0};
      EXPECT_EQ(output.get(x, y), expected) << x << "," << y;
      EXPECT_EQ(quick.get(x, y), expected) << x << "," << y;
    }
}

TEST(HostPixelCopy, UnusableWorldsAreRefused) {
  FakeFrame frame(2, 2, {255, 1, 2, 3});
  Layer input(2, 2, 8);
  Layer narrow(2, 2, 8);
  narrow.def.rowbytes = 7;  // less than a row of pixels once rounded down
  EXPECT_FALSE(CopyFrameToHost(frame, &input.def, narrow.def, options(false, false)));
  PF_LayerDef none{};
  EXPECT_FALSE(CopyFrameToHost(frame, &input.def, none, options(false, false)));
  EXPECT_FALSE(CopyDraftToHost(DraftBuffer{}, &input.def, input.def, false, false));
  // No input at all: the render over nothing.
  Layer output(2, 2, 8);
  EXPECT_TRUE(CopyFrameToHost(frame, nullptr, output.def, options(true, false)));
  EXPECT_EQ(output.get(0, 0), (ARGB{255, 1, 2, 3}));
}

TEST(HostFrameTiming, MotionBlurPassTimes) {
  // 4 passes, shutter half a frame, phase a quarter, 100 units a frame.
  const A_long expected[4] = {1025, 1037, 1050, 1062};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(MotionBlurPassTime(1000, 100, i, 4, 0.5, 0.25), expected[i]) << i;
}

TEST(HostFrameTiming, PassCountsStayWhereTheSumsAreExact) {
  const struct {
    int scene, passes;
  } cases[] = {{-3, 1}, {0, 1}, {1, 1}, {4, 4}, {257, 257}, {258, 257}, {100000, 257}};
  for (const auto& c : cases) EXPECT_EQ(MotionBlurPassCount(c.scene), c.passes) << c.scene;
  // The most passes of full white still sum below the 16-bit limit.
  EXPECT_LE(MotionBlurPassCount(1 << 30) * 255, 65535);
}

TEST(HostFrameTiming, HostTimeAsFrames) {
  const struct {
    const char* host;
    A_long time, localStep, total;
    A_u_long scale;
    double frame, count, rate;
  } cases[] = {
      {"FXTC", 500, 100, 3000, 3000, 5, 30, 30},
      {"PrMr", 1000, 1001, 60060, 60000, 1000.0 / 1001 / 2, 30, 60000.0 / 1001 / 2},
      {"PrMr", 400, 100, 5000, 5000, 4, 50, 50},  // 50 is no field rate
      {"FXTC", 700, 0, 3000, 3000, 0, 0, 30},     // no local time step
  };
  for (const auto& c : cases) {
    PF_InData in;
    in.appl_id = c.host[0] == 'P' ? PF_FourCC("PrMr") : PF_FourCC("FXTC");
    in.local_time_step = c.localStep;
    in.total_time = c.total;
    in.time_scale = c.scale;
    const HostFrameTiming t = ComputeHostFrameTiming(in, c.time);
    EXPECT_DOUBLE_EQ(t.frame, c.frame) << c.host << " " << c.time;
    EXPECT_DOUBLE_EQ(t.count, c.count) << c.host << " " << c.time;
    EXPECT_DOUBLE_EQ(t.rate, c.rate) << c.host << " " << c.time;
  }
}

}  // namespace
