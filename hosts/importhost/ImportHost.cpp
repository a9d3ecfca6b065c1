/*
 * Loads an importer plug-in, hands it tables of host functions and records what it does with them.
 * start() runs the plug-in's entry, which registers its import callbacks, and importFile() then
 * needs those to verify and import a file. The table functions carry no host argument, so they
 * reach the host through a static pointer that is set only while a call into the plug-in runs.
 * They build the project out of numbered references, and they count misuse and leftovers, which
 * describe() reports after the project's text. Nearly all of them can be made to fail on demand
 * through fault().
 */
#include "hosts/importhost/ImportHost.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

#include "platform/hostapi/AEGP_ProjectSuites.h"

// Null except during a call into the plug-in; Calling sets and restores it.
ImportHost* ImportHost::current = nullptr;

namespace {

// Also the answer to null pointers and values out of range, not just to bad references.
constexpr A_Err kBadReference = A_Err_GENERIC;

// Must not be reached while current is null, so code that can run outside a call tests current
// first, as acquireSuite and releaseSuite do.
ImportHost& host() { return *ImportHost::current; }

// References are small numbers the host hands out (index + 1), never addresses.
template <class H>
H refOf(size_t index) {
  // The 1 added keeps index 0 from looking like a null reference: the root folder, item 0, goes
  // out as 1 and indexOf() brings it back to 0.
  return reinterpret_cast<H>(uintptr_t(index + 1));
}
// With a count of 3 the references 1 to 3 pass, while null and 4 are refused and counted as
// unknown. Only the range is checked here; whether an item is a folder or a stream is still open
// is for the caller to test.
template <class H>
bool indexOf(H ref, size_t count, size_t* index) {
  const uintptr_t n = reinterpret_cast<uintptr_t>(ref);
  if (n == 0 || n > count) {
    ++host().unknownReferences;
    return false;
  }
  *index = size_t(n - 1);
  return true;
}

// Registration.
A_Err registerDeathHook(AEGP_PluginID, AEGP_DeathHook hook, AEGP_DeathRefcon) {
  // The fault check comes first in the suite functions, so a call is counted even when its
  // arguments are bad, and a forced failure leaves the project as it was.
  if (A_Err err = host().fault("AEGP_RegisterDeathHook")) return err;
  if (!hook) return kBadReference;
  ++host().registration.deathHooks;
  return A_Err_NONE;
}
A_Err registerFlavor(const char* name, AEIO_FileKindType* kind) {
  if (A_Err err = host().fault("AEGP_RegisterImportFlavor")) return err;
  if (!name || !kind) return kBadReference;
  host().registration.kindNames.emplace_back(name);
  *kind = host().kindToGive;
  return A_Err_NONE;
}
A_Err registerFileTypes(AEIO_FileKindType, int32_t fileCount, const AEIO_FileKind* files, int32_t extCount,
                        const AEIO_FileKind* exts) {
  if (A_Err err = host().fault("AEGP_RegisterImportFlavorFileTypes")) return err;
  // A null array is accepted only with a count of 0; this has to be settled before the pointer
  // arithmetic below.
  if (fileCount < 0 || extCount < 0 || (fileCount && !files) || (extCount && !exts)) return kBadReference;
  auto& r = host().registration;
  // The kinds are copied, so the plug-in's arrays need not outlive the call. A second registration
  // replaces the lists instead of adding to them.
  r.fileKinds.assign(files, files + fileCount);
  r.extensionKinds.assign(exts, exts + extCount);
  return A_Err_NONE;
}
A_Err registerCallbacks(AEIO_FileKindType, AE_FIM_ImportFlags flags, const AE_FIM_ImportCallbacks* callbacks) {
  if (A_Err err = host().fault("AEGP_RegisterImportFlavorImportCallbacks")) return err;
  if (!callbacks) return kBadReference;
  host().registration.flags = flags;
  host().registration.callbacks = *callbacks;
  // importFile() refuses to run until this is set.
  host().registration.callbacksRegistered = true;
  return A_Err_NONE;
}

// Utility, Info panel.
A_Err startUndoGroup(const char* name) {
  if (A_Err err = host().fault("AEGP_StartUndoGroup")) return err;
  host().project.undoGroups.push_back({name ? name : "", false});
  ++host().project.openUndoGroups;
  return A_Err_NONE;
}
A_Err endUndoGroup() {
  if (A_Err err = host().fault("AEGP_EndUndoGroup")) return err;
  HostProject& p = host().project;
  if (p.openUndoGroups == 0) return kBadReference;
  --p.openUndoGroups;
  // Searching from the back ends the innermost open group: after starting A and then B, the first
  // end closes B and the second closes A.
  for (auto it = p.undoGroups.rbegin(); it != p.undoGroups.rend(); ++it)
    if (!it->ended) {
      it->ended = true;
      break;
    }
  return A_Err_NONE;
}
A_Err pluginPlatformRef(AEGP_PluginID id, AEGP_PlatformRef* ref) {
  if (A_Err err = host().fault("AEGP_GetPluginPlatformRef")) return err;
  // The reference handed out points into pluginPath itself, so it is good only as long as the host
  // lives and that string is unchanged.
  if (!ref || id != host().pluginID) return kBadReference;
  *ref = host().pluginPath.c_str();
  return A_Err_NONE;
}
PF_Err infoDrawText(const char* line1, const char* line2) {
  if (A_Err err = host().fault("PF_InfoDrawText")) return err;
  host().project.info.emplace_back(line1 ? line1 : "", line2 ? line2 : "");
  return A_Err_NONE;
}

// Project, items, compositions.
A_Err projectByIndex(int32_t index, AEGP_ProjectH* project) {
  if (A_Err err = host().fault("AEGP_GetProjectByIndex")) return err;
  // The host has a single project, index 0, whose reference is therefore 1; projectRoot() accepts
  // no other.
  if (index != 0 || !project) return kBadReference;
  *project = refOf<AEGP_ProjectH>(0);
  return A_Err_NONE;
}
A_Err projectRoot(AEGP_ProjectH project, AEGP_ItemH* root) {
  if (A_Err err = host().fault("AEGP_GetProjectRootFolder")) return err;
  size_t index = 0;
  if (!root || !indexOf(project, 1, &index)) return kBadReference;
  *root = refOf<AEGP_ItemH>(0);
  return A_Err_NONE;
}
// A new item under a folder; its index, or 0 when the parent is no folder.
size_t newItem(AEGP_ItemH parent, bool folder, const char* name) {
  HostProject& p = host().project;
  size_t index = 0;
  // The order matters: indexOf() must accept the parent before its index is used to read the item.
  // Returning 0 can stand for failure because item 0 is the root folder, which is never made here.
  if (!name || !indexOf(parent, p.items.size(), &index) || !p.items[index].folder) return 0;
  HostProject::Item item;
  item.folder = folder;
  item.name = name;
  item.parent = index;
  // This is -1 when no group is open, which the description reports as outside any undo group.
  item.undoGroup = p.currentUndoGroup();
  // Growing the vector may move the items, so a pointer or reference to an item must not be kept
  // across this call.
  p.items.push_back(item);
  return p.items.size() - 1;
}
A_Err createFolder(const char* name, AEGP_ItemH parent, AEGP_ItemH* made) {
  if (A_Err err = host().fault("AEGP_CreateNewFolder")) return err;
  if (!made) return kBadReference;
  const size_t index = newItem(parent, true, name);
  if (!index) return kBadReference;
  *made = refOf<AEGP_ItemH>(index);
  return A_Err_NONE;
}
A_Err createComp(AEGP_ItemH parent, const char* name, int32_t width, int32_t height, const A_Ratio* aspect,
                 const A_Time* duration, const A_Ratio* rate, AEGP_CompH* made) {
  if (A_Err err = host().fault("AEGP_CreateComp")) return err;
  // Everything is tested before newItem() runs, so a refused call leaves no half-filled
  // composition behind. Sizes run from 1 to 30000, and the ratios and the duration must be above
  // zero.
  const bool valid = made && aspect && duration && rate && width > 0 && height > 0 && width <= 30000 &&
                     height <= 30000 && aspect->num > 0 && aspect->den > 0 && rate->num > 0 && rate->den > 0 &&
                     duration->value > 0 && duration->scale > 0;
  if (!valid) return kBadReference;
  const size_t index = newItem(parent, false, name);
  if (!index) return kBadReference;
  // Taken only after newItem() has grown the vector; a reference from before could point at freed
  // memory.
  HostProject::Item& comp = host().project.items[index];
  comp.width = width;
  comp.height = height;
  comp.aspect = *aspect;
  comp.duration = *duration;
  comp.rate = *rate;
  *made = refOf<AEGP_CompH>(index);
  return A_Err_NONE;
}
// Compositions and folders share the item numbering, so a folder's number can arrive here and is
// turned away. The index is passed out as well, because addLayer() stores it.
HostProject::Item* compOf(AEGP_CompH ref, size_t* index) {
  HostProject& p = host().project;
  if (!indexOf(ref, p.items.size(), index) || p.items[*index].folder) return nullptr;
  return &p.items[*index];
}
A_Err setStart(AEGP_CompH ref, const A_Time* start) {
  if (A_Err err = host().fault("AEGP_SetCompDisplayStartTime")) return err;
  size_t index = 0;
  HostProject::Item* comp = compOf(ref, &index);
  // Only a zero scale is refused; a start time of zero or below is accepted, unlike a duration.
  if (!comp || !start || start->scale == 0) return kBadReference;
  comp->start = *start;
  return A_Err_NONE;
}
A_Err addLayer(AEGP_CompH ref, HostProject::Layer layer, AEGP_LayerH* made) {
  size_t index = 0;
  HostProject::Item* comp = compOf(ref, &index);
  if (!comp || !made) return kBadReference;
  comp->layers.push_back(std::move(layer));
  // Layer references are numbered across all compositions and keep indices, not pointers, since
  // both vectors may move as they grow. With two layers in item 1 and then one in item 2, the
  // references 1, 2 and 3 stand for the pairs (1, 0), (1, 1) and (2, 0).
  host().layerRefs.emplace_back(index, comp->layers.size() - 1);
  *made = refOf<AEGP_LayerH>(host().layerRefs.size() - 1);
  return A_Err_NONE;
}
A_Err createSolid(const char* name, int32_t width, int32_t height, const AEGP_ColorVal* colour, AEGP_CompH comp,
                  const A_Time*, AEGP_LayerH* made) {
  if (A_Err err = host().fault("AEGP_CreateSolidInComp")) return err;
  // The composition reference and the result pointer are checked later, in addLayer(), before
  // anything is stored.
  if (!name || !colour || width <= 0 || height <= 0 || width > 30000 || height > 30000) return kBadReference;
  HostProject::Layer layer;
  layer.name = name;
  layer.width = width;
  layer.height = height;
  layer.colour = *colour;
  return addLayer(comp, layer, made);
}
A_Err createCamera(const char* name, A_FloatPoint centre, AEGP_CompH comp, AEGP_LayerH* made) {
  if (A_Err err = host().fault("AEGP_CreateCameraInComp")) return err;
  if (!name) return kBadReference;
  HostProject::Layer layer;
  layer.camera = true;
  layer.name = name;
  layer.centre = centre;
  // A camera is 3D from the start, while a solid becomes so only through setLayerFlag().
  layer.is3D = true;
  return addLayer(comp, layer, made);
}
A_Err setLayerFlag(AEGP_LayerH ref, AEGP_LayerFlags flag, A_Boolean value) {
  if (A_Err err = host().fault("AEGP_SetLayerFlag")) return err;
  HostProject::Layer* layer = host().layer(ref);
  // The 3D switch is the one flag supported; any other is refused, not silently ignored.
  if (!layer || flag != AEGP_LayerFlag_LAYER_IS_3D) return kBadReference;
  layer->is3D = value != 0;
  return A_Err_NONE;
}
A_Err setFilmSize(AEGP_LayerH ref, AEGP_FilmSizeUnits units, const double* size) {
  if (A_Err err = host().fault("AEGP_SetCameraFilmSize")) return err;
  HostProject::Layer* layer = host().layer(ref);
  // Solids have no film size. Once the units are something other than none, the description
  // includes the size.
  if (!layer || !layer->camera || !size) return kBadReference;
  layer->filmUnits = units;
  layer->filmSize = *size;
  return A_Err_NONE;
}

// Streams and keyframes.
A_Err newLayerStream(AEGP_PluginID, AEGP_LayerH ref, AEGP_LayerStream which, AEGP_StreamRefH* made) {
  if (A_Err err = host().fault("AEGP_GetNewLayerStream")) return err;
  size_t index = 0;
  if (!made || !indexOf(ref, host().layerRefs.size(), &index)) return kBadReference;
  const auto [item, layer] = host().layerRefs[index];
  // Each request makes a fresh reference, even for a stream asked for before, so two references
  // can reach the same data and each needs its own disposal.
  host().streams.push_back({item, layer, which, true});
  *made = refOf<AEGP_StreamRefH>(host().streams.size() - 1);
  return A_Err_NONE;
}
A_Err disposeStream(AEGP_StreamRefH ref) {
  if (A_Err err = host().fault("AEGP_DisposeStream")) return err;
  size_t index = 0;
  if (!indexOf(ref, host().streams.size(), &index) || !host().streams[index].open) return kBadReference;
  // The entry stays in the list, marked closed. Erasing it would shift the later ones and make
  // their references name other streams.
  host().streams[index].open = false;
  return A_Err_NONE;
}
A_Err setStreamValue(AEGP_PluginID, AEGP_StreamRefH ref, AEGP_StreamValue2* value) {
  if (A_Err err = host().fault("AEGP_SetStreamValue")) return err;
  HostProject::Stream* stream = host().stream(ref);
  if (!stream || !value) return kBadReference;
  stream->hasValue = true;
  // A plain value is read as one number, whereas keyframes carry three; setting it leaves existing
  // keyframes alone.
  stream->value = value->val.one_d;
  return A_Err_NONE;
}
A_Err disposeStreamValue(AEGP_StreamValue2* value) {
  if (A_Err err = host().fault("AEGP_DisposeStreamValue")) return err;
  // Records are only counted, not told apart: newKeyframeValue() adds one and this takes one off,
  // so disposing more often than fetching is refused.
  if (!value || host().openValues == 0) return kBadReference;
  --host().openValues;
  value->streamH = nullptr;
  return A_Err_NONE;
}
A_Err insertKeyframe(AEGP_StreamRefH ref, AEGP_LTimeMode, const A_Time* time, AEGP_KeyframeIndex* index) {
  if (A_Err err = host().fault("AEGP_InsertKeyframe")) return err;
  HostProject::Stream* stream = host().stream(ref);
  if (!stream || !time || !index || time->scale == 0) return kBadReference;
  auto& keys = stream->keys;
  // Times compared as fractions, in a width no product overflows.
  auto compare = [&](const A_Time& a) {
    // Multiplying crosswise avoids division and rounding. For 1/2 against 2/4 it compares 1 * 4
    // with 2 * 2 and finds them equal; for 1/2 against 3/4 it compares 4 with 6 and finds the
    // first earlier.
    const __int128 left = __int128(a.value) * time->scale, right = __int128(time->value) * a.scale;
    return left < right ? -1 : left > right ? 1 : 0;
  };
  // Finds the first key that is not earlier than the new time, which is where an insertion keeps
  // the keys in time order.
  auto at =
      std::find_if(keys.begin(), keys.end(), [&](const HostProject::Keyframe& k) { return compare(k.time) >= 0; });
  // A key already at that time is reused with its value untouched, and its index is returned.
  // Otherwise one is inserted: 3/4 between keys at 1/2 and 1/1 gets index 1, and the key at 1/1
  // moves to index 2, so indices obtained earlier may be out of date. The test for the end must
  // come first, as there is no key to read there.
  if (at == keys.end() || compare(at->time) != 0) at = keys.insert(at, HostProject::Keyframe{*time, {}});
  *index = AEGP_KeyframeIndex(at - keys.begin());
  return A_Err_NONE;
}
A_Err newKeyframeValue(AEGP_PluginID, AEGP_StreamRefH ref, AEGP_KeyframeIndex index, AEGP_StreamValue2* value) {
  if (A_Err err = host().fault("AEGP_GetNewKeyframeValue")) return err;
  HostProject::Stream* stream = host().stream(ref);
  // The test for a negative index has to precede the cast, which would turn it into a huge number.
  if (!stream || !value || index < 0 || size_t(index) >= stream->keys.size()) return kBadReference;
  value->streamH = ref;
  value->val.three_d = stream->keys[size_t(index)].value;
  // The record counts as open until disposeStreamValue() takes it back; what remains is reported
  // as value records left.
  ++host().openValues;
  return A_Err_NONE;
}
A_Err setKeyframeValue(AEGP_StreamRefH ref, AEGP_KeyframeIndex index, const AEGP_StreamValue2* value) {
  if (A_Err err = host().fault("AEGP_SetKeyframeValue")) return err;
  HostProject::Stream* stream = host().stream(ref);
  if (!stream || !value || index < 0 || size_t(index) >= stream->keys.size()) return kBadReference;
  // Copies the value out of the caller's record and leaves the count of open records alone.
  stream->keys[size_t(index)].value = value->val.three_d;
  return A_Err_NONE;
}

// Memory.
ImportHost::MemBlock* block(AEGP_MemHandle h) {
  // Handles are keys into the host's memory table, not addresses, so a freed or invented one is
  // simply not found and is counted as unknown.
  auto it = host().memory.find(reinterpret_cast<uintptr_t>(h));
  if (it != host().memory.end()) return &it->second;
  ++host().unknownReferences;
  return nullptr;
}
A_Err newMem(AEGP_PluginID id, const char* what, AEGP_MemSize size, AEGP_MemFlag flags, AEGP_MemHandle* made) {
  if (A_Err err = host().fault("AEGP_NewMemHandle")) return err;
  if (!made || id != host().pluginID) return kBadReference;
  // Lowering the limit makes the plug-in meet an allocation failure; resizeMem() keeps to the same
  // limit.
  if (size > host().memoryLimit) return A_Err_ALLOC;
  // The counter only rises, the first handle being 0x1010 and the next 0x1020, so a freed handle
  // does not come back as another block. Being static, it is shared by all hosts in the process.
  static uintptr_t next = 0x1000;
  next += 16;
  // Unless clearing is asked for, the block is filled with 0xA5 bytes, so code that counts on
  // zeroed memory does not find it by luck.
  ImportHost::MemBlock& b = host().memory[next];
  b.name = what ? what : "";
  // Never an empty buffer, so that a locked block of 0 bytes has an address.
  b.bytes.assign(size_t(size) + 1, (flags & AEGP_MemFlag_CLEAR) ? 0 : '\xA5');
  *made = reinterpret_cast<AEGP_MemHandle>(next);
  return A_Err_NONE;
}
A_Err freeMem(AEGP_MemHandle h) {
  if (A_Err err = host().fault("AEGP_FreeMemHandle")) return err;
  if (!block(h)) return kBadReference;
  host().memory.erase(reinterpret_cast<uintptr_t>(h));
  return A_Err_NONE;
}
A_Err lockMem(AEGP_MemHandle h, void** data) {
  if (A_Err err = host().fault("AEGP_LockMemHandle")) return err;
  ImportHost::MemBlock* b = block(h);
  if (!b || !data) return kBadReference;
  // Locks add up, and each one needs its own unlock.
  ++b->locks;
  *data = b->bytes.data();
  return A_Err_NONE;
}
A_Err unlockMem(AEGP_MemHandle h) {
  if (A_Err err = host().fault("AEGP_UnlockMemHandle")) return err;
  ImportHost::MemBlock* b = block(h);
  if (!b) return kBadReference;
  // One unlock too many on a known block has its own counter, apart from unknown references.
  if (b->locks == 0) {
    ++host().unbalancedUnlocks;
    return kBadReference;
  }
  --b->locks;
  return A_Err_NONE;
}
A_Err memSize(AEGP_MemHandle h, AEGP_MemSize* size) {
  if (A_Err err = host().fault("AEGP_GetMemHandleSize")) return err;
  ImportHost::MemBlock* b = block(h);
  if (!b || !size) return kBadReference;
  *size = b->bytes.size() - 1;
  return A_Err_NONE;
}
A_Err resizeMem(const char*, AEGP_MemSize size, AEGP_MemHandle h) {
  if (A_Err err = host().fault("AEGP_ResizeMemHandle")) return err;
  ImportHost::MemBlock* b = block(h);
  if (!b) return kBadReference;
  if (size > host().memoryLimit) return A_Err_ALLOC;
  // Keeps the one spare byte that newMem() adds and memSize() subtracts: a resize to 0 holds 1
  // byte and reports 0. The bytes may move, so a pointer from an earlier lock must be fetched
  // again.
  b->bytes.resize(size_t(size) + 1);
  return A_Err_NONE;
}

// The tables are filled by position, so the functions must stand in the order of the suite's
// fields.
const AEGP_RegisterSuite1 kRegisterSuite{&registerDeathHook};
const AEGP_FIMSuite2 kFIMSuite{&registerFlavor, &registerFileTypes, &registerCallbacks};
const AEGP_UtilitySuite10 kUtilitySuite{&startUndoGroup, &endUndoGroup, &pluginPlatformRef};
const PF_AdvAppSuite1 kAdvAppSuite{&infoDrawText};
const AEGP_ProjSuite2 kProjSuite{&projectByIndex, &projectRoot};
const AEGP_ItemSuite3 kItemSuite{&createFolder};
const AEGP_CompSuite9 kCompSuite{&createComp, &setStart, &createSolid, &createCamera};
const AEGP_LayerSuite5 kLayerSuite{&setLayerFlag};
const AEGP_CameraSuite2 kCameraSuite{&setFilmSize};
const AEGP_StreamSuite4 kStreamSuite{&newLayerStream, &disposeStream, &setStreamValue, &disposeStreamValue};
const AEGP_KeyframeSuite1 kKeyframeSuite{&insertKeyframe, &newKeyframeValue, &setKeyframeValue};
const AEGP_MemorySuite1 kMemorySuite{&newMem, &freeMem, &lockMem, &unlockMem, &memSize, &resizeMem};

// The table pointer has no type: name and version alone tell the plug-in which struct to read it
// as, so both must match the table they stand beside.
struct OfferedSuite {
  const char* name;
  int32_t version;
  const void* table;
};
const OfferedSuite kSuites[] = {
    {kAEGPRegisterSuite, 1, &kRegisterSuite}, {kAEGPFIMSuite, 2, &kFIMSuite},
    {kAEGPUtilitySuite, 10, &kUtilitySuite},  {kPFAdvAppSuite, 1, &kAdvAppSuite},
    {kAEGPProjSuite, 2, &kProjSuite},         {kAEGPItemSuite, 3, &kItemSuite},
    {kAEGPCompSuite, 9, &kCompSuite},         {kAEGPLayerSuite, 5, &kLayerSuite},
    {kAEGPCameraSuite, 2, &kCameraSuite},     {kAEGPStreamSuite, 4, &kStreamSuite},
    {kAEGPKeyframeSuite, 1, &kKeyframeSuite}, {kAEGPMemorySuite, 1, &kMemorySuite},
};

SPErr acquireSuite(const char* name, int32_t version, const void** suite) {
  if (!name || !suite) return kSPSuiteNotFoundError;
  *suite = nullptr;
  // Outside the host's calls (a plug-in tidying up at exit) nothing is offered.
  if (!ImportHost::current) return kSPSuiteNotFoundError;
  // Names put in this set act as suites the host does not have, whatever the version.
  if (host().removed.count(name)) return kSPSuiteNotFoundError;
  // The version must match exactly; a newer or older one is not offered in its place. Only a
  // successful request is counted, since only that one calls for a release.
  for (const OfferedSuite& s : kSuites)
    if (std::strcmp(s.name, name) == 0 && s.version == version) {
      *suite = s.table;
      ++host().suitesAcquired;
      return kSPNoError;
    }
  return kSPSuiteNotFoundError;
}
SPErr releaseSuite(const char*, int32_t) {
  if (!ImportHost::current) return kSPNoError;
  // Just the total is kept, without checking which suite is released.
  ++host().suitesReleased;
  return kSPNoError;
}

// Makes the host current for the length of a call into the plug-in.
struct Calling {
  explicit Calling(ImportHost* h) : previous(ImportHost::current) { ImportHost::current = h; }
  // Puts back the former host instead of null, so a nested call leaves the outer one working. As a
  // destructor it also runs on early returns.
  ~Calling() { ImportHost::current = previous; }
  ImportHost* previous;
};

}  // namespace

