// Turning parsed glyphs into outlines in ems.
#include <vector>

#include "scene/fonts/Font.h"
#include "scene/fonts/FontGlyph.h"

namespace halvoren {

namespace {

using Point = Font::Glyph::GlyphPoint;

// A run of a contour's points that ends as one curve, or, for a TrueType
// run holding controls, as one quadratic piece per control.
struct Run {
  int first = 0, last = 0;
  bool pending = false;  // holds controls
  bool head = false, tail = false;
};

// The runs of a contour of two points or more: a run ends at an on-curve
// point that closes controls or comes before one.
void splitRuns(const qrArrayClass<Point>& pts, std::vector<Run>& runs) {
  runs.clear();
  const int last = pts.count - 1;
  int first = 0;
  bool pending = false;
  for (int i = 1; i <= last; ++i) {
    if (!pts[i].onCurve) {
      pending = true;
      continue;
    }
    if (i == last || !(pending || !pts[i + 1].onCurve)) continue;
    runs.push_back(Run{first, i, pending, first != 0, true});
    first = i;
    pending = false;
  }
  runs.push_back(Run{first, last, pending, first != 0, false});
}

// Fills the chain's curves in place, each list sized once: growing them
// piece by piece copies every curve built so far, again and again.
class ChainFiller {
 public:
  ChainFiller(const qrArrayClass<Point>& points, float factor) : pts(points), scale(factor) {}

  Vector2 at(int i) const { return Vector2(pts[i].x * double(scale), pts[i].y * double(scale)); }

  // Pieces a run makes: a TrueType run of controls between its ends has one
  // quadratic per control, with the implied on-curve point between every
  // two controls.
  static int pieces(const Run& run, bool trueType) {
    const int n = run.last - run.first + 1;
    return trueType && run.pending && n > 3 ? n - 2 : 1;
  }

  void fill(CompositeCurve2& chain, const std::vector<Run>& runs, bool trueType) {
    int total = 0;
    for (const Run& run : runs) total += pieces(run, trueType);
    chain.curves.count = 0;
    chain.curves.resize(total);
    chain.curves.expandTo(total);
    int next = 0;
    for (const Run& run : runs) {
      if (pieces(run, trueType) > 1)
        next = quadratics(chain, next, run);
      else
        one(chain.curves.data[next++], run);
    }
  }

  // A contour of a single point: a line back onto itself.
  void single(CompositeCurve2& chain) {
    chain.curves.count = 0;
    chain.curves.resize(1);
    chain.curves.expandTo(1);
    Curve2& curve = chain.curves.data[0];
    curve.sizePoints(2);
    curve.controlPoints.data[0] = curve.controlPoints.data[1] = at(0);
    finish(curve, Curve2::kLinear, 0);
  }

 private:
  static void finish(Curve2& curve, int16_t type, int16_t flags) {
    curve.type = type;
    curve.flags = flags;
    curve.computeLength();
  }

  static int16_t flagsOf(bool head, bool tail) {
    return int16_t((head ? Curve2::kAttachedHead : 0) | (tail ? Curve2::kAttachedTail : 0));
  }

  void one(Curve2& curve, const Run& run) {
    const int n = run.last - run.first + 1;
    curve.sizePoints(n);
    for (int j = 0; j < n; ++j) curve.controlPoints.data[j] = at(run.first + j);
    finish(curve, run.pending ? Curve2::kBezier : Curve2::kLinear, flagsOf(run.head, run.tail));
  }

  int quadratics(CompositeCurve2& chain, int next, const Run& run) {
    const int segments = run.last - run.first - 1;
    for (int k = 0; k < segments; ++k) {
      const int c = run.first + k + 1;  // the control
      const Vector2 control = at(c);
      Curve2& quad = chain.curves.data[next++];
      quad.sizePoints(3);
      quad.controlPoints.data[0] = k == 0 ? at(run.first) : (at(c - 1) + control) * 0.5;
      quad.controlPoints.data[1] = control;
      quad.controlPoints.data[2] = k == segments - 1 ? at(run.last) : (control + at(c + 1)) * 0.5;
      finish(quad, Curve2::kBezier, flagsOf(k == 0 ? run.head : true, k < segments - 1 || run.tail));
    }
    return next;
  }

