#pragma once
// TextEdit: the text engine of edit fields. One font and size (the port's
// when the record is made), lines broken only at carriage returns, a
// selection with a blinking caret, and a private scrap that TEFromScrap and
// TEToScrap exchange with the clipboard's 'TEXT' flavour. Drawing happens in
// the record's port, clipped to its view rectangle.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/quickdraw/QDRefs.h"
#include "platform/quickdraw/QDTypes.h"

struct TERec {
  Rect destRect{0, 0, 0, 0};
  Rect viewRect{0, 0, 0, 0};
  CGrafPtr inPort = nullptr;
  int16_t txFont = 0;
  int16_t txFace = 0;
  int16_t txSize = 0;
  int16_t lineHeight = 0;
  int16_t fontAscent = 0;
  int32_t selStart = 0;
  int32_t selEnd = 0;
  bool active = false;
  bool caretShown = false;
  uint32_t caretTime = 0;
  int32_t clickAnchor = 0;
  std::string text;  // carriage returns break lines
};
typedef TERec* TEPtr;
typedef TERec** TEHandle;

// A record for the current port, its font and size; null when it cannot be made.
TEHandle TENew(const Rect* destRect, const Rect* viewRect);
void TEDispose(TEHandle te);
void TESetText(const void* text, int32_t length, TEHandle te);
// The record's text (not a copy).
const std::string& TEGetText(TEHandle te);
void TESetSelect(int32_t selStart, int32_t selEnd, TEHandle te);
void TEActivate(TEHandle te);
void TEDeactivate(TEHandle te);
// Types one character: printable ones replace the selection; backspace and
// delete remove; the arrows move the caret.
void TEKey(int16_t key, TEHandle te);
// A click at pt (port coordinates); extend keeps the selection's anchor.
void TEClick(Point pt, bool extend, TEHandle te);
// Blinks the caret of an active record.
void TEIdle(TEHandle te);
// Draws the text (and the selection or caret of an active record) within rUpdate.
void TEUpdate(const Rect* rUpdate, TEHandle te);
void TECut(TEHandle te);
void TECopy(TEHandle te);
void TEPaste(TEHandle te);
void TEDelete(TEHandle te);
void TEInsert(const void* text, int32_t length, TEHandle te);
void TEStylePaste(TEHandle te);
// Exchanges the private scrap with the clipboard's text.
OSErr TEFromScrap();
OSErr TEToScrap();
// The private scrap's text.
const std::string& TEScrapText();

// 0 when the two texts are the same, 1 otherwise.
int16_t IdenticalText(const void* a, const void* b, int32_t aLength, int32_t bLength, void* unused);
