// ProfileT: the outline of one character of a 3D text block, already scaled
// and placed in the block's layout, stored point by point together with the
// block's name and the character's index.
#pragma once

#include "core/NameTag.h"
#include "scene/CachedProfile.h"

class TextBlock;
struct Vector2;

class ProfileT : public CachedProfile {
 public:
  // A curve of more points than this is refused when read.
  static constexpr int kMaxPoints = 1 << 20;

  ProfileT(Scene* scene, const char* name, TextBlock* block, int charIndex);
  // Takes the source's block reference as it is (the same registry entry),
  // character index, outline, polylines and last tolerance.
  ProfileT(Scene* scene, const char* name, const ProfileT* source);
  // As above, but the block is referred to by name in this scene.
  ProfileT(Scene* scene, const ProfileT* source, int mode);

  static void registerKind();

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "ProfileT"; }
  SceneMember* copyNamed(Scene* target) const override;

  // A block is referred to by its name in this scene; none names "unnamed".
  void setTextBlock(TextBlock* block);
  // The block the reference leads to after renames, or none.
  TextBlock* getTextBlock() const;
  const NameTag& textBlockTag() const { return textBlock; }
  int getCharIndex() const { return charIndex; }
  // Neither moves the time stamp: the caller advances it with forceRebuild.
  void setCharIndex(int index) { charIndex = index; }
  void setProfile(const InputProfile2& outline) { cache.outline() = outline; }

  // The builders behind the stored lines; each answers 0, or -1 when the
  // line does not fit the outline read so far (nothing changes then).
  int setInputProf(int n);
  int setCompCurve(bool closed, int n);
  int setCurve(int flags, int type, int n);
  int setPoint(int i, const Vector2& p);

  // Takes only outline, polylines and last tolerance: block and index stay.
  ProfileT& operator=(const ProfileT& source);
  // As operator=, and the outline shows the source's character again: the
  // block of that name in this scene and the source's index. Putting a
  // block's outlines back (undo) needs both, since deleting a character
  // renumbers the block's other outlines.
  void replaceRef(const ProfileT& source);

 private:
  void registerProfileTCommands();
  static int textBlockCommand(CommandIO& io, CommandEnabler* object);
  static int charIndexCommand(CommandIO& io, CommandEnabler* object);
  static int ipCommand(CommandIO& io, CommandEnabler* object);
  static int ccCommand(CommandIO& io, CommandEnabler* object);
  static int cCommand(CommandIO& io, CommandEnabler* object);
  static int pCommand(CommandIO& io, CommandEnabler* object);

  NameTag textBlock{&NameTag::defaultRegistry, "unnamed"};
  int charIndex = 0;
};
