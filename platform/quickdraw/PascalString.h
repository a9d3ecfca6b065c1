#pragma once
// Length-prefixed strings, as titles and names travel through the platform
// calls. Text longer than 255 bytes is cut.
#include <string>

#include "platform/quickdraw/QDTypes.h"

void c2pstrcpy(Str255 dst, const char* src);
void p2cstrcpy(char* dst, ConstStr255Param src);
void CopyCStringToPascal(const char* src, Str255 dst);
void CopyPascalStringToC(ConstStr255Param src, char* dst);

namespace platform {
std::string pascalToString(ConstStr255Param s);
void stringToPascal(const std::string& s, Str255 dst);
}  // namespace platform
