/*
 * Connects the host to the engine in two phases. At start-up the entry point stores the host's
 * suite pointer and plug-in ID, opens the resources and registers the import kind with its
 * callbacks. Each import then builds a fresh engine, loads the file into its scene and converts
 * that scene into the host project. The import reads globals that the entry point set, so the
 * entry point has to run first. Exceptions from either phase are caught at the boundary and become
 * error codes.
 */
#include "importer/ImporterMain.h"

#include <memory>
#include <new>

#include "app/TorvaAppAE.h"
#include "app/api/VeskApi.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "core/AFile.h"
#include "core/AFileSpec.h"
#include "core/Diagnostics.h"
#include "core/Failure.h"
#include "core/ScopeGuard.h"
#include "core/WaitCursor.h"
#include "importer/ImporterGlobals.h"
#include "importer/ImporterMemory.h"
#include "importer/ImporterSuites.h"
#include "importer/ProjectConversion.h"
#include "platform/hostapi/AEGP_MemorySuite.h"
#include "platform/hostapi/AEGP_ProjectSuites.h"
#include "ui/panels/PanelsStartUp.h"

namespace {

// The plug-in's resources are files beside it, one "resource file".
constexpr int16_t kPluginResFile = 1;
constexpr long kReadBufferSize = 512000;

// What the host is answered for a failure thrown inside an import.
A_Err answerForCurrentFailure() {
  // Rethrows the exception being handled to sort it by type, so this may be called only from
  // within a catch block; with no exception in flight, the bare throw ends the process.
  try {
    throw;
  } catch (const Failure& f) {
    Diagnostics::report("import failed: %s", f.describe().c_str());
    // Allocation is tested first and wins over a host code. A host error numbered 0 falls through
    // to A_Err_GENERIC, since 0 would tell the host that the import succeeded.
    if (f.isAllocation()) return A_Err_ALLOC;
    if (f.kind == eFailureKind::kHostError && f.number != 0) return A_Err(f.number);
    return A_Err_GENERIC;
  } catch (...) {
    Diagnostics::report("import failed: %s", describeCurrentException().c_str());
    return isCurrentExceptionAllocation() ? A_Err_ALLOC : A_Err_GENERIC;
  }
}

void startServicesOnce() {
  static bool started = false;
  if (started) return;
  HalvorenStartUp();
  PanelsStartUp();
  // Set only after both calls return: if either throws, the next import runs both again.
  started = true;
}

A_Err registerKind() {
  ImporterSuite registerSuite(kAEGPRegisterSuite, kAEGPRegisterSuiteVersion1);
  const auto* reg = registerSuite.as<AEGP_RegisterSuite1>();
  if (!reg) return A_Err_MISSING_SUITE;
  A_Err err = HostCall(reg->AEGP_RegisterDeathHook, gPluginID, &DeathHook, nullptr);
  if (err != A_Err_NONE) return err;

  ImporterSuite fimSuite(kAEGPFIMSuite, kAEGPFIMSuiteVersion2);
  const auto* fim = fimSuite.as<AEGP_FIMSuite2>();
  if (!fim) return A_Err_MISSING_SUITE;
  AEIO_FileKindType kind = AEIO_FileKindType_NONE;
  err = HostCall(fim->AEGP_RegisterImportFlavor, kImportKindName, &kind);
  if (err != A_Err_NONE) return err;
  AEIO_FileKind fileKind{};
  fileKind.mac.type = uint32_t(PF_FourCC("QRKM"));
  fileKind.mac.creator = AEIO_AnyCreator;
  AEIO_FileKind extension{};
  extension.ext[0] = '.';
  extension.ext[1] = 'q';
  extension.ext[2] = 'r';
  extension.ext[3] = 'a';
  err = HostCall(fim->AEGP_RegisterImportFlavorFileTypes, kind, 1, &fileKind, 1, &extension);
  if (err != A_Err_NONE || kind == AEIO_FileKindType_NONE) return err;
  // Static because the host is given its address, which has to stay valid after this function
  // returns.
  static const AE_FIM_ImportCallbacks callbacks{nullptr, &ImportFile, &VerifyFileImportable};
  return HostCall(fim->AEGP_RegisterImportFlavorImportCallbacks, kind, kImportFlags, &callbacks);
}

// The resource map is opened once per process, from the plug-in's own file.
A_Err openResourcesOnce() {
  if (gResFile != 0) return A_Err_NONE;
  ImporterSuite utilitySuite(kAEGPUtilitySuite, kAEGPUtilitySuiteVersion10);
  const auto* utility = utilitySuite.as<AEGP_UtilitySuite10>();
  if (!utility) return A_Err_MISSING_SUITE;
  AEGP_PlatformRef plugin = nullptr;
  const A_Err err = HostCall(utility->AEGP_GetPluginPlatformRef, gPluginID, &plugin);
  if (err != A_Err_NONE) return err;
  // Set only once the host has answered without error, so a failed attempt leaves 0 and a later
  // registration tries again.
  gResFile = kPluginResFile;
  SetPgmResFile(gResFile);
  (void)AFile::CreateProgramSpec();
  return A_Err_NONE;
}

// Loads the open file into the application's scene and converts it.
A_Err loadAndConvert(TorvaAppAE& app, const char* path, int answer) {
  AFileSpec location(path, 0L, 0L);
  AFile file(&location);
  if (file.openFileRead(kReadBufferSize) != 0) return A_Err_ALLOC;
  TorvaSceneManager* scenes = app.GetSceneManager();
  if (!scenes || scenes->LoadSceneFromFile(file, false, true, true, true) != 0) return A_Err_GENERIC;
  app.trackManager.SceneInit(false);
  app.trackManager.RecalcAllSegments(nullptr);
  return CreateProject(path, answer);
}

// The engine instance of one import; everything it made goes with it.
struct ImportSession {
  std::unique_ptr<TorvaAppAE> app;
  ~ImportSession() {
    VeskApiFree();
    // The global pointer is cleared before the engine is destroyed, so it doesn't dangle, and only
    // if it still names this session's engine.
    if (app && TorvaAppAE::GetApp() == app.get()) TorvaAppAE::SetApp(nullptr);
    app.reset();
  }
};

A_Err importGuarded(const char* path, AE_FIM_ImportOptions options) {
  const short savedResFile = GetPgmResFile();
  // Runs on every way out, including a throw, so the host gets back the resource file that was
  // current before the import.
  ScopeExit restoreResFile([&] { SetPgmResFile(savedResFile); });
  SetPgmResFile(gResFile);
  WaitCursor busy(true);
  busy.SpinCursor(1);
  if (!path) return A_Err_GENERIC;

  A_Err result = A_Err_NONE;
  {
    ImporterSuite infoSuite(kPFAdvAppSuite, kPFAdvAppSuiteVersion1);
    const auto* info = infoSuite.as<PF_AdvAppSuite1>();
    if (!info) return infoSuite.error();
    (void)HostCall(info->PF_InfoDrawText, "Importing Kinemastral animation...", "");
    // Released by hand because the destructor would discard the error code. The drawing call's own
    // error is ignored, as the text is only informative.
    result = infoSuite.release();
  }
  // The engine's blocks are the host's handles; a host without them cannot
  // take an import.
  if (ImporterSuite(kAEGPMemorySuite, kAEGPMemorySuiteVersion1).error() != A_Err_NONE) return A_Err_MISSING_SUITE;
  // The info suite's release error is answered only here, so a missing memory suite takes
  // precedence over it.
  if (result != A_Err_NONE) return result;

  // Must stay declared before the session: locals are destroyed in reverse order, so the engine is
  // torn down while the host's handles are still in place.
  ImportMemoryScope memory;
  startServicesOnce();
  ImportSession session;
  session.app = std::make_unique<TorvaAppAE>();
  TorvaAppAE::SetApp(session.app.get());
  // Without interface: the scene manager stays quiet and nothing modal waits.
  if (!session.app->Init(false)) return A_Err_GENERIC;
  // No options, or an answer outside 1 to 3, counts as 1: 0 and 4 both become 1, while 2 stays 2.
  const int answer = options && options->answer >= 1 && options->answer <= 3 ? options->answer : 1;
  return loadAndConvert(*session.app, path, answer);
}

}  // namespace

