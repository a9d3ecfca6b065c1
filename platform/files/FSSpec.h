#pragma once
// The platform file record: where the Mac keeps a volume, a folder id and a name, this
// platform keeps the folder as a path. The volume and folder numbers are carried along
// for the stored text form of locations; records made here leave them 0.
#include <cstdint>
#include <string>

struct FSSpec {
  int16_t vRefNum = 0;
  int32_t parID = 0;
  char name[256] = {};  // the item's name in its folder; empty: the folder itself
  std::string folder;   // absolute path of the folder; empty: the default folder
};

// The path of the item the record names ("" when it names nothing).
std::string FSSpecPath(const FSSpec& spec);

// Sets the record's name; a name longer than a file name may be keeps its last bytes.
void FSSpecSetName(FSSpec& spec, const char* name);

// Joins a folder path and a name; an empty folder leaves the name relative.
std::string FSJoinPath(const std::string& folder, const std::string& name);

// Splits a path at its last slash into an absolute folder and a name ("/a/b" gives
// "/a" and "b"); a relative folder is made absolute against the current folder.
// Returns false when the text holds no slash.
bool FSSplitPath(const std::string& path, std::string* folder, std::string* name);

// A name given for an item of a folder that cannot leave that folder: every slash
// becomes an underscore and "." and ".." become underscores.
std::string FSLeafName(const char* name);

// The current (default) folder, or "" when it cannot be read.
std::string FSCurrentFolder();
