#include "platform/files/ContentType.h"

#include <algorithm>
#include <cstring>

#include "platform/files/DataFork.h"

namespace platform {
namespace {

bool startsWith(const uint8_t* head, size_t size, size_t at, const char* text) {
  const size_t n = std::strlen(text);
  return size >= at + n && std::memcmp(head + at, text, n) == 0;
}

unsigned le16(const uint8_t* p) { return p[0] | (p[1] << 8); }

// Targa files have no mark: their header's fields must all hold values a
// Targa writer uses (which also keeps text files out: their second and
// third bytes are never 0 to 11).
bool looksLikeTarga(const uint8_t* h, size_t size) {
  if (size < 18) return false;
  const int mapType = h[1], imageType = h[2], mapBits = h[7], bits = h[16], descriptor = h[17];
  const bool knownType =
      imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 || imageType == 10 || imageType == 11;
  const bool mapped = imageType == 1 || imageType == 9;
  const bool knownBits = bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
  const bool mapFits =
      mapType == 1 ? (mapBits == 15 || mapBits == 16 || mapBits == 24 || mapBits == 32) : (mapType == 0 && !mapped);
  return knownType && knownBits && mapFits && le16(h + 12) > 0 && le16(h + 14) > 0 && (descriptor & 0xC0) == 0;
}

// A PICT file: 512 bytes of header, the picture's size and frame, then the
// version opcode of version 1 (0x1101) or 2 (0x0011 0x02FF).
bool looksLikePict(const uint8_t* h, size_t size) {
  if (size < 526) return false;
  const uint8_t* v = h + 522;
  return (v[0] == 0x11 && v[1] == 0x01) || (v[0] == 0x00 && v[1] == 0x11 && v[2] == 0x02 && v[3] == 0xFF);
}

}  // namespace

OSType contentTypeCode(const uint8_t* head, size_t size) {
  if (!head) return 0;
  if (size >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return FourCC("JPEG");
  if (startsWith(head, size, 0, "8BPS")) return FourCC("8BPS");
  if (startsWith(head, size, 0, "%PDF")) return FourCC("PDF ");
  if (startsWith(head, size, 0, "%!PS")) {
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(head, '\n', size));
    const std::string line(head, end ? end : head + size);
    return line.find("EPSF") != std::string::npos ? FourCC("EPSF") : FourCC("TEXT");
  }
  if (startsWith(head, size, 0, "RIFF") && startsWith(head, size, 8, "AVI ")) return FourCC("AVI ");
  if (startsWith(head, size, 0, "FORM") && (startsWith(head, size, 8, "LWOB") || startsWith(head, size, 8, "LWO2")))
    return FourCC("LWOB");
  for (const char* atom : {"ftyp", "moov", "mdat", "wide", "free", "skip", "pnot"})
    if (startsWith(head, size, 4, atom)) return FourCC("MooV");
  // 3D Studio: the main chunk (0x4D4D) whose first child is the version chunk (0x0002).
  if (size >= 8 && le16(head) == 0x4D4D && le16(head + 6) == 0x0002) return FourCC("3DS ");
  if (looksLikePict(head, size)) return FourCC("PICT");
  if (looksLikeTarga(head, size)) return FourCC("TPIC");
  return 0;
}

OSType contentTypeOfFile(const std::string& path) {
  DataFork file;
  if (file.open(path, DataFork::Access::Read) != noErr) return 0;
  uint8_t head[kContentHeadSize];
  int64_t count = sizeof head;
  file.read(head, &count);
  file.close();
  return contentTypeCode(head, size_t(std::max<int64_t>(count, 0)));
}

}  // namespace platform
