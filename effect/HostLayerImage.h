// A host layer's 8-bit ARGB pixels (rows from the top, any stride) as a
// summed-area image of the cache (rows from the bottom), shifted by the
// layer map's offsets.
#pragma once

#include <memory>

#include "platform/hostapi/PF_Effect.h"

class ImageSAT;

// Turns a layer's pixels into a summed-area image named name, shifted by the
// offsets (fractions of the size, wrapping around). With checkAlpha the
// image keeps an alpha channel when some pixel is not opaque. Null for a
// layer without usable pixels.
std::unique_ptr<ImageSAT> ExtractImageFromLayer(const PF_LayerDef& layer, const char* name, double offsetX,
                                                double offsetY, bool checkAlpha);
