/*
 * Builds, copies, saves and reads a text block, which owns its attributes, characters and fonts
 * through lists of raw pointers. A character names its attribute by position, and an attribute
 * names a font the same way, so list order carries meaning and must survive copying and saving.
 * While a block is read, beginCommand appends an empty record and pushes it on the reader's stack
 * to take the lines that follow. Assignment empties the block, copies everything but the fonts,
 * then adds the fonts.
 */
#include "scene/TextBlock.h"

#include <cstring>

#include "core/CommandIO.h"
#include "core/Registry.h"
#include "scene/FieldLines.h"
#include "scene/MemberFactory.h"
#include "scene/TextAttr.h"
#include "scene/TextChar.h"
#include "scene/TorvaTextManager.h"
#include "scene/fonts/Font.h"

namespace {

TextBlock* asBlock(CommandEnabler* object) { return static_cast<TextBlock*>(object); }

SceneMember* makeTextBlock(Scene* scene, const char* name) { return new TextBlock(scene, name); }

template <typename T>
void deleteAll(qrArrayClass<T*>& list) {
  // The element types must be complete here, which is why their headers are included: deleting
  // through an incomplete type would not run the destructor properly.
  for (int i = list.count - 1; i >= 0; --i) delete list.data[i];
  // Leaves an empty list instead of dangling pointers, so the list can be filled again or cleared
  // twice.
  list = qrArrayClass<T*>();
}

}  // namespace

TextBlock::TextBlock(Scene* scene, const char* name) : SceneMember(scene, kTextBlock, name) { Initialize(); }

TextBlock::TextBlock(Scene* scene, const char* name, const TextBlock* source) : TextBlock(scene, name) {
  *this = *source;
}

TextBlock::TextBlock(Scene* scene, const TextBlock* source, int mode) : SceneMember(scene, kTextBlock, source, mode) {
  // This constructor does not delegate to the plain one, so the defaults and keywords have to be
  // set up here before anything is copied.
  Initialize();
  if (mode == 5)
    CopyBlockNoFonts(source);
  else
    *this = *source;
}

TextBlock::~TextBlock() { clearAll(); }

void TextBlock::registerKind() { MemberFactory::registerClass("TextBlock", "textBlock", makeTextBlock); }

SceneMember* TextBlock::copyNamed(Scene* target) const { return new TextBlock(target, name(), this); }

Registry& TextBlock::commandRegistry() const {
  static Registry commands(64);
  return commands;
}

void TextBlock::Initialize() {
  uniCode = false;
  maxWidth = kDefaultMaxWidth;
  topBaseline = 0;
  firstCharOffset = lastCenterOffset = Vector3::zero();
  lockTopBaseline = centerTextBlock = false;
  lines = qrArrayClass<LineInfo>();
  registerTextBlockCommands();
}

// Runs for every block constructed, though commandRegistry returns one table shared by all of
// them.
void TextBlock::registerTextBlockCommands() {
  registerAllCommands();
  registerCommand("UniCode", fieldlines::field<TextBlock, bool, &TextBlock::uniCode>);
  registerCommand("MaxWidth", maxWidthCommand);
  registerCommand("LockTopBaseline", fieldlines::field<TextBlock, bool, &TextBlock::lockTopBaseline>);
  registerCommand("TopBaseline", fieldlines::field<TextBlock, double, &TextBlock::topBaseline>);
  registerCommand("CenterTextBlock", fieldlines::field<TextBlock, bool, &TextBlock::centerTextBlock>);
  registerCommand("LineCharStart", lineCharStartCommand);
  registerCommand("FirstCharOffset", firstCharOffsetCommand);
  registerCommand("LastCenterOffset", lastCenterOffsetCommand);
  registerCommand("begin", beginCommand);
  registerCommand("end", fieldlines::end);
}

void TextBlock::clearAll() {
  deleteAll(attrs);
  deleteAll(chars);
  deleteAll(fonts);
  lines = qrArrayClass<LineInfo>();
}

