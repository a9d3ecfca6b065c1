#pragma once
// The reference types through which the system's code holds ports, regions
// and polygons. They are plain pointers to our own records.
namespace platform {
struct GrafPort;
class Region;
class Polygon;
}  // namespace platform

typedef platform::GrafPort* GrafPtr;
typedef platform::GrafPort* CGrafPtr;
typedef platform::GrafPort* GWorldPtr;
typedef platform::Region* RgnHandle;
typedef platform::Polygon* PolyHandle;
