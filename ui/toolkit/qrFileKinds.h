// The table of file kinds the file dialogs are asked for, the object formats
// of the import and export dialogs, and the filters that decide which files
// a dialog lists. Everything here is a pure function of a file name, a type
// code and a kind list.
//
// Kinds whose only mark was a type code keep it (read from the file's
// extended attributes where present); a file without one is given the type
// code its first bytes show, where they show one. A file's kind is then
// judged by its extension, compared without regard to case and never by
// changing the caller's text, and by that type code.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files/ContentType.h"
#include "platform/memory/MacTypes.h"

namespace qrFileKinds {

constexpr OSType code(const char (&c)[5]) {
  return OSType(uint8_t(c[0])) << 24 | OSType(uint8_t(c[1])) << 16 | OSType(uint8_t(c[2])) << 8 | uint8_t(c[3]);
}

// The file-kind numbers (qrFileSpec::eFileTypes); 25 and above are plain text.
constexpr int kFileKindCount = 25;
constexpr int kAnimationKind = 21;  // a list starting with it is saving an animation
constexpr int kOtherFileKind = 20;  // the kind of a type code no kind has

// The object formats (qrFileSpec::eExportTypes).
constexpr int kExportFormatCount = 7;  // 0 to 6 are formats
constexpr int kAllAcceptable = 7;
constexpr int kAllFiles = 8;
constexpr int kNoFormat = -1;

// A file as a dialog sees it: its name and, where recorded, type and creator.
struct FileFacts {
  std::string name;
  OSType type = 0;
  OSType creator = 0;
  bool typeFromContent = false;  // no type was recorded: the content showed this one
};

OSType kindTypeCode(long kind);
// The extensions (lower case, with the full stop) that identify the kind;
// null-terminated list, empty for kinds matched by type only.
const char* const* kindExtensions(long kind);
// The save dialog's format-menu label of the kind at position index of a
// list whose first kind is firstKind.
std::string kindSaveLabel(long kind, int index, long firstKind);
// The kind a type code maps back to after a save dialog.
long kindForTypeCode(OSType type);

OSType formatTypeCode(long format);
const char* formatMenuLabel(long format);
// The extension of an importable format (".qro"...), null for others.
const char* formatExtension(long format);
// The order the format menus list the formats in.
extern const long kFormatMenuOrder[kExportFormatCount];
// The format a type code maps back to after an import or export dialog.
long formatForTypeCode(OSType type);
// The format a selected file is taken to be in: by extension, then by
// type code; kNoFormat when neither says.
long formatOfFile(const FileFacts& file);

// True when name ends, as a whole, in ext (lower case), ignoring case.
bool hasExtension(const std::string& name, const char* ext);
// The last n characters of the name in lower case (the whole name when it
// is shorter), for comparing with a lower-case extension; the caller's text
// is left as it is.
std::string getExt(const char* name, int n);

// What a file's first bytes show (platform/files/ContentType.h).
using platform::contentTypeCode;
using platform::kContentHeadSize;
// A file's facts for the filters: its recorded type and creator, or, where
// no type is recorded, the type code its content shows.
FileFacts factsOfFile(const std::string& path, const std::string& name, OSType type, OSType creator);

// The filters. Folders and items that are not plain files are listed by
// the dialog before any of these is asked.
bool OpenShowFilterProc(const FileFacts& file, int count, const long* kinds, bool showAll);
bool OpenAIShowFilterProc(const FileFacts& file, OSType currentType);
bool OpenLocateShowFilterProc(const FileFacts& file, OSType currentType);
bool OpenImportShowFilterProc(const FileFacts& file, OSType currentType);

}  // namespace qrFileKinds