void TextBlock::CopyBlockNoFonts(const TextBlock* source) {
  // Copying from itself must stop here, because clearAll would delete the records about to be
  // read.
  if (!source || source == this) return;
  uniCode = source->uniCode;
  maxWidth = source->maxWidth;
  topBaseline = source->topBaseline;
  lockTopBaseline = source->lockTopBaseline;
  centerTextBlock = source->centerTextBlock;
  firstCharOffset = source->firstCharOffset;
  lastCenterOffset = source->lastCenterOffset;
  // The lists must be empty before records are added, since characters count attributes from 0:
  // with two old records left in front, index 0 would name an old one instead of the first copied
  // one.
  clearAll();
  const TorvaTextManager& manager = TorvaTextManager::shared();
  for (int i = 0; i < source->attrs.count; ++i) {
    TextAttr* copy = AddAttr(new TextAttr(*source->attrs.data[i]));
    // Looked up again by name, because the source's index may be a position in its own font list.
    copy->fontIndex = manager.GetIndexOfFontWithName(copy->fontName);
  }
  for (int i = 0; i < source->chars.count; ++i) AddChar(new TextChar(*source->chars.data[i]));
  lines = source->lines;
}

TextBlock& TextBlock::operator=(const TextBlock& source) {
  // Copying from itself would free what it copies.
  if (&source == this) return *this;
  CopyBlockNoFonts(&source);
  // The call above emptied the font list, so the copies land at the same positions as in the
  // source.
  for (int i = 0; i < source.fonts.count; ++i) {
    halvoren::Font* copy = AddFont(new halvoren::Font);
    *copy = *source.fonts.data[i];
  }
  return *this;
}

TextChar* TextBlock::AddChar(TextChar* c) {
  chars.add(c ? c : new TextChar);
  return chars.data[chars.count - 1];
}

TextAttr* TextBlock::AddAttr(TextAttr* a) {
  attrs.add(a ? a : new TextAttr);
  return attrs.data[attrs.count - 1];
}

halvoren::Font* TextBlock::AddFont(halvoren::Font* f) {
  fonts.add(f ? f : new halvoren::Font);
  return fonts.data[fonts.count - 1];
}

// Takes the position unchecked: a saved block lists its line starts before its characters, so a
// check against the character count would refuse them while reading.
void TextBlock::AddLineStart(int first) {
  LineInfo line;
  line.firstChar = first;
  lines.add(line);
}

TextAttr* TextBlock::GetGenuineAttrOf(int i) const {
  const TextChar* c = getChar(i);
  return c ? getAttr(c->attrIndex) : nullptr;
}

// Meaningful only while the attributes' font indices count in this block's own list; after a copy
// they count in the application's list.
halvoren::Font* TextBlock::fontOfChar(int i) const {
  const TextAttr* a = GetGenuineAttrOf(i);
  return a ? getFont(a->fontIndex) : nullptr;
}

// Does not look at lockTopBaseline, so a caller that honours the lock has to test it first.
void TextBlock::CalcTopBaseline() {
  if (chars.count == 0) {
    topBaseline = 0;
    return;
  }
  // Starts above any expected position so that the first character replaces it: y values 5, -3 and
  // 2 give -3.
  double top = 1e8;
  for (int i = 0; i < chars.count; ++i)
    if (chars.data[i]->y < top) top = chars.data[i]->y;
  topBaseline = top;
}

// Alignments 0, 0 give 1 and 2, 2 give 2, while 0, 2 and 1, 1 both give 0, as does an empty block.
int TextBlock::GetOverallAlignment() const {
  if (chars.count == 0) return 0;
  bool allLeft = true, allRight = true;
  for (int i = 0; i < chars.count; ++i) {
    const TextAttr* a = GetGenuineAttrOf(i);
    // A character without a valid attribute has no alignment in common.
    const int alignment = a ? a->alignment : -1;
    allLeft = allLeft && alignment == 0;
    allRight = allRight && alignment == 2;
  }
  return allLeft ? 1 : allRight ? 2 : 0;
}

