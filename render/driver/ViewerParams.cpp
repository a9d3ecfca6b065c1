/*
 * Releases a settings block's checker texture when the block is destroyed, and prints the block's
 * main settings as one line of text.
 */
#include "render/driver/ViewerParams.h"

#include <ostream>

#include "platform/gl/AGL.h"
#include "render/opengl/VeskGLContextCache.h"

ViewerParams::~ViewerParams() {
  // Without a current context there is no GL to give the name back to.
  if (checkerTexture.name != 0 && aglGetCurrentContext()) qrGlDeleteTextures(1, &checkerTexture.name);
}

// The unsigned char settings go through int so they print as numbers, not characters: the default
// overlayFlags 0xEF prints as 239.
void PrintTo(const ViewerParams& p, std::ostream* os) {
  *os << "ViewerParams{draw " << int(p.drawMode) << ", gl " << int(p.glFeatures) << ", overlays " << int(p.overlayFlags)
      << ", bg (" << p.bgColor.r << ", " << p.bgColor.g << ", " << p.bgColor.b << ", " << p.bgColor.a
      << "), pixel aspect " << p.pixelAspect << ", crop " << p.cropWidth << "x" << p.cropHeight << ", view "
      << p.viewWidth << "x" << p.viewHeight << ", paths " << p.showPaths << "/" << p.pathDisplayType << "}";
}
