/*
 * A tab-order window base whose window is created at once by its constructor; caption and fill
 * requests go to the decor member, which owns what it makes, so callers get pointers they must not
 * delete.
 */
#include "ui/panels/TorvaTabBase.h"

#include <cstring>

namespace {
char emptyName[] = "";
}

TorvaTabBase::TorvaTabBase(qrRect& rect, qrWindow* parent) : qrTabbedWindow(rect, parent, emptyName) {
  DoWindowCreate();
}

void TorvaTabBase::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaTabBase"); }

qrCaption* TorvaTabBase::CreateCaption(qrRect& rect, qrWindow* parent, const char* text, qrCaption::eFontSpecs font,
                                       int alignment, qrColor* colour, bool opaque, int dx, int dy) {
  return decor.CreateCaption(rect, parent, text, font, alignment, colour, opaque, dx, dy);
}

qrFill* TorvaTabBase::CreateFill(qrRect& rect, qrWindow* parent, qrColor& colour) {
  return decor.CreateFill(rect, parent, colour);
}