// The name belongs to the last font, so the pointer must not be kept once the fonts are cleared or
// the block is assigned to.
const char* TextBlock::GetLastFontName() const { return fonts.count > 0 ? fonts.data[fonts.count - 1]->fFontName : ""; }

// Attributes keep their font indices, so fontOfChar returns null for each character until fonts
// are added again.
void TextBlock::ClearFonts() { deleteAll(fonts); }

void TextBlock::ClearMemoryOfSelf() {
  for (int i = 0; i < chars.count; ++i) chars.data[i]->origIndex = -1;
}

int TextBlock::saveState(CommandIO& io) const {
  SceneMember::saveState(io);
  io.writeLine("UniCode %d\n", uniCode ? 1 : 0);
  io.writeLine("MaxWidth %d\n", maxWidth);
  io.writeLine("TopBaseline %f\n", topBaseline);
  io.writeLine("LockTopBaseline %d\n", lockTopBaseline ? 1 : 0);
  io.writeLine("CenterTextBlock %d\n", centerTextBlock ? 1 : 0);
  io.writeLine("FirstCharOffset %f %f %f\n", firstCharOffset.x, firstCharOffset.y, firstCharOffset.z);
  io.writeLine("LastCenterOffset %f %f %f\n", lastCenterOffset.x, lastCenterOffset.y, lastCenterOffset.z);
  for (int i = 0; i < lines.count; ++i) io.writeLine("LineCharStart %d\n", lines.data[i].firstChar);
  // Each list is written in order, because beginCommand appends records as they are read and
  // positions must come out the same.
  for (int i = 0; i < attrs.count; ++i) attrs.data[i]->saveWrappedState(io);
  for (int i = 0; i < chars.count; ++i) chars.data[i]->saveWrappedState(io);
  for (int i = 0; i < fonts.count; ++i) fonts.data[i]->saveWrappedState(io);
  return 0;
}

int TextBlock::maxWidthCommand(CommandIO& io, CommandEnabler* object) {
  int width = 0;
  if (io.getInt(&width) != 0) return -1;
  // Loads the font menu as a side effect of this line, which saveState writes ahead of the
  // attribute records; a width that cannot be read loads nothing.
  TorvaTextManager::shared().LoadFontMenu(nullptr);
  asBlock(object)->maxWidth = width;
  return 0;
}

int TextBlock::lineCharStartCommand(CommandIO& io, CommandEnabler* object) {
  int first = 0;
  if (io.getInt(&first) != 0) return -1;
  asBlock(object)->AddLineStart(first);
  return 0;
}

// Shared by both offset keywords, with the member pointer choosing the field; reading into a local
// first keeps the old offset when the line is bad.
int TextBlock::offsetCommand(CommandIO& io, CommandEnabler* object, Vector3 TextBlock::*field) {
  Vector3 value;
  if (io.getVector(&value) != 0) return -1;
  asBlock(object)->*field = value;
  return 0;
}

int TextBlock::firstCharOffsetCommand(CommandIO& io, CommandEnabler* object) {
  return offsetCommand(io, object, &TextBlock::firstCharOffset);
}

int TextBlock::lastCenterOffsetCommand(CommandIO& io, CommandEnabler* object) {
  return offsetCommand(io, object, &TextBlock::lastCenterOffset);
}

int TextBlock::beginCommand(CommandIO& io, CommandEnabler* object) {
  char word[64];
  if (io.getToken(word, sizeof word) != 0) return -1;
  TextBlock* self = asBlock(object);
  if (std::strcmp(word, "TextChar") == 0) {
    TextChar* c = self->AddChar();
    // AddChar does not set the owner, so it is set here before the character's own lines are read.
    c->owner = self;
    io.stackPush(c);
  } else if (std::strcmp(word, "TextAttr") == 0) {
    io.stackPush(self->AddAttr());
  } else if (std::strcmp(word, "Font") == 0) {
    io.stackPush(self->AddFont());
  } else {
    // An unknown class pushes nothing and reports failure, leaving the block's lists as they were.
    return -1;
  }
  return 0;
}
