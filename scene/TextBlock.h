// TextBlock: a piece of 3D text (kind 14): its characters in order, the
// attribute records they share, the fonts loaded for it, the lines of its
// layout and a few placement values of its objects. Each visible character
// becomes one extruded object whose face is a ProfileT naming the block.
//
// The block owns its attributes, characters and fonts. Consecutive
// characters may share one attribute record; the editing operations keep
// every record one unbroken run, so that an editor can make a selection's
// records its own (SplitAttrs) and then change them in place.
#pragma once

#include "core/Vector3.h"
#include "core/qrArrayClass.h"
#include "scene/LineInfo.h"
#include "scene/SceneMember.h"

class Object;
class ProfileT;
class TextAttr;
class TextChar;
namespace halvoren {
class Font;
}

class TextBlock : public SceneMember {
 public:
  static constexpr int kDefaultMaxWidth = 525;
  // What an object name keeps free after the character for a dot and number.
  static constexpr int kObjectNumberRoom = 7;

  TextBlock(Scene* scene, const char* name);
  TextBlock(Scene* scene, const char* name, const TextBlock* source);
  // Mode 5 carries no fonts (CopyBlockNoFonts); every other mode all of them.
  TextBlock(Scene* scene, const TextBlock* source, int mode);
  ~TextBlock() override;

