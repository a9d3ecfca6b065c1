#include "app/styles/TorvaStyle.h"

#include <cstring>

#include "app/api/VeskApi.h"
#include "app/api/VeskNames.h"
#include "app/undo/VeskUndo.h"
#include "app/styles/TorvaSwatchRecord.h"
#include "app/styles/TorvaThumbnailSkip.h"
#include "core/AFileSpec.h"
#include "core/CommandIO.h"
#include "scene/SceneX.h"

using swatchrecord::ThumbnailForm;

namespace {

uint64_t gSwatchesMade = 0;

}  // namespace

TorvaStyle::TorvaStyle(Scene* s) : scene(s), identity(++gSwatchesMade) {}

TorvaStyle::~TorvaStyle() = default;

// The records of this build carry no thumbnail.
int TorvaStyle::saveState(CommandIO&) const { return 0; }

const char* TorvaStyle::GetName() const { return tag.name(); }

bool TorvaStyle::RenameStyle(char* newName) {
  if (!newName) return false;
  char legal[SceneMember::kNameSize];
  std::strncpy(legal, newName, SceneMember::kMaxName);
  legal[SceneMember::kMaxName] = 0;
  AFileSpec::makeLegalFilename(legal);
  std::strcpy(newName, legal);

  SceneX* s = swatchrecord::AsSceneX(scene);
  if (!s || !legal[0] || VeskNameExists(s, legal, true)) return false;
  SceneMember* member = GetMember();
  if (!member) return false;
  VeskUndoAddRename(s, member->name(), legal);
  member->rename(legal);
  return true;
}

void TorvaStyle::SetNameTag(const NameTag& t, Scene* s) {
  tag = t;
  if (s) scene = s;
}

void TorvaStyle::SetBinPosition(int r, int c) {
  row = static_cast<short>(r);
  col = static_cast<short>(c);
  LockMember(r >= 0 && c >= 0);
}

void TorvaStyle::LockMember(bool on) const {
  SceneMember* member = GetMember();
  if (!member) return;
  member->locked = on;
  if (!on) VeskLockSpecialMembers(swatchrecord::AsSceneX(member->scene()));
}

int TorvaStyle::thumbnailSizeCommand(CommandIO& io, CommandEnabler* object) {
  auto* self = static_cast<TorvaStyle*>(object);
  int width = 0, height = 0;
  if (io.getInt(&width) != 0 || io.getInt(&height) != 0) {
    io.setErrorMsg("Swatch error: \"ThumbnailSize\" needs a width and a height.");
    return -1;
  }
  if (!swatchrecord::ThumbnailSizeAcceptable(width, height)) {
    io.setErrorMsg("Swatch error: a thumbnail of %d x %d cannot be read.", width, height);
    return -1;
  }
  self->thumbWidth = width;
  self->thumbHeight = height;
  // What the record had drawn is not kept: the swatch draws itself anew.
  self->renderingDirty = true;
  return 0;
}

int TorvaStyle::thumbnailBodyCommand(CommandIO& io, CommandEnabler* object, int form) {
  auto* self = static_cast<TorvaStyle*>(object);
  // Without an announced size there is no picture to read into.
  if (self->thumbWidth < 0) return 0;
  return swatchrecord::SkipThumbnail(io, static_cast<ThumbnailForm>(form), self->thumbWidth, self->thumbHeight,
                                     CommandIO::filePlatform == 1);
}

bool TorvaStyle::RegisterBaseCommands(CommandEnabler& prototype) {
  if (prototype.commandRegistry().numNames() > 0) return false;
  // A bin's order comes from its index file.
  prototype.registerCommand("BinPosition", [](CommandIO& io, CommandEnabler*) {
    int r = 0, c = 0;
    return io.getInt(&r) == 0 && io.getInt(&c) == 0 ? 0 : -1;
  });
  prototype.registerCommand("ThumbnailSize", thumbnailSizeCommand);
  prototype.registerCommand("Thumbnail", [](CommandIO& io, CommandEnabler* o) {
    return thumbnailBodyCommand(io, o, static_cast<int>(ThumbnailForm::kHexRows));
  });
  prototype.registerCommand("BinaryThumbnail", [](CommandIO& io, CommandEnabler* o) {
    return thumbnailBodyCommand(io, o, static_cast<int>(ThumbnailForm::kBinaryRows));
  });
  prototype.registerCommand("JPEGThumbnail", [](CommandIO& io, CommandEnabler* o) {
    return thumbnailBodyCommand(io, o, static_cast<int>(ThumbnailForm::kHexJPEG));
  });
  prototype.registerCommand("JPEGBinaryThumbnail", [](CommandIO& io, CommandEnabler* o) {
    return thumbnailBodyCommand(io, o, static_cast<int>(ThumbnailForm::kBinaryJPEG));
  });
  return true;
}
