/*
 * Plays the host for an effect plug-in: it loads or is given the entry point, sends it commands,
 * and answers the callbacks and suites the plug-in uses. Control goes through send, which makes
 * this host current, fills the input record and calls the entry; the free functions then find
 * their state through host(). Callbacks count or record many of their calls, and names listed as
 * removed or failing change what the plug-in is offered or answered. Call start before creating
 * instances, because their values are built from the definitions the plug-in registers there.
 */
#include "hosts/effecthost/EffectHost.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

// The host whose send is running. It is one pointer shared by all hosts, set and restored by send.
EffectHost* EffectHost::current = nullptr;

namespace {

// Valid only while a send is in progress; outside one, current may be null and no callback may
// run.
EffectHost& host() { return *EffectHost::current; }

// A forced failure looks to the plug-in like exhausted memory: a null handle here, a null pointer
// from lockHandle.
PF_Handle newHandle(A_HandleSize size) { return host().fails("host_new_handle") ? nullptr : host().heap.make(size); }
void* lockHandle(PF_Handle h) { return host().fails("host_lock_handle") ? nullptr : host().heap.lock(h); }
void unlockHandle(PF_Handle h) { host().heap.unlock(h); }
void disposeHandle(PF_Handle h) { host().heap.dispose(h); }
A_HandleSize handleSize(PF_Handle h) { return host().heap.size(h); }
PF_Err resizeHandle(A_HandleSize size, PF_Handle* h) {
  // A null handle pointer gets the same error as a resize that ran out of memory.
  if (host().fails("host_resize_handle") || !h) return PF_Err_OUT_OF_MEMORY;
  return host().heap.resize(*h, size) ? PF_Err_NONE : PF_Err_OUT_OF_MEMORY;
}
PF_Err platformData(PF_ProgPtr, int32_t which, void* data) {
  // The executable path is the one kind of platform data answered; other requests get an error.
  if (host().fails("get_platform_data") || which != PF_PlatData_EXE_FILE_PATH || !data)
    return PF_Err_BAD_CALLBACK_PARAM;
  // The buffer must hold PF_MAX_PATH bytes; a longer path is cut so that the terminator still
  // fits.
  std::snprintf(static_cast<char*>(data), PF_MAX_PATH, "%s", host().exePath.c_str());
  return PF_Err_NONE;
}

PF_Err checkoutParam(PF_ProgPtr, PF_ParamIndex index, A_long time, A_long, A_u_long, PF_ParamDef* param) {
  // Counted before the tests, so refused checkouts are included, while checkoutTimes gets
  // successful ones only.
  ++host().checkouts;
  if (host().fails("checkout_param") || !param) return PF_Err_BAD_CALLBACK_PARAM;
  // A second failure name carries the index: "checkout_param" refuses every parameter,
  // "checkout_param 3" only parameter 3.
  if (host().fails(("checkout_param " + std::to_string(index)).c_str())) return PF_Err_BAD_CALLBACK_PARAM;
  // The value of the instance in progress, as the host keeps it.
  const EffectHost::Instance* instance = host().calling;
  // Index 0 is the input layer, so an instance with 4 values accepts 0 to 3. Without an instance
  // in progress there is nothing to check out.
  if (!instance || index < 0 || size_t(index) >= instance->values.size()) return PF_Err_INVALID_INDEX;
  *param = instance->values[size_t(index)];
  // The time is only recorded; the same stored value is answered whatever time was asked for.
  host().checkoutTimes.push_back(time);
  if (host().onCheckout) host().onCheckout(index, time, *param);
  return PF_Err_NONE;
}
PF_Err checkinParam(PF_ProgPtr, PF_ParamDef*) {
  ++host().checkins;
  return PF_Err_NONE;
}
PF_Err addParam(PF_ProgPtr, PF_ParamIndex, PF_ParamDef* def) {
  // Runs before the failure test, so the hook sees refused calls as well.
  if (host().onAddParam) host().onAddParam();
  if (host().fails("add_param") || !def) return PF_Err_BAD_CALLBACK_PARAM;
  PF_ParamDef copy = *def;
  if (copy.param_type == PF_Param_CHECKBOX && copy.u.bd.nameptr) {
    // The text moves into labels and the stored pointer is cleared, so definitions never point
    // into plug-in memory. Only checkboxes with a name add a label, so positions in labels do not
    // match those in definitions.
    host().labels.emplace_back(copy.u.bd.nameptr);
    copy.u.bd.nameptr = nullptr;  // the plug-in's text is not kept past the call
  }
  host().definitions.push_back(copy);
  return PF_Err_NONE;
}
PF_Err registerUI(PF_ProgPtr, PF_CustomUIInfo* info) {
  if (host().fails("register_ui") || !info) return PF_Err_BAD_CALLBACK_PARAM;
  host().customUI = *info;
  ++host().customUIRegistered;
  return PF_Err_NONE;
}
PF_Err progress(PF_ProgPtr, A_long, A_long) {
  ++host().progressCalls;
  // A forced failure here means that the user cancelled, not that the callback broke.
  return host().fails("progress") ? PF_Interrupt_CANCEL : PF_Err_NONE;
}
PF_Err abortCheck(PF_ProgPtr) { return host().abortCode; }

A_Err registerWithAEGP(AEGP_GlobalRefcon, const char*, AEGP_PluginID* id) {
  ++host().registrations;
  if (host().fails("AEGP_RegisterWithAEGP")) return PF_Err_BAD_CALLBACK_PARAM;
  // The id is optional; a null pointer still registers successfully.
  if (id) *id = host().pluginID;
  return PF_Err_NONE;
}
PF_Err isRenderEngine(PF_Boolean* engine) {
  if (!engine) return PF_Err_BAD_CALLBACK_PARAM;
  *engine = host().renderEngine ? 1 : 0;
  return PF_Err_NONE;
}
PF_Err appBackgroundColor(PF_App_Color* color) {
  if (host().fails("PF_AppGetBgColor") || !color) return PF_Err_BAD_CALLBACK_PARAM;
  *color = host().panelColor;
  return PF_Err_NONE;
}
PF_Err updateParamUI(PF_ProgPtr, PF_ParamIndex, const PF_ParamDef*) {
  ++host().paramUIUpdates;
  return PF_Err_NONE;
}

// Layer handles: the effect's own layer, then the composition's layers by index + 1.
AEGP_LayerH effectLayerHandle() { return reinterpret_cast<AEGP_LayerH>(uintptr_t(0x1000)); }
// Handles are numbers, not addresses to follow: layer 2 becomes 0x1003, and compLayer subtracts
// 0x1001 to get 2 back.
AEGP_LayerH layerHandle(size_t index) { return reinterpret_cast<AEGP_LayerH>(uintptr_t(0x1001 + index)); }
// Answers null for a null handle, for the effect's own layer at 0x1000 and for an index past the
// end, so callers need a single null test.
CompLayer* compLayer(AEGP_LayerH h) {
  const uintptr_t v = reinterpret_cast<uintptr_t>(h);
  if (v < 0x1001 || v - 0x1001 >= host().compLayers.size()) return nullptr;
  return &host().compLayers[v - 0x1001];
}
// The composition is identified by the host's own address, which lets the layer queries reject any
// other handle.
AEGP_CompH compHandle() { return reinterpret_cast<AEGP_CompH>(&host()); }

A_Err getEffectLayer(PF_ProgPtr, AEGP_LayerH* layer) {
  if (host().fails("AEGP_GetEffectLayer") || !layer) return PF_Err_BAD_CALLBACK_PARAM;
  *layer = effectLayerHandle();
  return PF_Err_NONE;
}
A_Err effectToCompTime(PF_ProgPtr, A_long time, A_u_long scale, A_Time* comp) {
  if (host().fails("AEGP_ConvertEffectToCompTime") || !comp) return PF_Err_BAD_CALLBACK_PARAM;
  // Composition time equals effect time here: time and scale pass through unchanged, and the query
  // is recorded.
  host().compTimeQueries.push_back(time);
  *comp = A_Time{time, scale};
  return PF_Err_NONE;
}
A_Err effectCamera(PF_ProgPtr, const A_Time*, AEGP_LayerH* camera) {
  if (host().fails("AEGP_GetEffectCamera") || !camera) return PF_Err_BAD_CALLBACK_PARAM;
  // Having no camera is a success with a null handle, for a negative compCamera as well as one
  // past the last layer.
  const int index = host().compCamera;
  *camera = index >= 0 && size_t(index) < host().compLayers.size() ? layerHandle(size_t(index)) : nullptr;
  return PF_Err_NONE;
}
A_Err effectCameraMatrix(PF_ProgPtr, const A_Time*, A_Matrix4* matrix, A_FpLong* distance, A_short* w, A_short* h) {
  if (host().fails("AEGP_GetEffectCameraMatrix") || !matrix || !distance || !w || !h) return PF_Err_BAD_CALLBACK_PARAM;
  // Unlike effectCamera, this fails when there is no camera, as there is no matrix to give. An
  // image plane dimension left at 0 is replaced by the host's width or height.
  const int index = host().compCamera;
  if (index < 0 || size_t(index) >= host().compLayers.size()) return PF_Err_BAD_CALLBACK_PARAM;
  *matrix = host().compLayers[size_t(index)].world;
  *distance = host().compLayers[size_t(index)].zoom;
  *w = host().imagePlaneWidth ? host().imagePlaneWidth : A_short(host().width);
  *h = host().imagePlaneHeight ? host().imagePlaneHeight : A_short(host().height);
  return PF_Err_NONE;
}
A_Err layerParentComp(AEGP_LayerH, AEGP_CompH* comp) {
  if (host().fails("AEGP_GetLayerParentComp") || !comp) return PF_Err_BAD_CALLBACK_PARAM;
  *comp = compHandle();
  return PF_Err_NONE;
}
A_Err compNumLayers(AEGP_CompH comp, A_long* count) {
  if (host().fails("AEGP_GetCompNumLayers") || comp != compHandle() || !count) return PF_Err_BAD_CALLBACK_PARAM;
  *count = A_long(host().compLayers.size());
  return PF_Err_NONE;
}
A_Err compLayerByIndex(AEGP_CompH comp, A_long index, AEGP_LayerH* layer) {
  if (host().fails("AEGP_GetCompLayerByIndex") || comp != compHandle() || !layer || index < 0 ||
      size_t(index) >= host().compLayers.size())
    return PF_Err_BAD_CALLBACK_PARAM;
  *layer = layerHandle(size_t(index));
  return PF_Err_NONE;
}
A_Err layerObjectType(AEGP_LayerH layer, AEGP_ObjectType* type) {
  if (!type) return PF_Err_BAD_CALLBACK_PARAM;
  // The effect's own layer has no CompLayer entry, so it is answered before the lookup. The forced
  // failure below therefore touches composition layers only.
  if (layer == effectLayerHandle()) {
    *type = AEGP_ObjectType_AV;
    return PF_Err_NONE;
  }
  const CompLayer* l = compLayer(layer);
  if (!l || host().fails("AEGP_GetLayerObjectType")) return PF_Err_BAD_CALLBACK_PARAM;
  *type = l->type;
  return PF_Err_NONE;
}
A_Err videoActive(AEGP_LayerH layer, AEGP_LTimeMode, const A_Time*, A_Boolean* active) {
  const CompLayer* l = compLayer(layer);
  if (!l || !active || host().fails("AEGP_IsVideoActive")) return PF_Err_BAD_CALLBACK_PARAM;
  *active = l->active ? 1 : 0;
  return PF_Err_NONE;
}
A_Err layerToWorld(AEGP_LayerH layer, const A_Time*, A_Matrix4* matrix) {
  const CompLayer* l = compLayer(layer);
  if (!l || !matrix || host().fails("AEGP_GetLayerToWorldXform")) return PF_Err_BAD_CALLBACK_PARAM;
  *matrix = l->world;
  return PF_Err_NONE;
}
// Shared by the in point and duration queries, which are answered for the effect's own layer only.
// The name selects which forced failure applies.
A_Err layerTime(AEGP_LayerH layer, const char* name, const A_Time& value, A_Time* time) {
  if (layer != effectLayerHandle() || !time || host().fails(name)) return PF_Err_BAD_CALLBACK_PARAM;
  *time = value;
  return PF_Err_NONE;
}
A_Err layerInPoint(AEGP_LayerH layer, AEGP_LTimeMode, A_Time* time) {
  return layerTime(layer, "AEGP_GetLayerInPoint", host().layerInPoint, time);
}
A_Err layerDuration(AEGP_LayerH layer, AEGP_LTimeMode, A_Time* time) {
  return layerTime(layer, "AEGP_GetLayerDuration", host().layerDuration, time);
}
A_Err layerStream(AEGP_LayerH layer, AEGP_LayerStream which, AEGP_LTimeMode, const A_Time*, A_Boolean,
                  AEGP_StreamVal2* value) {
  const CompLayer* l = compLayer(layer);
  if (!l || !value || host().fails("AEGP_GetLayerStreamValue")) return PF_Err_BAD_CALLBACK_PARAM;
  // Colour is returned through its own member; every other stream is a single number in one_d. A
  // stream not listed is an error, not a zero.
  switch (which) {
    case AEGP_LayerStream_ZOOM: value->one_d = l->zoom; break;
    case AEGP_LayerStream_INTENSITY: value->one_d = l->intensity; break;
    case AEGP_LayerStream_COLOR: value->color = l->color; break;
    case AEGP_LayerStream_CONE_ANGLE: value->one_d = l->coneAngle; break;
    case AEGP_LayerStream_CONE_FEATHER: value->one_d = l->coneFeather; break;
    case AEGP_LayerStream_SHADOW_DARKNESS: value->one_d = l->shadowDarkness; break;
    case AEGP_LayerStream_SHADOW_DIFFUSION: value->one_d = l->shadowDiffusion; break;
    case AEGP_LayerStream_CASTS_SHADOWS: value->one_d = l->castsShadows; break;
    default: return PF_Err_BAD_CALLBACK_PARAM;
  }
  return PF_Err_NONE;
}
A_Err lightType(AEGP_LayerH layer, AEGP_LightType* type) {
  const CompLayer* l = compLayer(layer);
  if (!l || !type || host().fails("AEGP_GetLightType")) return PF_Err_BAD_CALLBACK_PARAM;
  *type = l->lightType;
  return PF_Err_NONE;
}

// These suites are filled by position, so the functions must stay in the order of the struct's
// members.
const AEGP_PFInterfaceSuite1 interfaceSuite{getEffectLayer, effectToCompTime, effectCamera, effectCameraMatrix};
// The layer and stream suites are shared with the importer's host: this one
// offers only what the effect reads.
const AEGP_LayerSuite5 layerSuite{.AEGP_GetLayerParentComp = layerParentComp,
                                  .AEGP_GetCompNumLayers = compNumLayers,
                                  .AEGP_GetCompLayerByIndex = compLayerByIndex,
                                  .AEGP_GetLayerObjectType = layerObjectType,
                                  .AEGP_IsVideoActive = videoActive,
                                  .AEGP_GetLayerToWorldXform = layerToWorld,
                                  .AEGP_GetLayerInPoint = layerInPoint,
                                  .AEGP_GetLayerDuration = layerDuration};
const AEGP_StreamSuite4 streamSuite{.AEGP_GetLayerStreamValue = layerStream};
const AEGP_LightSuite1 lightSuite{lightType};

const AEGP_UtilitySuite3 utilitySuite{registerWithAEGP};
const PF_AppSuite1 appSuite1{appBackgroundColor};
const PF_AppSuite2 appSuite{isRenderEngine};
const PF_ParamUtilsSuite1 paramUtilsSuite{updateParamUI};

struct SuiteEntry {
  const char* name;
  int32_t version;
  const void* table;
};
// Name and version must both match. The app suite appears twice because its versions 1 and 2 have
// different tables here.
const SuiteEntry kSuites[] = {
    {kAEGPUtilitySuite, 3, &utilitySuite},
    {kPFAppSuite, 1, &appSuite1},
    {kPFAppSuite, 2, &appSuite},
    {kPFParamUtilsSuite, 1, &paramUtilsSuite},
    {kAEGPPFInterfaceSuite, 1, &interfaceSuite},
    {kAEGPLayerSuite, 5, &layerSuite},
    {kAEGPStreamSuite, 4, &streamSuite},
    {kAEGPLightSuite, 1, &lightSuite},
};

// Past the argument check the result is cleared first, so a refused request leaves null instead of
// an old table.
SPErr acquireSuite(const char* name, int32_t version, const void** suite) {
  if (!name || !suite) return kSPSuiteNotFoundError;
  *suite = nullptr;
  // Removed and failing suites give the same answer as an unknown name.
  if (host().removed.count(name) || host().fails(name)) return kSPSuiteNotFoundError;
  for (const SuiteEntry& entry : kSuites) {
    if (std::strcmp(entry.name, name) == 0 && entry.version == version) {
      *suite = entry.table;
      ++host().suitesAcquired;
      // Only successful requests are counted, so these counts can be compared with those of
      // releaseSuite to see whether each suite was given back.
      ++host().acquiredByName[name];
      return kSPNoError;
    }
  }
  return kSPSuiteNotFoundError;
}
// Counts every release, even of a suite that was never acquired.
SPErr releaseSuite(const char* name, int32_t) {
  ++host().suitesReleased;
  if (name) ++host().releasedByName[name];
  return kSPNoError;
}

// A removed callback becomes a null pointer in the table the plug-in receives. That differs from a
// failing one, which is present but answers with an error.
template <class Fn>
Fn offered(const EffectHost& h, const char* name, Fn fn) {
  return h.removed.count(name) ? nullptr : fn;
}

}  // namespace

