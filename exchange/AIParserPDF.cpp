// The PDF container of PDF-based artwork: from the cross-reference table
// to the catalogue, the first page, its Illustrator piece information and
// the private dictionary, whose private data streams hold the artwork in
// its PostScript-based form. A purpose-built reader, not a general one: it
// follows one chain of keys, reads one cross-reference subsection and
// understands one filter. Every read goes through one window of the file
// and stays inside the bytes the window holds.
#include <algorithm>
#include <cstring>

#include "core/Diagnostics.h"
#include "exchange/AIParser.h"

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == 0; }
bool isDelimiter(char c) { return isSpace(c) || std::strchr("()<>[]{}/%", c) != nullptr; }

constexpr long kObjectWindow = 2048;
// Numbers larger than this are no offsets, lengths or object numbers of a
// file this reader takes.
constexpr long kLargestNumber = 0x7fffffffL;

}  // namespace

bool AIParser::LoadPDFBuffer(long offset, long length) {
  if (windowOffset >= 0 && offset >= windowOffset && offset + length <= windowOffset + valid) {
    readPos = offset - windowOffset;
    return true;
  }
  if (offset < 0 || length <= 0 || offset >= fileSize) return false;
  length = std::min({length, kBufferCapacity, fileSize - offset});
  windowOffset = offset;
  readPos = 0;
  valid = 0;
  data[0] = 0;
  if (file->seekFilePosition(offset) != 0) return false;
  valid = std::max(0L, file->readData(data, length));
  data[valid] = 0;
  // A window that cannot be read whole is a damaged file, not a smaller window.
  return valid == length;
}

void AIParser::NextPDFLine() {
  while (readPos < valid && data[readPos] != '\r' && data[readPos] != '\n') ++readPos;
  while (readPos < valid && (data[readPos] == '\r' || data[readPos] == '\n')) ++readPos;
}

long AIParser::SearchPDFForString(const char* text, long maxChars, bool returnStart, bool move) {
  const long n = long(std::strlen(text));
  const long from = std::max(0L, readPos);
  const long limit = std::min(valid, from + std::max(0L, maxChars));
  for (long i = from; i + n <= limit; ++i) {
    if (std::memcmp(data + i, text, size_t(n)) != 0) continue;
    const long result = returnStart ? i : i + n;
    if (move) readPos = result;
    return result;
  }
  return -1;
}

bool AIParser::readWindowLong(long* value) {
  long p = std::max(0L, readPos);
  while (p < valid && isSpace(data[p])) ++p;
  bool negative = false;
  if (p < valid && (data[p] == '-' || data[p] == '+')) negative = data[p++] == '-';
  if (p >= valid || data[p] < '0' || data[p] > '9') return false;
  long v = 0;
  for (; p < valid && data[p] >= '0' && data[p] <= '9'; ++p) {
    v = v * 10 + (data[p] - '0');
    if (v > kLargestNumber) return false;
  }
  *value = negative ? -v : v;
  readPos = p;
  return true;
}

bool AIParser::readWindowToken(char* token, int size) {
  long p = std::max(0L, readPos);
  while (p < valid && isSpace(data[p])) ++p;
  int n = 0;
  if (p < valid && data[p] == '/') token[n++] = data[p++];
  for (; p < valid && !isDelimiter(data[p]); ++p) {
    if (n >= size - 1) return false;  // longer than any key this reader knows
    token[n++] = data[p];
  }
  token[n] = 0;
  readPos = p;
  return n > 0;
}

long AIParser::GetPDFObjectByNumber(long number, long generation) {
  // The one subsection read numbers its entries from its first object on.
  if (xref.count == 0 || number < xref.data[0].number || number - xref.data[0].number >= xref.count) return -1;
  const long i = number - xref.data[0].number;
  const XrefEntry& e = xref.data[i];
  if (e.generation != generation || e.offset <= 0 || e.offset >= fileSize) return -1;
  return LoadPDFBuffer(e.offset, std::min(kObjectWindow, fileSize - e.offset)) ? i : -1;
}

long AIParser::GetPDFObjectByString(const char* key, long maxChars) {
  if (SearchPDFForString(key, maxChars, false, true) < 0) return -1;
  long number, generation;
  if (!readWindowLong(&number) || !readWindowLong(&generation)) return -1;
  return GetPDFObjectByNumber(number, generation);
}

