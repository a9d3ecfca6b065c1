/*
 * Holds the shared colours: the background follows a named interface colour, the others are fixed
 * RGB values, greys except tryColor.
 */
#include "ui/animation/TorvaAnimColors.h"

const qrColor bkColor(qrColor::eUIPanelBackground);
const qrColor frameColor(43690, 43690, 43690, qrColor::eRGB);
const qrColor aMedGrayColor(30069, 30069, 30069, qrColor::eRGB);
const qrColor tryColor(56283, 42662, 42662, qrColor::eRGB);
const qrColor easyFillerColor1(42662, 42662, 42662, qrColor::eRGB);
const qrColor easyFillerColor2(63222, 63222, 63222, qrColor::eRGB);