EffectHost::EffectHost(const std::string& pluginPath) {
  // RTLD_NOW resolves the plug-in's undefined functions at once, so a missing one shows up here
  // and not in a later call. RTLD_LOCAL keeps its symbols from serving libraries loaded
  // afterwards.
  library = dlopen(pluginPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    // dlerror may answer null, and a std::string must not be built from that.
    const char* why = dlerror();
    error = why ? why : "cannot load the plug-in";
    return;
  }
  entry = reinterpret_cast<PF_EffectEntry>(dlsym(library, kEffectEntryName));
  if (!entry) error = "the plug-in has no entry point";
}

// Uses an entry point already linked into the program, so no library is opened.
EffectHost::EffectHost(PF_EffectEntry linkedEntry) : entry(linkedEntry) {
  if (!entry) error = "no entry point";
}

EffectHost::~EffectHost() {
  // The plug-in stays loaded: its process-wide state lives until the process ends.
}

// Rebuilds everything the plug-in will see from the host's fields, so a setting changed between
// two calls takes effect at the next send. With a null instance there is no sequence data and the
// parameter list is empty.
void EffectHost::fillInput(Instance* instance) {
  utils = PF_UtilCallbacks{
      offered(*this, "host_new_handle", &newHandle),       offered(*this, "host_lock_handle", &lockHandle),
      offered(*this, "host_unlock_handle", &unlockHandle), offered(*this, "host_dispose_handle", &disposeHandle),
      offered(*this, "host_get_handle_size", &handleSize), offered(*this, "host_resize_handle", &resizeHandle),
      offered(*this, "get_platform_data", &platformData)};
  inter = PF_InteractCallbacks{offered(*this, "checkout_param", &checkoutParam),
                               offered(*this, "checkin_param", &checkinParam),
                               offered(*this, "add_param", &addParam),
                               offered(*this, "abort", &abortCheck),
                               offered(*this, "progress", &progress),
                               offered(*this, "register_ui", &registerUI)};
  basic = SPBasicSuite{&acquireSuite, &releaseSuite};
  in = PF_InData{};
  in.utils = removed.count("utils") ? nullptr : &utils;
  in.inter = removed.count("inter") ? nullptr : &inter;
  in.pica_basicP = removed.count("basic suite") ? nullptr : &basic;
  // The callbacks ignore this reference and find the host through current.
  in.effect_ref = reinterpret_cast<PF_ProgPtr>(this);
  in.version = version;
  in.appl_id = applId;
  in.quality = quality;
  in.current_time = currentTime;
  in.time_step = timeStep;
  in.total_time = totalTime;
  in.local_time_step = localTimeStep;
  in.time_scale = timeScale;
  in.shutter_angle = shutterAngle;
  in.shutter_phase = shutterPhase;
  in.pixel_aspect_ratio = pixelAspect;
  in.width = width;
  in.height = height;
  // One more than the definitions, because the input layer at index 0 is not registered by the
  // plug-in: 3 definitions give 4 parameters.
  in.num_params = A_long(definitions.size() + 1);
  in.sequence_data = instance ? instance->sequence : nullptr;
  out = PF_OutData{};
  // The list points straight into the instance's values, so that vector must not be resized while
  // the call runs.
  pointers.clear();
  if (instance)
    for (PF_ParamDef& value : instance->values) pointers.push_back(&value);
}

