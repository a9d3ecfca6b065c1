#pragma once
// The host's suites over its project: the utility suite's undo groups and plug-in
// reference, the project and its items, compositions, layers and cameras, and the
// application's Info panel.
#include "platform/hostapi/AEGP_Types.h"

// "AEGP Utility Suite" version 10 (version 3 is the effect's, in PF_Suites.h).
constexpr int32_t kAEGPUtilitySuiteVersion10 = 10;
struct AEGP_UtilitySuite10 {
  A_Err (*AEGP_StartUndoGroup)(const char* undo_name);
  A_Err (*AEGP_EndUndoGroup)();
  A_Err (*AEGP_GetPluginPlatformRef)(AEGP_PluginID plugin_id, AEGP_PlatformRef* refP);
};

// "AEGP Proj Suite" version 2.
constexpr const char* kAEGPProjSuite = "AEGP Proj Suite";
constexpr int32_t kAEGPProjSuiteVersion2 = 2;
struct AEGP_ProjSuite2 {
  A_Err (*AEGP_GetProjectByIndex)(int32_t index, AEGP_ProjectH* projectP);
  A_Err (*AEGP_GetProjectRootFolder)(AEGP_ProjectH project, AEGP_ItemH* root_folderP);
};

// "AEGP Item Suite" version 3.
constexpr const char* kAEGPItemSuite = "AEGP Item Suite";
constexpr int32_t kAEGPItemSuiteVersion3 = 3;
struct AEGP_ItemSuite3 {
  A_Err (*AEGP_CreateNewFolder)(const char* name, AEGP_ItemH parent_folder, AEGP_ItemH* new_folderP);
};

// "AEGP Comp Suite" version 9. A null duration takes the host's default.
constexpr const char* kAEGPCompSuite = "AEGP Comp Suite";
constexpr int32_t kAEGPCompSuiteVersion9 = 9;
struct AEGP_CompSuite9 {
  A_Err (*AEGP_CreateComp)(AEGP_ItemH parent_folder, const char* name, int32_t width, int32_t height,
                           const A_Ratio* pixel_aspect_ratio, const A_Time* duration, const A_Ratio* frame_rate,
                           AEGP_CompH* new_compP);
  A_Err (*AEGP_SetCompDisplayStartTime)(AEGP_CompH comp, const A_Time* start_time);
  A_Err (*AEGP_CreateSolidInComp)(const char* name, int32_t width, int32_t height, const AEGP_ColorVal* color,
                                  AEGP_CompH comp, const A_Time* duration, AEGP_LayerH* new_solidP);
  A_Err (*AEGP_CreateCameraInComp)(const char* name, A_FloatPoint center, AEGP_CompH comp, AEGP_LayerH* new_cameraP);
};

// "AEGP Layer Suite" version 5.
constexpr const char* kAEGPLayerSuite = "AEGP Layer Suite";
constexpr int32_t kAEGPLayerSuiteVersion5 = 5;
typedef int32_t AEGP_LayerFlags;
enum : AEGP_LayerFlags { AEGP_LayerFlag_LAYER_IS_3D = 0x800 };
typedef int32_t AEGP_ObjectType;
enum : AEGP_ObjectType { AEGP_ObjectType_AV = 0, AEGP_ObjectType_LIGHT = 1, AEGP_ObjectType_CAMERA = 2 };
struct AEGP_LayerSuite5 {
  A_Err (*AEGP_SetLayerFlag)(AEGP_LayerH layer, AEGP_LayerFlags single_flag, A_Boolean value);
  // The effect's reading of the composition it renders in.
  A_Err (*AEGP_GetLayerParentComp)(AEGP_LayerH layer, AEGP_CompH* comp);
  A_Err (*AEGP_GetCompNumLayers)(AEGP_CompH comp, A_long* num_layers);
  A_Err (*AEGP_GetCompLayerByIndex)(AEGP_CompH comp, A_long layer_index, AEGP_LayerH* layer);
  A_Err (*AEGP_GetLayerObjectType)(AEGP_LayerH layer, AEGP_ObjectType* object_type);
  A_Err (*AEGP_IsVideoActive)(AEGP_LayerH layer, AEGP_LTimeMode time_mode, const A_Time* time, A_Boolean* active);
  A_Err (*AEGP_GetLayerToWorldXform)(AEGP_LayerH layer, const A_Time* comp_time, A_Matrix4* transform);
  A_Err (*AEGP_GetLayerInPoint)(AEGP_LayerH layer, AEGP_LTimeMode time_mode, A_Time* in_point);
  A_Err (*AEGP_GetLayerDuration)(AEGP_LayerH layer, AEGP_LTimeMode time_mode, A_Time* duration);
};

// "AEGP Camera Suite" version 2.
constexpr const char* kAEGPCameraSuite = "AEGP Camera Suite";
constexpr int32_t kAEGPCameraSuiteVersion2 = 2;
typedef int32_t AEGP_FilmSizeUnits;
enum : AEGP_FilmSizeUnits {
  AEGP_FilmSizeUnits_NONE = 0,
  AEGP_FilmSizeUnits_HORIZONTAL = 1,
  AEGP_FilmSizeUnits_VERTICAL = 2,
  AEGP_FilmSizeUnits_DIAGONAL = 3
};
struct AEGP_CameraSuite2 {
  A_Err (*AEGP_SetCameraFilmSize)(AEGP_LayerH camera, AEGP_FilmSizeUnits units, const double* film_size);
};

// "PF AE Adv App Suite" version 1: two lines of text in the host's Info panel.
constexpr const char* kPFAdvAppSuite = "PF AE Adv App Suite";
constexpr int32_t kPFAdvAppSuiteVersion1 = 1;
struct PF_AdvAppSuite1 {
  PF_Err (*PF_InfoDrawText)(const char* line1, const char* line2);
};
