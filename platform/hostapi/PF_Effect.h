#pragma once
// The effect API between the host and the plug-in: commands, the output record, parameter
// definitions, layers, the interaction callbacks and the command's extra records.
//
// Design (settled once for the plug-in and its stand-in host):
// - The plug-in exports one C function, `EffectMain`, of type PF_EffectEntry: the name the
//   entry keeps in the host's documentation ("main") cannot be exported from a C++ shared
//   library, so the host resolves this one.
// - Arguments run as the host's documentation lists them: command, input record, output
//   record, parameter array, output layer, extra record.
// - A callback's first argument is the effect reference of the input record, except for the
//   handle callbacks, which take the handle alone.
// - PF_OutFlag_REFRESH_UI is written alone into out_flags after a render: the whole word,
//   so the host must read the global set-up's flags at global set-up and not after a render.
#include "platform/hostapi/PF_InData.h"

typedef int32_t PF_Cmd;
typedef uint8_t PF_Boolean;
typedef int32_t PF_ParamIndex;
typedef int32_t PF_ParamType;

enum : PF_Cmd {
  PF_Cmd_ABOUT = 0,
  PF_Cmd_GLOBAL_SETUP = 1,
  PF_Cmd_GLOBAL_SETDOWN = 3,
  PF_Cmd_PARAMS_SETUP = 4,
  PF_Cmd_SEQUENCE_SETUP = 5,
  PF_Cmd_SEQUENCE_RESETUP = 6,
  PF_Cmd_SEQUENCE_FLATTEN = 7,
  PF_Cmd_SEQUENCE_SETDOWN = 8,
  PF_Cmd_DO_DIALOG = 9,
  PF_Cmd_FRAME_SETUP = 10,
  PF_Cmd_RENDER = 11,
  PF_Cmd_FRAME_SETDOWN = 12,
  PF_Cmd_USER_CHANGED_PARAM = 13,
  PF_Cmd_UPDATE_PARAMS_UI = 14,
  PF_Cmd_EVENT = 15,
  PF_Cmd_GET_EXTERNAL_DEPENDENCIES = 16,
  PF_Cmd_COMPLETELY_GENERAL = 17,
  PF_Cmd_QUERY_DYNAMIC_FLAGS = 18,
};

enum : A_long {
  PF_OutFlag_KEEP_RESOURCE_OPEN = 0x1,
  PF_OutFlag_NON_PARAM_VARY = 0x4,
  PF_OutFlag_SEQUENCE_DATA_NEEDS_FLATTENING = 0x10,
  PF_OutFlag_I_DO_DIALOG = 0x20,
  PF_OutFlag_DISPLAY_ERROR_MESSAGE = 0x100,
  PF_OutFlag_PIX_INDEPENDENT = 0x400,
  PF_OutFlag_CUSTOM_UI = 0x8000,
  PF_OutFlag_REFRESH_UI = 0x20000,
  PF_OutFlag_I_USE_SHUTTER_ANGLE = 0x80000,
  PF_OutFlag_FORCE_RERENDER = 0x400000,
  PF_OutFlag_SEND_UPDATE_PARAMS_UI = 0x4000000,
};

enum : A_long {
  PF_OutFlag2_SUPPORTS_QUERY_DYNAMIC_FLAGS = 1,
  PF_OutFlag2_I_USE_3D_CAMERA = 2,
  PF_OutFlag2_I_USE_3D_LIGHTS = 4,
};

constexpr int PF_MAX_EFFECT_MSG_LEN = 255;
constexpr int PF_MAX_EFFECT_PARAM_NAME_LEN = 31;

struct PF_OutData {
  A_u_long my_version = 0;
  A_long num_params = 0;
  A_long out_flags = 0;
  A_long out_flags2 = 0;
  PF_Handle sequence_data = nullptr;
  PF_Handle global_data = nullptr;
  A_long width = 0;
  A_long height = 0;
  char return_msg[PF_MAX_EFFECT_MSG_LEN + 1] = {};
};

// A layer's pixels: 8-bit ARGB, rows of rowbytes (at least width * 4) top row first.
struct PF_LayerDef {
  void* data = nullptr;
  A_long rowbytes = 0;
  A_long width = 0;
  A_long height = 0;
};
typedef PF_LayerDef PF_EffectWorld;

enum : PF_ParamType {
  PF_Param_LAYER = 0,
  PF_Param_FIX_SLIDER = 2,
  PF_Param_CHECKBOX = 4,
  PF_Param_NO_DATA = 9,
  PF_Param_FLOAT_SLIDER = 10,
  PF_Param_GROUP_START = 13,
  PF_Param_GROUP_END = 14,
};

enum : A_long {
  PF_ParamFlag_CANNOT_TIME_VARY = 0x2,
  PF_ParamFlag_SUPERVISE = 0x40,
};

