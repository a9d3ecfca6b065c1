// TorvaStyle: one swatch of a bin (a material, a light, a lighting style or
// an object style). A swatch names the scene member it stands for (the
// lighting style holds a small scene of lights of its own), keeps its cell
// in the bin and its selection state, and stores itself as a swatch record
// through the command stream: its swatch file, and its block in a library.
//
// The records here carry no thumbnail of their own: pictures and the
// editing operations of the Set-Up window come with the swatch panels. A
// record read from a file written with a thumbnail skips its picture.
#pragma once

#include <cstdint>

#include "core/CommandEnabler.h"
#include "core/NameTag.h"

class CommandIO;
class Scene;
class SceneMember;

class TorvaStyle : public CommandEnabler {
 public:
  // Bin cell values: a cell of the grid has both 0 or more.
  static constexpr int kNoCell = -1;     // in the bin's list, not shown
  static constexpr int kFirstFree = -2;  // to be placed at the first free cell

  explicit TorvaStyle(Scene* scene);
  ~TorvaStyle() override;
  TorvaStyle(const TorvaStyle&) = delete;
  TorvaStyle& operator=(const TorvaStyle&) = delete;

  // The base part of the record (thumbnail lines; none in this build).
  int saveState(CommandIO& io) const override;
  // The lines a kind writes after the base part and before its payload
  // scene (a description, flags); a library block that names its member
  // instead of carrying it writes these too.
  virtual void saveKindLines(CommandIO&) const {}

  virtual Scene* GetScene() const { return scene; }
  // The tag's live name (rename forwarding followed).
  virtual const char* GetName() const;
  // Renames the member the swatch stands for (the name made legal for a
  // file first, in place: newName holds a name buffer's SceneMember::kNameSize
  // bytes); false when the name is empty or taken or there is no member.
  // Records a rename step.
  virtual bool RenameStyle(char* newName);
  virtual NameTag& GetNameTag() { return tag; }
  // Assigns the tag; the scene changes only when one is given.
  virtual void SetNameTag(const NameTag& t, Scene* s);
  // 0 unselected, 1 main selection, 2 extra selection.
  virtual int GetSelectionState() const { return selection; }
  virtual int GetRow() const { return row; }
  virtual int GetCol() const { return col; }
  // Stores the cell; locks the member when both are 0 or more (a locked
  // member counts as used, so the scene keeps it), unlocks it otherwise.
  virtual void SetBinPosition(int r, int c);
  virtual void SetMainSelection() { selection = 1; }
  virtual void SetExtraSelection() { selection = 2; }
  virtual void SetUnselected() { selection = 0; }
  virtual void SetRenderingDirty(bool dirty) { renderingDirty = dirty; }
  bool IsRenderingDirty() const { return renderingDirty; }

  // The member the swatch stands for, looked up by its tag in its scene;
  // null when it is gone (and always for lighting styles).
  virtual SceneMember* GetMember() const = 0;

  // A number no other swatch of the process had: tells a swatch from one
  // made in its place (a replaced swatch's successor may take its address).
  uint64_t GetIdentity() const { return identity; }

 protected:
  // The keywords every swatch class reads ("BinPosition", the thumbnail
  // forms); each class registers them first in its own table. False (and
  // nothing done) when the class's table holds its keywords already.
  static bool RegisterBaseCommands(CommandEnabler& prototype);
  // Sets or clears the member's lock (nothing without a member). The
  // scene's special members stay locked whatever a swatch of them does.
  void LockMember(bool on) const;

  Scene* scene = nullptr;
  NameTag tag;
  bool renderingDirty = true;
  short row = kFirstFree;
  short col = kFirstFree;
  unsigned char selection = 0;

 private:
  // The thumbnail size a record announced ("ThumbnailSize"); -1 before one
  // is read. The pictures themselves are skipped, not kept.
  static int thumbnailSizeCommand(CommandIO& io, CommandEnabler* object);
  static int thumbnailBodyCommand(CommandIO& io, CommandEnabler* object, int form);
  int thumbWidth = -1;
  int thumbHeight = -1;
  const uint64_t identity;
};