  const qrArrayClass<Point>& pts;
  float scale;
};

}  // namespace

int Font::ConvertToProfiles() {
  if (!BeginProfiles()) return -1;
  for (int i = 0; i < fGlyphs->count; ++i) AddProfile((*fGlyphs)[i]);
  EndProfiles();
  return 0;
}

bool Font::BeginProfiles() {
  if (fStatus != 0 || fUnitsPerEm <= 0) return false;
  const double s = 1.0 / fUnitsPerEm;
  fHeight = float((double(fYMax) - fYMin) * s);
  fWidth = float((double(fXMax) - fXMin) * s);
  for (int i = 0; i < fProfiles.count; ++i) fProfiles[i].reset();
  return true;
}

void Font::AddProfile(const Glyph& glyph, int slotHint) {
  const double s = 1.0 / fUnitsPerEm;
  int slot = -1;
  if (slotHint >= 0 && slotHint < fProfiles.count && isFirstSlotOf(slotHint, glyph.code))
    slot = slotHint;
  else if (glyph.code >= 0 && glyph.code <= 0xFFFF)
    slot = FindCharIndex((unsigned short)glyph.code);
  // Every glyph with a slot counts, however long the list: a Type 1
  // font may hold more glyphs than slots when codes share names.
  if (slot < 0) return;
  fProfiles[slot].reset();
  fWidths[slot] = float(glyph.advance * s);
  fLeftSidebearings[slot] = float(glyph.leftSidebearing * s);
  ConvertToInputProfile(glyph, fProfiles[slot], float(s));
}

void Font::EndProfiles() {
  const int m = FindCharIndex(77);
  fEmWidth = m >= 0 ? double(fWidths[m] + fLeftSidebearings[m]) : 0.0;
  // The glyphs go together once every outline is made: freed one by one
  // between the outlines' allocations, their small blocks would send each
  // larger allocation through the allocator's slow path.
  freeGlyphs();
}

void Font::DropProfiles() {
  for (int i = 0; i < fProfiles.count; ++i) fProfiles[i].reset();
  for (int i = 0; i < fWidths.count; ++i) fWidths[i] = 0.0f;
  for (int i = 0; i < fLeftSidebearings.count; ++i) fLeftSidebearings[i] = 0.0f;
  fHeight = fWidth = 0.0f;
  fEmWidth = 0.0;
}

void Font::ConvertToInputProfile(const Glyph& glyph, InputProfile2& profile, float scale) const {
  if (fType != kType1 && fType != kTrueType) return;
  const bool trueType = fType == kTrueType;
  thread_local std::vector<Run> runs;
  profile.outlines.resize(profile.outlines.count + glyph.curves.count);
  for (int c = 0; c < glyph.curves.count; ++c) {
    const qrArrayClass<Point>& pts = glyph.curves[c].points;
    if (pts.count == 0) continue;
    // The slot (made by the resize above) is filled whole: its flags here,
    // its curves by the filler.
    CompositeCurve2& chain = profile.outlines.data[profile.outlines.count++];
    chain.closed = CompositeCurve2::kClosed;
    ChainFiller filler(pts, scale);
    if (pts.count == 1) {
      filler.single(chain);
    } else {
      splitRuns(pts, runs);
      filler.fill(chain, runs, trueType);
    }
    // A chain of a single piece is closed on its own (its length was taken
    // before, as an open curve).
    if (chain.curves.count == 1) chain.curves[0].flags = Curve2::kClosed;
  }
}

}  // namespace halvoren
