// ImageFile: the scene member that stands for one image or movie file on
// disk: its location, a small thumbnail for the material panels and a
// missing flag. Image maps name it, so that several maps share one record
// and one thumbnail, and a moved file is searched for once for all of them.
// The image cache refuses files whose record is marked missing.
#pragma once

#include <memory>

#include "core/AFileSpec.h"
#include "scene/MaterialServices.h"
#include "scene/SceneMember.h"

class qrPicture;

class ImageFile : public SceneMember {
 public:
  static constexpr long kMissingMapPicture = 28092;
  static constexpr long kThumbWidth = 37;
  static constexpr long kThumbHeight = 32;

  ImageFile(Scene* scene, const char* name);
  // A copy of another scene's record under the member copy mode.
  ImageFile(Scene* scene, const ImageFile* source, int mode);
  // A copy under a given name.
  ImageFile(Scene* scene, const char* name, const ImageFile* source);
  ~ImageFile() override;

  static void registerKind();

  int saveState(CommandIO& io) const override;
  Registry& commandRegistry() const override;
  const char* className() const override { return "ImageFile"; }
  int memberType() const override { return kImageFile; }
  void determineUsed() override { used = true; }
  void registerAllCommands() override;
  SceneMember* copyNamed(Scene* target) const override;

  // Missing flag, location and a duplicate of the thumbnail.
  ImageFile& operator=(const ImageFile& other);
  void replaceRef(const ImageFile& other) { *this = other; }
  // The same location (name, volume and folder).
  bool operator==(const ImageFile& other) const;

  const AFileSpec& getFSpec() const { return location; }
  AFileSpec& getFSpec() { return location; }
  // Sets the location; thumbnail and missing flag stay.
  void setFSpec(const AFileSpec& file) { location = file; }
  qrPicture* getThumbnail() const { return thumbnail.get(); }
  // A picture with pixels becomes the thumbnail (duplicated when copy is
  // set, adopted otherwise); anything else leaves the record without one.
  void setThumbnail(qrPicture* picture, bool copy);
  // The thumbnail becomes a fresh missing-map picture; 0.
  int makeInvalid();
  // Whether the thumbnail shows the missing-map picture (colour bytes only).
  bool isThumbMissingMap() const;
  // Brings the missing flag and the thumbnail in line with the disk; 0, or
  // -3 passed through from the locate callback.
  int checkValid(MaterialServices::LocateFn locate, bool* changed, bool allowLocate);

  // The thumbnail record's body after a "ThumbnailSize" line: 0, or -1 for
  // binary data without a picture to take it (its length is unknown). A
  // body that fails to read leaves the record without a thumbnail.
  int readThumbnailBody(CommandIO& io, bool binary, bool jpeg);

  bool isMissing() const { return missing; }
  void setMissing(bool m) { missing = m; }

  // The missing-map picture, made once (while the resource cannot be had,
  // it is tried again at the next call).
  static qrPicture* missingMapThumb();

 private:
  static int imageCommand(CommandIO& io, CommandEnabler* object);
  static int thumbnailSizeCommand(CommandIO& io, CommandEnabler* object);
  static int thumbnailCommand(CommandIO& io, CommandEnabler* object);
  static int binaryThumbnailCommand(CommandIO& io, CommandEnabler* object);
  static int jpegThumbnailCommand(CommandIO& io, CommandEnabler* object);
  static int jpegBinaryThumbnailCommand(CommandIO& io, CommandEnabler* object);
  // A new thumbnail made from the file at thumbnail size.
  void loadThumbnail();

  AFileSpec location;
  std::unique_ptr<qrPicture> thumbnail;
  bool missing = false;
};
