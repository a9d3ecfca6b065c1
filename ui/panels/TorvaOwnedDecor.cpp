/*
 * Makes captions and fills on the heap and lists their pointers, so that the destructor can delete
 * what callers only borrow; a pointer handed out is good until then.
 */
#include "ui/panels/TorvaOwnedDecor.h"

#include <memory>

#include "ui/toolkit/qrFill.h"

TorvaOwnedDecor::TorvaOwnedDecor() {
  captions.step = kGrowStep;
  fills.step = kGrowStep;
}

TorvaOwnedDecor::~TorvaOwnedDecor() {
  for (int i = captions.count - 1; i >= 0; --i) delete captions.data[i];
  captions.count = 0;
  for (int i = fills.count - 1; i >= 0; --i) delete fills.data[i];
  fills.count = 0;
}

qrCaption* TorvaOwnedDecor::CreateCaption(qrRect& rect, qrWindow* parent, const char* text, qrCaption::eFontSpecs font,
                                          int alignment, qrColor* colour, bool opaque, int dx, int dy) {
  // Held until it is listed, so that a list that cannot grow leaks nothing.
  auto caption = std::make_unique<qrCaption>(rect, parent, text, font, alignment, colour, opaque, dx, dy);
  captions.add(caption.get());
  return caption.release();
}

qrFill* TorvaOwnedDecor::CreateFill(qrRect& rect, qrWindow* parent, qrColor& colour, bool frameOnly) {
  auto fill = std::make_unique<qrFill>(rect, parent, colour, frameOnly);
  // As with captions, release comes only after add has returned; the other way round, a list that
  // cannot grow would leak the fill.
  fills.add(fill.get());
  return fill.release();
}
