/*
 * Fills, writes, copies and compares one attribute record of a text block. The constructor ties
 * each keyword to a handler that sets one field, and saveState writes its lines under the same
 * keywords, so a new stored field needs a change in both, and in assignment and comparison as
 * well. The text manager is asked only when the width of an M is calculated.
 */
#include "scene/TextAttr.h"

#include <cstring>

#include "core/Registry.h"
#include "scene/FieldLines.h"
#include "scene/TorvaTextManager.h"

TextAttr::TextAttr() {
  registerCommand("Name", nameCommand);
  registerCommand("Index", indexCommand);
  registerCommand("Alignment", fieldlines::field<TextAttr, int, &TextAttr::alignment>);
  registerCommand("Size", fieldlines::field<TextAttr, double, &TextAttr::size>);
  registerCommand("Leading", fieldlines::field<TextAttr, double, &TextAttr::leading>);
  registerCommand("Spacing", fieldlines::field<TextAttr, double, &TextAttr::spacing>);
  registerCommand("WidthScale", fieldlines::field<TextAttr, double, &TextAttr::widthScale>);
  registerCommand("HeightScale", fieldlines::field<TextAttr, double, &TextAttr::heightScale>);
  registerCommand("BaseShift", fieldlines::field<TextAttr, double, &TextAttr::baseShift>);
  registerCommand("Kerning", fieldlines::field<TextAttr, double, &TextAttr::kerning>);
  registerCommand("EmWidth", fieldlines::field<TextAttr, int, &TextAttr::emWidth>);
  registerCommand("end", fieldlines::end);
}

TextAttr& TextAttr::operator=(const TextAttr& other) {
  if (&other == this) return *this;
  // Copies the whole array, so the terminating zero comes along whatever the name's length.
  std::memcpy(fontName, other.fontName, sizeof fontName);
  fontIndex = other.fontIndex;
  kerningPairs = other.kerningPairs;
  alignment = other.alignment;
  size = other.size;
  leading = other.leading;
  spacing = other.spacing;
  widthScale = other.widthScale;
  heightScale = other.heightScale;
  baseShift = other.baseShift;
  kerning = other.kerning;
  emWidth = other.emWidth;
  return *this;
}

bool TextAttr::operator==(const TextAttr& other) const {
  // Values are compared as stored, not as they take effect: at size 72 an automatic leading of
  // -1000 and an explicit 86.4 count as different, though CalcLeading gives about 86.4 for both.
  return std::strcmp(fontName, other.fontName) == 0 && alignment == other.alignment && size == other.size &&
         leading == other.leading && spacing == other.spacing && widthScale == other.widthScale &&
         heightScale == other.heightScale && baseShift == other.baseShift && kerning == other.kerning &&
         emWidth == other.emWidth;
}

void TextAttr::setFontName(const char* name) {
  std::strncpy(fontName, name ? name : "", kNameSize - 1);
  // strncpy writes no zero when the name has 255 or more characters, so the last byte is set here;
  // a longer name is cut to 255.
  fontName[kNameSize - 1] = 0;
}

int TextAttr::CalcEmWidth() const {
  const TorvaTextManager& manager = TorvaTextManager::shared();
  bool found = false;
  const int index = manager.GetIndexOfFontWithName(fontName, &found);
  // A font that is not listed is not measured (the first listed font would
  // give another font's width).
  return found ? manager.emWidth(index, size) : 0;
}

Registry& TextAttr::commandRegistry() const {
  // One table serves every TextAttr, although each constructor registers the keywords again.
  static Registry commands(32);
  return commands;
}

int TextAttr::saveState(CommandIO& io) const {
  char shown[kDisplayableNameSize];
  // The name is altered for writing in a copy, since the record itself must stay unchanged; the
  // copy's buffer must be at least as large as fontName.
  std::memcpy(shown, fontName, sizeof fontName);
  makeDisplayableName(shown);
  io.writeLine("Name \"%s\"\n", shown);
  io.writeLine("Index %d\n", fontIndex);
  io.writeLine("Alignment %d\n", alignment);
  io.writeLine("Size %f\n", size);
  io.writeLine("Leading %f\n", leading);
  io.writeLine("Spacing %f\n", spacing);
  io.writeLine("WidthScale %f\n", widthScale);
  io.writeLine("HeightScale %f\n", heightScale);
  io.writeLine("BaseShift %f\n", baseShift);
  io.writeLine("Kerning %f\n", kerning);
  io.writeLine("EmWidth %d\n", emWidth);
  return 0;
}

int TextAttr::nameCommand(CommandIO& io, CommandEnabler* object) {
  char name[kNameSize];
  if (io.getToken(name, sizeof name) != 0) return -1;
  static_cast<TextAttr*>(object)->setFontName(name);
  return 0;
}

// Has its own handler rather than the plain field one, so that a negative index is refused and the
// old value kept.
int TextAttr::indexCommand(CommandIO& io, CommandEnabler* object) {
  int value = 0;
  // A position in a list is never negative; one beyond the list is caught
  // where the font is looked up.
  if (io.getInt(&value) != 0 || value < 0) return -1;
  static_cast<TextAttr*>(object)->fontIndex = value;
  return 0;
}