// Sends one command and returns the plug-in's error code. Calls may nest, for instance when a
// callback hook sends another command; depth tells the two cases apart, and only the outermost
// call uses outputWorld or stores sequence data.
PF_Err EffectHost::send(PF_Cmd cmd, Instance* instance, void* extra) {
  if (!entry) return PF_Err_INVALID_CALLBACK;
  // A call from inside a callback leaves the outer call's records as they were.
  const bool nested = depth > 0;
  // The plug-in holds the addresses of in and out during the outer call, and fillInput is about to
  // overwrite both, so their contents are copied here and put back afterwards.
  const PF_InData outerIn = in;
  const PF_OutData outerOut = out;
  const std::vector<PF_ParamDef*> outerPointers = pointers;
  Instance* outerCalling = calling;
  // Restored after the call, so a host used from inside another host's callback gives control back
  // to that one.
  EffectHost* saved = current;
  current = this;
  calling = instance;
  fillInput(instance);
  PF_LayerDef output{};
  // A render always gets an output world: the composition's size unless the caller gave one.
  if (cmd == PF_Cmd_RENDER && !outputWorld && !nested) {
    // The pixels live in a member and not in a local, so they can still be read after the call.
    compositionOutput.make(width, height);
    output = compositionOutput.def;
  }
  ++depth;
  // Commands without an output world receive an empty one, not a null pointer. With no instance
  // the parameter list is passed as null.
  const PF_Err err = entry(cmd, &in, &out, pointers.empty() ? nullptr : pointers.data(),
                           outputWorld && !nested ? outputWorld : &output, extra);
  --depth;
  current = saved;
  if (nested) {
    // Keeps what the nested call answered before the outer call's record replaces it.
    nestedOut = out;
    in = outerIn;
    out = outerOut;
    pointers = outerPointers;
    calling = outerCalling;
    return err;
  }
  calling = nullptr;
  const bool sequenceCommand = cmd == PF_Cmd_SEQUENCE_SETUP || cmd == PF_Cmd_SEQUENCE_RESETUP ||
                               cmd == PF_Cmd_SEQUENCE_FLATTEN || cmd == PF_Cmd_SEQUENCE_SETDOWN;
  // The handle is taken from out, which fillInput zeroed. A plug-in that succeeds at one of these
  // commands without setting sequence_data leaves the instance with no handle; after a failure the
  // old one stays.
  if (instance && sequenceCommand && err == PF_Err_NONE) instance->sequence = out.sequence_data;
  return err;
}

