// AESequenceLocker: the calling instance's sequence data for the length of
// one host call. It locks the handle, and when the handle is a "LIVE"
// record of this process makes that record's application object current.
//
// A live record holds a key into this process's table of application
// objects and the process's stamp, never an address: a record that
// outlived the process that made it (or names an object already gone) is
// stale. A stale record refuses its own instance only; later instances of
// the same process work as before.
#pragma once

#include <cstdint>

#include "platform/hostapi/PF_Effect.h"

class TorvaAppAE;

// The "LIVE" record's layout (native byte order).
namespace liverecord {
constexpr uint64_t kSize = 132;
constexpr int kFirstRender = 4;
constexpr int kAppKey = 8;
constexpr int kChangedParam = 12;
constexpr int kProcessStamp = 16;
constexpr int kLastRenderTime = 20;
constexpr int kFirstDraw = 24;
constexpr int kResFileSpec = 26;
constexpr int kResFileSpecSize = 70;
constexpr int kResFile = 96;
}  // namespace liverecord

// The "FLAT" handle: marker, 32-bit count equal to the handle's size, text.
namespace flatrecord {
constexpr uint64_t kHeader = 8;
constexpr uint64_t kStartSize = 50000;
constexpr uint64_t kKeyGStartSize = 5000000;
}  // namespace flatrecord

// What a sequence handle holds.
enum class eSequenceKind { kNone, kLive, kStaleLive, kFlat, kOther };

// The process's table of live application objects.
uint32_t RegisterLiveApp(TorvaAppAE* app);
void ForgetLiveApp(uint32_t key);
TorvaAppAE* FindLiveApp(uint32_t key, uint32_t stamp);
uint32_t ProcessStamp();

class AESequenceLocker {
 public:
  explicit AESequenceLocker(PF_InData* in);
  ~AESequenceLocker();
  AESequenceLocker(const AESequenceLocker&) = delete;
  AESequenceLocker& operator=(const AESequenceLocker&) = delete;

  void InitSequenceData(PF_Handle h);
  void ResetSequenceData(PF_Handle h, bool dispose);

  char* record = nullptr;
  PF_Handle handle = nullptr;
  bool valid = false;
  eSequenceKind kind = eSequenceKind::kNone;
  // The application object of a valid record.
  TorvaAppAE* app = nullptr;
};

// Builds and reads the records' fields within the handle's size.
void WriteLiveRecord(char* record, uint32_t key);
void SetLiveField32(char* record, int offset, int32_t value);
int32_t GetLiveField32(const char* record, int offset);
