/*
 * Assembles a PNG in memory: signature, IHDR, the extra chunks, one IDAT with the compressed rows,
 * then IEND. The header fields and rows are not checked against each other, so a test can ask for
 * a file that contradicts itself.
 */
#include "QuickDrawPngMaker.h"

#include <zlib.h>

namespace {

void be32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
  be32(out, uint32_t(body.size()));
  // The checksum covers type and body but not the length, so the start is noted after the length
  // is written.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  be32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

}  // namespace

std::vector<uint8_t> makePng(uint32_t w, uint32_t h, uint8_t depth, uint8_t colour, const std::vector<uint8_t>& rows,
                             const std::vector<std::pair<const char*, std::vector<uint8_t>>>& extra,
                             uint8_t interlace) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  be32(header, w);
  be32(header, h);
  header.insert(header.end(), {depth, colour, 0, 0, interlace});
  chunk(out, "IHDR", header);
  for (const auto& [type, body] : extra) chunk(out, type, body);
  uLongf size = compressBound(uLong(rows.size()));
  std::vector<uint8_t> packed(size);
  compress(packed.data(), &size, rows.data(), uLong(rows.size()));
  // compress has replaced the worst-case bound in size with the number of bytes it wrote.
  packed.resize(size);
  chunk(out, "IDAT", packed);
  chunk(out, "IEND", {});
  return out;
}
