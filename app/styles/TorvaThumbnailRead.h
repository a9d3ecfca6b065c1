// Reading the thumbnail of a swatch record. The data follows its keyword
// in one of four forms; every count is checked against the announced size
// and the data at hand, and what is kept grows only with the data read,
// never with what a count claims.
#pragma once

#include <vector>

class CommandIO;
class qrPicture;

namespace swatchrecord {

enum class ThumbnailForm {
  kHexRows,     // "Thumbnail": a line of hexadecimal digits per row
  kBinaryRows,  // "BinaryThumbnail": the rows raw
  kHexJPEG,     // "JPEGThumbnail": the digit count, then one line of digits
  kBinaryJPEG,  // "JPEGBinaryThumbnail": the byte count, then the raw stream
};

// Swatch thumbnails are cell pictures: no side is longer than this.
constexpr int kMaxThumbnailSide = 1024;

// Whether a "ThumbnailSize" of width x height may be read at all.
bool ThumbnailSizeAcceptable(int width, int height);

// Reads the body of one thumbnail form of a width x height picture (rows of
// 4 bytes a pixel from a file of this platform, else 3) into data: the
// JPEG stream's bytes or the rows' bytes, digits decoded. 0, or -1 with the
// stream's message set when the data is malformed or cut short.
int ReadThumbnailData(CommandIO& io, ThumbnailForm form, int width, int height, bool fourBytes,
                      std::vector<unsigned char>* data);

// Puts data read in that form into the picture (of the size the data was
// read for). False when it cannot: a JPEG stream that does not decode to
// the picture's size, or a picture without pixels.
bool FillThumbnail(qrPicture& picture, ThumbnailForm form, const std::vector<unsigned char>& data, bool fourBytes);

}  // namespace swatchrecord
