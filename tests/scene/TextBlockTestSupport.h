// A text block written as three strings, for the text block tests: the
// characters ('|' a return, '/' a newline, '_' the white-space placeholder),
// each character's attribute index as one digit, and one size per attribute
// record (the value that tells records apart).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "scene/SceneX.h"
#include "scene/TextAttr.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"

namespace texttest {

struct BlockState {
  std::string text;
  std::string runs;
  std::vector<double> sizes;
  bool operator==(const BlockState&) const = default;
};

inline void PrintTo(const BlockState& s, std::ostream* os) {
  *os << "\"" << s.text << "\" runs \"" << s.runs << "\" sizes {";
  for (double size : s.sizes) *os << " " << size;
  *os << " }";
}

inline unsigned short codeOf(char c) {
  return c == '|' ? 13 : c == '/' ? 10 : c == '_' ? 1 : static_cast<unsigned char>(c);
}

inline char letterOf(unsigned short code) {
  return code == 13 ? '|' : code == 10 ? '/' : code == 1 ? '_' : static_cast<char>(code);
}

inline void fill(TextBlock& block, const BlockState& s) {
  for (double size : s.sizes) block.AddAttr()->size = size;
  for (size_t i = 0; i < s.text.size(); ++i) {
    TextChar* c = block.AddChar();
    c->code = codeOf(s.text[i]);
    c->attrIndex = i < s.runs.size() ? s.runs[i] - '0' : 0;
  }
}

// A block named T1 in the scene (which owns it), filled from the state.
inline TextBlock* makeBlock(SceneX& scene, const BlockState& s) {
  auto* block = new TextBlock(&scene, "T1");
  fill(*block, s);
  return block;
}

inline BlockState stateOf(const TextBlock& block) {
  BlockState s;
  for (int i = 0; i < block.charCount(); ++i) {
    s.text += letterOf(block.getChar(i)->code);
    s.runs += static_cast<char>('0' + block.getChar(i)->attrIndex);
  }
  for (int k = 0; k < block.attrCount(); ++k) s.sizes.push_back(block.getAttr(k)->size);
  return s;
}

}  // namespace texttest
