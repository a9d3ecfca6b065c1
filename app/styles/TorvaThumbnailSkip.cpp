/*
 * Moves a stream past the picture data of a swatch record, checking the data on the way and
 * keeping none of it. SkipThumbnail sends the JPEG forms down a path that reads its length from
 * the stream, and the row forms down one that works the length out from width, height and pixel
 * size. Raw data and counted digits end in skipBytes, while digit rows are read as tokens.
 * ThumbnailSizeAcceptable has to be asked first, since SkipThumbnail does not test the size again.
 */
#include "app/styles/TorvaThumbnailSkip.h"

#include <cstring>
#include <vector>

#include "core/CommandIO.h"
#include "ui/toolkit/qrPicture.h"

namespace swatchrecord {

namespace {

bool isHexDigit(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool allHex(const unsigned char* p, long long n) {
  for (long long i = 0; i < n; ++i)
    if (!isHexDigit(p[i])) return false;
  return true;
}

int cutShort(CommandIO& io) {
  io.setErrorMsg("Swatch error: thumbnail data ends early at byte %d.", io.curPos());
  return -1;
}

// Reads n raw bytes through a buffer of bounded size; with hex, each byte
// must be a hexadecimal digit.
int skipBytes(CommandIO& io, long long n, bool hex) {
  constexpr long long kChunk = 1 << 16;
  // The buffer is capped at 65536 bytes however large n is, so 150000 bytes pass as 65536, 65536
  // and 18928.
  std::vector<unsigned char> chunk(static_cast<size_t>(n < kChunk ? n : kChunk));
  while (n > 0) {
    const int take = static_cast<int>(n < kChunk ? n : kChunk);
    if (io.getBuffer(chunk.data(), take) != 0) return cutShort(io);
    if (hex && !allHex(chunk.data(), take)) {
      io.setErrorMsg("Swatch error: bad thumbnail digits near byte %d.", io.curPos());
      return -1;
    }
    n -= take;
  }
  return 0;
}

int skipJPEG(CommandIO& io, bool binary, int width, int height) {
  int n = 0;
  if (io.getInt(&n) != 0) return cutShort(io);
  // Two digits make one byte, so the text form may count twice the byte limit, and an odd count is
  // refused below.
  const long long limit = qrPicture::JPEGBufferSize(width, height) * (binary ? 1 : 2);
  if (n < 1 || n > limit || (!binary && n % 2 != 0)) {
    io.setErrorMsg("Swatch error: thumbnail byte count %d does not fit a %d x %d picture.", n, width, height);
    return -1;
  }
  if (binary) return skipBytes(io, n, false);
  // The digits' line starts with its indentation.
  unsigned char first = ' ';
  do {
    if (io.getBuffer(&first, 1) != 0) return cutShort(io);
  } while (first == ' ');
  if (!isHexDigit(first)) {
    io.setErrorMsg("Swatch error: bad thumbnail digits near byte %d.", io.curPos());
    return -1;
  }
  // The loop above has already taken the first digit, so a count of 8 leaves 7 to read.
  return skipBytes(io, n - 1, true);
}

int skipRows(CommandIO& io, bool binary, int width, int height, bool fourBytes) {
  const long long rowBytes = static_cast<long long>(fourBytes ? 4 : 3) * width;
  if (binary) return skipBytes(io, rowBytes * height, false);
  // One token of two digits a byte per row; a spare byte shows a longer one.
  std::vector<char> token(static_cast<size_t>(2 * rowBytes + 2));
  for (int y = 0; y < height; ++y) {
    if (io.getToken(token.data(), static_cast<int>(token.size())) != 0) return cutShort(io);
    // The length test comes first, so allHex never reads past the end of a short token.
    if (static_cast<long long>(std::strlen(token.data())) != 2 * rowBytes ||
        !allHex(reinterpret_cast<const unsigned char*>(token.data()), 2 * rowBytes)) {
      io.setErrorMsg("Swatch error: thumbnail row %d is not %lld digits long.", y, 2 * rowBytes);
      return -1;
    }
  }
  return 0;
}

}  // namespace

bool ThumbnailSizeAcceptable(int width, int height) {
  // The product is taken in 64 bits, so it cannot wrap before the comparison. A zero side passes.
  return width >= 0 && height >= 0 && width <= qrPicture::kMaxSide && height <= qrPicture::kMaxSide &&
         static_cast<long long>(width) * height <= qrPicture::kMaxPixels;
}

int SkipThumbnail(CommandIO& io, ThumbnailForm form, int width, int height, bool fourBytes) {
  switch (form) {
    case ThumbnailForm::kBinaryJPEG: return skipJPEG(io, true, width, height);
    case ThumbnailForm::kHexJPEG: return skipJPEG(io, false, width, height);
    case ThumbnailForm::kBinaryRows: return skipRows(io, true, width, height, fourBytes);
    case ThumbnailForm::kHexRows: return skipRows(io, false, width, height, fourBytes);
  }
  return -1;
}

}  // namespace swatchrecord