ImportHost::ImportHost(const std::string& path) : pluginPath(path) {
  basic.AcquireSuite = &acquireSuite;
  basic.ReleaseSuite = &releaseSuite;
  // RTLD_NOW makes a missing symbol fail here and not in the middle of a later call; RTLD_LOCAL
  // keeps the plug-in's symbols from serving other libraries.
  library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    // Reading the message also clears it, so it is fetched once and kept; it can be null.
    const char* why = dlerror();
    error = why ? why : "the plug-in cannot be loaded";
    return;
  }
  entry = reinterpret_cast<AEGP_PluginInitFunc>(dlsym(library, kImporterEntryName));
  if (!entry) error = std::string("the plug-in exports no ") + kImporterEntryName;
}

ImportHost::~ImportHost() {
  // The plug-in stays loaded: its static objects may still name our functions.
}

A_Err ImportHost::start() {
  if (!entry) return A_Err_GENERIC;
  // The entry asks for suites and registers itself while it runs, which works only with the host
  // current.
  Calling calling(this);
  return entry(&basic, majorVersion, minorVersion, pluginPath.c_str(), pluginPath.c_str(), pluginID, nullptr);
}

A_Err ImportHost::importFile(const std::string& path, int answer) {
  const AE_FIM_ImportCallbacks& cb = registration.callbacks;
  if (!registration.callbacksRegistered || !cb.import_cb) return A_Err_GENERIC;
  Calling calling(this);
  // Cleared so that the answer for an earlier file cannot count for this one.
  importable = 0;
  if (cb.verify_cb) {
    // An error from the check is passed on as it is; a file merely declined gives the generic
    // error. Without a verify callback the import goes ahead unchecked.
    if (A_Err err = cb.verify_cb(path.c_str(), cb.refcon, &importable)) return err;
    if (!importable) return A_Err_GENERIC;
  }
  AE_FIM_ImportOptionsRec options;
  options.answer = answer;
  // An answer of 0 means no options at all: the plug-in gets a null pointer, not a record holding
  // 0.
  return cb.import_cb(path.c_str(), answer ? &options : nullptr, 0, &importedItem, cb.refcon);
}

