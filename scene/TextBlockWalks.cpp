#include "scene/TextBlockWalks.h"

#include <cstring>

#include "scene/ObjectX.h"
#include "scene/ProfileT.h"
#include "scene/Scene.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"

namespace textwalk {

namespace {

constexpr unsigned short kReturn = 13, kNewline = 10;

const ProfileT* glyphOf(const SceneMember* member) {
  if (!member || std::strcmp(member->className(), "ObjectX") != 0) return nullptr;
  const auto* object = static_cast<const ObjectX*>(member);
  return dynamic_cast<const ProfileT*>(object->getFaceProfile());
}

int charIndexOf(const Object* object) {
  const ProfileT* glyph = glyphOf(object);
  return glyph ? glyph->getCharIndex() : -1;
}

// The code of the character an object shows; 0 for one outside the block.
unsigned short codeOf(const TextBlock& block, const Object* object) {
  const TextChar* c = block.getChar(charIndexOf(object));
  return c ? c->code : 0;
}

bool startsLine(const TextBlock& block, int charIndex) {
  for (int k = 0; k < block.lineCount(); ++k)
    if (block.getLine(k)->firstChar == charIndex) return true;
  return false;
}

enum class Group { kParagraph, kLine, kWord };

bool nextGroup(const TextBlock& block, qrArrayClass<Object*>& list, Group group) {
  qrArrayClass<Object*> all;
  CollectAllObjects(block, all);
  int p = 0;
  if (list.count > 0) {
    p = -1;
    for (int k = 0; k < all.count; ++k)
      if (all.data[k] == list.data[list.count - 1]) p = k + 1;
  }
  list.count = 0;
  if (p < 0 || p >= all.count) return false;
  if (group == Group::kParagraph) {
    for (int k = p; k < all.count; ++k) {
      list.add(all.data[k]);
      const unsigned short c = codeOf(block, all.data[k]);
      if (c == kReturn || c == kNewline) break;
    }
  } else if (group == Group::kLine) {
    list.add(all.data[p]);
    for (int k = p + 1; k < all.count && !startsLine(block, charIndexOf(all.data[k])); ++k) list.add(all.data[k]);
  } else {
    int expected = charIndexOf(all.data[p]);
    bool spaced = false;
    for (int k = p; k < all.count; ++k) {
      if (charIndexOf(all.data[k]) > expected) break;
      if (TextChar::IsWhitespace(codeOf(block, all.data[k])))
        spaced = true;
      else if (spaced)
        break;
      list.add(all.data[k]);
      ++expected;
    }
  }
  return list.count > 0;
}

}  // namespace

bool IsTextObject(const SceneMember* member) { return glyphOf(member) != nullptr; }

int CollectAllObjects(const TextBlock& block, qrArrayClass<Object*>& list) {
  Scene* scene = block.scene();
  for (int i = 0; scene && i < scene->objectCount(); ++i) {
    SceneMember* member = scene->object(i);
    const ProfileT* glyph = glyphOf(member);
    if (glyph && glyph->getTextBlock() == &block) list.add(static_cast<Object*>(static_cast<ObjectX*>(member)));
  }
  return 0;
}

bool GetNextParagraph(const TextBlock& block, qrArrayClass<Object*>& list) {
  return nextGroup(block, list, Group::kParagraph);
}

bool GetNextLine(const TextBlock& block, qrArrayClass<Object*>& list) { return nextGroup(block, list, Group::kLine); }

bool GetNextWord(const TextBlock& block, qrArrayClass<Object*>& list) { return nextGroup(block, list, Group::kWord); }

}  // namespace textwalk
