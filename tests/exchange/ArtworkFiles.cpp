/*
 * Builds artwork files as byte strings in memory, so that a test can bend one detail and keep the
 * rest sound, and writes them to disk. The PostScript-based form is plain text around a body. For
 * the PDF-based form pdfFile lays out the list of objects and pdfOfObjects numbers them by
 * position and measures their offsets. References such as "5 0 R" are written as text beforehand,
 * so the order of the list must match them.
 */
#include "tests/exchange/ArtworkFiles.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "tests/support/TestPaths.h"

namespace artwork_test {

// The body must end with a line end, since %%PageTrailer follows it directly and would otherwise
// join its last line.
std::string postScriptFile(const std::string& body) {
  return "%!PS-Adobe-3.0\n%%Creator: Halvoren tests\n%%BoundingBox: 0 0 200 200\n%%EndComments\n"
         "%%BeginProlog\n%%EndProlog\n%%BeginSetup\n%%EndSetup\n" +
         body + "%%PageTrailer\ngsave annotatepage grestore showpage\n%%Trailer\n%%EOF\n";
}

namespace {

std::string deflate(const std::string& data) {
  // compressBound gives the largest size the result can have; compress2 then sets size to the
  // bytes really used, and the string is cut to that.
  uLongf size = compressBound(uLong(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                uLong(data.size()), 9) != Z_OK)
    throw std::runtime_error("compress2");
  out.resize(size);
  return out;
}

// The zlib form of data whose deflate stream begins with empty stored blocks
// (five bytes each) that inflate to nothing.
std::string deflateAfterEmptyBlocks(const std::string& data, int blocks) {
  // Negative window bits give a raw deflate stream without zlib's header and checksum, so the
  // empty blocks can go in front of it and both are added by hand below.
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
  std::string raw(deflateBound(&z, uLong(data.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = uInt(data.size());
  z.next_out = reinterpret_cast<Bytef*>(raw.data());
  z.avail_out = uInt(raw.size());
  // The string overload above hides zlib's function, which is found here through its z_stream
  // argument. One call is enough, as the buffer has the size deflateBound gave.
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
  raw.resize(z.total_out);
  deflateEnd(&z);
  std::string out = "\x78\x01";
  // The length 5 is needed because the block starts with zero bytes, where a plain literal would
  // end.
  for (int i = 0; i < blocks; ++i) out += std::string("\x00\x00\x00\xff\xff", 5);
  out += raw;
  // The checksum covers the data before compression, highest byte first; the empty blocks add
  // nothing to it.
  const uLong sum = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.data()), uInt(data.size()));
  for (int shift = 24; shift >= 0; shift -= 8) out += char((sum >> shift) & 0xff);
  return out;
}

}  // namespace

std::string pdfOfObjects(const std::vector<std::string>& objects, long startxrefShift) {
  std::string file = "%PDF-1.5\n%\xe2\xe3\xcf\xd3\n";
  std::vector<size_t> offsets;
  for (size_t k = 0; k < objects.size(); ++k) {
    offsets.push_back(file.size());
    file += std::to_string(k + 1) + " 0 obj\n" + objects[k] + "\nendobj\n";
  }
  const size_t xref = file.size();
  file += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char entry[32];
    // Cross-reference entries must be exactly 20 bytes, since readers find entry k by multiplying:
    // 10 digits, a blank, 5 digits, a blank, the letter, a blank and the line end.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    file += entry;
  }
  file += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
          std::to_string(long(xref) + startxrefShift) + "\n%%EOF\n";
  return file;
}

std::string pdfFile(const std::vector<std::string>& parts, const PdfOptions& options) {
  std::vector<std::string> objects;  // object k + 1 at index k
  const int n = int(parts.size());
  // Objects 1 to 6 are fixed, so stream i is object 7 + i and its length object 7 + n + i: two
  // parts give streams 7 and 8 and lengths 9 and 10.
  const int firstStream = 7;
  const int firstLength = firstStream + n;
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back(std::string("<< /Type /Pages /Kids") + (options.kidsWithoutBlank ? "[" : " [") +
                    "3 0 R] /Count 1 >>");
  objects.push_back(
      std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << >> "
                  "/Contents 4 0 R") +
      (options.pieceInfo ? " /LastModified (D:20260101000000Z) /PieceInfo << /Illustrator 5 0 R >>" : "") + " >>");
  const std::string page = "0 0 m 100 100 l S\n";
  objects.push_back("<< /Length " + std::to_string(page.size()) + " >>\nstream\n" + page + "endstream");
  objects.push_back("<< /LastModified (D:20260101000000Z) /Private 6 0 R >>");
  std::string keys = "<< /ContainerVersion 11 /CreatorVersion 24";
  for (int i = 0; i < n; ++i)
    keys +=
        " /AIPrivateData" + std::to_string(i + 1) + options.keySuffix + " " + std::to_string(firstStream + i) + " 0 R";
  keys += " /NumBlock " + std::to_string(n) + " /RoundtripVersion 17 >>";
  objects.push_back(keys);
  std::vector<size_t> lengths;
  for (int i = 0; i < n; ++i) {
    const std::string body = !options.compress     ? parts[i]
                             : options.emptyBlocks ? deflateAfterEmptyBlocks(parts[i], options.emptyBlocks)
                                                   : deflate(parts[i]);
    lengths.push_back(body.size());
    std::string dict = "<<";
    if (options.compress || options.filterOnStoredData) dict += std::string(" /Filter ") + options.filter;
    // Only the stated length moves, either in the dictionary or in the length object; the stream
    // keeps all its bytes.
    const long length = long(body.size()) + options.lengthDelta;
    lengths.back() = size_t(length);
    dict += " /Length ";
    dict += options.lengthByReference ? std::to_string(firstLength + i) + " 0 R" : std::to_string(length);
    objects.push_back(dict + " >>\nstream\n" + body + "\nendstream");
  }
  if (options.lengthByReference)
    for (int i = 0; i < n; ++i) objects.push_back(std::to_string(lengths[i]));

  return pdfOfObjects(objects, options.startxrefShift);
}

std::vector<std::string> splitInto(const std::string& data, int n) {
  std::vector<std::string> parts;
  // Rounding up keeps the count at n or below: 10 bytes in 3 parts go 4, 4, 2, while 4 bytes in 3
  // parts make only two of 2. Empty data gives no parts, and n must not be zero.
  const size_t step = data.size() / size_t(n) + 1;
  for (size_t at = 0; at < data.size(); at += step) parts.push_back(data.substr(at, step));
  return parts;
}

std::string writeScratch(const std::string& name, const std::string& bytes) {
  const std::string path = std::string(HALVOREN_TEST_TMP) + "/" + name;
  // The temporary stream closes at the end of the statement, so the file is complete when its path
  // is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  if (const char* seeds = std::getenv("HALVOREN_ARTWORK_SEEDS"))
    std::ofstream(std::string(seeds) + "/" + name, std::ios::binary) << bytes;
  return path;
}

}  // namespace artwork_test