bool AIParser::ParsePDF() {
  constexpr long C = kBufferCapacity;
  fileSize = file->getFileSize();
  const long S = fileSize;
  if (!LoadPDFBuffer(std::max(0L, S - C), std::min(C, S))) return false;
  LoadPDFBuffer(std::max(0L, S - 32), std::min(32L, S));
  long xrefOffset;
  if (SearchPDFForString("startxref", 32, false, true) < 0) return false;
  NextPDFLine();
  if (!readWindowLong(&xrefOffset) || xrefOffset < 0 || xrefOffset >= S) return false;
  if (!readCrossReference(xrefOffset)) return false;

  long privateIndex;
  const bool found = findPrivateDictionary(&privateIndex) && readPrivateKeys(xref.data[privateIndex].offset);
  bool ready = found && streams.count > 0;
  for (int i = 0; ready && i < streams.count; ++i) ready = readStreamHeader(streams.data[i], S);
  xref.count = 0;
  xref.resize(0);
  if (!ready) return false;
  LoadPDFDataObject();
  return !dataError;
}

bool AIParser::readCrossReference(long xrefOffset) {
  constexpr long C = kBufferCapacity;
  const long S = fileSize;
  long base = xrefOffset;
  if (!LoadPDFBuffer(base, std::min(C, S - base))) return false;
  if (SearchPDFForString("xref", 5, true, false) < 0) {
    // An offset a little past the keyword is taken as meant for it.
    base = std::max(0L, xrefOffset - 64);
    if (!LoadPDFBuffer(base, std::min(C, S - base))) return false;
    if (SearchPDFForString("xref", xrefOffset - base + 5, true, true) < 0) return false;
  }
  NextPDFLine();
  long first, count;
  if (!readWindowLong(&first) || !readWindowLong(&count) || first < 0 || count <= 0) return false;
  // Every entry takes a line of at least six bytes ("0 0 n" and its end).
  if (count > (S - base) / 6 || first > kLargestNumber - count) {
    Diagnostics::report("Artwork \"%s\": the cross-reference table counts more entries than the file holds",
                        fileSpec.name);
    return false;
  }
  xref.count = 0;
  xref.resize(int(count));
  for (long i = 0; i < count; ++i) {
    if (valid - readPos < 32 && windowOffset + valid < S) {
      base = windowOffset + readPos;
      if (!LoadPDFBuffer(base, std::min(C, S - base))) return false;
    }
    NextPDFLine();
    XrefEntry e;
    e.number = first + i;
    if (!readWindowLong(&e.offset) || !readWindowLong(&e.generation)) return false;
    xref.add(e);
  }
  return true;
}

bool AIParser::findPrivateDictionary(long* privateIndex) {
  // The trailer follows the table: the window starts there.
  const long trailer = windowOffset + readPos;
  if (!LoadPDFBuffer(trailer, std::min(kBufferCapacity, fileSize - trailer))) return false;
  const long rest = std::min(kBufferCapacity, fileSize - (windowOffset + readPos));
  if (GetPDFObjectByString("Root", rest) < 0) return false;
  if (GetPDFObjectByString("Pages", 256) < 0) return false;
  const long kidsFrom = readPos;
  if (GetPDFObjectByString("Kids [", 256) < 0) {
    readPos = kidsFrom;
    if (GetPDFObjectByString("Kids[", 256) < 0) return false;
  }
  // A PDF that another program wrote carries no Illustrator data to read.
  if (GetPDFObjectByString("Illustrator", 2048) < 0) {
    noArtwork("a PDF without Illustrator data");
    return false;
  }
  *privateIndex = GetPDFObjectByString("Private", 1024);
  if (*privateIndex < 0) noArtwork("a PDF without Illustrator data (no private data)");
  return *privateIndex >= 0;
}

