/*
 * Keeps a scene's record of an image file in step with the scene file and the disk. On loading,
 * the registered commands fill the record in turn: the location, then an empty picture of the
 * saved size, then the pixels that go into it. saveState writes the location and the thumbnail
 * back. checkValid later probes the disk, and the missing flag it leaves behind decides whether
 * the next call may search again. The record owns its thumbnail alone, so copies and assignments
 * duplicate the picture.
 */
#include "materials/ImageFile.h"

#include <cstring>
#include <vector>

#include "core/AFile.h"
#include "core/CommandIO.h"
#include "core/LocationLine.h"
#include "core/Registry.h"
#include "scene/MemberFactory.h"
#include "ui/toolkit/qrPicture.h"

namespace {

SceneMember* makeImageFile(Scene* scene, const char* name) { return new ImageFile(scene, name); }

// The cast is unchecked, so the handlers below may be registered for ImageFile objects only.
ImageFile* self(CommandEnabler* object) { return static_cast<ImageFile*>(object); }

// A duplicate of a picture at its own size, or none.
qrPicture* duplicate(qrPicture* picture) { return picture ? new qrPicture(picture, -1, -1) : nullptr; }

}  // namespace

// Called from a constructor body, the virtual registerAllCommands resolves to ImageFile's version,
// so the other constructors have to make the same call.
ImageFile::ImageFile(Scene* scene, const char* name) : SceneMember(scene, kImageFile, name) { registerAllCommands(); }

ImageFile::ImageFile(Scene* scene, const ImageFile* source, int mode)
    : SceneMember(scene, kImageFile, source, mode),
      location(source->location),
      thumbnail(duplicate(source->thumbnail.get())),
      missing(source->missing) {
  registerAllCommands();
}

ImageFile::ImageFile(Scene* scene, const char* name, const ImageFile* source)
    : SceneMember(scene, kImageFile, name),
      location(source->location),
      thumbnail(duplicate(source->thumbnail.get())),
      missing(source->missing) {
  registerAllCommands();
}

// Defined here because the header only declares qrPicture, and unique_ptr needs the full type to
// delete it.
ImageFile::~ImageFile() = default;

void ImageFile::registerKind() { MemberFactory::registerClass("ImageFile", "imageFile", makeImageFile); }

Registry& ImageFile::commandRegistry() const {
  // One table serves all ImageFile objects; it is built at the first call.
  static Registry commands(64);
  return commands;
}

void ImageFile::registerAllCommands() {
  SceneMember::registerAllCommands();
  registerCommand("image", imageCommand);
  registerCommand("ThumbnailSize", thumbnailSizeCommand);
  registerCommand("Thumbnail", thumbnailCommand);
  registerCommand("BinaryThumbnail", binaryThumbnailCommand);
  registerCommand("JPEGThumbnail", jpegThumbnailCommand);
  registerCommand("JPEGBinaryThumbnail", jpegBinaryThumbnailCommand);
  registerCommand("end", endCommand);
}

SceneMember* ImageFile::copyNamed(Scene* target) const { return new ImageFile(target, name(), this); }

int ImageFile::saveState(CommandIO& io) const {
  SceneMember::saveState(io);
  // The whole location: a path cut short would name another file.
  writeLocationLine(io, "image", location);
  if (thumbnail) thumbnail->SavePicture(io, CommandIO::saveMode == 0, true);
  return 0;
}

// Leaves the SceneMember part, such as the name, as it was.
ImageFile& ImageFile::operator=(const ImageFile& other) {
  if (this == &other) return *this;
  missing = other.missing;
  location = other.location;
  thumbnail.reset(duplicate(other.thumbnail.get()));
  return *this;
}

// Thumbnail and missing flag do not count, so two records of one file are equal even if only one
// is flagged.
bool ImageFile::operator==(const ImageFile& other) const { return location == other.location; }

void ImageFile::setThumbnail(qrPicture* picture, bool copy) {
  // The record may be handed its own thumbnail. For a copy the reset below would delete the source
  // before it is duplicated; for an adoption, release keeps the picture alive until it is stored
  // again.
  if (picture == thumbnail.get()) {
    if (copy) return;  // a copy of what is there already
    thumbnail.release();
  }
  thumbnail.reset();
  const bool usable = picture && picture->GetWidth() > 0 && picture->GetHeight() > 0 && picture->HasBuffer();
  if (!usable) {
    if (!copy) delete picture;  // adopted, but not worth keeping
    return;
  }
  thumbnail.reset(copy ? duplicate(picture) : picture);
}

// Does not touch the missing flag; checkValid sets that itself.
int ImageFile::makeInvalid() {
  thumbnail = std::make_unique<qrPicture>(kMissingMapPicture);
  return 0;
}

// The picture stays owned by this function: callers must not delete it, nor keep the pointer over
// another call while its width is below 1, since it is then replaced.
qrPicture* ImageFile::missingMapThumb() {
  static qrPicture* picture = nullptr;
  if (!picture || picture->GetWidth() < 1) {
    delete picture;
    picture = new qrPicture(kMissingMapPicture);
  }
  return picture;
}

