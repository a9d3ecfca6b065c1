#include "ui/toolkit/qrFileKinds.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/files/DataFork.h"

namespace qrFileKinds {
namespace {

struct KindRow {
  OSType type;
  const char* const* extensions;
  const char* label;  // null: "file type %d" with the position in the list
};

const char* const kNone[] = {nullptr};
const char* const kArtwork[] = {".ai", ".ill", nullptr};
const char* const kPict[] = {".pict", ".pct", nullptr};
const char* const kTarga[] = {".tga", ".targa", nullptr};
const char* const kJpeg[] = {".jpg", ".jpeg", nullptr};
const char* const kPlastiquor[] = {".qrp", nullptr};
const char* const kProject[] = {".qra", nullptr};
const char* const kMovie[] = {".mov", ".movie", nullptr};
// Kinds that the Mac told apart by type code alone; here files carry no type
// code unless they were made by this system, so each gets an extension.
const char* const kMaterials[] = {".qrml", nullptr};
const char* const kObjectStyles[] = {".qros", nullptr};
const char* const kLights[] = {".qrll", nullptr};
const char* const kLightingStyles[] = {".qrls", nullptr};
const char* const kElectricImage[] = {".fact", ".fac", nullptr};
const char* const kCinema4D[] = {".c4d", nullptr};
const char* const kLightWave[] = {".lwo", nullptr};
const char* const k3DStudio[] = {".3ds", nullptr};
const char* const kObjects[] = {".qro", nullptr};
const char* const kAvi[] = {".avi", nullptr};
const char* const kPdf[] = {".pdf", nullptr};
const char* const kPhotoshop[] = {".psd", nullptr};

// Labels "PICT" and "Targa" gain " Sequence" when an animation is saved.
const KindRow kKinds[kFileKindCount] = {
    {code("TEXT"), kArtwork, nullptr},
    {code("PICT"), kPict, "PICT"},
    {code("PICT"), kPict, "PICT"},
    {code("TPIC"), kTarga, "Targa"},
    {code("JPEG"), kJpeg, "JPEG"},
    {code("TEXT"), kNone, nullptr},
    {code("QRML"), kMaterials, nullptr},
    {code("QROS"), kObjectStyles, nullptr},
    {code("QRLL"), kLights, nullptr},
    {code("QRLS"), kLightingStyles, nullptr},
    {code("QRPL"), kPlastiquor, "Plastiquor Project"},
    {code("QRKM"), kProject, "Kinemastral Project"},
    {code("FACT"), kElectricImage, nullptr},
    {code("C4DC"), kCinema4D, nullptr},
    {code("TEXT"), kNone, nullptr},
    {code("TEXT"), kNone, nullptr},
    {code("LWOB"), kLightWave, nullptr},
    {code("3DS "), k3DStudio, nullptr},
    {code("QRO "), kObjects, nullptr},
    {code("TEXT"), kNone, nullptr},
    {code("TEXT"), kNone, nullptr},
    {code("MooV"), kMovie, "Quicktime Movie"},
    {code("AVI "), kAvi, nullptr},
    {code("PDF "), kPdf, nullptr},
    {code("8BPS"), kPhotoshop, nullptr},
};

bool validKind(long kind) { return kind >= 0 && kind < kFileKindCount; }

struct FormatRow {
  OSType type;
  const char* label;
  const char* extension;
};

const FormatRow kFormats[] = {
    {code("QRO "), "Halvoren Objects (.qro)", ".qro"},
    {code("FACT"), "ElectricImage Models (.fac)", ".fact"},
    {code("C4DC"), "Cinema 4D Models (.c4d)", ".c4d"},
    {code("OBJ "), "Maya/Wavefront Models (.obj)", ".obj"},
    {code("DXF "), "Autocad Models (.dxf)", ".dxf"},
    {code("LWOB"), "Lightwave Models (.lwo)", ".lwo"},
    {code("3DS "), "3D Studio Models (.3ds)", ".3ds"},
    {code("!!!!"), "All Acceptable Files", nullptr},
    {code("&&&&"), "All files", nullptr},
};

bool validFormat(long format) { return format >= 0 && format <= kAllFiles; }

bool anyExtension(const std::string& name, const char* const* extensions) {
  for (; *extensions; ++extensions)
    if (hasExtension(name, *extensions)) return true;
  return false;
}

}  // namespace

const long kFormatMenuOrder[kExportFormatCount] = {0, 3, 6, 5, 1, 2, 4};

OSType kindTypeCode(long kind) { return validKind(kind) ? kKinds[kind].type : code("TEXT"); }

const char* const* kindExtensions(long kind) { return validKind(kind) ? kKinds[kind].extensions : kNone; }

std::string kindSaveLabel(long kind, int index, long firstKind) {
  const char* label = validKind(kind) ? kKinds[kind].label : nullptr;
  if (!label) {
    char text[32];
    std::snprintf(text, sizeof text, "file type %d", index);
    return text;
  }
  std::string result = label;
  if ((kind == 1 || kind == 2 || kind == 3) && firstKind == kAnimationKind) result += " Sequence";
  return result;
}

long kindForTypeCode(OSType type) {
  // Kind 1 shares 'PICT' with kind 2 and the text kinds share 'TEXT': the
  // first kind of a code with its own meaning wins.
  for (long kind = 2; kind < kFileKindCount; ++kind)
    if (kKinds[kind].type == type && type != code("TEXT")) return kind;
  return kOtherFileKind;
}

OSType formatTypeCode(long format) { return validFormat(format) ? kFormats[format].type : code("TEXT"); }

const char* formatMenuLabel(long format) { return validFormat(format) ? kFormats[format].label : ""; }

const char* formatExtension(long format) {
  return format >= 0 && format < kExportFormatCount ? kFormats[format].extension : nullptr;
}

long formatForTypeCode(OSType type) {
  for (long format = 0; format < kExportFormatCount; ++format)
    if (kFormats[format].type == type) return format;
  return 1;
}

long formatOfFile(const FileFacts& file) {
  for (long format = 0; format < kExportFormatCount; ++format)
    if (hasExtension(file.name, kFormats[format].extension)) return format;
  for (long format : {0L, 1L, 5L, 2L})
    if (file.type == kFormats[format].type) return format;
  // OBJ, DXF and 3D Studio files were never typed: only their extension
  // says, or for 3D Studio files the mark their content shows.
  if (file.typeFromContent && file.type == kFormats[6].type) return 6;
  return kNoFormat;
}

bool hasExtension(const std::string& name, const char* ext) {
  const size_t n = std::strlen(ext);
  return name.size() >= n && getExt(name.c_str(), int(n)) == ext;
}

std::string getExt(const char* name, int n) {
  const size_t length = std::strlen(name);
  if (n < 0 || length < size_t(n)) return name;
  std::string tail(name + length - size_t(n));
  for (char& c : tail)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return tail;
}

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
  if (size >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return code("JPEG");
  if (startsWith(head, size, 0, "8BPS")) return code("8BPS");
  if (startsWith(head, size, 0, "%PDF")) return code("PDF ");
  if (startsWith(head, size, 0, "%!PS")) {
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(head, '\n', size));
    const std::string line(head, end ? end : head + size);
    return line.find("EPSF") != std::string::npos ? code("EPSF") : code("TEXT");
  }
  if (startsWith(head, size, 0, "RIFF") && startsWith(head, size, 8, "AVI ")) return code("AVI ");
  if (startsWith(head, size, 0, "FORM") && (startsWith(head, size, 8, "LWOB") || startsWith(head, size, 8, "LWO2")))
    return code("LWOB");
  for (const char* atom : {"ftyp", "moov", "mdat", "wide", "free", "skip", "pnot"})
    if (startsWith(head, size, 4, atom)) return code("MooV");
  // 3D Studio: the main chunk (0x4D4D) whose first child is the version chunk (0x0002).
  if (size >= 8 && le16(head) == 0x4D4D && le16(head + 6) == 0x0002) return code("3DS ");
  if (looksLikePict(head, size)) return code("PICT");
  if (looksLikeTarga(head, size)) return code("TPIC");
  return 0;
}

