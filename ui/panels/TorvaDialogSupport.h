// What the small windows of the panels share: whether a window may be
// shown at all (never in non-interactive use), a rectangle given as left,
// top, width and height, the background paint of a dialog and its modal
// run.
#pragma once

#include "ui/toolkit/qrRect.h"

class qrWindow;

// False while the current application object, or its scene manager, is
// quiet (a host render engine, the importer): then no window of the
// panels is shown and each answers as its Cancel would.
bool TorvaWindowsMayShow();

inline qrRect TorvaRect(long left, long top, long width, long height) {
  return qrRect(left, top, left + width, top + height);
}

// Fills the window with the background of its nearest ancestor with a
// background picture (the plain window background when there is none);
// false, as an OnPaint answers.
bool TorvaPaintDialogBackground(qrWindow& window);

// Readies the application for a modal dialog (playback stops), then runs
// the toolkit's modal loop on the window until a quit is posted; the
// loop's result.
long TorvaRunModal(qrWindow& window);
