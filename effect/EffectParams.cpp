/*
 * Declares the effect's parameters to the host and reads back the check boxes that bring in the
 * composition's camera and lights. ParamsSetup adds the rows one by one through a single reused
 * definition, and their order fixes the indexes on which LayerMapParam and the readers depend.
 * QueryDynamicFlags reports the boxes to the host, while the two Init functions copy them into the
 * app's flags without saving the scene's own camera or lights.
 */
#include "effect/EffectParams.h"

#include <cstdio>
#include <cstring>

#include "app/TorvaAppAE.h"
#include "effect/EffectGlobals.h"

namespace {

constexpr A_long kFlagsFixed = PF_ParamFlag_SUPERVISE | PF_ParamFlag_CANNOT_TIME_VARY;

void setName(PF_ParamDef& def, const char* name) { std::snprintf(def.name, sizeof def.name, "%s", name); }

void checkBox(PF_ParamDef& def, const char* label, bool on, A_long flags, A_long uiFlags) {
  def = PF_ParamDef{};
  def.param_type = PF_Param_CHECKBOX;
  // The label is kept as a pointer, not copied, so it must outlive the add call; the callers pass
  // literals.
  def.u.bd.nameptr = label;
  def.u.bd.value = def.u.bd.dephault = on ? 1 : 0;
  def.flags = flags;
  def.ui_flags = uiFlags;
}

// Resets the layer part of the definition but not the rest of it, so callers clear def first where
// a fresh row is wanted.
void layer(PF_ParamDef& def, const char* name, A_long flags) {
  def.param_type = PF_Param_LAYER;
  setName(def, name);
  def.u.ld = PF_LayerParam{};
  def.u.ld.dephault = PF_LayerDefault_NONE;
  def.flags = flags;
  def.ui_flags = 0;
}

// An offset slider: fixed-point below 12.10, floating from then on. Not
// cleared before: what the layer row set stays.
void offset(const PF_InData* in, PF_ParamDef& def, const char* name) {
  setName(def, name);
  def.flags = PF_ParamFlag_SUPERVISE;
  def.ui_flags = 0;
  // The union member filled in must match param_type, so each branch sets both.
  if (gAE5Version) {
    def.param_type = PF_Param_FLOAT_SLIDER;
    def.u.fs_d = PF_FloatSliderDef{};
    def.u.fs_d.valid_min = -1000;
    def.u.fs_d.valid_max = 1000;
    def.u.fs_d.slider_min = -100;
    def.u.fs_d.slider_max = 100;
    def.u.fs_d.precision = 2;
    def.u.fs_d.curve_tolerance = 0.05f;
  } else {
    def.param_type = PF_Param_FIX_SLIDER;
    def.u.fd = PF_FixedSliderDef{};
    def.u.fd.valid_min = def.u.fd.slider_min = INT32_MIN;
    def.u.fd.valid_max = def.u.fd.slider_max = INT32_MAX;
    def.u.fd.precision = 2;
  }
  (void)in;
}

PF_Err add(PF_InData* in, PF_ParamDef& def) {
  // The -1 appends the row at the end, so the order of the calls is the order of the indexes.
  if (!in->inter || !in->inter->add_param) return PF_Err_INVALID_CALLBACK;
  return in->inter->add_param(in->effect_ref, -1, &def);
}

}  // namespace

// Maps 1 to 5 take three rows each, the layer and its two offsets; from map 6 on each takes one.
// Counting the rows of ParamsSetup, map 1 is at 7, map 5 at 19 with offsets at 20 and 21, map 6 at
// 22 and map 10 at 26.
PF_ParamIndex LayerMapParam(int map) { return map <= 5 ? kParamFirstLayerMap + (map - 1) * 3 : 16 + map; }

