// TextBlock: a piece of 3D text (kind 14): its characters in order, the
// attribute records they share, the fonts loaded for it, the lines of its
// layout and a few placement values of its objects. Each visible character
// becomes one extruded object whose face is a ProfileT naming the block.
//
// The block owns its attributes, characters and fonts.
#pragma once

#include "core/Vector3.h"
#include "core/qrArrayClass.h"
#include "scene/LineInfo.h"
#include "scene/SceneMember.h"

class TextAttr;
class TextChar;
namespace halvoren {
class Font;
}

class TextBlock : public SceneMember {
 public:
  static constexpr int kDefaultMaxWidth = 525;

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
  // The attribute of character i, and the block font its attribute names;
  // none when an index leads outside its list.
  TextAttr* attrOfChar(int i) const;
  halvoren::Font* fontOfChar(int i) const;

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
  void registerTextBlockCommands();
  void clearAll();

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
