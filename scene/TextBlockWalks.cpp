// The character objects of a text block and the walks over them by
// paragraph, line and word that grouped animation uses. The object manager
// makes one extruded object per character, in character order, whose face is
// a ProfileT naming the block and the character's index.
#include <algorithm>
#include <cstring>

#include "scene/ObjectX.h"
#include "scene/ProfileT.h"
#include "scene/Scene.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"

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

// The code of the character an object shows; 0 for an index outside the
// block, which then counts as neither white space nor a line end.
unsigned short codeOf(const TextBlock& block, const Object* object) {
  const TextChar* c = block.getChar(charIndexOf(object));
  return c ? c->code : 0;
}

}  // namespace

bool TextBlock::IsTextObject(const SceneMember* member) { return glyphOf(member) != nullptr; }

ProfileT* TextBlock::GlyphOf(SceneMember* member) { return const_cast<ProfileT*>(glyphOf(member)); }

TextBlock* TextBlock::BlockOf(SceneMember* member) {
  const ProfileT* glyph = glyphOf(member);
  return glyph ? glyph->getTextBlock() : nullptr;
}

int TextBlock::CollectAllObjects(qrArrayClass<Object*>& list) const {
  Scene* home = scene();
  for (int i = 0; home && i < home->objectCount(); ++i) {
    SceneMember* member = home->object(i);
    const ProfileT* glyph = glyphOf(member);
    if (glyph && glyph->getTextBlock() == this) list.add(static_cast<Object*>(static_cast<ObjectX*>(member)));
  }
  return 0;
}

bool TextBlock::GetAllObjects(qrArrayClass<Object*>& list) const {
  CollectAllObjects(list);
  return true;
}

bool TextBlock::lineStartsIn(int after, int at) const {
  for (int k = 0; k < lines.count; ++k) {
    const int first = lines.data[k].firstChar;
    if (first == at || (first > after && first <= at)) return true;
  }
  return false;
}

bool TextBlock::paragraphEndsIn(int after, int before) const {
  for (int j = std::max(after + 1, 0); j < before && j < chars.count; ++j)
    if (chars.data[j]->code == kReturn || chars.data[j]->code == kNewline) return true;
  return false;
}

bool TextBlock::nextGroup(qrArrayClass<Object*>& list, ObjectGroup group) const {
  qrArrayClass<Object*> all;
  CollectAllObjects(all);
  // Where the previous group ended; -1 when its last object is not ours.
  int p = 0;
  if (list.count > 0) {
    p = -1;
    for (int k = 0; k < all.count && p < 0; ++k)
      if (all.data[k] == list.data[list.count - 1]) p = k + 1;
  }
  list.count = 0;
  if (p < 0 || p >= all.count) return false;
  // Characters without objects (white space often has none) may lie between
  // two objects: a line start or a return among them ends the group too.
  int last = charIndexOf(all.data[p]);
  bool spaced = false;
  for (int k = p; k < all.count; ++k) {
    Object* object = all.data[k];
    const int at = charIndexOf(object);
    const unsigned short code = codeOf(*this, object);
    if (k > p) {
      if (group == ObjectGroup::kParagraph && paragraphEndsIn(last, at)) break;
      if (group == ObjectGroup::kLine && lineStartsIn(last, at)) break;
      // A word ends after its trailing white space, or at a character
      // without an object.
      if (group == ObjectGroup::kWord && (at > last + 1 || (spaced && !TextChar::IsWhitespace(code)))) break;
    }
    list.add(object);
    last = at;
    spaced = spaced || TextChar::IsWhitespace(code);
    if (group == ObjectGroup::kParagraph && (code == kReturn || code == kNewline)) break;
  }
  return list.count > 0;
}

bool TextBlock::GetNextParagraph(qrArrayClass<Object*>& list) const { return nextGroup(list, ObjectGroup::kParagraph); }

bool TextBlock::GetNextLine(qrArrayClass<Object*>& list) const { return nextGroup(list, ObjectGroup::kLine); }

bool TextBlock::GetNextWord(qrArrayClass<Object*>& list) const { return nextGroup(list, ObjectGroup::kWord); }
