#pragma once
// The font families interface text is drawn in. The families the system's
// code names are served by the DejaVu faces: the system font (family 0,
// "Chicago"), the application font, "Geneva", "Helvetica" and "Arial" by
// DejaVu Sans; "Times" and "New York" by DejaVu Serif; "Monaco" and
// "Courier" by DejaVu Sans Mono. A family number nobody knows draws in the
// system font, as the Mac substitutes it.
#include <string>

#include "platform/quickdraw/QDTypes.h"

enum : int16_t {
  kInvalidFontFamily = -1,
};

// The family of a name (a length-prefixed Mac OS Roman string, compared
// without regard to case), or kInvalidFontFamily.
int16_t FMGetFontFamilyFromName(ConstStr255Param name);
void GetFNum(ConstStr255Param name, int16_t* family);

namespace platform {

int16_t interfaceFontFamily(const std::string& name);
// The font file of a family with the face's bold and italic bits; empty when
// no file can be found.
std::string interfaceFontFile(int16_t family, int16_t face);
// How wide a family's glyphs are set, in percent of the face's own width.
// "Geneva", the small interface family in which the controls draw their
// labels, is set at 90: the controls were laid out for a face that much
// narrower than DejaVu Sans at the same height, and a narrower setting of
// the same well-hinted face keeps its crisp strokes.
int interfaceFontWidth(int16_t family);

}  // namespace platform
