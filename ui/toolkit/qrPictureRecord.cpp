// Thumbnail records: a picture inside a command stream.
//
// "ThumbnailSize" width height, then one body: "Thumbnail" (a line of
// hexadecimal digits per row), "BinaryThumbnail" (raw rows), "JPEGThumbnail"
// (the digit count, then the compressed stream as one line of digits) or
// "JPEGBinaryThumbnail" (the byte count, then the raw stream). The owners
// read the keyword lines; these functions read and write the bodies.
// Every count is checked against the picture and the data at hand, so a
// record that lies fails instead of reading past its data.
#include <cstring>

#include "core/CommandIO.h"
#include "core/qrArrayClass.h"
#include "ui/toolkit/qrPicture.h"

namespace {

const char kHexDigits[] = "0123456789abcdef";

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes n digit pairs of digits into bytes; false at a non-digit.
bool decodeHex(const char* digits, long n, unsigned char* bytes) {
  for (long i = 0; i < n; ++i) {
    int hi = hexValue(digits[2 * i]), lo = hexValue(digits[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes[i] = static_cast<unsigned char>(hi << 4 | lo);
  }
  return true;
}

// One line of digits for n bytes, at the stream's indentation. Written raw
// so that no line buffer limits its length.
void writeHexLine(CommandIO& io, const unsigned char* bytes, long n) {
  const long indent = io.stackDepth();
  qrArrayClass<char> line;
  line.expandTo(static_cast<int32_t>(indent + 2 * n + 1));
  std::memset(line.data, ' ', indent);
  char* out = line.data + indent;
  for (long i = 0; i < n; ++i) {
    *out++ = kHexDigits[bytes[i] >> 4];
    *out++ = kHexDigits[bytes[i] & 15];
  }
  *out = '\n';
  io.writeBuffer(reinterpret_cast<unsigned char*>(line.data), line.count);
}

// Reads n bytes into data, growing it a chunk at a time as the bytes turn
// up, so that a count that lies costs no more memory than the data there.
bool readBytes(CommandIO& io, qrArrayClass<unsigned char>& data, int n) {
  constexpr int kChunk = 1 << 20;
  data.count = 0;
  while (data.count < n) {
    const int done = data.count;
    const int take = n - done < kChunk ? n - done : kChunk;
    data.expandTo(done + take);
    if (io.getBuffer(data.data + done, take) != 0) return false;
  }
  return true;
}

}  // namespace

long qrPicture::SavePicture(CommandIO& io, bool binary, bool jpeg) {
  if (m_Width < 1 || m_Height < 1) return -1;
  io.writeLine("ThumbnailSize %ld %ld", m_Width, m_Height);
  if (!m_Buffer) return -1;

  if (jpeg) {
    long long capacity = JPEGBufferSize(m_Width, m_Height);
    qrArrayClass<unsigned char> compressed;
    compressed.expandTo(static_cast<int32_t>(capacity));
    long size = static_cast<long>(capacity);
    if (CompressToJPEG(compressed.data, &size, 100) != 0) return -1;
    if (binary) {
      io.writeLine("JPEGBinaryThumbnail");
      io.writeLine("%ld", size);
      io.writeBuffer(compressed.data, static_cast<int>(size));
    } else {
      io.writeLine("JPEGThumbnail\n");
      io.writeLine("%ld", 2 * size);
      writeHexLine(io, compressed.data, size);
    }
    return 0;
  }

  LockQrPixels();
  io.writeLine(binary ? "BinaryThumbnail" : "Thumbnail\n");
  for (long y = 0; y < m_Height; ++y) {
    unsigned char* row = GetPtrToDIBBits(0, y);
    if (binary)
      io.writeBuffer(row, static_cast<int>(4 * m_Width));
    else
      writeHexLine(io, row, 4 * m_Width);
  }
  UnlockQrPixels();
  return 0;
}

long qrPicture::ReadPicture(CommandIO& io, bool binary, bool fourBytes) {
  if (m_Width < 1 || m_Height < 1 || !m_Buffer) return -1;
  const long pixelBytes = fourBytes ? 4 : 3;
  const long rowBytes = pixelBytes * m_Width;
  // A text row is one token of twice as many digits; one spare byte shows a
  // token that is longer than the row.
  const long tokenSize = 2 * rowBytes + 2;
  qrArrayClass<unsigned char> row;
  qrArrayClass<char> token;
  row.expandTo(static_cast<int32_t>(rowBytes));
  if (!binary) token.expandTo(static_cast<int32_t>(tokenSize));

  LockQrPixels();
  long status = 0;
  for (long y = 0; y < m_Height && status == 0; ++y) {
    if (binary) {
      if (io.getBuffer(row.data, static_cast<int>(rowBytes)) != 0) status = -1;
    } else {
      if (io.getToken(token.data, static_cast<int>(tokenSize)) != 0 ||
          static_cast<long>(strnlen(token.data, tokenSize)) != 2 * rowBytes ||
          !decodeHex(token.data, rowBytes, row.data))
        status = -1;
    }
    if (status != 0) break;
    unsigned char* to = GetPtrToDIBBits(0, y);
    if (fourBytes) {
      std::memcpy(to, row.data, rowBytes);
      continue;
    }
    // The other platform's rows: binary triples are blue, green, red; text
    // triples red, green, blue.
    for (long x = 0; x < m_Width; ++x) {
      const unsigned char* p = row.data + 3 * x;
      to[4 * x] = 0;
      to[4 * x + 1] = binary ? p[2] : p[0];
      to[4 * x + 2] = p[1];
      to[4 * x + 3] = binary ? p[0] : p[2];
    }
  }
  UnlockQrPixels();
  return status;
}

long qrPicture::ReadJPEGPicture(CommandIO& io, bool binary, bool) {
  if (m_Width < 1 || m_Height < 1 || !m_Buffer) return -1;
  int n = 0;
  if (io.getInt(&n) != 0 || n < 1) return -1;
  // No stream of this picture is longer than the bound its writer uses.
  const long long limit = JPEGBufferSize(m_Width, m_Height) * (binary ? 1 : 2);
  if (n > limit || (!binary && n % 2 != 0)) return -1;
  qrArrayClass<unsigned char> data;
  if (binary) {
    if (!readBytes(io, data, n)) return -1;
  } else {
    // Skip the line's indentation; its first other byte is the first digit.
    unsigned char first = ' ';
    do {
      if (io.getBuffer(&first, 1) != 0) return -1;
    } while (first == ' ');
    qrArrayClass<unsigned char> rest;
    if (!readBytes(io, rest, n - 1)) return -1;
    data.expandTo(n);
    data.data[0] = first;
    if (n > 1) std::memcpy(data.data + 1, rest.data, n - 1);
    if (!decodeHex(reinterpret_cast<const char*>(data.data), n / 2, data.data)) return -1;
    n /= 2;
  }
  return DecompressFromJPEG(data.data, n, true);
}
