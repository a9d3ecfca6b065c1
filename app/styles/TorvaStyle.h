// TorvaStyle: one swatch of a bin (a material, a light, a lighting style or
// an object style). A swatch names the scene member it stands for (the
// lighting style holds a small scene of lights of its own), keeps its cell
// in the bin and its selection state, and stores itself as a swatch record
// through the command stream: its swatch file, and its block in a library.
//
// A swatch keeps a thumbnail picture, written into its record as a JPEG
// stream and rebuilt when it is dirty. The thumbnails are rendered by the
// swatch panels, which install the renderer (SetThumbnailRenderer); without
// one (the programs that show no bins) a dirty thumbnail stays as it is.
#pragma once

#include <cstdint>

#include "core/CommandEnabler.h"
#include "core/NameTag.h"
#include "core/qrArrayClass.h"

class CommandIO;
class Scene;
class SceneMember;
class qrPicture;

class TorvaStyle : public CommandEnabler {
 public:
  // Bin cell values: a cell of the grid has both 0 or more.
  static constexpr int kNoCell = -1;     // in the bin's list, not shown
  static constexpr int kFirstFree = -2;  // to be placed at the first free cell

  explicit TorvaStyle(Scene* scene);
  ~TorvaStyle() override;
  TorvaStyle(const TorvaStyle&) = delete;
  TorvaStyle& operator=(const TorvaStyle&) = delete;

  // The base part of the record: the thumbnail lines, nothing without a
  // thumbnail.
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

  // The thumbnail at width x height: with -1 for either, the current one
  // as it is (none too); a clean one of that size as it is; else rebuilt.
  virtual qrPicture* GetRendering(int width, int height);
  // Adopts the picture (the current one is deleted); dirty exactly when
  // none is given.
  virtual void SetRendering(qrPicture* picture);
  // Rebuilds the thumbnail through the installed renderer: the previous one
  // is deleted; the new one (none without a renderer or a member) answered
  // and kept.
  virtual qrPicture* RecreateRendering(long width, long height);

  // What renders thumbnails: a new picture of width x height for the
  // swatch, or none. Installed once by the swatch panels.
  using ThumbnailRenderer = qrPicture* (*)(TorvaStyle& swatch, long width, long height);
  static void SetThumbnailRenderer(ThumbnailRenderer renderer);
  // The thumbnail the swatch holds, without any rebuilding.
  qrPicture* PeekRendering() const { return rendering; }

  // Whether the member lacks image files or members it needs (the cell
  // offers to repair it); light swatches never do.
  virtual bool HasMissingComponents() { return false; }
  // Empties the list, then adds the member's missing image files.
  virtual void GetMissingImageFiles(qrArrayClass<SceneMember*>& list) { list.count = 0; }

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
  // A copy of the source's thumbnail, clean (nothing without one).
  void CopyRenderingFrom(const TorvaStyle& source);

  Scene* scene = nullptr;
  NameTag tag;
  bool renderingDirty = true;
  qrPicture* rendering = nullptr;
  short row = kFirstFree;
  short col = kFirstFree;
  unsigned char selection = 0;

 private:
  static int thumbnailSizeCommand(CommandIO& io, CommandEnabler* object);
  static int thumbnailBodyCommand(CommandIO& io, CommandEnabler* object, int form);
  const uint64_t identity;
};
