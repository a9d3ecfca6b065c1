// The 'glyf' table: simple glyphs and composites of other glyphs.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>

#include "scene/fonts/TrueTypeFontParser.h"

namespace halvoren {

namespace {

// A coordinate times a 16.16 value, rounded to the nearest integer away
// from zero on ties.
int32_t scaleFixed(int32_t coordinate, int32_t value) {
  const int64_t product = (int64_t(std::llabs(coordinate)) * std::llabs(value) + 32768) / 65536;
  const bool negative = (coordinate < 0) != (value < 0);
  const int64_t r = negative ? -product : product;
  return int32_t(r > INT32_MAX ? INT32_MAX : r < INT32_MIN ? INT32_MIN : r);
}

int32_t clampAdd(int32_t a, int64_t b) {
  const int64_t r = int64_t(a) + b;
  return int32_t(r > INT32_MAX ? INT32_MAX : r < INT32_MIN ? INT32_MIN : r);
}

const char* const kDamagedGlyph = "TrueType glyph data is damaged.";

// The kinds of a point's coordinates by its flags (x in bits 0-1, y in
// bits 2-3): bit 0 for a one-byte value, bit 1 for one that repeats the last
// (two bytes) or is positive (one byte).
constexpr std::array<uint8_t, 256> kFlagKinds = [] {
  std::array<uint8_t, 256> kinds{};
  for (int f = 0; f < 256; ++f)
    kinds[size_t(f)] = uint8_t(((f >> 1) & 1) | (((f >> 4) & 1) << 1) | (((f >> 2) & 1) << 2) | (((f >> 5) & 1) << 3));
  return kinds;
}();

// The component flag that gives the composite the component's metrics.
constexpr int32_t kUseMyMetrics = 0x200;

// Grows the list by n fresh curves in one buffer of its exact size, the
// points of the curves before handed over rather than copied; answers the
// index of the first new curve. A composite's components join it this way.
int appendCurves(qrArrayClass<Font::Glyph::Curve>& list, int n) {
  const int base = list.count;
  // A scratch glyph reuses the curves (and their points' buffers) of the
  // glyphs before it.
  if (base + n <= list.capacity) {
    list.expandTo(base + n);
    return base;
  }
  qrArrayClass<Font::Glyph::Curve> grown;
  grown.resize(base + n);
  grown.expandTo(base + n);
  for (int i = 0; i < base; ++i) {
    grown.data[i].points.swap(list.data[i].points);
    grown.data[i].fileStart = list.data[i].fileStart;
    grown.data[i].added = list.data[i].added;
  }
  grown.step = list.step;
  list.swap(grown);
  return base;
}

}  // namespace

bool TrueTypeFontParser::read_glyphs(FontStream& s, const DirEntry* e) {
  // Glyph data is read glyph by glyph (see read_a_glyph).
  if (!tableFits(s, e, 0, "glyf", false)) return false;
  pointsRead = 0;
  glyphReads = 0;
  // Outlines are made as their glyphs are read when the metrics are sound:
  // a damaged 'hmtx' fails the font after the glyphs, which are then kept
  // as read (read_horiz_metrics).
  const bool asRead =
      outlinesAsRead && font.GlyphCount() == 0 && metrics && characterMap.count > 0 && font.BeginProfiles();
  if (asRead) {
    spaceSlot = returnSlot = -1;
    for (int i = characterMap.count - 1; i >= 0; --i) {
      if (codeOfSlot(i) == 32) spaceSlot = i;
      if (codeOfSlot(i) == 13) returnSlot = i;
    }
    outlinesMade = true;
  } else {
    font.fGlyphs->resize(font.fGlyphs->count + characterMap.count);
  }
  for (int i = 0; i < characterMap.count; ++i) {
    const int g = glyphOfSlot(i);
    Font::Glyph* glyph = &scratchGlyph;
    if (asRead) {
      glyph->code = codeOfSlot(i);
      glyph->curves.count = 0;
    } else {
      font.fGlyphs->add(Font::Glyph(codeOfSlot(i), ""));
      glyph = &(*font.fGlyphs)[font.fGlyphs->count - 1];
    }
    log("\n");
    int32_t origin = 0;
    if (!read_a_glyph(s, *e, g, *glyph, 0, &origin)) return false;
    // The outline is placed from its origin, which the side bearing sets:
    // where a glyph's xMin and bearing disagree, the bearing wins.
    if (origin != 0)
      for (int c = 0; c < glyph->curves.count; ++c)
        for (int k = 0; k < glyph->curves[c].points.count; ++k)
          glyph->curves[c].points[k].x = clampAdd(glyph->curves[c].points[k].x, -int64_t(origin));
    if (asRead) {
      slotMetrics(i, *glyph);
      font.AddProfile(*glyph, i);
      ++glyphsMade;
    }
  }
  if (asRead) font.EndProfiles();
  return true;
}

int TrueTypeFontParser::glyphOfSlot(int slot) const {
  const int g = characterMap[slot];
  return g < 0 || g >= glyphCount ? 0 : g;
}

void TrueTypeFontParser::slotMetrics(int slot, Font::Glyph& glyph) const {
  const int g = glyphOfSlot(slot);
  glyph.advance = advanceOf(g);
  glyph.leftSidebearing = sideBearing(g);
  if (slot == spaceSlot && returnSlot >= 0 && glyph.advance == 0) glyph.advance = advanceOf(glyphOfSlot(returnSlot));
}

bool TrueTypeFontParser::read_a_glyph(FontStream& s, const DirEntry& glyf, int glyphIndex, Font::Glyph& glyph,
                                      int depth, int32_t* origin) {
  // Without side bearings the outline stays where the file puts it.
  const bool placed = metrics != nullptr;
  *origin = placed ? -sideBearing(glyphIndex) : 0;
  // Composites whose parts are empty still cost a read each.
  if (++glyphReads > kMaxGlyphReads) {
    error("TrueType composite glyphs nest too deeply.");
    return false;
  }
  const LocationTableEntry entry =
      glyphIndex >= 0 && glyphIndex < locationCount ? location(glyphIndex) : LocationTableEntry{0, 0};
  if (entry.length <= 0) {
    log("  %3x empty glyph (A)\n", glyphIndex);
    return true;
  }
  if (uint64_t(entry.offset) + uint64_t(entry.length) > glyf.length) {
    error("TrueType glyph lies outside the 'glyf' table.");
    return false;
  }
  const size_t start = size_t(glyf.offset) + size_t(entry.offset);
  const size_t end = start + size_t(entry.length);
  // Glyphs are read in code order, mostly forward through the table.
  need(start, end, true);
  s.seekg(start);
  if (end - start < 10) {
    error(kDamagedGlyph);
    return false;
  }
  const int contours = s.s16();
  const int32_t xMin = s.s16();
  s.seekg(start + 2);
  if (placed) *origin = xMin - sideBearing(glyphIndex);
  if (contours > 0) return read_simple_glyph(s, end, glyphIndex, glyph, contours);
  if (contours == -1) return read_composite_glyph(s, end, glyf, glyphIndex, glyph, depth, origin);
  s.skip(8);
  if (contours == 0)
    log("  %3x empty glyph (B)\n", glyphIndex);
  else
    log("  unrecognized glyph type (numCountours: %d)\n", contours);
  return true;
}

bool TrueTypeFontParser::read_simple_glyph(FontStream& s, size_t end, int glyphIndex, Font::Glyph& glyph,
                                           int contourCount) {
  const int xMin = s.s16(), yMin = s.s16(), xMax = s.s16(), yMax = s.s16();
  if (s.tellg() + uint64_t(contourCount) * 2 + 2 > end) {
    error(kDamagedGlyph);
    return false;
  }
  std::vector<int>& ends = endsScratch;
  ends.resize(static_cast<size_t>(contourCount));
  int previous = -1;
  for (int& e : ends) {
    e = s.u16();
    // End points rise strictly: anything else is a damaged glyph, and
    // it keeps the point count bounded by the data.
    if (e <= previous) {
      error(kDamagedGlyph);
      return false;
    }
    previous = e;
  }
  const int instructions = s.u16();
  const int points = previous + 1;
  // Every point takes at least one flag byte.
  if (s.tellg() + uint64_t(instructions) + uint64_t(points) > end) {
    error(kDamagedGlyph);
    return false;
  }
  pointsRead += points;
  if (pointsRead > kMaxFontPoints) {
    error("TrueType font has too many points.");
    return false;
  }
  s.skip(uint64_t(instructions));
  log("  %3x simple glyph (%d curves, %d points)\n", glyphIndex, contourCount, points);
  // Flags and coordinates are read through a cursor of our own, checked
  // against the glyph's end (which the 'glyf' table keeps within the data).
  if (end > s.size()) {
    error(kDamagedGlyph);
    return false;
  }
  const uint8_t* at = s.at(s.tellg());
  const uint8_t* const stop = s.at(end);
  std::vector<uint8_t>& flags = flagsScratch;
  flags.resize(static_cast<size_t>(points));
  uint8_t* const flag = flags.data();
  for (int i = 0; i < points;) {
    if (at >= stop) {
      error(kDamagedGlyph);
      return false;
    }
    const uint8_t f = *at++;
    flag[i++] = f;
    if (f & 8) {
      if (at >= stop) {
        error(kDamagedGlyph);
        return false;
      }
      for (int repeat = *at++; repeat > 0 && i < points; --repeat) flag[i++] = f;
    }
  }
  std::vector<int32_t>&xs = xScratch, &ys = yScratch;
  xs.resize(static_cast<size_t>(points));
  ys.resize(static_cast<size_t>(points));
  for (int axis = 0; axis < 2; ++axis) {
    const uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
    int32_t* const out = axis == 0 ? xs.data() : ys.data();
    int32_t value = 0;
    int i = 0;
    // While two bytes remain every kind of value can be read without a
    // branch on the flags, which follow no pattern a processor could guess:
    // the value's kind (bit 0 one byte, bit 1 same or positive) picks its
    // bytes and its delta, a word or a byte taken with its sign. A value
    // takes two bytes at most, so the bytes left are counted once for each
    // run of values they surely hold.
    static constexpr uint8_t kBytes[4] = {2, 1, 0, 1};
    static constexpr int32_t kWordMask[4] = {-1, 0, 0, 0}, kByteSign[4] = {0, -1, 0, 1};
    for (ptrdiff_t room = stop - at; i < points && room >= 2; room = stop - at) {
      const int run = int(std::min<ptrdiff_t>(points - i, (room - 2) / 2 + 1));
      for (const int last = i + run; i < last; ++i) {
        const unsigned kind = (kFlagKinds[flag[i]] >> (2 * axis)) & 3u;
        const int32_t b0 = at[0];
        value += (int32_t(int16_t((b0 << 8) | at[1])) & kWordMask[kind]) + b0 * kByteSign[kind];
        at += kBytes[kind];
        out[i] = value;
      }
    }
    for (; i < points; ++i) {
      const uint8_t f = flag[i];
      if (f & shortBit) {
        if (stop - at < 1) {
          error(kDamagedGlyph);
          return false;
        }
        const int d = *at++;
        value += (f & sameBit) ? d : -d;
      } else if (!(f & sameBit)) {
        if (stop - at < 2) {
          error(kDamagedGlyph);
          return false;
        }
        value += int16_t((at[0] << 8) | at[1]);
        at += 2;
      }
      out[i] = value;
    }
  }
  s.seekg(uint64_t(at - s.at(0)));
  // Each contour is built in its slot, after those the glyph holds.
  const int base = appendCurves(glyph.curves, contourCount);
  int first = 0;
  for (int c = 0; c < contourCount; ++c) {
    const int last = ends[size_t(c)];
    if (Font::LogMessagesEnabled()) {
      log("    { ");
      for (int i = first; i <= last; ++i)
        log("[%d %d] %s %s", xs[size_t(i)], ys[size_t(i)], (flags[size_t(i)] & 1) ? "()" : "[]",
            xs[size_t(i)] < xMin || xs[size_t(i)] > xMax || ys[size_t(i)] < yMin || ys[size_t(i)] > yMax ? "!! " : "");
    }
    auto point = [&](int k) {
      const size_t i = size_t(first + k);
      return Font::Glyph::GlyphPoint{xs[i], ys[i], uint8_t(flags[i] & 1)};
    };
    // Contours may begin with a control point, or hold nothing else; the
    // outline code reads each contour from an on-curve start. Turn to the
    // first on-curve point, or begin at the implied point between the last
    // and the first control points when there is none.
    const int n = last - first + 1;
    int on = 0;
    while (on < n && !(flags[size_t(first + on)] & 1)) ++on;
    Font::Glyph::Curve& curve = glyph.curves.data[base + c];
    curve.fileStart = 0;
    curve.added = on == n ? 1 : 0;
    qrArrayClass<Font::Glyph::GlyphPoint>& pts = curve.points;
    // Every contour ends where it began: room for the closing copy.
    const int total = n + curve.added + 1;
    if (total > pts.capacity) {
      pts.count = 0;
      pts.resize(total);
    }
    pts.expandTo(total);
    if (on == n) {
      const Font::Glyph::GlyphPoint a = point(n - 1), b = point(0);
      // The midpoint, rounded as the on-curve points of the file are whole.
      pts.data[0] = Font::Glyph::GlyphPoint{int32_t((int64_t(a.x) + b.x) / 2), int32_t((int64_t(a.y) + b.y) / 2), 1};
      for (int k = 0; k < n; ++k) pts.data[k + 1] = point(k);
    } else {
      for (int k = on; k < n; ++k) pts.data[k - on] = point(k);
      for (int k = 0; k < on; ++k) pts.data[n - on + k] = point(k);
      if (on > 0) curve.fileStart = n - on;
    }
    pts.data[total - 1] = pts.data[0];
    log("}\n");
    first = last + 1;
  }
  return true;
}

bool TrueTypeFontParser::read_composite_glyph(FontStream& s, size_t end, const DirEntry& glyf, int glyphIndex,
                                              Font::Glyph& glyph, int depth, int32_t* origin) {
  s.skip(8);
  log("  %3x composite glyph\n", glyphIndex);
  if (depth >= kMaxCompositeDepth) {
    error("TrueType composite glyphs nest too deeply.");
    return false;
  }
  std::vector<SubGlyph> components;
  for (bool more = true; more;) {
    SubGlyph sub;
    if (s.tellg() + 4 > end) {
      error(kDamagedGlyph);
      return false;
    }
    sub.flags = s.u16();
    sub.index = s.u16();
    log("      subglyph: %3d\n", sub.index);
    const size_t args = (sub.flags & 1) ? 4 : 2;
    const size_t transform = (sub.flags & 8) ? 2 : (sub.flags & 64) ? 4 : (sub.flags & 128) ? 8 : 0;
    if (s.tellg() + args + transform > end) {
      error(kDamagedGlyph);
      return false;
    }
    if (sub.flags & 1) {
      sub.arg1 = s.s16();
      sub.arg2 = s.s16();
    } else {
      sub.arg1 = s.s8();
      sub.arg2 = s.s8();
    }
    // 2.14 values kept as 16.16.
    if (sub.flags & 8) {
      sub.a = sub.d = s.s16() * 4;
    } else if (sub.flags & 64) {
      sub.a = s.s16() * 4;
      sub.d = s.s16() * 4;
    } else if (sub.flags & 128) {
      sub.a = s.s16() * 4;
      sub.b = s.s16() * 4;
      sub.c = s.s16() * 4;
      sub.d = s.s16() * 4;
    }
    components.push_back(sub);
    more = sub.flags & 32;
  }
  // Components are read into the composite, one after another, nested
  // composites included, so a composite gets every contour of its parts;
  // its own contours begin where the glyph's stood when it began.
  const int own = glyph.curves.count;
  for (const SubGlyph& sub : components) {
    if (sub.index < 0 || sub.index >= glyphCount) continue;
    const int base = glyph.curves.count;
    int32_t sourceOrigin = 0;
    if (!read_a_glyph(s, glyf, sub.index, glyph, depth + 1, &sourceOrigin)) return false;
    int64_t dx, dy;
    if (sub.flags & 2) {
      dx = sub.arg1;
      dy = sub.arg2;
    } else {
      const Font::Glyph::GlyphPoint target = _locate_point(glyph, own, base, sub.arg1);
      const Font::Glyph::GlyphPoint from = _locate_point(glyph, base, glyph.curves.count, sub.arg2);
      dx = int64_t(target.x) - from.x;
      dy = int64_t(target.y) - from.y;
    }
    const bool transformed = sub.flags & (8 | 64 | 128);
    // A component that lends the composite its metrics lends its origin
    // too, as the component has it on its own (neither moved nor scaled).
    if ((sub.flags & kUseMyMetrics) && metrics) *origin = sourceOrigin;
    for (int c = base; c < glyph.curves.count; ++c) {
      Font::Glyph::Curve& curve = glyph.curves[c];
      for (int i = 0; i < curve.points.count; ++i) {
        Font::Glyph::GlyphPoint& p = curve.points[i];
        if (transformed) {
          const int32_t x = p.x, y = p.y;
          p.x = clampAdd(scaleFixed(x, sub.a), scaleFixed(y, sub.c));
          p.y = clampAdd(scaleFixed(x, sub.b), scaleFixed(y, sub.d));
        }
        p.x = clampAdd(p.x, dx);
        p.y = clampAdd(p.y, dy);
      }
      pointsRead += curve.points.count;
      if (pointsRead > kMaxFontPoints) {
        glyph.curves.count = c;  // the composite keeps the curves counted before
        error("TrueType font has too many points.");
        return false;
      }
    }
  }
  return true;
}

// Point numbers of a composite count the points of the font file in the
// order it stores them: neither the copy of the first point that closes
// each contour here, nor a start point added to a contour of control points,
// nor the turn to an on-curve start changes them.
Font::Glyph::GlyphPoint TrueTypeFontParser::_locate_point(const Font::Glyph& glyph, int first, int end, int n) {
  for (int c = first; c < end && n >= 0; ++c) {
    const Font::Glyph::Curve& curve = glyph.curves[c];
    const int real = curve.points.count - 1 - curve.added;
    if (real <= 0) continue;
    if (n < real) return curve.points[curve.added + (curve.fileStart + n) % real];
    n -= real;
  }
  return Font::Glyph::GlyphPoint{0, 0, 1};
}

}  // namespace halvoren
