#pragma once
// Basic record types shared by the platform stand-ins: status codes, four-character
// codes and the relocatable block types of the Memory Manager.
#include <cstdint>

typedef int16_t OSErr;    // 0 success, negative platform error number
typedef uint32_t OSType;  // four-character code such as 'TEXT'
typedef char* Ptr;        // non-relocatable block
typedef char** Handle;    // relocatable block: a pointer to its master pointer

constexpr OSErr noErr = 0;
constexpr OSErr paramErr = -50;
constexpr OSErr memFullErr = -108;
constexpr OSErr nilHandleErr = -109;
constexpr OSErr memLockedErr = -117;

// A four-character code from its text, as the Mac writes 'TEXT' (multi-character
// literals draw a warning from the compiler): FourCC("TEXT").
constexpr OSType FourCC(const char (&s)[5]) {
  return (OSType(uint8_t(s[0])) << 24) | (OSType(uint8_t(s[1])) << 16) | (OSType(uint8_t(s[2])) << 8) |
         OSType(uint8_t(s[3]));
}
