/*
 * Maps installed family references to negative port family numbers and back, and finds a font's
 * file by trying looser matches until one succeeds.
 */
#include "platform/quickdraw/InstalledFamilies.h"

#include "platform/fonts/FontManager.h"
#include "platform/quickdraw/InterfaceFonts.h"

namespace platform {

int16_t portFamilyOfInstalled(int family) {
  if (family < 1 || family > 32767) return kInvalidFontFamily;
  // Reference 1 becomes -2 and 32767 becomes -32768, the lowest int16_t, which leaves -1 free for
  // kInvalidFontFamily.
  return int16_t(-1 - family);
}

int installedFamilyOfPort(int16_t portFamily) { return portFamily <= -2 ? -1 - int(portFamily) : 0; }

bool installedFontContainer(int16_t portFamily, int16_t face, FontContainer* out) {
  const int family = installedFamilyOfPort(portFamily);
  if (family == 0 || !out) return false;
  const FontManager& fonts = FontManager::installed();
  const InstalledFont* font = fonts.fontFromFamilyInstance(family, face & (bold | italic | condense | extend));
  if (!font) font = fonts.fontFromFamilyInstance(family, face & (bold | italic));
  if (!font) {
    const InstalledFamily* fam = fonts.family(family);
    if (fam && !fam->fonts.empty()) font = fonts.font(fam->fonts.front());
  }
  // out is left as it was when nothing matches.
  if (!font) return false;
  *out = font->container;
  return true;
}

}  // namespace platform
