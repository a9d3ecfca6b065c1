/*
 * Stores one text character as lines of a keyword and a value, and reads it back through the
 * handlers the constructor registers under the same keywords. Both directions must agree: a
 * keyword written by saveState needs its registration in the constructor. The block pointer is
 * neither saved nor assigned, so whoever reads a character sets it beforehand to get attribute
 * indexes checked.
 */
#include "scene/TextChar.h"

#include "core/Registry.h"
#include "scene/FieldLines.h"
#include "scene/TextBlock.h"

TextChar::TextChar() {
  registerCommand("Char", charCommand);
  registerCommand("AttrIndex", attrIndexCommand);
  registerCommand("CharPosX", fieldlines::field<TextChar, double, &TextChar::x>);
  registerCommand("CharPosY", fieldlines::field<TextChar, double, &TextChar::y>);
  registerCommand("CharWidth", fieldlines::field<TextChar, double, &TextChar::width>);
  registerCommand("CharBaseY", fieldlines::field<TextChar, double, &TextChar::baseY>);
  registerCommand("CharBaseShift", fieldlines::field<TextChar, double, &TextChar::baseShift>);
  registerCommand("OrigIndex", fieldlines::field<TextChar, int, &TextChar::origIndex>);
  registerCommand("end", fieldlines::end);
}

TextChar& TextChar::operator=(const TextChar& other) {
  code = other.code;
  attrIndex = other.attrIndex;
  origIndex = other.origIndex;
  x = other.x;
  y = other.y;
  width = other.width;
  baseY = other.baseY;
  baseShift = other.baseShift;
  return *this;
}

Registry& TextChar::commandRegistry() const {
  static Registry commands(32);
  return commands;
}

int TextChar::saveState(CommandIO& io) const {
  io.writeLine("Char %d\n", code);
  io.writeLine("AttrIndex %d\n", attrIndex);
  // Six decimals are kept, so a position of 0.12345678 reads back as 0.123457.
  io.writeLine("CharPosX %f\n", x);
  io.writeLine("CharPosY %f\n", y);
  io.writeLine("CharWidth %f\n", width);
  io.writeLine("CharBaseY %f\n", baseY);
  io.writeLine("CharBaseShift %f\n", baseShift);
  io.writeLine("OrigIndex %d\n", origIndex);
  return 0;
}

int TextChar::charCommand(CommandIO& io, CommandEnabler* object) {
  int value = 0;
  if (io.getInt(&value) != 0) return -1;
  // Only the low 16 bits are kept: 65549 is stored as 13, a return.
  static_cast<TextChar*>(object)->code = static_cast<uint16_t>(value & 0xFFFF);
  return 0;
}

int TextChar::attrIndexCommand(CommandIO& io, CommandEnabler* object) {
  int value = 0;
  if (io.getInt(&value) != 0) return -1;
  auto* self = static_cast<TextChar*>(object);
  // Attributes are stored before characters: the list is complete here.
  if (self->owner && (value < 0 || value >= self->owner->attrCount())) return -1;
  // Reached without an owner too, and then with no range check; a refused index leaves the
  // previous one in place.
  self->attrIndex = value;
  return 0;
}
