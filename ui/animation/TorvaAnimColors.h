// The colours the animation window and its panes share, made once for the
// whole program.
#pragma once

#include "ui/toolkit/qrColor.h"

// The panes' and the track area's background.
extern const qrColor bkColor;
extern const qrColor frameColor;
extern const qrColor aMedGrayColor;
// The TRY buttons.
extern const qrColor tryColor;
// The two lines of the easy panes' separators.
extern const qrColor easyFillerColor1;
extern const qrColor easyFillerColor2;
