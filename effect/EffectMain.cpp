/*
 * Receives the host's commands one at a time and sends each to its handler. EffectEntry sets up
 * the per-call state, locks the sequence data and calls dispatch; guarded and outerFailure turn
 * what is thrown into a message and a code. Some work spans commands: a changed parameter is noted
 * in the live record and handled at the next UI update, and global flags carry the state of custom
 * UI events and of the editor refresh from one command to a later one. Start-up and registration
 * with the host are triggered from the entry point, not by the setup command.
 */
#include "effect/EffectMain.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "app/TorvaAppAE.h"
#include "app/api/VeskApi.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "core/AFile.h"
#include "core/AFileSpec.h"
#include "core/Failure.h"
#include "effect/AESequenceLocker.h"
#include "effect/EffectCustomControl.h"
#include "effect/EffectEditor.h"
#include "effect/EffectGlobals.h"
#include "effect/EffectHostScene.h"
#include "effect/EffectParams.h"
#include "effect/EffectRender.h"
#include "effect/EffectSequence.h"
#include "effect/HostLayerMaps.h"
#include "platform/toolbox/EventManager.h"
#include "platform/toolbox/Events.h"
#include "scene/VeskInterrupt.h"
#include "ui/panels/PanelsStartUp.h"
#include "ui/panels/TorvaAboutDialog.h"
#include "ui/setup/SetupStartUp.h"

