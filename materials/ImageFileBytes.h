// Whole files in memory for the image readers, and the checked write of a
// finished block: every reader works on bytes it has, with lengths checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/AFileSpec.h"

class mm_MemPtr;

// The file's bytes; false when it cannot be opened or read whole. A file
// larger than maxBytes is refused (its image could not be held anyway).
bool readWholeFile(const AFileSpec& file, std::vector<uint8_t>* bytes, long long maxBytes = 1ll << 32);
// The same into a block that is not cleared first (a large file's pages are
// touched once, by the read); *size gets the file's length.
bool readWholeFile(const AFileSpec& file, mm_MemPtr* block, long* size, long long maxBytes = 1ll << 32);

// Writes the bytes as the file's whole new content with the Mac type and
// creator: beside the old file, renamed over it only when every byte and the
// close succeeded. 0, or -1 (the old file stays as it was).
int writeWholeFile(const AFileSpec& file, const void* data, size_t size, unsigned long type, unsigned long creator);

// A pixel count that a file's data could plausibly describe: nonzero sides,
// the product (in 64 bits) at most maxPixels.
bool plausibleSize(long long width, long long height, long long maxPixels);

constexpr unsigned long kCreatorPreview = 0x70727677;  // 'prvw'
