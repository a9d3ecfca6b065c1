/*
 * Loads the picture's PNG file whole and turns its bytes into a picture handle for the caller.
 */
#include "platform/resources/PictureResources.h"

#include <vector>

#include "platform/resources/DeliverableResources.h"

PicHandle GetPicture(short pictureID) {
  std::vector<uint8_t> png;
  if (!platform::readDeliverableResource(platform::makeResType("PICT"), pictureID, "png", png)) return nullptr;
  return NewPictureFromPNG(png.data(), png.size());
}
