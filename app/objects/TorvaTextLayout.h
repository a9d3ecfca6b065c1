// The text layout (the text editor's RecalcText) lives in the panels, which
// link after this library: the panels' set-up installs it here, and the
// object manager lays text blocks out through it.
#pragma once

#include "core/qrArrayClass.h"
#include "scene/LineInfo.h"

class TextAttr;
class TextBlock;

namespace TorvaTextLayout {

// Lays the block out into `lines` at the wrap width: every character's
// advance and position (drawn into the current port with draw).
using RecalcTextFn = void (*)(TextBlock* text, qrArrayClass<LineInfo>& lines, int maxWidth, TextAttr& defaultAttr,
                              bool draw, int yOffset, int scrollX, int scrollY);

void Install(RecalcTextFn fn);
bool IsInstalled();
// Lays the block out into its own line list at its own maximum width, as the
// object manager does before it builds or moves character objects. False
// (the block keeps the layout it has) while no layout is installed.
bool RecalcBlock(TextBlock* block);

}  // namespace TorvaTextLayout
