// Reading past the thumbnail of a swatch record. The records of this build
// keep no picture, but files written with one hold its data right after
// the keyword; every count is checked against the announced size and the
// data at hand, and nothing is allocated by what a count claims.
#pragma once

class CommandIO;

namespace swatchrecord {

enum class ThumbnailForm {
  kHexRows,     // "Thumbnail": a line of hexadecimal digits per row
  kBinaryRows,  // "BinaryThumbnail": the rows raw
  kHexJPEG,     // "JPEGThumbnail": the digit count, then one line of digits
  kBinaryJPEG,  // "JPEGBinaryThumbnail": the byte count, then the raw stream
};

// Whether a "ThumbnailSize" of width x height may be read at all.
bool ThumbnailSizeAcceptable(int width, int height);

// Reads the body of one thumbnail form of a width x height picture (rows of
// 4 bytes a pixel from a file of this platform, else 3). 0, or -1 with the
// stream's message set when the data is malformed or cut short.
int SkipThumbnail(CommandIO& io, ThumbnailForm form, int width, int height, bool fourBytes);

}  // namespace swatchrecord
