// shade: the last stage of the software renderer's pixel pipeline.
//
// It turns the coverage records of one pixel into one premultiplied colour
// and one holdout share: every visible surface is shaded once by its
// material, a transparent surface is laid over what lies behind it in its
// samples, and each surface counts by the share of the pixel it covers.
#pragma once

#include <vector>

#include "core/Color.h"
#include "core/qrArrayClass.h"
#include "render/software/Fragments.h"
#include "scene/ShadingInfo.h"
#include "scene/ShadingInterpTriangle.h"

struct RenderLight;
struct RenderMaterial;

// What shade keeps while it walks the lists behind transparent surfaces.
// A render hands the same one to every pixel so that the walk allocates
// only once; its contents mean nothing between calls.
class ShadeStack {
 public:
  struct Level {
    const PixelCoverage* record;  // the record being shaded at this level
    ShadingInfo info;             // this level's copy of the sample
    Color sum;                    // the level's colour so far
    double holdout;               // the level's holdout share so far
    Color pending;                // the record's own colour, awaiting what lies behind it
    double pendingHoldout;
  };
  std::vector<Level> levels;

  // Keeps a copy of the sample every pixel of a render shades from and
  // returns it. Handed to shade as its sample, it lets the walk keep its
  // first level's copy from pixel to pixel, putting back only what the last
  // pixel's records changed in it, instead of copying the whole sample.
  const ShadingInfo& hold(const ShadingInfo& s) {
    held = s;
    firstHeld = false;
    return held;
  }
  ShadingInfo held;
  // Whether the first level's sample is `held` but for the interpolants
  // the last pixel's records set (`changed`, ShadingInfo's want bits) and
  // their position, normal and facing, which every record sets before
  // reading them.
  bool firstHeld = false;
  int changed = 0;
};

// Shades the records of one pixel, following `next` beside and `behind`
// under each record. tris is indexed like the tile's triangles; swatch is
// handed to the material shader. The holdout share is added to *holdout;
// with the stack's held sample as `info`, the walk keeps its first level
// from the pixel before (see ShadeStack::hold);
// shadedAny becomes true when a material was evaluated. Nesting depth costs
// heap, not stack: the lists behind a surface may be hundreds deep.
Color shade(const PixelCoverage* list, const ShadingInfo& info, const qrArrayClass<ShadingInterpTriangle>& tris,
            bool swatch, double* holdout, bool& shadedAny, ShadeStack* stack = nullptr);
// The same with the materials and lights the render resolved: triangle k
// shades with materials[k] (none: it shows nothing), whose maps were
// resolved at the render's time, lit by `lights`.
Color shade(const PixelCoverage* list, const ShadingInfo& info, const qrArrayClass<ShadingInterpTriangle>& tris,
            const RenderMaterial* const* materials, const std::vector<RenderLight>& lights, double* holdout,
            bool& shadedAny, ShadeStack* stack);
