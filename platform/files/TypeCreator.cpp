/*
 * Keeps a file's type and creator as two four-byte attributes, most significant byte first, so the
 * stored bytes don't depend on the processor: 0x54455854 is stored as 54 45 58 54.
 */
#include "platform/files/TypeCreator.h"

#include <sys/xattr.h>

namespace {

const char kTypeAttr[] = "user.mac.type";
const char kCreatorAttr[] = "user.mac.creator";

void codeToBytes(OSType code, char bytes[4]) {
  for (int i = 0; i < 4; ++i) bytes[i] = char(code >> (24 - 8 * i));
}

bool readCode(const std::string& path, const char* attr, OSType* code) {
  unsigned char bytes[4];
  // A longer value makes getxattr fail and a shorter one returns less than 4, so only exactly four
  // bytes are accepted.
  if (getxattr(path.c_str(), attr, bytes, sizeof bytes) != 4) return false;
  *code = (OSType(bytes[0]) << 24) | (OSType(bytes[1]) << 16) | (OSType(bytes[2]) << 8) | bytes[3];
  return true;
}

}  // namespace

bool FSSetTypeCreator(int fd, OSType type, OSType creator) {
  char t[4], c[4];
  codeToBytes(type, t);
  codeToBytes(creator, c);
  bool ok = fsetxattr(fd, kTypeAttr, t, 4, 0) == 0;
  // The creator is written even when the type failed.
  return fsetxattr(fd, kCreatorAttr, c, 4, 0) == 0 && ok;
}

bool FSGetTypeCreator(const std::string& path, OSType* type, OSType* creator) {
  return readCode(path, kTypeAttr, type) && readCode(path, kCreatorAttr, creator);
}
