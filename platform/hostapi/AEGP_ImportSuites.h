#pragma once
// The general plug-in's entry point, the registration suites and the file-import
// manager through which an import plug-in offers a kind of file to the host.
//
// Design (settled once for the importer and its stand-in host):
// - The plug-in exports one C function, `ImporterMain`, of type AEGP_PluginInitFunc (a
//   C++ shared library cannot export "main").
// - The entry's arguments: the basic suite, the host API's major and minor version, the
//   plug-in's file path and resource path, the plug-in's identifier, and where the
//   plug-in may leave its global refcon.
// - Paths are UTF-8 C strings of the whole path.
// - The import options the host hands to the import callback carry the host's answers to
//   the plug-in's questions, so that an import never waits on a dialog: the button a
//   user would have pressed (1, 2 or 3); null options or 0 take the first button.
#include "platform/hostapi/AEGP_Types.h"

typedef A_Err (*AEGP_PluginInitFunc)(SPBasicSuite* pica_basicP, int32_t major_version, int32_t minor_version,
                                     const char* file_path, const char* res_path, AEGP_PluginID plugin_id,
                                     AEGP_GlobalRefcon* global_refconP);
constexpr const char* kImporterEntryName = "ImporterMain";

// "AEGP Register Suite" version 1.
constexpr const char* kAEGPRegisterSuite = "AEGP Register Suite";
constexpr int32_t kAEGPRegisterSuiteVersion1 = 1;
typedef void* AEGP_DeathRefcon;
typedef A_Err (*AEGP_DeathHook)(AEGP_GlobalRefcon global_refcon, AEGP_DeathRefcon death_refcon);
struct AEGP_RegisterSuite1 {
  A_Err (*AEGP_RegisterDeathHook)(AEGP_PluginID plugin_id, AEGP_DeathHook hook, AEGP_DeathRefcon refcon);
};

// "AEGP File Import Manager Suite" version 2.
constexpr const char* kAEGPFIMSuite = "AEGP File Import Manager Suite";
constexpr int32_t kAEGPFIMSuiteVersion2 = 2;

typedef int32_t AEIO_FileKindType;
constexpr AEIO_FileKindType AEIO_FileKindType_NONE = int32_t(0x80000000);

// Eight bytes naming a kind of file: a file type and creator (four characters each,
// packed big end first), or an extension of up to eight bytes ('.', 'q', 'r', 'a').
union AEIO_FileKind {
  struct {
    uint32_t type;
    uint32_t creator;
  } mac;
  char ext[8];
};
static_assert(sizeof(AEIO_FileKind) == 8);
constexpr uint32_t AEIO_AnyCreator = 0xFFFFFFFF;

typedef int32_t AE_FIM_ImportFlags;
enum : AE_FIM_ImportFlags { AE_FIM_ImportFlag_NONE = 0, AE_FIM_ImportFlag_COMP = 2 };

struct AE_FIM_ImportOptionsRec {
  int32_t answer = 0;
};
typedef const AE_FIM_ImportOptionsRec* AE_FIM_ImportOptions;
typedef void* AE_FIM_Refcon;

// The import: the file, the options, the host's flags, where an imported item may be
// handed back, and the refcon of the registration.
typedef A_Err (*AE_FIM_ImportFileCB)(const char* file_path, AE_FIM_ImportOptions options, int32_t flags,
                                     AEGP_ItemH* imported_itemP, AE_FIM_Refcon refcon);
typedef A_Err (*AE_FIM_VerifyImportableCB)(const char* file_path, AE_FIM_Refcon refcon, A_Boolean* importableP);

struct AE_FIM_ImportCallbacks {
  AE_FIM_Refcon refcon = nullptr;
  AE_FIM_ImportFileCB import_cb = nullptr;
  AE_FIM_VerifyImportableCB verify_cb = nullptr;
};

struct AEGP_FIMSuite2 {
  A_Err (*AEGP_RegisterImportFlavor)(const char* name, AEIO_FileKindType* kindP);
  A_Err (*AEGP_RegisterImportFlavorFileTypes)(AEIO_FileKindType kind, int32_t num_file_kinds,
                                              const AEIO_FileKind* file_kinds, int32_t num_ext_kinds,
                                              const AEIO_FileKind* ext_kinds);
  A_Err (*AEGP_RegisterImportFlavorImportCallbacks)(AEIO_FileKindType kind, AE_FIM_ImportFlags flags,
                                                    const AE_FIM_ImportCallbacks* callbacks);
};