// Runs global setup, then parameter setup, stopping at the first error.
PF_Err EffectHost::start() {
  if (PF_Err err = send(PF_Cmd_GLOBAL_SETUP)) return err;
  // Cleared just before parameter setup, so that starting again does not list each parameter
  // twice.
  definitions.clear();
  labels.clear();
  return send(PF_Cmd_PARAMS_SETUP);
}

// Builds entry 0 for the input layer and then one entry per definition in registration order, so
// definition 0 is parameter 1.
void EffectHost::defaultValues(Instance& instance) {
  instance.values.assign(1, PF_ParamDef{});
  instance.values[0].param_type = PF_Param_LAYER;
  instance.values[0].u.ld.ld = instance.input.def;
  for (const PF_ParamDef& def : definitions) {
    PF_ParamDef value = def;
    // A checkbox keeps its default apart from its value, so it is copied over; other kinds start
    // with the value they were registered with.
    if (def.param_type == PF_Param_CHECKBOX) value.u.bd.value = def.u.bd.dephault;
    instance.values.push_back(value);
  }
}

PF_Err EffectHost::newInstance(Instance& instance) {
  defaultValues(instance);
  return send(PF_Cmd_SEQUENCE_SETUP, &instance);
}

// Opens an instance as if from a saved project: the text is wrapped in a flattened record and sent
// through sequence resetup.
PF_Err EffectHost::openScene(Instance& instance, const std::string& text) {
  defaultValues(instance);
  // The flattened record: marker, the record's size, the text ending with
  // the stream's end line, and a terminator.
  std::string body = text;
  // The end marker must begin its own line. Empty text needs no break before it.
  if (!body.empty() && body.back() != '\n' && body.back() != '\r') body += '\n';
  body += "**EndOfStream**\n";
  // Room for the 8-byte header, the body and a zero terminator, which the fill provides. The text
  // "a" grows to an 18-byte body, which makes a record of 27 bytes.
  std::vector<char> bytes(8 + body.size() + 1, 0);
  // The size is stored in 32 bits, so a longer record cannot be described.
  if (bytes.size() > UINT32_MAX) return PF_Err_OUT_OF_MEMORY;
  std::memcpy(bytes.data(), "FLAT", 4);
  // Counts the whole record, header and terminator included, in the machine's byte order.
  const uint32_t count = uint32_t(bytes.size());
  std::memcpy(bytes.data() + 4, &count, 4);
  std::memcpy(bytes.data() + 8, body.data(), body.size());
  return resetupFrom(instance, bytes);
}