A_Err ImporterEntry(SPBasicSuite* basic, int32_t major, int32_t minor, const char*, const char*, AEGP_PluginID pluginID,
                    AEGP_GlobalRefcon*) {
  const short savedResFile = GetPgmResFile();
  A_Err result = A_Err_NONE;
  try {
    // Both globals come first: ImporterSuite acquires through gBasicSuite, and the calls below
    // pass gPluginID.
    gBasicSuite = basic;
    gPluginID = pluginID;
    result = openResourcesOnce();
    if (result == A_Err_NONE) result = registerKind();
  } catch (...) {
    result = answerForCurrentFailure();
  }
  // Outside the try block, so the version is recorded and the resource file restored even when
  // registration fails.
  SetImporterVersion(major, minor);
  SetPgmResFile(savedResFile);
  return result;
}

A_Err DeathHook(AEGP_GlobalRefcon, AEGP_DeathRefcon) { return A_Err_NONE; }

// Accepts any path without looking at the file; one that can't be opened or loaded is refused
// later, by the import itself.
A_Err VerifyFileImportable(const char*, AE_FIM_Refcon, A_Boolean* importable) {
  if (importable) *importable = 1;
  return A_Err_NONE;
}

A_Err ImportFile(const char* path, AE_FIM_ImportOptions options, int32_t, AEGP_ItemH*, AE_FIM_Refcon) {
  try {
    return importGuarded(path, options);
  } catch (...) {
    return answerForCurrentFailure();
  }
}
