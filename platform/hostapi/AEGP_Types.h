#pragma once
// The plain values and references of the host's general plug-in API, shared by its
// suites: times and ratios in hundredths or any scale, points, colours, the opaque
// references to project items, and the error numbers the host and a plug-in trade.
#include <cstdint>

#include "platform/hostapi/PF_Suites.h"

typedef uint8_t A_Boolean;
typedef int16_t A_short;

// A time as value / scale seconds; a ratio as num / den.
struct A_Time {
  A_long value;
  A_u_long scale;
};
struct A_Ratio {
  A_long num;
  A_u_long den;
};
struct A_FloatPoint {
  double x = 0, y = 0;
};
struct A_FloatPoint3 {
  double x = 0, y = 0, z = 0;
};

typedef double A_FpLong;

// Row vectors, the translation in the last row.
struct A_Matrix4 {
  A_FpLong mat[4][4];
};

// Whether a time is the layer's own or the composition's.
typedef int32_t AEGP_LTimeMode;
enum : AEGP_LTimeMode { AEGP_LTimeMode_LayerTime = 0, AEGP_LTimeMode_CompTime = 1 };

// Components from 0 to 1.
struct AEGP_ColorVal {
  A_FpLong alphaF, redF, greenF, blueF;
};

// References the host hands out; the plug-in only hands them back.
typedef struct _AEGP_ProjectOpaque* AEGP_ProjectH;
typedef struct _AEGP_ItemOpaque* AEGP_ItemH;
typedef struct _AEGP_CompOpaque* AEGP_CompH;
typedef struct _AEGP_LayerOpaque* AEGP_LayerH;
typedef struct _AEGP_StreamRefOpaque* AEGP_StreamRefH;
typedef struct _AEGP_MemOpaque* AEGP_MemHandle;
// The plug-in's own file as the platform knows it (here its path, a C string).
typedef const char* AEGP_PlatformRef;

constexpr A_Err A_Err_NONE = 0;
constexpr A_Err A_Err_GENERIC = 1;
constexpr A_Err A_Err_ALLOC = 4;
// What a plug-in answers when the host does not offer a suite it needs.
constexpr A_Err A_Err_MISSING_SUITE = 516;
