// AFileSpec: a file or folder location: the name the user sees and the platform's file
// record. Its text form, the displayable name, is how scenes and swatch files store the
// locations of other files: the escaped path, a comma, the volume and a comma and the
// folder number (",%d,%d"). On this platform a location's folder is a path, so the text
// form holds the whole path and never a cut one.
//
// A folder is addressed as an item (the folder that holds it and its name) or as itself
// (its own path and an empty record name).
#pragma once

#include <cstdio>
#include <string>

#include "platform/files/FSSpec.h"

class AFileSpec {
 public:
  static constexpr int kNameSize = 260;
  // Room for the displayable name of any location of this platform: a whole path with
  // every character escaped, the numbers and the NUL.
  static constexpr int kMaxDisplayableName = 2 * 4096 + 32;

  char name[kNameSize];  // the leaf name as shown
  FSSpec spec;           // the platform record

  AFileSpec();
  // A name or path; a path's folder part becomes the record's folder. The record takes
  // the volume and folder numbers as given (0 and 0: the default folder).
  AFileSpec(const char* name, long volume, long folder);
  // With displayable set, parses a displayable name; else as (name, 0, 0).
  AFileSpec(const char* text, bool displayable);
  explicit AFileSpec(const FSSpec* record);

  // Equal when the displayable names are equal (whole, never cut).
  bool operator==(const AFileSpec& other) const;
  bool operator!=(const AFileSpec& other) const { return !(*this == other); }

  void FullNameToPath(const char* name);
  void makeMacFSSpec(long volume, long folder);
  void AddFilenameToPath(const char* name);
  void RemoveFilenameFromPath();
  // Copies at most len characters of the name (its last ones) and a NUL into dst,
  // which holds len + 1 bytes.
  void getFileName(char* dst, int len) const;
  // Writes the displayable name within size bytes (cut to fit; empty when not even the
  // numbers fit).
  void makeDisplayableName(char* dst, int size) const;
  void setDisplayableName(const char* text);
  int deleteFile();
  int renameFile(AFileSpec& to);
  void addToSpec(const char* name);
  // A file about to be saved under a name without an extension (no full
  // stop after its first character) takes `extension`: the name is what
  // tells the file's kind to the open dialogs and to other programs. A name
  // whose extended form names an item already is kept, since the save
  // dialog asked about replacing the name given, not that one; so is one
  // that would not fit.
  void addExtensionToBareName(const char* extension);
  int MakeFileSpec(FSSpec* folder, const char* name);
  int GetSubFolder(AFileSpec* out, const char* name);
  void SetUnixPath(const char* path);

  // Makes a member name usable as a file name, in place.
  static void makeLegalFilename(char* name);

  // The path of the item the record names ("" for an empty location).
  std::string path() const { return FSSpecPath(spec); }
  bool isEmpty() const { return name[0] == 0 && spec.name[0] == 0 && spec.folder.empty(); }

 private:
  void setName(const char* text);  // the name field, cut to its last 259 characters
  std::string recordText() const;  // the path as the text form writes it
};

// Free functions over the platform record.
FILE* FSSpecOpen(FSSpec& spec, const char* mode);
int GetFolderParent(FSSpec* in, FSSpec* out);
int MakeFolderSpec(FSSpec* folder, const char* name, FSSpec* out);
// The n-th entry (from 1) of the folder that the location names as an item, as a new
// location the caller deletes; null past the last entry.
AFileSpec* GetNthFolderFile(FSSpec* folder, int n);
AFileSpec* GetNthFolderFile(AFileSpec& folder, int n);
// The absolute path of the record; when it does not fit in size - 1 characters the
// leading folders are left out and the result is bdNamErr.
int GetFullMacPathName(FSSpec* spec, char* dst, int size);

// The program's own resource file, kept for the process.
short SetPgmResFile(short refNum);
short GetPgmResFile();