bool ImageFile::isThumbMissingMap() const {
  qrPicture* mark = missingMapThumb();
  qrPicture* mine = thumbnail.get();
  if (!mine || mark->GetWidth() < 1 || !mine->HasBuffer() || !mark->HasBuffer()) return false;
  if (mine->GetWidth() != mark->GetWidth() || mine->GetHeight() != mark->GetHeight()) return false;
  mine->LockQrPixels();
  mark->LockQrPixels();
  bool same = true;
  for (long y = 0; y < mine->GetHeight() && same; ++y) {
    const unsigned char* a = mine->GetPtrToDIBBits(0, y);
    const unsigned char* b = mark->GetPtrToDIBBits(0, y);
    // Pixels are four bytes apart; byte 0 is left out of the comparison.
    for (long x = 0; x < mine->GetWidth() && same && a && b; ++x, a += 4, b += 4)
      same = a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
  }
  mark->UnlockQrPixels();
  mine->UnlockQrPixels();
  return same;
}

void ImageFile::loadThumbnail() {
  thumbnail = std::make_unique<qrPicture>(&location, kThumbWidth, kThumbHeight);
  if (thumbnail->GetWidth() < 1) thumbnail->LoadPicture(&location, kThumbWidth, kThumbHeight);
}

// Sets *changed only to true, after a successful search, so the caller has to clear it first.
int ImageFile::checkValid(MaterialServices::LocateFn locate, bool* changed, bool allowLocate) {
  if (location.name[0] == '|') return 0;  // a host-supplied image, not a file
  AFile file(&location);
  if (file.openFileRead(0) == 0) {
    file.closeFile();
    // The picture is tested as well as the flag: saveState adds the thumbnail but no line for the
    // flag, so a reloaded record may show the mark while missing is false.
    if (!missing && !isThumbMissingMap()) return 0;
    missing = false;
    loadThumbnail();
    return 0;
  }
  // The whole name goes to the search: a cut one could find another file.
  char fileName[AFileSpec::kNameSize];
  location.getFileName(fileName, AFileSpec::kNameSize - 1);
  thumbnail.reset();
  int result = -1;
  // A record already flagged is not searched for again, which spares repeated searches for the
  // same lost file.
  if (!missing && allowLocate && locate) {
    qrPicture* found = nullptr;
    result = locate(fileName, location, &found);
    if (result == 0) {
      // Takes over the picture the callback made. Without one, an empty picture is put in place
      // for LoadPicture to fill.
      thumbnail.reset(found ? found : new qrPicture());
      if (thumbnail->GetWidth() < 1) thumbnail->LoadPicture(&location, kThumbWidth, kThumbHeight);
      missing = false;
      if (changed) *changed = true;
      return 0;
    }
    delete found;
  }
  makeInvalid();
  missing = true;
  // Other failures of the search end as 0; the flag tells them apart from success.
  return result == -3 ? -3 : 0;
}

int ImageFile::readThumbnailBody(CommandIO& io, bool binary, bool jpeg) {
  if (!thumbnail) return binary ? -1 : 0;
  const bool fourBytes = CommandIO::filePlatform == 1;
  const long status =
      jpeg ? thumbnail->ReadJPEGPicture(io, binary, fourBytes) : thumbnail->ReadPicture(io, binary, fourBytes);
  if (status != 0) thumbnail.reset();
  // A body that failed to read also gives 0: the picture is dropped, but the command does not
  // count as failed.
  return 0;
}

int ImageFile::imageCommand(CommandIO& io, CommandEnabler* object) {
  std::vector<char> text(AFileSpec::kMaxDisplayableName);
  if (io.getToken(text.data(), int(text.size())) != 0) return -1;
  self(object)->location = AFileSpec(text.data(), true);
  return 0;
}

int ImageFile::thumbnailSizeCommand(CommandIO& io, CommandEnabler* object) {
  int w = 0, h = 0;
  // Both numbers are read before the old thumbnail is replaced, so a broken line leaves it alone.
  if (io.getInt(&w) != 0 || io.getInt(&h) != 0) return -1;
  self(object)->thumbnail = std::make_unique<qrPicture>(w, h, 24);
  return 0;
}

int ImageFile::thumbnailCommand(CommandIO& io, CommandEnabler* object) {
  return self(object)->readThumbnailBody(io, false, false);
}

int ImageFile::binaryThumbnailCommand(CommandIO& io, CommandEnabler* object) {
  return self(object)->readThumbnailBody(io, true, false);
}

int ImageFile::jpegThumbnailCommand(CommandIO& io, CommandEnabler* object) {
  return self(object)->readThumbnailBody(io, false, true);
}

int ImageFile::jpegBinaryThumbnailCommand(CommandIO& io, CommandEnabler* object) {
  return self(object)->readThumbnailBody(io, true, true);
}
