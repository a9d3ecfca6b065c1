/*
 * Writes a render's settings to a stream as one line, every field in declaration order.
 */
#include "render/software/RenderParams.h"

#include <ostream>

// The uint8_t fields pass through int because a stream would print them as characters: 4 channels
// would come out as a control character, not the digit.
void PrintTo(const RenderParams& p, std::ostream* os) {
  *os << "RenderParams{flags " << p.flags << ", " << p.width << "x" << p.height << ", units " << p.units << " at "
      << p.dpi << " dpi, channels " << int(p.channels) << ", bits " << int(p.bitsPerChannel) << ", samples "
      << int(p.samplesPerSide) << ", tile area " << p.maxTileArea << ", render quality " << p.renderProcess << ", blur "
      << p.blurMode << "/" << p.blurWidth << "/" << p.blurContrast << ", shadow map " << p.shadowMapSize
      << ", pixel aspect " << p.pixelAspect << ", opaque " << p.allowOpaque << ", unpremultiply " << p.unpremultiply
      << ", aspect override " << p.aspectOverride << ", to " << p.renderTo << ", what " << p.renderWhat << ", fields "
      << p.renderFields << ", selected only " << p.selectedOnly << ", depth " << p.withDepth << ", threads "
      << p.threads << "}";
}