namespace {

// The plug-in's resources are files beside it, one "resource file".
constexpr int16_t kPluginResFile = 1;

// Copies as much of the text as fits, always terminated.
void copyText(char* to, size_t size, const std::string& text) {
  // One byte is kept for the terminator, so a 256-byte buffer takes at most 255 characters. size
  // must be at least 1.
  const size_t n = std::min(size - 1, text.size());
  std::memcpy(to, text.data(), n);
  to[n] = 0;
}

void setMessage(PF_OutData* out, const char* text) {
  if (out) copyText(out->return_msg, sizeof out->return_msg, text);
}

// The handlers' own guard: the text and 4, without the display flag.
template <class Fn>
PF_Err guarded(PF_OutData* out, const char* text, Fn&& fn) {
  // Whatever is thrown gets the same answer and ends here, so outerFailure never sees it and the
  // display flag is not set for it.
  try {
    return fn();
  } catch (...) {
    setMessage(out, text);
    return PF_Err_OUT_OF_MEMORY;
  }
}

// The outer guard: the display flag, a text by the kind of failure, an answer.
PF_Err outerFailure(PF_OutData* out) {
  if (out) out->out_flags |= PF_OutFlag_DISPLAY_ERROR_MESSAGE;
  char text[PF_MAX_EFFECT_MSG_LEN + 1];
  PF_Err answer = PF_Err_OUT_OF_MEMORY;
  try {
    // Rethrows the exception being handled so that it can be sorted by type; for that reason the
    // function may be called only from inside a catch block.
    throw;
  } catch (const Failure& f) {
    switch (f.kind) {
      case eFailureKind::kBaseError: std::snprintf(text, sizeof text, "Unable to complete the operation. (*1)"); break;
      case eFailureKind::kOSError:
        std::snprintf(text, sizeof text, "Fatal system error (%d) occurred during operation.", int(f.number));
        answer = PF_Err_INTERNAL_STRUCT_DAMAGED;
        break;
      case eFailureKind::kTorvaError:
        std::snprintf(text, sizeof text, "Fatal Orbixandrel error (%d) occurred during operation.", int(f.number));
        answer = PF_Err_INTERNAL_STRUCT_DAMAGED;
        break;
      default: answer = -1; break;
    }
  } catch (...) {
    answer = -1;
  }
  // The value -1 marks a failure of no known kind. EffectEntry clears gAEErr at the start of a
  // call, so a nonzero value here is a host error noted during this call, and it is passed on in
  // place of the general code.
  if (answer == -1) {
    if (gAEErr != PF_Err_NONE) {
      std::snprintf(text, sizeof text, "After Effects Plugin error occurred during operation.");
      answer = gAEErr;
    } else {
      std::snprintf(text, sizeof text, "Unable to complete the operation. (*2)");
      answer = PF_Err_OUT_OF_MEMORY;
    }
  }
  setMessage(out, text);
  return answer;
}

void firstCall() {
  // A nonzero gResFile is the mark that start-up was done. It is set first, so a step below that
  // throws does not make the next command run start-up again.
  gResFile = kPluginResFile;
  SetPgmResFile(gResFile);
  (void)AFile::CreateProgramSpec();
  // The libraries' services, once per process.
  HalvorenStartUp();
  PanelsStartUp();
  SetupStartUp();
  TorvaAboutDialog::SetBuildID(gHvnBuildID);
}

void registerWithHost(PF_InData* in) {
  try {
    HostSuite suite(in, kAEGPUtilitySuite, 3);
    const AEGP_UtilitySuite3* utility = suite.as<AEGP_UtilitySuite3>();
    if (!utility || !utility->AEGP_RegisterWithAEGP) throw Failure::hostError(PF_Err_INVALID_CALLBACK, "utility suite");
    // A returned error is tried again at the next call.
    (void)utility->AEGP_RegisterWithAEGP(nullptr, "QV_Trelk_Devel", &gPluginID);
  } catch (...) {
    // Nonzero, so EffectEntry does not try again, and negative, so the composition code treats the
    // plug-in as unregistered.
    gPluginID = -1;
  }
}

void About(PF_OutData* out) {
  // The version resource gives no text from version 10 on.
  std::string text = "The Halvoren Kinemastral";
  text += "\r3D text and graphics";
  if (GetCurrentKeyModifiers() & shiftKey) {
    text += std::string("\r\rPlug-in Name: ") + gPluginName;
    text += std::string("\r\rBuild Number: ") + gHvnBuildID;
  }
  copyText(out->return_msg, sizeof out->return_msg, text);
}

void GlobalSetup(PF_InData* in, PF_OutData* out) {
  char path[PF_MAX_PATH] = "";
  if (in->utils && in->utils->get_platform_data &&
      in->utils->get_platform_data(in->effect_ref, PF_PlatData_EXE_FILE_PATH, path) == PF_Err_NONE) {
    path[sizeof path - 1] = 0;
    // The file name starts after whichever separator comes last: "HD:Plug-ins:Text.plugin" gives
    // "Text.plugin". A path without a separator is used whole.
    const char* colon = std::strrchr(path, ':');
    const char* slash = std::strrchr(path, '/');
    const char* last = colon > slash ? colon : slash;
    copyText(gPluginName, sizeof gPluginName, last ? last + 1 : path);
  }
  out->my_version = 0x100000;
  // These flags decide which commands arrive: flattening brings the sequence flatten calls, custom
  // UI the events, and the last one the UI updates in which changed parameters are handled.
  out->out_flags = PF_OutFlag_KEEP_RESOURCE_OPEN | PF_OutFlag_NON_PARAM_VARY |
                   PF_OutFlag_SEQUENCE_DATA_NEEDS_FLATTENING | PF_OutFlag_I_DO_DIALOG | PF_OutFlag_PIX_INDEPENDENT |
                   PF_OutFlag_CUSTOM_UI | PF_OutFlag_I_USE_SHUTTER_ANGLE | PF_OutFlag_SEND_UPDATE_PARAMS_UI;
  // Asks for the dynamic flags query, in which QueryDynamicFlags narrows the camera and light
  // flags to what the check boxes say.
  if (gAE5Version)
    out->out_flags2 =
        PF_OutFlag2_SUPPORTS_QUERY_DYNAMIC_FLAGS | PF_OutFlag2_I_USE_3D_CAMERA | PF_OutFlag2_I_USE_3D_LIGHTS;
}

PF_Err sequenceSetup(PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output,
                     AESequenceLocker& locker) {
  PF_Err err = guarded(out, "Failure during Sequence Setup - Main",
                       [&] { return MainSequenceSetup(in, out, params, output, true); });
  if (err != PF_Err_NONE) return err;
  return guarded(out, "Failure during Sequence Setup - Reset", [&] {
    // The locker was built before this sequence data existed, so it is handed the new data once
    // the main setup has succeeded.
    locker.ResetSequenceData(out->sequence_data, true);
    return PF_Err_NONE;
  });
}

// Cases that do not use guarded let their exceptions go to EffectEntry, where outerFailure
// answers. Those that need the live record return without error when the locker holds none.
PF_Err dispatch(PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output, void* extra,
                AESequenceLocker& locker) {
  switch (cmd) {
    case PF_Cmd_ABOUT: About(out); return PF_Err_NONE;
    case PF_Cmd_GLOBAL_SETUP:
      return guarded(out, "Failure during Global Setup", [&] {
        GlobalSetup(in, out);
        return PF_Err_NONE;
      });
    case PF_Cmd_GLOBAL_SETDOWN: return PF_Err_NONE;
    case PF_Cmd_PARAMS_SETUP:
      return guarded(out, "Failure during Param Setup", [&] { return ParamsSetup(in, out, params, output); });
    case PF_Cmd_SEQUENCE_SETUP: return sequenceSetup(in, out, params, output, locker);
    case PF_Cmd_SEQUENCE_RESETUP:
      return guarded(out, "Failure during Sequence Resetup",
                     [&] { return SequenceResetup(in, out, params, output, &locker); });
    case PF_Cmd_SEQUENCE_FLATTEN:
      return guarded(out, "Failure during Sequence Flatten",
                     [&] { return SequenceFlatten(in, out, params, output, &locker); });
    case PF_Cmd_SEQUENCE_SETDOWN:
      return guarded(out, "Failure during Sequence Setdown", [&] {
        SequenceSetdown(in, out, &locker);
        return PF_Err_NONE;
      });
    case PF_Cmd_USER_CHANGED_PARAM:
      // Just the index is noted; the update itself waits for the UI command below. A second change
      // before then replaces the first.
      if (locker.valid && extra)
        SetLiveField32(locker.record, liverecord::kChangedParam,
                       static_cast<PF_UserChangedParamExtra*>(extra)->param_index);
      return PF_Err_NONE;
    case PF_Cmd_UPDATE_PARAMS_UI: {
      if (!locker.valid) return PF_Err_NONE;
      UpdateTorvaWithParams(in, out, params, output, false);
      const A_long changed = GetLiveField32(locker.record, liverecord::kChangedParam);
      if (changed == 0) return PF_Err_NONE;
      // During a click or drag in the custom UI the change is not acted on, but its index is still
      // cleared below, so it is not handled later either.
      const PF_Err answer = gInCustomUI ? PF_Err_NONE : HandleUpdateTorva(in, out, params, output, changed);
      SetLiveField32(locker.record, liverecord::kChangedParam, 0);
      // Holds back the refresh request of the next render, which resets the flag.
      gNoECWRefresh = true;
      return answer;
    }
    case PF_Cmd_EVENT: {
      if (!locker.valid || !extra) return PF_Err_NONE;
      auto* event = static_cast<PF_EventExtra*>(extra);
      const A_long type = event->e_type;
      // The first draw of a record reads the composition's check boxes before the parameters are
      // applied; the mark in the record keeps later draws from repeating it.
      if (type == PF_Event_DRAW && !locker.record[liverecord::kFirstDraw]) {
        locker.record[liverecord::kFirstDraw] = 1;
        ReadCompositionSwitches(in, params, true, true);
        UpdateTorvaWithParams(in, out, params, output, false);
      }
      if (type == PF_Event_DO_CLICK) AddLayerMapsToCache(in, params, true, false);
      // Keeps its value after the call, so a UI update that follows a click or drag still sees it.
      // The next event of another type clears it.
      gInCustomUI = type == PF_Event_DO_CLICK || type == PF_Event_DRAG;
      if (TorvaSceneManager* scenes = locker.app->GetSceneManager()) scenes->SetHaveICheckedImages(gHaveICheckedImages);
      return HandleEvent(in, out, params, output, event);
    }
    case PF_Cmd_DO_DIALOG:
      if (!locker.valid) return PF_Err_NONE;
      return DoOptionsDialog(in, out, params, output, nullptr);
    case PF_Cmd_RENDER: {
      if (!locker.valid) return PF_Err_NONE;
      const PF_Err err =
          guarded(out, "Failure during Render", [&] { return FrameRequest(in, out, params, output, locker); });
      // Assigned, not added: the refresh flag replaces whatever the render left in out_flags.
      if (!gNoECWRefresh) out->out_flags = PF_OutFlag_REFRESH_UI;
      gNoECWRefresh = false;
      return err;
    }
    case PF_Cmd_QUERY_DYNAMIC_FLAGS:
      if (!gAE5Version) return PF_Err_NONE;
      return QueryDynamicFlags(in, out, params);
    default: return PF_Err_NONE;
  }
}

// Clears gInEvent and gAppState on every path out.
struct CallScope {
  ~CallScope() {
    gInEvent = false;
    gAppState = nullptr;
  }
};

}  // namespace