// Takes the record's bytes as they are and does not touch the parameter values; a caller must have
// set those up, as openScene does.
PF_Err EffectHost::resetupFrom(Instance& instance, const std::vector<char>& bytes) {
  instance.sequence = heap.makeFrom(bytes);
  if (!instance.sequence) return PF_Err_OUT_OF_MEMORY;
  return send(PF_Cmd_SEQUENCE_RESETUP, &instance);
}

void HostLayer::make(long width, long height, long rowBytes, uint32_t fill) {
  // Negative sizes become 0, so the multiplications below cannot turn them into huge allocations.
  width = std::max(0L, width);
  height = std::max(0L, height);
  def.width = A_long(width);
  def.height = A_long(height);
  // A row holds at least its pixels at 4 bytes each: width 10 with rowBytes 0 gives 40, while
  // rowBytes 64 is kept and leaves 24 bytes of padding.
  def.rowbytes = A_long(std::max(rowBytes, width * 4));
  // The 4 extra bytes keep the buffer from being empty, so even a 0 by 0 layer has a data pointer.
  bytes.assign(size_t(def.rowbytes) * size_t(height) + 4, 0);
  def.data = bytes.data();
  for (long y = 0; y < height; ++y)
    for (long x = 0; x < width; ++x) setPixel(x, y, fill);
}

