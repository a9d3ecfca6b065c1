#pragma once
// Catalogue operations of our File Manager stand-in: what is at a path, folder listing,
// creating, deleting and renaming items.
#include <string>
#include <vector>
#include "platform/memory/MacTypes.h"

enum class FSItemKind { None, File, Folder, Other };

// What the path names, following symbolic links (a link to a folder is a folder).
FSItemKind FSGetItemKind(const std::string& path);
// True for a folder that is not reached through a symbolic link.
bool FSIsRealFolder(const std::string& path);
// True when anything, a dangling link included, has that path.
bool FSItemExists(const std::string& path);

// The names in a folder ("." and ".." left out), sorted bytewise so that every run
// sees the same order.
OSErr FSListFolder(const std::string& folder, std::vector<std::string>* names);

OSErr FSDirCreate(const std::string& path);   // dupFNErr when it exists
OSErr FSDeleteItem(const std::string& path);  // a file, a link or an empty folder
OSErr FSDeleteTree(const std::string& path);  // a folder and all it holds
// Renames an item; dupFNErr when the new path is taken.
OSErr FSRenameItem(const std::string& from, const std::string& to);