enum : A_long {
  PF_PUI_CONTROL = 0x2,
  PF_PUI_DISABLED = 0x20,
  PF_PUI_DONT_ERASE_CONTROL = 0x80,
};

struct PF_CheckBoxDef {
  A_long value;
  A_long dephault;
  const char* nameptr;  // the label shown beside the box
};

struct PF_FixedSliderDef {
  PF_Fixed value;
  PF_Fixed valid_min, valid_max;
  PF_Fixed slider_min, slider_max;
  PF_Fixed dephault;
  int16_t precision;
  int16_t display_flags;
  char value_str[32];
};

struct PF_FloatSliderDef {
  double value;
  float valid_min, valid_max;
  float slider_min, slider_max;
  double dephault;
  int16_t precision;
  int16_t display_flags;
  float curve_tolerance;
};

// A layer parameter: dephault PF_LayerDefault_NONE chooses no layer.
struct PF_LayerParam {
  PF_LayerDef ld;
  A_long dephault;
};
enum : A_long { PF_LayerDefault_NONE = -1, PF_LayerDefault_MYSELF = 0 };

// The value area of a parameter without data (the custom control). value is
// the 32-bit word the host keeps for it: a plug-in that changes it makes the
// host treat the parameter as changed.
struct PF_ArbitraryDef {
  int16_t id;
  A_long value;
  void* refconPV;
};

union PF_ParamDefUnion {
  PF_LayerParam ld;
  PF_FixedSliderDef fd;
  PF_FloatSliderDef fs_d;
  PF_CheckBoxDef bd;
  PF_ArbitraryDef arb_d;
};

struct PF_ParamDef {
  A_long id;  // the parameter's identifier, kept in the host's projects
  A_long ui_flags;
  int16_t ui_width, ui_height;
  PF_ParamType param_type;
  char name[PF_MAX_EFFECT_PARAM_NAME_LEN + 1];
  A_long flags;
  PF_ParamDefUnion u;
  A_long change_flags;  // PF_ChangeFlag_CHANGED_VALUE: the plug-in changed the value in the array
};
typedef PF_ParamDef* PF_ParamList[];

enum : A_long { PF_ChangeFlag_CHANGED_VALUE = 1 };

enum : A_long { PF_CustomEFlag_COMP = 2, PF_CustomEFlag_EFFECT = 4 };

struct PF_CustomUIInfo {
  A_long events;
  A_long comp_ui_width, comp_ui_height, comp_ui_alignment;
  A_long layer_ui_width, layer_ui_height, layer_ui_alignment;
  A_long preview_ui_width, preview_ui_height, preview_ui_alignment;
};

// Interaction callbacks. Design: a callback the host does not offer is null; the host's
// progress and abort answer 0 to go on and a non-zero code to stop.
struct PF_InteractCallbacks {
  PF_Err (*checkout_param)(PF_ProgPtr effect_ref, PF_ParamIndex index, A_long what_time, A_long time_step,
                           A_u_long time_scale, PF_ParamDef* param);
  PF_Err (*checkin_param)(PF_ProgPtr effect_ref, PF_ParamDef* param);
  PF_Err (*add_param)(PF_ProgPtr effect_ref, PF_ParamIndex index, PF_ParamDef* def);
  PF_Err (*abort)(PF_ProgPtr effect_ref);
  PF_Err (*progress)(PF_ProgPtr effect_ref, A_long current, A_long total);
  PF_Err (*register_ui)(PF_ProgPtr effect_ref, PF_CustomUIInfo* cust_info);
};

struct PF_UserChangedParamExtra {
  PF_ParamIndex param_index;
};

enum : A_long {
  PF_Event_NEW_CONTEXT = 0,
  PF_Event_ACTIVATE = 1,
  PF_Event_DO_CLICK = 2,
  PF_Event_DRAG = 3,
  PF_Event_DRAW = 4,
};

enum : A_long { PF_EO_HANDLED_EVENT = 1 };

// A point and a rectangle of the effect-controls panel, 16-bit as the
// platform's are: vertical before horizontal, top and left before bottom
// and right.
struct PF_Point16 {
  int16_t v, h;
};
struct PF_Rect16 {
  int16_t top, left, bottom, right;
};

// Design: the host's panel reaches the plug-in as pixels rather than as a
// window of the host's own: the control's frame in the panel (current_frame),
// the click's point in the same coordinates (where) and the panel's pixels to
// draw into (panel, 8-bit ARGB top row first like a layer; null when the host
// gives none).
struct PF_EventExtra {
  A_long e_type;
  void* platform_event;  // the host's event record, or null
  A_long evt_out_flags;
  PF_Rect16 current_frame;
  PF_Point16 where;
  PF_LayerDef* panel;
};

typedef PF_Err (*PF_EffectEntry)(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                                 PF_LayerDef* output, void* extra);
constexpr const char* kEffectEntryName = "EffectMain";