uint32_t HostLayer::pixel(long x, long y) const {
  const uint8_t* p = at(x, y);
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Writes alpha, red, green and blue in that order in memory, whatever the machine's byte order:
// 0xFF102030 is stored as FF 10 20 30. pixel reads them back the same way.
void HostLayer::setPixel(long x, long y, uint32_t argb) {
  uint8_t* p = at(x, y);
  p[0] = uint8_t(argb >> 24);
  p[1] = uint8_t(argb >> 16);
  p[2] = uint8_t(argb >> 8);
  p[3] = uint8_t(argb);
}

void EffectHost::setInputLayer(Instance& instance, const HostLayer& layer) {
  instance.input = layer;
  // Points the record at the instance's own pixels, so the layer passed in need not outlive this
  // call.
  instance.input.def.data = instance.input.bytes.empty() ? nullptr : instance.input.bytes.data();
  // Before the values exist, storing the layer is enough: defaultValues picks it up from
  // instance.input.
  if (instance.values.empty()) return;
  instance.values[0].param_type = PF_Param_LAYER;
  instance.values[0].u.ld.ld = instance.input.def;
}

// The time and the output world apply to this one command. Afterwards outputWorld is null and
// currentTime is 0, not whatever it was before.
PF_Err EffectHost::render(Instance& instance, A_long time, HostLayer& output) {
  currentTime = time;
  outputWorld = &output.def;
  const PF_Err err = send(PF_Cmd_RENDER, &instance);
  outputWorld = nullptr;
  currentTime = 0;
  return err;
}

PF_Err EffectHost::sendEvent(Instance& instance, A_long type, PF_Point16 where) {
  // The event is kept in a member, so changes the plug-in makes to it can be read after the call.
  event = PF_EventExtra{};
  event.e_type = type;
  event.current_frame = controlFrame;
  event.where = where;
  event.panel = panel.def.data ? &panel.def : nullptr;
  return send(PF_Cmd_EVENT, &instance, &event);
}

// Takes a position relative to the control's top left corner. The point is built vertical first:
// with the frame at top 20 and left 100, h 5 and v 3 give vertical 23, horizontal 105.
PF_Err EffectHost::click(Instance& instance, int h, int v) {
  return sendEvent(instance, PF_Event_DO_CLICK,
                   PF_Point16{int16_t(controlFrame.top + v), int16_t(controlFrame.left + h)});
}

PF_Err EffectHost::draw(Instance& instance) { return sendEvent(instance, PF_Event_DRAW, PF_Point16{}); }

PF_Err EffectHost::doDialog(Instance& instance) { return send(PF_Cmd_DO_DIALOG, &instance); }

void EffectHost::setLayerParam(Instance& instance, int index, const HostLayer& layer) {
  // Index 0 is the input layer, which setInputLayer handles; an index out of range is ignored.
  if (index <= 0 || size_t(index) >= instance.values.size()) return;
  PF_LayerDef def{};
  if (layer.def.width > 0 && layer.def.height > 0) {
    // The instance keeps its own layer, and the parameter points at those pixels, which stay alive
    // until the entry is replaced or erased.
    HostLayer& kept = instance.layers[index] = layer;
    kept.def.data = kept.bytes.data();
    def = kept.def;
  } else {
    // An empty layer clears the choice: the stored pixels go and the parameter gets a record with
    // no data.
    instance.layers.erase(index);
  }
  instance.values[size_t(index)].u.ld.ld = def;
}

void EffectHost::setSlider(Instance& instance, int index, double value) {
  if (index <= 0 || size_t(index) >= instance.values.size()) return;
  PF_ParamDef& def = instance.values[size_t(index)];
  if (def.param_type == PF_Param_FLOAT_SLIDER)
    def.u.fs_d.value = value;
  else
    def.u.fd.value = PF_Fixed(value * 65536.0);
}

void EffectHost::setCheckBox(Instance& instance, int index, bool on) {
  if (index > 0 && size_t(index) < instance.values.size()) instance.values[size_t(index)].u.bd.value = on ? 1 : 0;
}
