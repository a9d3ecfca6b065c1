#pragma once
// The Folder Manager's known folders on this platform, as absolute paths.
#include <string>
#include "platform/memory/MacTypes.h"

enum class FSKnownFolder {
  Home,         // the user's home folder ($HOME, else the password database)
  Documents,    // the XDG documents folder, else ~/Documents
  Preferences,  // $XDG_CONFIG_HOME, else ~/.config
  Root,         // the root of the file system
};

// The folder's path; with create set a missing folder (and its missing parents) is made.
OSErr FindFolder(FSKnownFolder which, bool create, std::string* path);

// The folder of the executable or shared library that holds the given address.
OSErr FindProgramFolder(const void* addressInProgram, std::string* path);
