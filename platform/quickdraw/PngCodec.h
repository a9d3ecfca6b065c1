#pragma once
// PNG images in and out of pixel buffers: screen shots, reference images of
// the tests, and the picture resources. Written images are 8-bit RGB; read
// images may be any non-interlaced PNG (grey, RGB, palette, with or
// without alpha, 1 to 16 bits), their alpha landing in the unused byte.
// Every length, count and size in the file is checked before use.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/quickdraw/PixelBuffer.h"

namespace platform {

std::vector<uint8_t> encodePng(const PixelBuffer& pixels);
bool decodePng(const uint8_t* data, size_t size, PixelBuffer& out, std::string* error = nullptr);

// The file is written whole or not at all (through a temporary file).
bool writePngFile(const std::string& path, const PixelBuffer& pixels, std::string* error = nullptr);
bool readPngFile(const std::string& path, PixelBuffer& out, std::string* error = nullptr);
// Binary PPM (P6), for tools that want the simplest format.
bool writePpmFile(const std::string& path, const PixelBuffer& pixels, std::string* error = nullptr);

}  // namespace platform