FileFacts factsOfFile(const std::string& path, const std::string& name, OSType type, OSType creator) {
  FileFacts facts{name, type, creator};
  if (type != 0) return facts;
  DataFork file;
  if (file.open(path, DataFork::Access::Read) != noErr) return facts;
  uint8_t head[kContentHeadSize];
  int64_t count = sizeof head;
  file.read(head, &count);
  file.close();
  facts.type = contentTypeCode(head, size_t(std::max<int64_t>(count, 0)));
  facts.typeFromContent = facts.type != 0;
  return facts;
}

bool OpenShowFilterProc(const FileFacts& file, int count, const long* kinds, bool showAll) {
  if (showAll) return true;
  for (int i = 0; i < count; ++i)
    if (anyExtension(file.name, kindExtensions(kinds[i])) || file.type == kindTypeCode(kinds[i])) return true;
  return false;
}

bool OpenAIShowFilterProc(const FileFacts& file, OSType currentType) {
  if (currentType == 0) return true;
  if (anyExtension(file.name, kArtwork)) return true;
  if (currentType == code("EPSF") && hasExtension(file.name, ".eps")) return true;
  if (currentType == code("PDF ") && file.type == 0 && hasExtension(file.name, ".pdf")) return true;
  // A creator is never recorded with a type the content showed.
  if (currentType == code("PDF ") && file.type == code("PDF ") && file.typeFromContent) return true;
  if (currentType != code("PDF ") && currentType != file.type) return false;
  if (file.type == code("TEXT") || file.type == code("PDF ")) {
    for (OSType creator : {code("ARTZ"), code("ART3"), code("ART5"), code("ART7")})
      if (file.creator == creator) return true;
    // Untyped files (every file not made on the Mac) are judged by name.
    return false;
  }
  return file.type == currentType;
}

bool OpenLocateShowFilterProc(const FileFacts& file, OSType currentType) {
  static const char* const kImages[] = {".pict", ".pct", ".tga", ".targa", ".jpg", ".jpeg", ".psd", nullptr};
  if (currentType == 0) return true;
  if (anyExtension(file.name, kImages)) return true;
  return file.type == code("PICT") || file.type == code("TPIC") || file.type == code("JPEG") ||
         file.type == code("8BPS");
}

bool OpenImportShowFilterProc(const FileFacts& file, OSType currentType) {
  if (currentType == code("&&&&")) return true;
  for (long format = 0; format < kExportFormatCount; ++format) {
    const bool wanted = currentType == code("!!!!") || currentType == kFormats[format].type;
    if (wanted && (hasExtension(file.name, kFormats[format].extension) || file.type == kFormats[format].type))
      return true;
  }
  return false;
}

}  // namespace qrFileKinds
