// PhotoshopFile: the flattened composite image of a Photoshop file (the
// image data section that follows the layers), 8 bits a channel, in RGB or
// greyscale, raw or RLE (PackBits) compressed, with the first extra channel
// taken as alpha when the file has one.
//
// Every length, count and size is checked against the file before it is
// used; anything else is refused with a message that says what is wrong.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PhotoshopImage {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;
  // width x height pixels of alpha, red, green, blue bytes, top row first;
  // alpha is 255 without an alpha channel.
  std::vector<uint8_t> argb;
};

// True with the image read; false with *error set (the image is then empty).
bool ReadPhotoshopFile(const std::string& path, PhotoshopImage* image, std::string* error);
// The same over bytes already in memory.
bool ReadPhotoshopBytes(const uint8_t* data, size_t size, PhotoshopImage* image, std::string* error);
// Whether the bytes begin with the Photoshop signature "8BPS".
bool IsPhotoshopSignature(const uint8_t* data, size_t size);
