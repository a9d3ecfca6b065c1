#pragma once
// Text on the current port. Text is Mac OS Roman and drawn with its
// baseline at the pen location, which moves on by the text's width. Widths
// are whole pixels; control characters take no room, except the system
// font's command-key sign (17), check mark (18) and diamond (19), which
// menus use.
#include "platform/quickdraw/QDRefs.h"
#include "platform/quickdraw/QDTypes.h"

void TextFont(int16_t family);
void TextFace(int16_t face);
void TextSize(int16_t size);
// srcOr (the default) draws the characters only; srcCopy also fills the
// text's box with the background colour; srcXor inverts under the
// characters; srcBic draws them in the background colour.
void TextMode(int16_t mode);
int16_t GetPortTextFont(CGrafPtr port);
int16_t GetPortTextFace(CGrafPtr port);
int16_t GetPortTextSize(CGrafPtr port);
int16_t GetPortTextMode(CGrafPtr port);

void DrawChar(int16_t ch);
void DrawString(ConstStr255Param s);
void DrawText(const void* textBuf, int16_t firstByte, int16_t byteCount);

int16_t CharWidth(int16_t ch);
int16_t StringWidth(ConstStr255Param s);
int16_t TextWidth(const void* textBuf, int16_t firstByte, int16_t byteCount);
void GetFontInfo(FontInfo* info);

// The bottleneck routines, with scaling: numer / denom stretch the text
// horizontally (h) and vertically (v). StdTxMeas answers the width of the
// bytes scaled horizontally (truncated) and fills info with the port font's
// metrics scaled vertically; it carries the whole scaling itself, so it
// leaves numer and denom 1:1. StdText draws the bytes at the pen, each glyph
// stretched, and moves the pen by the scaled width. A zero denominator
// counts as 1:1.
int16_t StdTxMeas(int16_t byteCount, const void* textAddr, Point* numer, Point* denom, FontInfo* info);
void StdText(int16_t byteCount, const void* textAddr, Point numer, Point denom);

namespace platform {
struct TextStyle;
// The width of Mac OS Roman text in a style, whatever port is current.
int measureText(const TextStyle& style, const uint8_t* text, int count);
}  // namespace platform