PF_Err EffectEntry(PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output,
                   void* extra) {
  gAEErr = PF_Err_NONE;
  // A host callback may call the entry point again while a command is running. Such a nested call
  // returns here, before it can replace in_data or lock the record a second time.
  if (gInEvent) return PF_Err_NONE;
  if (!in || !out) return PF_Err_BAD_CALLBACK_PARAM;
  try {
    if (gResFile == 0) firstCall();
    // Set ahead of the locker because the handle functions in effecthandles find the host's
    // callbacks through it.
    in_data = in;
    gAE5Version = HostVersionAtLeast(in, 12, 10);
    gAE6Version = HostVersionAtLeast(in, 12, 11);
    gAE7Version = HostVersionAtLeast(in, 12, 12);
    // Declared before the locker and so destroyed after it: nested calls are still refused while
    // the locker is being torn down.
    CallScope scope;
    AESequenceLocker locker(in);
    gAppState = locker.valid ? locker.record : nullptr;
    if (gPluginID == 0) registerWithHost(in);
    gInEvent = true;
    // Failures of a command are answered here while the locker is still alive; the outer catch
    // covers start-up and the locking itself.
    try {
      gAEErr = dispatch(cmd, in, out, params, output, extra, locker);
    } catch (...) {
      gAEErr = outerFailure(out);
    }
  } catch (...) {
    gAEErr = outerFailure(out);
  }
  in_data = nullptr;
  return gAEErr;
}

// data must be the call's PF_InData. Abort is asked only if progress reported no error, an absent
// callback counts as permission to go on, and a nonzero code marks the render as interrupted.
void yielder(void* data, int count, int total) {
  auto* in = static_cast<PF_InData*>(data);
  if (!in || !in->inter) return;
  PF_Err err = in->inter->progress ? in->inter->progress(in->effect_ref, count, total) : PF_Err_NONE;
  if (err == PF_Err_NONE && in->inter->abort) err = in->inter->abort(in->effect_ref);
  if (err != PF_Err_NONE) VeskSetInterrupted(true, err);
}
