#pragma once

// One vertex of a packed mesh: texture coordinate, normal and position as
// single-precision floats, exactly the interleaved texture/normal/vertex
// layout that OpenGL draws from (32 bytes a vertex).
struct PackedVertex {
  float u, v;
  float nx, ny, nz;
  float x, y, z;
};
static_assert(sizeof(PackedVertex) == 32, "interleaved arrays take 32 bytes a vertex");

// One primitive of a packed mesh: the next `count` indices, drawn as one
// element of the given type (0 polygon, 1 line, 2 point) and property.
struct PrimDescription {
  int type;
  int count;
  int property;
};

// The number of buckets of a packing's vertex table.
constexpr int kVertexHashBuckets = 4093;

// The bucket, 0 .. 4092, of a packed vertex.
int vertexHash(const PackedVertex& vertex);