  static void registerKind();

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "TextBlock"; }
  int memberType() const override { return kTextBlock; }
  void determineUsed() override { used = true; }
  SceneMember* copyNamed(Scene* target) const override;

  // The placement values and the line list to their defaults; attributes,
  // characters and fonts stay.
  void Initialize();
  // Everything but the fonts; attribute font indices become positions in
  // the application's font list.
  void CopyBlockNoFonts(const TextBlock* source);
  TextBlock& operator=(const TextBlock& source);
  void replaceRef(const TextBlock& source) { *this = source; }

  // Each appends the object given (the block takes it over), or a new
  // default one, and returns it.
  TextChar* AddChar(TextChar* c = nullptr);
  TextAttr* AddAttr(TextAttr* a = nullptr);
  halvoren::Font* AddFont(halvoren::Font* f = nullptr);
  void AddLineStart(int first);

  int charCount() const { return chars.count; }
  int attrCount() const { return attrs.count; }
  int fontCount() const { return fonts.count; }
  int lineCount() const { return lines.count; }
  // Each none outside its list.
  TextChar* getChar(int i) const { return i >= 0 && i < chars.count ? chars.data[i] : nullptr; }
  TextAttr* getAttr(int i) const { return i >= 0 && i < attrs.count ? attrs.data[i] : nullptr; }
  halvoren::Font* getFont(int i) const { return i >= 0 && i < fonts.count ? fonts.data[i] : nullptr; }
  const LineInfo* getLine(int i) const { return i >= 0 && i < lines.count ? &lines.data[i] : nullptr; }
  // The lines of the last layout, which the layout rebuilds.
  qrArrayClass<LineInfo>& lineList() { return lines; }
  // Character i's own attribute, and the block font it names; none when an
  // index leads outside its list.
  TextAttr* GetGenuineAttrOf(int i) const;
  halvoren::Font* fontOfChar(int i) const;
  // The attribute the editor shows at character i: for a return that another
  // character follows, that character's; none outside the characters.
  TextAttr* GetAttrOf(int i) const;
  // The record's position in the attribute list; 0 when it is not there.
  int GetIndexOfAttr(const TextAttr* attr) const;
  // The pair adjustment between characters i and i + 1 from the left one's
  // kerning pairs; 0 when they use different fonts or have no pair.
  int GetKerning(int i) const;

  // Inserts a character of that code with the attributes of `attr` at
  // position i (0 to the character count), reusing a neighbour's equal
  // record unless `afterReturn`; false (nothing done) for a position outside
  // the characters or no attributes.
  bool InsertChar(int i, unsigned short code, const TextAttr* attr, bool afterReturn);
  // Removes the character before a caret at i (nothing for i outside
  // 1 .. count), then the attributes left unused.
  void DeleteChar(int i);
  // Removes the characters start .. start + count - 1 that exist, then the
  // attributes left unused.
  void DeleteSelectionRange(int start, int count);
  // Removes character i (attributes stay); true when no characters are left.
  bool DeleteCharIndex(int i);
  // Makes character i a space; true when the block has no characters.
  bool ReplaceCharWithEmptySpace(int i);
  // Frees every attribute no character uses and renumbers the rest.
  void RemoveUnusedAttrs();
  // Gives the characters start .. start + count - 1 attribute records that
  // no character outside them shares.
  void SplitAttrs(int start, int count);

  // The paragraph (returns separate) and the word (white space separates)
  // around position i, as first and last positions.
  void CalcParagraphIndices(int i, int* start, int* end) const;
  void CalcWordIndices(int i, int* start, int* end) const;
  // The text as 8-bit characters, a return at every line start, in at most
  // size - 1 bytes and a zero byte.
  void GetTextString(char* buffer, int size) const;
  // Names a character's object in `name` (SceneMember::kNameSize bytes):
  // the block's name and the character, made unique in the scene where it
  // must be; false when `name` already is such a name and was left alone.
  bool CalcObjectName(short code, char* name) const;

  // An extruded object whose face is a character of some text block.
  static bool IsTextObject(const SceneMember* member);
  // The character face of such an object and the block it names; none for
  // any other member.
  static ProfileT* GlyphOf(SceneMember* member);
  static TextBlock* BlockOf(SceneMember* member);
  // Appends (without emptying the list first) every object of the scene, in
  // the scene's order, that shows a character of this block. 0.
  int CollectAllObjects(qrArrayClass<Object*>& list) const;
  bool GetAllObjects(qrArrayClass<Object*>& list) const;
  // Each replaces the list with the next group of the block's objects (start
  // with an empty list for the first); false when there is none left.
  bool GetNextParagraph(qrArrayClass<Object*>& list) const;
  bool GetNextLine(qrArrayClass<Object*>& list) const;
  bool GetNextWord(qrArrayClass<Object*>& list) const;

  void SetMaxWidth(int width) { maxWidth = width; }
  int GetMaxWidth() const { return maxWidth; }
  // The smallest character y position (0 without characters).
  void CalcTopBaseline();
  double GetTopBaseline() const { return topBaseline; }
  // 1 when every character's alignment is 0, 2 when every one is 2, else 0.
  int GetOverallAlignment() const;
  // The last font's name, or "".
  const char* GetLastFontName() const;
  void ClearFonts();
  // Marks every character as having no object yet.
  void ClearMemoryOfSelf();

  bool uniCode = false;
  double topBaseline = 0;
  bool lockTopBaseline = false;
  bool centerTextBlock = false;
  Vector3 firstCharOffset = Vector3::zero();
  Vector3 lastCenterOffset = Vector3::zero();

 private:
  enum class ObjectGroup { kParagraph, kLine, kWord };

  void registerTextBlockCommands();
  void clearAll();
  bool nextGroup(qrArrayClass<Object*>& list, ObjectGroup group) const;
  // Whether a line record starts at character `at` or after `after` up to
  // `at`; whether a return or newline lies strictly between the two.
  bool lineStartsIn(int after, int at) const;
  bool paragraphEndsIn(int after, int before) const;
  // A copy of attribute k appended, given to the characters from `from`
  // before `stop` that use k.
  void giveRunACopy(int k, int from, int stop);
  // Characters i and i + 1 exist and use one valid record.
  bool sharesRecordWithNext(int i) const;
  void removeChar(int i);

  static int maxWidthCommand(CommandIO& io, CommandEnabler* object);
  static int lineCharStartCommand(CommandIO& io, CommandEnabler* object);
  static int offsetCommand(CommandIO& io, CommandEnabler* object, Vector3 TextBlock::*field);
  static int firstCharOffsetCommand(CommandIO& io, CommandEnabler* object);
  static int lastCenterOffsetCommand(CommandIO& io, CommandEnabler* object);
  static int beginCommand(CommandIO& io, CommandEnabler* object);

  int maxWidth = kDefaultMaxWidth;
  qrArrayClass<TextAttr*> attrs;
  qrArrayClass<TextChar*> chars;
  qrArrayClass<halvoren::Font*> fonts;
  qrArrayClass<LineInfo> lines;
};
