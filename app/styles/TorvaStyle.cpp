/*
 * Keeps a swatch's thumbnail, name and bin cell in step with the scene member it stands for, and
 * moves the thumbnail through the command stream. Writing compresses the held picture to JPEG.
 * Reading takes two steps, a size command that creates the picture and then a body command that
 * fills it, so the size has to come first. The picture is owned by the swatch and shares its life
 * with a dirty flag, which decides whether a request is answered from the held picture or by the
 * installed renderer.
 */
#include "app/styles/TorvaStyle.h"

#include <cstring>
#include <new>
#include <vector>

#include "app/api/VeskApi.h"
#include "app/api/VeskNames.h"
#include "app/undo/VeskUndo.h"
#include "app/styles/TorvaSwatchRecord.h"
#include "app/styles/TorvaThumbnailRead.h"
#include "core/AFileSpec.h"
#include "core/CommandIO.h"
#include "core/Failure.h"
#include "scene/SceneX.h"
#include "ui/toolkit/qrPicture.h"

using swatchrecord::ThumbnailForm;

namespace {

uint64_t gSwatchesMade = 0;
TorvaStyle::ThumbnailRenderer gRenderer = nullptr;

}  // namespace

// The counter is raised before it is read, so the first swatch gets 1 and 0 is never handed out at
// the start.
TorvaStyle::TorvaStyle(Scene* s) : scene(s), identity(++gSwatchesMade) {}

TorvaStyle::~TorvaStyle() { delete rendering; }

int TorvaStyle::saveState(CommandIO& io) const {
  if (!rendering || rendering->GetWidth() < 1 || rendering->GetHeight() < 1 || !rendering->HasBuffer()) return 0;
  const long width = rendering->GetWidth(), height = rendering->GetHeight();
  // Compression runs before the first line is written, so a failure leaves no half thumbnail in
  // the record and still answers 0. size goes in as the buffer's capacity and is written below as
  // the stream's length.
  std::vector<unsigned char> compressed(static_cast<size_t>(qrPicture::JPEGBufferSize(width, height)));
  long size = static_cast<long>(compressed.size());
  if (rendering->CompressToJPEG(compressed.data(), &size, 100) != 0) return 0;
  // The size line carries its own line break: an empty line follows.
  io.writeLine("ThumbnailSize %ld %ld\n", width, height);
  io.writeLine("JPEGBinaryThumbnail");
  io.writeLine("%ld", size);
  io.writeBuffer(compressed.data(), static_cast<int>(size));
  return 0;
}

void TorvaStyle::SetThumbnailRenderer(ThumbnailRenderer renderer) { gRenderer = renderer; }

qrPicture* TorvaStyle::GetRendering(int width, int height) {
  if (width == -1 || height == -1) return rendering;
  // A 64 x 64 picture asked for at 64 x 64 is reused while clean; asked for at 32 x 32 it is
  // rendered again.
  if (rendering && !renderingDirty && rendering->GetWidth() == width && rendering->GetHeight() == height)
    return rendering;
  rendering = RecreateRendering(width, height);
  return rendering;
}

void TorvaStyle::SetRendering(qrPicture* picture) {
  // Handing back the picture already held must not delete it, since it is kept on the next line.
  if (picture != rendering) delete rendering;
  rendering = picture;
  renderingDirty = picture == nullptr;
}

qrPicture* TorvaStyle::RecreateRendering(long width, long height) {
  // The old picture goes even when nothing can be rendered. Clearing the pointer before the
  // renderer runs keeps the destructor from deleting it twice should the renderer throw.
  delete rendering;
  rendering = nullptr;
  if (!gRenderer || width < 1 || height < 1) return nullptr;
  rendering = gRenderer(*this, width, height);
  if (rendering) renderingDirty = false;
  return rendering;
}

void TorvaStyle::CopyRenderingFrom(const TorvaStyle& source) {
  if (!source.rendering) return;
  auto* copy = new (std::nothrow) qrPicture();
  if (!copy) throw Failure::allocation("swatch thumbnail");
  *copy = *source.rendering;
  // Deletes the swatch's own picture only now that the copy is complete, and marks the swatch
  // clean.
  SetRendering(copy);
}

