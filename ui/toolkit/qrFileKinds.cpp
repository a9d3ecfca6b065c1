/*
 * Maps file kinds and object formats to type codes, extensions and labels through two tables, and
 * decides from them which files a dialog lists. A file first goes through factsOfFile, which fills
 * in a missing type from the content; the filters and formatOfFile then compare the resulting
 * facts with the table rows. After a dialog, kindForTypeCode and formatForTypeCode turn the chosen
 * code back into a number. The tables are constant, so calls share no changing state and need no
 * order.
 */
#include "ui/toolkit/qrFileKinds.h"

#include <cstdio>
#include <cstring>

namespace qrFileKinds {
namespace {

// Rows are found by kind number, so a row's position in kKinds is its kind and must match
// qrFileSpec::eFileTypes.
struct KindRow {
  OSType type;
  const char* const* extensions;
  const char* label;  // null: "file type %d" with the position in the list
};

// A list with just the terminator, not a null pointer, so that anyExtension can walk it without a
// check.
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

// Rows are found by format number. The last two, the "all" choices, have a null extension, which
// hasExtension cannot take; loops that compare extensions therefore stop at kExportFormatCount.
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

// Includes the two "all" rows, so their codes and labels can be looked up, but not kNoFormat,
// which is -1.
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

// Kinds 1 to 3 gain the suffix when the list starts with kind 21, so kind 3 reads "Targa Sequence"
// there. A kind without a label is named by its list position, counted from 0.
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

// A code that no format has, including those of the two "all" rows, gives format 1.
long formatForTypeCode(OSType type) {
  for (long format = 0; format < kExportFormatCount; ++format)
    if (kFormats[format].type == type) return format;
  return 1;
}

// Extensions are tried for all formats before any type code, so a file named "a.obj" is format 3
// even if its recorded type is 'FACT'.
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

// The length test matters because getExt returns a shorter name whole. For "Car.TGA" and ".tga"
// the last four characters become ".tga" and match.
bool hasExtension(const std::string& name, const char* ext) {
  const size_t n = std::strlen(ext);
  return name.size() >= n && getExt(name.c_str(), int(n)) == ext;
}

std::string getExt(const char* name, int n) {
  const size_t length = std::strlen(name);
  if (n < 0 || length < size_t(n)) return name;
  std::string tail(name + length - size_t(n));
  // Lowers only A to Z, so the result does not depend on the locale and other bytes stay as they
  // are.
  for (char& c : tail)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return tail;
}

FileFacts factsOfFile(const std::string& path, const std::string& name, OSType type, OSType creator) {
  FileFacts facts{name, type, creator};
  // A recorded type wins, and the content is then not examined.
  if (type != 0) return facts;
  facts.type = platform::contentTypeOfFile(path);
  facts.typeFromContent = facts.type != 0;
  return facts;
}

// One match by extension or type code with any listed kind is enough. Kinds of type 'TEXT'
// therefore let in every file typed 'TEXT'.
bool OpenShowFilterProc(const FileFacts& file, int count, const long* kinds, bool showAll) {
  if (showAll) return true;
  for (int i = 0; i < count; ++i)
    if (anyExtension(file.name, kindExtensions(kinds[i])) || file.type == kindTypeCode(kinds[i])) return true;
  return false;
}

// The early tests accept by name or by content; what is left is judged by type and creator. With
// 'PDF ' chosen, a file typed 'TEXT' or 'PDF ' needs one of the four creators, so a 'TEXT' file by
// 'ART5' is listed. With 'EPSF' chosen, the type alone is enough.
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

// Any nonzero currentType gives the same answer; only 0 changes it, by listing everything.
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
    // Under "!!!!" every format is tried; otherwise only the row with the chosen code can match.
    const bool wanted = currentType == code("!!!!") || currentType == kFormats[format].type;
    if (wanted && (hasExtension(file.name, kFormats[format].extension) || file.type == kFormats[format].type))
      return true;
  }
  return false;
}

}  // namespace qrFileKinds
