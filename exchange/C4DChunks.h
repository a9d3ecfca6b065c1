// The chunk identifiers of a Cinema 4D version 5 document and how a matrix
// crosses the change of handedness between the scene and the file.
#pragma once

#include <cstdint>

#include "exchange/MirroredZ.h"

namespace c4d {

constexpr uint32_t kEnd = 0;
constexpr uint32_t kDocument = 2000;
constexpr uint32_t kRenderSettings = 4000;
constexpr uint32_t kObject = 5020;
constexpr uint32_t kObjectInfo = 5021;
constexpr uint32_t kObjectStart = 5100;
constexpr uint32_t kPoints = 5600;
constexpr uint32_t kTriangles16 = 5601;
constexpr uint32_t kQuads16 = 5602;
constexpr uint32_t kPhong = 5612;
constexpr uint32_t kTextureTag = 5616;
constexpr uint32_t kUVs = 5618;
constexpr uint32_t kSectionMark = 5629;
constexpr uint32_t kTriangles32 = 5653;
constexpr uint32_t kQuads32 = 5654;
constexpr uint32_t kMaterial = 5703;
constexpr uint32_t kMaterialName = 5704;
constexpr uint32_t kColour = 5900;
constexpr uint32_t kTransparency = 5902;
constexpr uint32_t kSpecular = 5908;

// The header: "MC50", the byte count after the header, "DOK5", the version.
constexpr int kHeaderBytes = 16;
constexpr uint32_t kVersionWritten = 5190;
constexpr uint32_t kOldestVersionRead = 5000;

// The z axis of a matrix crosses the mirror as (-x, -y, z).
inline Vector3 mirroredZAxis(const Vector3& v) { return Vector3(-v.x, -v.y, v.z); }

}  // namespace c4d