const char* TorvaStyle::GetName() const { return tag.name(); }

bool TorvaStyle::RenameStyle(char* newName) {
  if (!newName) return false;
  char legal[SceneMember::kNameSize];
  std::strncpy(legal, newName, SceneMember::kMaxName);
  // strncpy leaves no terminator when the name fills all kMaxName characters.
  legal[SceneMember::kMaxName] = 0;
  AFileSpec::makeLegalFilename(legal);
  // The caller sees the legal name even when the rename is then refused.
  std::strcpy(newName, legal);

  SceneX* s = swatchrecord::AsSceneX(scene);
  if (!s || !legal[0] || VeskNameExists(s, legal, true)) return false;
  SceneMember* member = GetMember();
  if (!member) return false;
  // The undo step needs the old name, so it is recorded before the member changes.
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
  // Cell (0, 3) locks the member; (-1, -1) and (-2, -2) unlock it.
  LockMember(r >= 0 && c >= 0);
}

void TorvaStyle::LockMember(bool on) const {
  SceneMember* member = GetMember();
  if (!member) return;
  member->locked = on;
  // The member just unlocked may be a special one, so the scene's special members are locked
  // again.
  if (!on) VeskLockSpecialMembers(swatchrecord::AsSceneX(member->scene()));
}

int TorvaStyle::thumbnailSizeCommand(CommandIO& io, CommandEnabler* object) {
  auto* self = static_cast<TorvaStyle*>(object);
  int width = 0, height = 0;
  if (io.getInt(&width) != 0 || io.getInt(&height) != 0) {
    io.setErrorMsg("Swatch error: \"ThumbnailSize\" needs a width and a height.");
    return -1;
  }
  // The size comes from the stream, so it is checked before a picture is allocated from it.
  if (!swatchrecord::ThumbnailSizeAcceptable(width, height)) {
    io.setErrorMsg("Swatch error: a thumbnail of %d x %d cannot be read.", width, height);
    return -1;
  }
  auto* picture = new (std::nothrow) qrPicture(width, height, 0);
  if (!picture) throw Failure::allocation("swatch thumbnail");
  self->SetRendering(picture);
  return 0;
}

int TorvaStyle::thumbnailBodyCommand(CommandIO& io, CommandEnabler* object, int form) {
  auto* self = static_cast<TorvaStyle*>(object);
  // Without an announced size there is no picture to read into.
  if (!self->rendering) return 0;
  const auto kind = static_cast<ThumbnailForm>(form);
  const bool fourBytes = CommandIO::filePlatform == 1;
  std::vector<unsigned char> data;
  // Data that cannot be read fails the command, while data that reads but does not fill the
  // picture only drops the thumbnail and answers 0.
  if (swatchrecord::ReadThumbnailData(io, kind, static_cast<int>(self->rendering->GetWidth()),
                                      static_cast<int>(self->rendering->GetHeight()), fourBytes, &data) != 0)
    return -1;
  // A picture that does not read is drawn anew when next shown.
  if (!swatchrecord::FillThumbnail(*self->rendering, kind, data, fourBytes)) self->SetRendering(nullptr);
  return 0;
}

bool TorvaStyle::RegisterBaseCommands(CommandEnabler& prototype) {
  // Any keyword already in the table stops the registration, so a class has to call this before
  // adding its own.
  if (prototype.commandRegistry().numNames() > 0) return false;
  // A bin's order comes from its index file.
  prototype.registerCommand("BinPosition", [](CommandIO& io, CommandEnabler*) {
    // Both numbers are consumed but not stored; a missing one fails the command.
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
  // The one form saveState writes; the other three are only read.
  prototype.registerCommand("JPEGBinaryThumbnail", [](CommandIO& io, CommandEnabler* o) {
    return thumbnailBodyCommand(io, o, static_cast<int>(ThumbnailForm::kBinaryJPEG));
  });
  return true;
}
