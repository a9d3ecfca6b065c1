// Turning parsed glyphs into outlines in ems.
#include "scene/fonts/Font.h"
#include "scene/fonts/FontGlyph.h"

namespace halvoren {

namespace {

using Point = Font::Glyph::GlyphPoint;

// Appends the finished curve to the list, its points handed over rather than
// copied (the curve is left empty).
void appendTaken(qrArrayClass<Curve2>& curves, Curve2& curve) {
  const int i = curves.add(Curve2());  // may move the list: indexed after
  Curve2& slot = curves.data[i];
  slot.flags = curve.flags;
  slot.type = curve.type;
  slot.length = curve.length;
  slot.controlPoints.swap(curve.controlPoints);
}

// Builds one composite curve piece by piece.
class ChainBuilder {
 public:
  ChainBuilder(CompositeCurve2& into, float factor) : chain(into), scale(factor) {}

  void start(const Point& p, bool attachedHead) {
    piece = Curve2();
    piece.flags = attachedHead ? Curve2::kAttachedHead : 0;
    add(p);
  }
  void add(const Point& p) { piece.appendPoint(Vector2(p.x * double(scale), p.y * double(scale))); }
  int count() const { return piece.points(); }

  // Ends the current piece as one curve of the type.
  void end(int16_t type, bool attachedTail) {
    piece.type = type;
    if (attachedTail) piece.flags |= Curve2::kAttachedTail;
    piece.computeLength();
    appendTaken(chain.curves, piece);
  }

  // A run of TrueType points (on-curve start, controls, on-curve end)
  // as quadratic pieces, with the implied on-curve point between every
  // two controls.
  void endQuadratics(bool attachedTail) {
    const int n = piece.points();
    if (n <= 3) {
      end(Curve2::kBezier, attachedTail);
      return;
    }
    qrArrayClass<Vector2> pts;
    pts.add(piece.getPoint(0));
    pts.add(piece.getPoint(1));
    for (int i = 2; i < n - 1; ++i) {
      pts.add((piece.getPoint(i - 1) + piece.getPoint(i)) * 0.5);
      pts.add(piece.getPoint(i));
    }
    pts.add(piece.getPoint(n - 1));
    const int16_t head = piece.flags & Curve2::kAttachedHead;
    const int segments = (pts.count - 1) / 2;
    for (int k = 0; k < segments; ++k) {
      Curve2 quad;
      quad.flags = k == 0 ? head : int16_t(Curve2::kAttachedHead);
      for (int j = 0; j < 3; ++j) quad.appendPoint(pts[2 * k + j]);
      quad.type = Curve2::kBezier;
      if (k < segments - 1 || attachedTail) quad.flags |= Curve2::kAttachedTail;
      quad.computeLength();
      appendTaken(chain.curves, quad);
    }
  }

  // A chain of a single piece is closed on its own.
  void finish() {
    if (chain.curves.count == 1) {
      chain.curves[0].flags = Curve2::kClosed;
    }
  }

 private:
  CompositeCurve2& chain;
  float scale;
  Curve2 piece;
};

}  // namespace

int Font::ConvertToProfiles() {
  if (fStatus != 0 || fUnitsPerEm <= 0) return -1;
  const double s = 1.0 / fUnitsPerEm;
  fHeight = float((double(fYMax) - fYMin) * s);
  fWidth = float((double(fXMax) - fXMin) * s);
  for (int i = 0; i < fProfiles.count; ++i) fProfiles[i].reset();
  for (int i = 0; i < fGlyphs->count; ++i) {
    const Glyph& glyph = (*fGlyphs)[i];
    const int slot = glyph.code >= 0 && glyph.code <= 0xFFFF ? FindCharIndex((unsigned short)glyph.code) : -1;
    // Every glyph with a slot counts, however long the list: a Type 1
    // font may hold more glyphs than slots when codes share names.
    if (slot < 0) continue;
    fProfiles[slot].reset();
    fWidths[slot] = float(glyph.advance * s);
    fLeftSidebearings[slot] = float(glyph.leftSidebearing * s);
    ConvertToInputProfile(glyph, fProfiles[slot], float(s));
  }
  const int m = FindCharIndex(77);
  fEmWidth = m >= 0 ? double(fWidths[m] + fLeftSidebearings[m]) : 0.0;
  freeGlyphs();
  return 0;
}

void Font::ConvertToInputProfile(const Glyph& glyph, InputProfile2& profile, float scale) const {
  if (fType != kType1 && fType != kTrueType) return;
  const bool trueType = fType == kTrueType;
  // Room for every contour and piece at once: growing the lists piece by
  // piece copies every curve built so far, again and again.
  profile.outlines.resize(profile.outlines.count + glyph.curves.count);
  for (int c = 0; c < glyph.curves.count; ++c) {
    const qrArrayClass<Point>& pts = glyph.curves[c].points;
    if (pts.count == 0) continue;
    const int chainIndex = profile.outlines.add(CompositeCurve2());
    CompositeCurve2& chain = profile.outlines[chainIndex];
    chain.closed = CompositeCurve2::kClosed;
    ChainBuilder builder(chain, scale);
    builder.start(pts[0], false);
    bool pending = false;
    const int last = pts.count - 1;
    for (int i = 1; i <= last; ++i) {
      builder.add(pts[i]);
      if (!pts[i].onCurve) {
        pending = true;
        continue;
      }
      if (i == last || !(pending || !pts[i + 1].onCurve)) continue;
      if (trueType && pending)
        builder.endQuadratics(true);
      else
        builder.end(pending ? Curve2::kBezier : Curve2::kLinear, true);
      builder.start(pts[i], true);
      pending = false;
    }
    if (builder.count() == 1) {
      builder.add(pts[0]);
      builder.end(Curve2::kLinear, false);
    } else if (trueType && pending) {
      builder.endQuadratics(false);
    } else {
      builder.end(pending ? Curve2::kBezier : Curve2::kLinear, false);
    }
    builder.finish();
  }
}

}  // namespace halvoren
