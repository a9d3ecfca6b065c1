#include "platform/fonts/Type1Program.h"

#include <cstring>

#include "platform/fonts/FontFileBytes.h"

namespace platform {

namespace {

bool isSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == 0; }
bool isHex(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Two digits a byte, a line break after every 32 bytes and at the end,
// appended a line at a time (callers reserve the room first).
void appendHex(std::string& out, const uint8_t* data, size_t n) {
  static const char kDigits[] = "0123456789abcdef";
  char line[65];
  for (size_t i = 0; i < n; i += 32) {
    const size_t row = n - i < 32 ? n - i : 32;
    char* p = line;
    for (size_t k = 0; k < row; ++k) {
      *p++ = kDigits[data[i + k] >> 4];
      *p++ = kDigits[data[i + k] & 15];
    }
    if (row == 32) *p++ = '\n';
    out.append(line, size_t(p - line));
  }
  out += '\n';
}

// Room for the text form of `bytes` bytes of which up to `binary` turn to
// hexadecimal.
size_t textRoom(size_t bytes, size_t binary) { return bytes + binary + binary / 32 + 2; }

// .pfb: segments of 0x80, a kind (1 text, 2 binary, 3 end) and a
// little-endian 32-bit length.
bool fromSegments(const std::vector<uint8_t>& b, std::string& text, std::string& error) {
  text.reserve(textRoom(b.size(), b.size()));
  size_t pos = 0;
  while (pos < b.size()) {
    if (b[pos] != 0x80 || pos + 2 > b.size()) {
      error = "Invalid Type 1 segment marker.";
      return false;
    }
    const uint8_t kind = b[pos + 1];
    if (kind == 3) return true;
    if (pos + 6 > b.size()) {
      error = "Type 1 segment header is truncated.";
      return false;
    }
    const uint64_t length = uint64_t(b[pos + 2]) | (uint64_t(b[pos + 3]) << 8) | (uint64_t(b[pos + 4]) << 16) |
                            (uint64_t(b[pos + 5]) << 24);
    pos += 6;
    if (length > b.size() - pos) {
      error = "Type 1 segment runs past the end of the file.";
      return false;
    }
    if (kind == 1)
      text.append(reinterpret_cast<const char*>(b.data() + pos), size_t(length));
    else if (kind == 2)
      appendHex(text, b.data() + pos, size_t(length));
    else {
      error = "Unknown Type 1 segment kind.";
      return false;
    }
    pos += size_t(length);
  }
  return true;
}

// Where the binary eexec part of a PostScript-form font ends: the trailer of
// zeros and cleartomark that closes the font.
size_t binaryEnd(const std::vector<uint8_t>& b, size_t start) {
  size_t end = b.size();
  while (end > start && isSpace(b[end - 1])) --end;
  static const char kMark[] = "cleartomark";
  const size_t markLength = std::strlen(kMark);
  // Some fonts follow cleartomark with "{restore}if" or similar.
  size_t mark = std::string::npos;
  const size_t from = end > start + 64 ? end - 64 : start;
  for (size_t i = from; i + markLength <= end; ++i)
    if (std::memcmp(b.data() + i, kMark, markLength) == 0) mark = i;
  if (mark == std::string::npos) return b.size();
  end = mark;
  size_t zeros = 0;
  while (end > start && (isSpace(b[end - 1]) || b[end - 1] == '0')) {
    zeros += b[end - 1] == '0';
    --end;
  }
  return zeros >= 64 ? end : b.size();
}

bool fromPostScript(const std::vector<uint8_t>& b, std::string& text) {
  static const char kEexec[] = "eexec";
  size_t at = std::string::npos;
  for (size_t i = 0; i + 5 <= b.size(); ++i)
    if (std::memcmp(b.data() + i, kEexec, 5) == 0 && (i + 5 == b.size() || isSpace(b[i + 5]))) {
      at = i + 5;
      break;
    }
  if (at == std::string::npos) {
    // Nothing encrypted: the parser reports the missing outline data.
    text.assign(b.begin(), b.end());
    return true;
  }
  size_t start = at;
  while (start < b.size() && isSpace(b[start])) ++start;
  bool hex = start + 4 <= b.size();
  for (size_t i = start; hex && i < start + 4; ++i) hex = isHex(b[i]);
  if (hex) {
    text.assign(b.begin(), b.end());
    return true;
  }
  // Font makers pick the first random bytes of the encrypted part so that
  // they never look like white space or hexadecimal digits.
  const size_t end = binaryEnd(b, start);
  text.reserve(textRoom(b.size(), end - start));
  text.assign(reinterpret_cast<const char*>(b.data()), at);
  text += '\n';
  appendHex(text, b.data() + start, end - start);
  text.append(reinterpret_cast<const char*>(b.data() + end), b.size() - end);
  return true;
}

}  // namespace

bool Type1Program::toTextForm(const std::vector<uint8_t>& bytes, std::string& text, std::string& error) {
  text.clear();
  if (bytes.empty()) {
    error = "Empty Type 1 font file.";
    return false;
  }
  if (bytes[0] == 0x80) return fromSegments(bytes, text, error);
  return fromPostScript(bytes, text);
}

bool Type1Program::readTextForm(const std::string& path, std::string& text, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!FontFileBytes::read(path, bytes, error)) return false;
  return toTextForm(bytes, text, error);
}

}  // namespace platform
