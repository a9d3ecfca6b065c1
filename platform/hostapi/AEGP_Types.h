#pragma once
// The plain values and references of the host's general plug-in API, shared by its
// suites: times and ratios in hundredths or any scale, points, colours, the opaque
// references to project items, and the error numbers the host and a plug-in trade.
#include <cstdint>

#include "platform/hostapi/PF_Suites.h"

typedef uint8_t A_Boolean;

// A time as value / scale seconds; a ratio as num / den.
struct A_Time {
  int32_t value = 0;
  A_u_long scale = 1;
};
struct A_Ratio {
  int32_t num = 0;
  A_u_long den = 1;
};
struct A_FloatPoint {
  double x = 0, y = 0;
};
struct A_FloatPoint3 {
  double x = 0, y = 0, z = 0;
};

// Components from 0 to 1.
struct AEGP_ColorVal {
  double alpha = 0, red = 0, green = 0, blue = 0;
};

// References the host hands out; the plug-in only hands them back.
typedef struct AEGP_ProjectOpaque* AEGP_ProjectH;
typedef struct AEGP_ItemOpaque* AEGP_ItemH;
typedef struct AEGP_CompOpaque* AEGP_CompH;
typedef struct AEGP_LayerOpaque* AEGP_LayerH;
typedef struct AEGP_StreamRefOpaque* AEGP_StreamRefH;
typedef struct AEGP_MemOpaque* AEGP_MemHandle;
// The plug-in's own file as the platform knows it (here its path, a C string).
typedef const char* AEGP_PlatformRef;

constexpr A_Err A_Err_NONE = 0;
constexpr A_Err A_Err_GENERIC = 1;
constexpr A_Err A_Err_ALLOC = 4;
// What a plug-in answers when the host does not offer a suite it needs.
constexpr A_Err A_Err_MISSING_SUITE = 516;
