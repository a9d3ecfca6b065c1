/*
 * Ties the host's sequence handle to the application object it stands for. Live objects sit in a
 * process-wide table under a numeric key; a record carries that key and the process stamp, and the
 * locker looks the pair up when it is constructed. A match makes the object current and loads
 * globals from it and its record. RegisterLiveApp must run before WriteLiveRecord, which needs the
 * key it returns.
 */
#include "effect/AESequenceLocker.h"

#include <cstring>
#include <map>
#include <random>

#include "app/TorvaAppAE.h"
#include "effect/EffectGlobals.h"
#include "effect/EffectHandles.h"
#include "materials/ImageCache.h"
#include "scene/Object.h"

namespace {

std::map<uint32_t, TorvaAppAE*>& liveApps() {
  static std::map<uint32_t, TorvaAppAE*> table;
  return table;
}
uint32_t nextKey = 1;

}  // namespace

uint32_t ProcessStamp() {
  // Differs between processes, so that a record from another run never
  // matches; never 0, so that a cleared record never matches either.
  static const uint32_t stamp = [] {
    std::random_device device;
    uint32_t s = device();
    return s ? s : 1u;
  }();
  return stamp;
}

// The table does not own its objects: ForgetLiveApp only erases the entry, and ResetSequenceData
// deletes the object itself.
uint32_t RegisterLiveApp(TorvaAppAE* app) {
  const uint32_t key = nextKey++;
  liveApps()[key] = app;
  return key;
}

void ForgetLiveApp(uint32_t key) { liveApps().erase(key); }

TorvaAppAE* FindLiveApp(uint32_t key, uint32_t stamp) {
  // Keys start at 1 in each process, so key 1 from another run could name an unrelated object
  // here; the stamp tells the two apart.
  if (stamp != ProcessStamp()) return nullptr;
  auto it = liveApps().find(key);
  return it == liveApps().end() ? nullptr : it->second;
}

void SetLiveField32(char* record, int offset, int32_t value) { std::memcpy(record + offset, &value, 4); }

int32_t GetLiveField32(const char* record, int offset) {
  int32_t value;
  std::memcpy(&value, record + offset, 4);
  return value;
}

// The buffer must hold at least liverecord::kSize bytes: the last write covers bytes 128 to 131,
// which makes 132.
void WriteLiveRecord(char* record, uint32_t key) {
  using namespace liverecord;
  std::memcpy(record, "LIVE", 4);
  record[kFirstRender] = 0;
  SetLiveField32(record, kAppKey, int32_t(key));
  SetLiveField32(record, kChangedParam, 0);
  SetLiveField32(record, kProcessStamp, int32_t(ProcessStamp()));
  SetLiveField32(record, kLastRenderTime, 0);
  record[kFirstDraw] = 0;
  // The plug-in's resources are files beside it: no resource-file record.
  std::memset(record + kResFileSpec, 0, kResFileSpecSize);
  std::memcpy(record + kResFile, &gResFile, 2);
  const int32_t tail[7] = {0, 0, -1, -1, -1, -1, 0};
  std::memcpy(record + 100, tail, sizeof tail);
  const int16_t last[2] = {-1, -1};
  std::memcpy(record + 128, last, sizeof last);
}

AESequenceLocker::AESequenceLocker(PF_InData* in) { InitSequenceData(in ? in->sequence_data : nullptr); }

AESequenceLocker::~AESequenceLocker() {
  if (record) effecthandles::Unlock(handle);
}

void AESequenceLocker::InitSequenceData(PF_Handle h) {
  valid = false;
  app = nullptr;
  handle = h;
  record = nullptr;
  kind = eSequenceKind::kNone;
  if (!h) return;
  // The handle is outside input: its size bounds every read.
  const uint64_t size = effecthandles::Size(h);
  record = effecthandles::Lock(h);
  if (!record) return;
  kind = eSequenceKind::kOther;
  if (size >= 4 && std::memcmp(record, "FLAT", 4) == 0) {
    kind = eSequenceKind::kFlat;
    return;
  }
  if (size < 4 || std::memcmp(record, "LIVE", 4) != 0) return;
  kind = eSequenceKind::kStaleLive;
  // A LIVE marker on a handle shorter than 132 bytes stays kStaleLive, so no field is read past
  // its end.
  if (size < liverecord::kSize) return;
  TorvaAppAE* found = FindLiveApp(uint32_t(GetLiveField32(record, liverecord::kAppKey)),
                                  uint32_t(GetLiveField32(record, liverecord::kProcessStamp)));
  if (!found) return;
  kind = eSequenceKind::kLive;
  valid = true;
  app = found;
  TorvaAppAE::SetApp(found);
  Object::setDefaultHardShadingAngle(found->prefs.GetHardShadingAngle());
  gFlatUnflatTimeSaver = nullptr;
  std::memcpy(&gResFile, record + liverecord::kResFile, 2);
}

void AESequenceLocker::ResetSequenceData(PF_Handle h, bool dispose) {
  icacheInit();
  if (handle && record) {
    if (valid && dispose && app) {
      // The key is read while the record is still locked, and the object leaves the table and the
      // current slot before it is deleted, so neither keeps a pointer to it.
      ForgetLiveApp(uint32_t(GetLiveField32(record, liverecord::kAppKey)));
      if (TorvaAppAE::GetApp() == app) TorvaAppAE::SetApp(nullptr);
      delete app;
      app = nullptr;
    }
    effecthandles::Unlock(handle);
  }
  if (dispose && handle) effecthandles::Dispose(handle);
  record = nullptr;
  handle = nullptr;
  InitSequenceData(h);
}
