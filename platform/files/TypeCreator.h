#pragma once
// Mac file type and creator kept as the extended attributes user.mac.type and
// user.mac.creator, where the file system allows. Never required: readers go by
// content and extension, so failures here are ignored by writers.
#include <string>
#include "platform/memory/MacTypes.h"

bool FSSetTypeCreator(int fd, OSType type, OSType creator);
bool FSGetTypeCreator(const std::string& path, OSType* type, OSType* creator);
