#pragma once
// The type code a file's first bytes show. Files not made on the Mac carry
// no type code and not always an extension; the formats the system reads
// mostly show themselves in their first bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/memory/MacTypes.h"

namespace platform {

// The bytes of a file's start that contentTypeCode looks at.
constexpr size_t kContentHeadSize = 528;
// The type code that a file's first bytes (up to kContentHeadSize) show:
// JPEG, PICT, Targa, Photoshop, PDF, EPSF ('TEXT' for other PostScript),
// QuickTime, AVI, LightWave and 3D Studio files; 0 when they show none.
OSType contentTypeCode(const uint8_t* head, size_t size);
// The type code the start of the file at path shows; 0 when it shows none
// or the file cannot be read.
OSType contentTypeOfFile(const std::string& path);

}  // namespace platform