bool AIParser::readPrivateKeys(long dictOffset) {
  constexpr long C = kBufferCapacity;
  const char* key = "/AIPrivateData";
  const long keyLength = long(std::strlen(key));
  // The first private data key, window by window (overlapping by the key's length).
  long base = dictOffset;
  for (;;) {
    if (base >= fileSize || !LoadPDFBuffer(base, std::min(C, fileSize - base))) return false;
    if (SearchPDFForString(key, C, true, true) >= 0) break;
    if (windowOffset + valid >= fileSize) {
      noArtwork("a PDF without Illustrator data (no private data streams)");
      return false;
    }
    base += std::max(1L, valid - keyLength);
  }
  // Every private data key up to the end of the dictionary, in their order.
  streams.count = 0;
  for (;;) {
    if (valid - readPos < 101 && windowOffset + valid < fileSize) {
      base = windowOffset + readPos;
      if (!LoadPDFBuffer(base, std::min(C, fileSize - base))) return false;
    }
    char name[64];
    PrivateStream s;
    if (!readWindowToken(name, sizeof name) || !readWindowLong(&s.number) || !readWindowLong(&s.generation))
      return false;
    streams.add(s);
    // On to the next private data key, past any other key; ">" ends the dictionary.
    for (;;) {
      while (readPos < valid && data[readPos] != '/' && data[readPos] != '>') ++readPos;
      if (readPos >= valid) {
        if (windowOffset + valid >= fileSize) return true;
        base = windowOffset + readPos;
        if (!LoadPDFBuffer(base, std::min(C, fileSize - base))) return false;
        continue;
      }
      if (data[readPos] == '>') return true;
      if (valid - readPos < keyLength && windowOffset + valid < fileSize) {
        base = windowOffset + readPos;
        if (!LoadPDFBuffer(base, std::min(C, fileSize - base))) return false;
      }
      if (valid - readPos >= keyLength && !std::memcmp(data + readPos, key, size_t(keyLength))) break;
      ++readPos;
    }
  }
}

bool AIParser::readStreamHeader(PrivateStream& stream, long S) {
  if (GetPDFObjectByNumber(stream.number, stream.generation) < 0) return false;
  const long dictStart = SearchPDFForString("<<", kObjectWindow, true, true);
  const long streamKey = SearchPDFForString("stream", kObjectWindow, true, false);
  if (dictStart < 0 || streamKey < 0) return false;
  // The dictionary's keys are looked for between its start and "stream".
  const long dictEnd = streamKey;
  const long filterKey = SearchPDFForString("/Filter", dictEnd - dictStart, false, false);
  stream.compressed = filterKey >= 0;
  if (stream.compressed) {
    readPos = filterKey;
    while (readPos < dictEnd && isSpace(data[readPos])) ++readPos;
    const bool array = readPos < dictEnd && data[readPos] == '[';
    if (array) ++readPos;
    char name[32];
    bool flate = readWindowToken(name, sizeof name) && !std::strcmp(name, "/FlateDecode");
    if (flate && array) {
      while (readPos < dictEnd && isSpace(data[readPos])) ++readPos;
      flate = readPos < dictEnd && data[readPos] == ']';
    }
    if (!flate) {
      Diagnostics::report("Artwork \"%s\": a private data stream has a filter other than Flate", fileSpec.name);
      return false;
    }
    readPos = dictStart;
  }
  if (!streamLength(stream, dictEnd)) return false;
  if (stream.length < 0 || stream.offset + stream.length > S) {
    Diagnostics::report("Artwork \"%s\": a private data stream's length points past the end", fileSpec.name);
    return false;
  }
  return true;
}

bool AIParser::streamLength(PrivateStream& stream, long dictEnd) {
  const long dictStart = readPos;
  long key = -1;
  for (long from = dictStart;;) {
    readPos = from;
    key = SearchPDFForString("/Length", dictEnd - from, false, false);
    if (key < 0) return false;
    if (key >= valid || isDelimiter(data[key])) break;
    from = key;  // "/Length1" and the like are other keys
  }
  readPos = key;
  long length, generation = 0;
  bool reference = false;
  if (!readWindowLong(&length)) return false;
  const long afterLength = readPos;
  if (readWindowLong(&generation)) {
    while (readPos < dictEnd && isSpace(data[readPos])) ++readPos;
    reference = readPos < dictEnd && data[readPos] == 'R';
  }
  if (!reference) readPos = afterLength;
  // The data starts after "stream" and its one line end.
  readPos = dictEnd + 6;
  if (readPos < valid && data[readPos] == '\r') ++readPos;
  if (readPos < valid && data[readPos] == '\n') ++readPos;
  stream.offset = windowOffset + readPos;
  if (reference) {
    if (GetPDFObjectByNumber(length, generation) < 0) return false;
    if (SearchPDFForString("obj", 12, false, true) < 0 || !readWindowLong(&length)) return false;
  }
  stream.length = length;
  return true;
}
