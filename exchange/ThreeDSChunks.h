// The chunk ids of 3D Studio mesh files that the reader and writer use. A
// chunk is a 16-bit id and a 32-bit length counting its 6-byte header, its
// data and its sub-chunks; every number is little-endian.
#pragma once

namespace ThreeDS {

constexpr unsigned kMain = 0x4D4D;
constexpr unsigned kEditor = 0x3D3D;
constexpr unsigned kMaterial = 0xAFFF;
constexpr unsigned kMaterialName = 0xA000;
constexpr unsigned kDiffuse = 0xA020;
constexpr unsigned kSpecular = 0xA030;
constexpr unsigned kShininess = 0xA040;
constexpr unsigned kTransparency = 0xA050;
constexpr unsigned kColorFloat = 0x0010;
constexpr unsigned kColorBytes = 0x0011;
constexpr unsigned kColorFloatLinear = 0x0013;
constexpr unsigned kPercentInt = 0x0030;
constexpr unsigned kPercentFloat = 0x0031;
constexpr unsigned kNamedObject = 0x4000;
constexpr unsigned kTriangleMesh = 0x4100;
constexpr unsigned kVertices = 0x4110;
constexpr unsigned kFaces = 0x4120;
constexpr unsigned kFaceMaterial = 0x4130;
constexpr unsigned kTextureVertices = 0x4140;
constexpr unsigned kSmoothing = 0x4150;
constexpr unsigned kMeshMatrix = 0x4160;

constexpr long kHeaderSize = 6;
// The 16-bit counts of vertices and faces per mesh.
constexpr int kMaxCount = 65535;

}  // namespace ThreeDS
