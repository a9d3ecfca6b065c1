#include "render/software/Shade.h"

#include "materials/MaterialX.h"
#include "render/software/RenderContext.h"
#include "render/software/SurfaceStyle.h"
#include "scene/LightX.h"
#include "scene/Object.h"
#include "scene/Scene.h"

namespace {

// Below this share of a pixel, what lies behind a surface is not worth
// dividing by it.
constexpr double kLeastCoverage = 1e-10;

constexpr Color kClear(0.0f, 0.0f, 0.0f, 0.0f);

// The material that shades a triangle: its own, else the scene's default.
MaterialX* materialOf(const ShadingInterpTriangle& tri) {
  if (auto* m = dynamic_cast<MaterialX*>(tri.material)) return m;
  if (!tri.object || !tri.object->scene()) return nullptr;
  return dynamic_cast<MaterialX*>(tri.object->scene()->material("defaultMtl"));
}

// Where the records' triangles find their materials: resolved for the
// render, or asked of each triangle's object as the record comes.
struct Materials {
  const RenderMaterial* const* resolved;
  bool swatch;
  const std::vector<RenderLight>* lights;  // the render's, with resolved materials
};

// The colour and holdout share of one record's own surface, before what
// lies behind it. Adds to *changed the interpolants it may set in info
// (ShadingInfo's want bits) besides position, normal and facing, which it
// sets before it reads them.
// Made in place in the first list's walk, where nearly every record is.
__attribute__((always_inline)) inline void surfaceColor(const PixelCoverage& r, ShadingInfo& info,
                                                        const qrArrayClass<ShadingInterpTriangle>& tris,
                                                        const Materials& materials, Color* c, double* m,
                                                        bool& shadedAny, int* changed) {
  *c = kClear;
  *m = 0.0;
  if (r.id == SubPixelCoverage::kHiddenInterior) return;
  const bool fill = r.id <= SubPixelCoverage::kFillBase;
  const int k = fill ? SubPixelCoverage::kFillBase - r.id : r.id;
  if (k < 0 || k >= tris.count) return;
  const ShadingInterpTriangle& tri = tris.data[k];
  const RenderMaterial* resolved = nullptr;
  MaterialX* material = nullptr;
  if (materials.resolved) {
    resolved = materials.resolved[k];
    if (resolved && fill) resolved = resolved->fill;
    material = resolved ? resolved->material : nullptr;
  } else {
    material = materialOf(tri);
    if (material && fill) material = material->getFillMaterial();
  }
  if (!material) return;
  if (material->getStyle() == kStyleMatte) {
    *m = 1.0;
    return;
  }
  shadedAny = true;
  // A bump map tilts the corners' normals too.
  *changed |= tri.wanted | ((material->getFlags() & MaterialX::kBumpMapFlag) ? ShadingInfo::kWantCorners : 0);
  tri.getInfo(info, r.s, r.t, r.sCorners, r.tCorners);
  if (!resolved)
    *c = material->evaluate(&info, false, materials.swatch, false);
  else if (resolved->lit && materials.lights)
    *c = material->evaluateLit(&info, resolved->maps, *materials.lights);
  else
    *c = material->evaluateWith(&info, resolved->maps, false, false, materials.lights);
  const double fade = tri.object ? tri.object->getVisibility() : 1.0;
  if (fade != 1.0) {
    c->r = static_cast<float>(c->r * fade);
    c->g = static_cast<float>(c->g * fade);
    c->b = static_cast<float>(c->b * fade);
    c->a = static_cast<float>(c->a * fade);
  }
}

// The same for the records behind transparent ones, kept out of the first
// list's walk.
__attribute__((noinline)) void surfaceColorBehind(const PixelCoverage& r, ShadingInfo& info,
                                                  const qrArrayClass<ShadingInterpTriangle>& tris,
                                                  const Materials& materials, Color* c, double* m, bool& shadedAny,
                                                  int* changed) {
  surfaceColor(r, info, tris, materials, c, m, shadedAny, changed);
}

void addScaled(Color& sum, const Color& c, double k) {
  sum.r += static_cast<float>(c.r * k);
  sum.g += static_cast<float>(c.g * k);
  sum.b += static_cast<float>(c.b * k);
  sum.a += static_cast<float>(c.a * k);
}

// Puts back in s the interpolants a pixel's records changed of `from`. Their
// position, normal and facing are set by every record before anything reads
// them: they are left as they are.
void restore(ShadingInfo& s, const ShadingInfo& from, int changed) {
  if (changed & ShadingInfo::kWantGradients) {
    s.texCoord = from.texCoord;
    s.texCoord2 = from.texCoord2;
  }
  if (changed & ShadingInfo::kWantFootprint) {
    s.uvMin = from.uvMin;
    s.uvMax = from.uvMax;
  }
  if (changed & ShadingInfo::kWantCorners)
    for (int c = 0; c < 4; ++c) {
      s.cornerPositions[c] = from.cornerPositions[c];
      s.cornerNormals[c] = from.cornerNormals[c];
    }
}

Color shadeRecords(const PixelCoverage* list, const ShadingInfo& info, const qrArrayClass<ShadingInterpTriangle>& tris,
                   const Materials& materials, double* holdout, bool& shadedAny, ShadeStack& walk) {
  std::vector<ShadeStack::Level>& levels = walk.levels;
  const bool held = &info == &walk.held;
  if (held && walk.firstHeld && !levels.empty()) {
    levels.erase(levels.begin() + 1, levels.end());
    ShadeStack::Level& first = levels[0];
    restore(first.info, info, walk.changed);
  } else {
    levels.clear();
    // Each level is made in place: its sample is copied once.
    levels.emplace_back(list, info, kClear, 0.0, kClear, 0.0);
  }
  walk.firstHeld = held;
  walk.changed = 0;
  // The first list is walked with its sums held here: most pixels are
  // records with nothing transparent over a list behind them, and end
  // without another level. Their sums are added in the order the levels'
  // walk adds them.
  Color sum = kClear;
  double holdoutSum = 0.0;
  const PixelCoverage* rec = list;
  for (; rec; rec = rec->next) {
    Color c;
    double m;
    surfaceColor(*rec, levels[0].info, tris, materials, &c, &m, shadedAny, &walk.changed);
    if (rec->behind && c.a < 1.0f) {
      // The levels' walk goes on from here.
      ShadeStack::Level& first = levels[0];
      first.record = rec;
      first.sum = sum;
      first.holdout = holdoutSum;
      first.pending = c;
      first.pendingHoldout = m;
      if (levels.size() == levels.capacity()) levels.reserve(2 * levels.size());
      levels.emplace_back(rec->behind, levels[0].info, kClear, 0.0, kClear, 0.0);
      break;
    }
    addScaled(sum, c, rec->coverage);
    holdoutSum += m * rec->coverage;
  }
  if (!rec) {
    *holdout += holdoutSum;
    return sum;
  }
  // Each level walks one list along `next`. A transparent record with a list
  // behind it opens the next level on a copy of its sample; when that level
  // ends, its sum is laid under the waiting record, which then counts by
  // its coverage like any other.
  while (true) {
    const std::size_t top = levels.size() - 1;
    const PixelCoverage* r = levels[top].record;
    if (!r) {
      if (top == 0) break;
      const Color behind = levels[top].sum;
      const double behindHoldout = levels[top].holdout;
      levels.pop_back();
      ShadeStack::Level& level = levels.back();
      const PixelCoverage& waiting = *level.record;
      Color c = level.pending;
      double m = level.pendingHoldout;
      if (waiting.coverage > kLeastCoverage) {
        // What lies behind covers at most the record's own samples: both the
        // colour and the holdout are taken per unit of the record's coverage.
        const double k = 1.0 / waiting.coverage;
        m = (1.0 - c.a) * behindHoldout * k + m * c.a;
        Color under = kClear;
        addScaled(under, behind, k);
        c.over(under);
      }
      addScaled(level.sum, c, waiting.coverage);
      level.holdout += m * waiting.coverage;
      level.record = waiting.next;
      continue;
    }
    Color c;
    double m;
    surfaceColorBehind(*r, levels[top].info, tris, materials, &c, &m, shadedAny, &walk.changed);
    if (r->behind && c.a < 1.0f) {
      levels[top].pending = c;
      levels[top].pendingHoldout = m;
      // Room first: the new level copies the sample of one already there.
      if (levels.size() == levels.capacity()) levels.reserve(2 * levels.size());
      levels.emplace_back(r->behind, levels[top].info, kClear, 0.0, kClear, 0.0);
      continue;
    }
    addScaled(levels[top].sum, c, r->coverage);
    levels[top].holdout += m * r->coverage;
    levels[top].record = r->next;
  }
  *holdout += levels[0].holdout;
  return levels[0].sum;
}

Color shadeRecords(const PixelCoverage* list, const ShadingInfo& info, const qrArrayClass<ShadingInterpTriangle>& tris,
                   const Materials& materials, double* holdout, bool& shadedAny, ShadeStack* stack) {
  if (stack) return shadeRecords(list, info, tris, materials, holdout, shadedAny, *stack);
  ShadeStack own;
  return shadeRecords(list, info, tris, materials, holdout, shadedAny, own);
}

}  // namespace

Color shade(const PixelCoverage* list, const ShadingInfo& info, const qrArrayClass<ShadingInterpTriangle>& tris,
            bool swatch, double* holdout, bool& shadedAny, ShadeStack* stack) {
  return shadeRecords(list, info, tris, Materials{nullptr, swatch, nullptr}, holdout, shadedAny, stack);
}

Color shade(const PixelCoverage* list, const ShadingInfo& info, const qrArrayClass<ShadingInterpTriangle>& tris,
            const RenderMaterial* const* materials, const std::vector<RenderLight>& lights, double* holdout,
            bool& shadedAny, ShadeStack* stack) {
  return shadeRecords(list, info, tris, Materials{materials, false, &lights}, holdout, shadedAny, stack);
}
