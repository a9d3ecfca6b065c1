// TextChar: one character of a 3D text block, with the index of its
// attribute record and the place the layout gave it.
#pragma once

#include <cstdint>

#include "core/CommandEnabler.h"

class TextBlock;

class TextChar : public CommandEnabler {
 public:
  uint16_t code = 0;  // 13 return, 10 newline, 32 space, 1 a placeholder
  int attrIndex = 0;  // in the block's attribute list
  // The ordinal of the character's object when the objects were last made;
  // -1 none, -99 and below marks characters typed since.
  int origIndex = -1;
  double x = 0;  // set by the layout; larger y lies lower
  double y = 0;
  double width = 0;
  double baseY = 0;
  double baseShift = 0;
  // The block that reads this character, so that an attribute index outside
  // its list is refused; not copied.
  const TextBlock* owner = nullptr;

  TextChar();
  TextChar(const TextChar& other) : TextChar() { *this = other; }
  TextChar& operator=(const TextChar& other);

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "TextChar"; }

  static bool IsWhitespace(unsigned short code) { return code == 32 || code == 1 || code == 13 || code == 10; }
  bool IsWhitespace() const { return IsWhitespace(code); }
  static bool IsFakeWhitespace(unsigned short code) { return code == 1; }
  bool IsFakeWhitespace() const { return IsFakeWhitespace(code); }

 private:
  static int charCommand(CommandIO& io, CommandEnabler* object);
  static int attrIndexCommand(CommandIO& io, CommandEnabler* object);
};