PF_Err ParamsSetup(PF_InData* in, PF_OutData* out, PF_ParamDef*[], PF_LayerDef*) {
  PF_ParamDef def{};
  PF_Err err = PF_Err_NONE;
  // Index 0 is the effect's input layer, which the host supplies itself, so the declared rows
  // start at 1.
  PF_ParamIndex next = 1;
  // Every definition carries its index as identifier.
  auto declare = [&]() {
    def.id = next++;
    err = add(in, def);
    return err == PF_Err_NONE;
  };

  def = PF_ParamDef{};
  def.param_type = PF_Param_NO_DATA;
  setName(def, "Click To Edit");
  def.flags = kFlagsFixed;
  // Hosts from 12.2 on are also asked not to erase the control before it is drawn.
  def.ui_flags = HostVersionAtLeast(in, 12, 2) ? (PF_PUI_CONTROL | PF_PUI_DONT_ERASE_CONTROL) : PF_PUI_CONTROL;
  def.ui_width = 175;
  def.ui_height = 50;
  def.u.arb_d.id = 1234;
  def.u.arb_d.refconPV = reinterpret_cast<void*>(uintptr_t(0xDEADBEEF));
  if (!declare()) return err;

  // The row is added even where it cannot be used, as a disabled box, because leaving it out would
  // shift the index of each row after it.
  if (!gAE5Version || in->appl_id == kHostMOTN)
    checkBox(def, "<No Comp Camera Available>", false, PF_ParamFlag_CANNOT_TIME_VARY, PF_PUI_DISABLED);
  else
    checkBox(def, "Use Comp Camera", false, kFlagsFixed, 0);
  if (!declare()) return err;

  if (in->appl_id == kHostPrMr)
    checkBox(def, "<No Comp Lights Available>", false, PF_ParamFlag_CANNOT_TIME_VARY, PF_PUI_DISABLED);
  else
    checkBox(def, in->appl_id == kHostFXTC ? "Use Comp Lights" : "Use Draft Rendering", false, kFlagsFixed, 0);
  if (!declare()) return err;

  checkBox(def, "Show Textures in Draft Mode", true, kFlagsFixed, 0);
  if (!declare()) return err;

  def = PF_ParamDef{};
  layer(def, "Editor Background", kFlagsFixed);
  if (!declare()) return err;

  def = PF_ParamDef{};
  def.param_type = PF_Param_GROUP_START;
  setName(def, "Layer Maps");
  if (!declare()) return err;

  char name[32];
  for (int map = 1; map <= 10; ++map) {
    // The first layer map of each run is cleared; the rest keep what the
    // row before left.
    if (map <= 5 || map == 6) def = PF_ParamDef{};
    std::snprintf(name, sizeof name, "Layer Map %d", map);
    layer(def, name, PF_ParamFlag_SUPERVISE);
    if (!declare()) return err;
    // Maps 6 to 10 have no offset rows, which is why LayerMapParam changes its step there.
    if (map > 5) continue;
    offset(in, def, "Offset X");
    if (!declare()) return err;
    offset(in, def, "Offset Y");
    if (!declare()) return err;
  }

  // The group's end keeps the last layer's name.
  def.param_type = PF_Param_GROUP_END;
  def.flags = PF_ParamFlag_SUPERVISE;
  if (!declare()) return err;
  out->num_params = kParamCount;

  checkBox(def, "Composite On Original", false, kFlagsFixed, 0);
  if (!declare()) return err;

  if (!in->inter || !in->inter->register_ui) return PF_Err_INVALID_CALLBACK;
  PF_CustomUIInfo info{};
  // Asks for events in the effect's own controls, where the "Click To Edit" row is drawn and
  // clicked.
  info.events = PF_CustomEFlag_EFFECT;
  return in->inter->register_ui(in->effect_ref, &info);
}

namespace {

// Sets or clears a flag of out_flags2 from a check box's value; a checkout
// that fails leaves it as the host gave it.
void queryFlag(PF_InData* in, PF_OutData* out, PF_ParamIndex index, A_long flag) {
  // The value is checked out at the current time instead of being taken from params, which
  // QueryDynamicFlags leaves unused.
  if (!in->inter || !in->inter->checkout_param) return;
  PF_ParamDef def{};
  const PF_Err err =
      in->inter->checkout_param(in->effect_ref, index, in->current_time, in->time_step, in->time_scale, &def);
  if (err == PF_Err_NONE) {
    if (def.u.bd.value)
      out->out_flags2 |= flag;
    else
      out->out_flags2 &= ~flag;
  }
  if (in->inter->checkin_param) in->inter->checkin_param(in->effect_ref, &def);
}

// A missing parameter reads as off. The value is taken before the host is asked to update the
// row's display.
bool readCheckBox(PF_InData* in, PF_ParamDef* params[], PF_ParamIndex index) {
  if (!params || !params[index]) return false;
  const bool on = params[index]->u.bd.value != 0;
  HostSuite suite(in, kPFParamUtilsSuite, 1);
  if (const PF_ParamUtilsSuite1* utils = suite.as<PF_ParamUtilsSuite1>(); utils && utils->PF_UpdateParamUI)
    utils->PF_UpdateParamUI(in->effect_ref, index, params[index]);
  return on;
}

}  // namespace

PF_Err QueryDynamicFlags(PF_InData* in, PF_OutData* out, PF_ParamDef*[]) {
  queryFlag(in, out, kParamUseCompCamera, PF_OutFlag2_I_USE_3D_CAMERA);
  // Parameter 3 chooses the composition's lights on 'FXTC' alone; elsewhere
  // it is "Use Draft Rendering" and says nothing about lights.
  if (in->appl_id == kHostFXTC)
    queryFlag(in, out, kParamUseCompLights, PF_OutFlag2_I_USE_3D_LIGHTS);
  else
    out->out_flags2 &= ~PF_OutFlag2_I_USE_3D_LIGHTS;
  return PF_Err_NONE;
}

void InitHostCameraUI(PF_InData* in, PF_ParamDef* params[]) {
  TorvaAppAE* app = TorvaAppAE::GetApp();
  bool on = false;
  if (in->appl_id == kHostFXTC) {
    // The box is read on 'FXTC' alone; on other hosts the row is disabled and the flag becomes
    // false.
    on = readCheckBox(in, params, kParamUseCompCamera);
  } else if (params && params[kParamUseCompCamera]) {
    params[kParamUseCompCamera]->ui_flags |= PF_PUI_DISABLED;
    params[kParamUseCompCamera]->flags |= PF_PUI_DISABLED;
  }
  // Overwrites the flag directly; ReadCompositionSwitches swaps the old value back so that
  // SetCompositionUse can act on the difference.
  if (app) app->useCompCamera = on;
}

void InitHostLightsUI(PF_InData* in, PF_ParamDef* params[]) {
  TorvaAppAE* app = TorvaAppAE::GetApp();
  // The host test comes first, so elsewhere the draft rendering box in this position is not
  // mistaken for the lights switch.
  const bool on = in->appl_id == kHostFXTC && readCheckBox(in, params, kParamUseCompLights);
  if (app) app->useCompLights = on;
}