int ImportHost::openStreams() const {
  return int(std::count_if(streams.begin(), streams.end(), [](const StreamRef& s) { return s.open; }));
}

A_Err ImportHost::fault(const char* function) {
  // Counted per function name and before the lookup, so the first call is number 1. A fault set
  // for call 2 lets the first call pass, fails the second and lets the third pass; one set for
  // call 0 fails them all.
  const int call = ++calls[function];
  auto [from, to] = faults.equal_range(function);
  for (auto it = from; it != to; ++it)
    if (it->second.call == 0 || it->second.call == call) return it->second.code;
  return A_Err_NONE;
}

HostProject::Layer* ImportHost::layer(AEGP_LayerH ref) {
  size_t index = 0;
  if (!indexOf(ref, layerRefs.size(), &index)) return nullptr;
  // The pointer leads into vectors that grow, so it is for use within one suite call, before
  // another item or layer is added.
  return &project.items[layerRefs[index].first].layers[layerRefs[index].second];
}

HostProject::Stream* ImportHost::stream(AEGP_StreamRefH ref) {
  size_t index = 0;
  // A disposed reference gives null like an unknown one, but is not counted as unknown because its
  // number is in range.
  if (!indexOf(ref, streams.size(), &index) || !streams[index].open) return nullptr;
  const StreamRef& s = streams[index];
  // The map makes an empty stream on first use, so one that was only requested does not exist in
  // the project yet.
  return &project.items[s.item].layers[s.layer].streams[s.which];
}

std::string ImportHost::describe() const {
  std::string out = project.describe();
  size_t locked = 0;
  // Counts blocks that are still locked, not locks: a block locked twice adds 1.
  for (const auto& [h, b] : memory) locked += b.locks > 0;
  out += "memory handles left " + std::to_string(memory.size()) + ", locked " + std::to_string(locked) + "\n";
  out += "streams left open " + std::to_string(openStreams()) + ", value records left " + std::to_string(openValues) +
         "\n";
  // Compares totals only, so the suites count as released when there were as many releases as
  // successful requests.
  out += "suites acquired " + std::string(suitesAcquired == suitesReleased ? "and released" : "and not released") +
         ", unknown references " + std::to_string(unknownReferences) + "\n";
  return out;
}
