/*
 * Reads thumbnail data from a record stream in two stages. ReadThumbnailData picks a reader by
 * form and gathers plain bytes in a vector, decoding hexadecimal digits on the way; FillThumbnail
 * then decompresses those bytes as JPEG or spreads them over the picture's four-byte pixels. Both
 * stages must be given the same form and fourBytes value, because the vector records neither.
 * Sizes should pass ThumbnailSizeAcceptable first, since the readers do not test for negative
 * sides.
 */
#include "app/styles/TorvaThumbnailRead.h"

#include <cstring>

#include "core/CommandIO.h"
#include "ui/toolkit/qrPicture.h"

namespace swatchrecord {

namespace {

// Both letter cases count, so 'b' and 'B' give 11. Failure is -1 because 0 is a valid digit.
int hexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int cutShort(CommandIO& io) {
  io.setErrorMsg("Swatch error: thumbnail data ends early at byte %d.", io.curPos());
  return -1;
}

int badDigits(CommandIO& io) {
  io.setErrorMsg("Swatch error: bad thumbnail digits near byte %d.", io.curPos());
  return -1;
}

// Appends n bytes read through a buffer of bounded size; with hex, the
// bytes are digits, two a byte, and the decoded bytes are appended.
// A digit left over from a chunk waits in *pending (-1 for none).
int readBytes(CommandIO& io, long long n, bool hex, std::vector<unsigned char>* out, int* pending) {
  constexpr long long kChunk = 1 << 16;
  // The buffer holds at most 65536 bytes whatever n says: a count of 1000000 over a short stream
  // fails in getBuffer before `out` grows to match it.
  std::vector<unsigned char> chunk(static_cast<size_t>(n < kChunk ? n : kChunk));
  while (n > 0) {
    const int take = static_cast<int>(n < kChunk ? n : kChunk);
    if (io.getBuffer(chunk.data(), take) != 0) return cutShort(io);
    for (int i = 0; i < take; ++i) {
      if (!hex) {
        out->push_back(chunk[i]);
        continue;
      }
      const int v = hexValue(chunk[i]);
      if (v < 0) return badDigits(io);
      // The first digit of a pair waits here and the second completes the byte: 'a' then '3' gives
      // 10 << 4 | 3 = 163. Keeping it outside the loop lets a pair straddle two chunks.
      if (*pending < 0) {
        *pending = v;
      } else {
        out->push_back(static_cast<unsigned char>(*pending << 4 | v));
        *pending = -1;
      }
    }
    n -= take;
  }
  return 0;
}

int readJPEG(CommandIO& io, bool binary, int width, int height, std::vector<unsigned char>* data) {
  int n = 0;
  if (io.getInt(&n) != 0) return cutShort(io);
  const long long limit = qrPicture::JPEGBufferSize(width, height) * (binary ? 1 : 2);
  // For digits n counts characters, hence the doubled limit. An odd count is refused because its
  // last digit would stay in `pending` and be lost without an error.
  if (n < 1 || n > limit || (!binary && n % 2 != 0)) {
    io.setErrorMsg("Swatch error: thumbnail byte count %d does not fit a %d x %d picture.", n, width, height);
    return -1;
  }
  int pending = -1;
  if (binary) return readBytes(io, n, false, data, &pending);
  // The digits' line starts with its indentation.
  unsigned char first = ' ';
  do {
    // Read byte by byte so that nothing beyond the first digit is consumed. Only spaces are
    // skipped, and they do not count towards n; a tab or line break here is reported as a bad
    // digit.
    if (io.getBuffer(&first, 1) != 0) return cutShort(io);
  } while (first == ' ');
  pending = hexValue(first);
  if (pending < 0) return badDigits(io);
  // The first digit is already in `pending`, so with n = 6 five more are read and three bytes come
  // out.
  return readBytes(io, n - 1, true, data, &pending);
}

int readRows(CommandIO& io, bool binary, int width, int height, bool fourBytes, std::vector<unsigned char>* data) {
  // Widened before multiplying, so the row and picture sizes are computed in long long. A row 64
  // pixels wide at 3 bytes takes 192 bytes, or 384 digits.
  const long long rowBytes = static_cast<long long>(fourBytes ? 4 : 3) * width;
  int pending = -1;
  if (binary) return readBytes(io, rowBytes * height, false, data, &pending);
  // One token of two digits a byte per row; a spare byte shows a longer one.
  std::vector<char> token(static_cast<size_t>(2 * rowBytes + 2));
  for (int y = 0; y < height; ++y) {
    if (io.getToken(token.data(), static_cast<int>(token.size())) != 0) return cutShort(io);
    const size_t length = std::strlen(token.data());
    bool digits = static_cast<long long>(length) == 2 * rowBytes;
    for (size_t i = 0; digits && i < length; i += 2) {
      const int hi = hexValue(token[i]), lo = hexValue(token[i + 1]);
      // A character that is not a digit ends the row's loop and takes the same error as a wrong
      // length. Bytes already appended stay in `data`, so its content is usable only after a 0
      // return.
      digits = hi >= 0 && lo >= 0;
      if (digits) data->push_back(static_cast<unsigned char>(hi << 4 | lo));
    }
    if (!digits) {
      io.setErrorMsg("Swatch error: thumbnail row %d is not %lld digits long.", y, 2 * rowBytes);
      return -1;
    }
  }
  return 0;
}

}  // namespace

bool ThumbnailSizeAcceptable(int width, int height) {
  // Zero sides pass here, although FillThumbnail later refuses a picture with a side below 1.
  return width >= 0 && height >= 0 && width <= kMaxThumbnailSide && height <= kMaxThumbnailSide;
}

int ReadThumbnailData(CommandIO& io, ThumbnailForm form, int width, int height, bool fourBytes,
                      std::vector<unsigned char>* data) {
  data->clear();
  switch (form) {
    case ThumbnailForm::kBinaryJPEG: return readJPEG(io, true, width, height, data);
    case ThumbnailForm::kHexJPEG: return readJPEG(io, false, width, height, data);
    case ThumbnailForm::kBinaryRows: return readRows(io, true, width, height, fourBytes, data);
    case ThumbnailForm::kHexRows: return readRows(io, false, width, height, fourBytes, data);
  }
  return -1;
}

bool FillThumbnail(qrPicture& picture, ThumbnailForm form, const std::vector<unsigned char>& data, bool fourBytes) {
  const long width = picture.GetWidth(), height = picture.GetHeight();
  if (width < 1 || height < 1 || !picture.HasBuffer()) return false;
  if (form == ThumbnailForm::kBinaryJPEG || form == ThumbnailForm::kHexJPEG)
    return picture.DecompressFromJPEG(data.data(), static_cast<long>(data.size()), true) == 0;
  const bool binary = form == ThumbnailForm::kBinaryRows;
  const long pixelBytes = fourBytes ? 4 : 3;
  // The exact match keeps the row pointers below inside the data. It is tested before locking, so
  // the early return needs no unlock.
  if (static_cast<long long>(data.size()) != pixelBytes * width * height) return false;
  picture.LockQrPixels();
  for (long y = 0; y < height; ++y) {
    const unsigned char* row = data.data() + y * pixelBytes * width;
    // Each row's address is asked of the picture, so the loop assumes nothing about how rows are
    // ordered or padded in memory.
    unsigned char* to = picture.GetPtrToDIBBits(0, y);
    for (long x = 0; x < width; ++x) {
      const unsigned char* p = row + pixelBytes * x;
      if (fourBytes) {
        std::memcpy(to + 4 * x, p, 4);
        continue;
      }
      // The other platform's rows: binary triples are blue, green, red;
      // text triples red, green, blue.
      to[4 * x] = 0;
      // Pixels are stored as 0, red, green, blue. The triple 10, 20, 30 becomes 0, 30, 20, 10 from
      // binary rows and 0, 10, 20, 30 from text rows.
      to[4 * x + 1] = binary ? p[2] : p[0];
      to[4 * x + 2] = p[1];
      to[4 * x + 3] = binary ? p[0] : p[2];
    }
  }
  picture.UnlockQrPixels();
  return true;
}

}  // namespace swatchrecord
