// Failure: the one value the engine throws. It carries its kind, the number
// that kind reports (an OS or host error number, the engine's own 101 or
// 208, an interrupt code) and a short reason, so that the program that
// reports it can say what went wrong.
//
// Throwing one never allocates beyond the exception object itself (the
// runtime keeps an emergency pool for that): the reason lives in a fixed
// buffer, so running out of memory can still be reported.
//
//   throw Failure::allocation("image pixels");
//   catch (const Failure& f) { if (f.isAllocation()) ...; }
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

enum class eFailureKind : int32_t {
  kAllocation,  // memory could not be had (or a size beyond what is ever handed out)
  kOSError,     // the operating system's error number, 16-bit
  kHostError,   // the host's error number, 32-bit
  kBaseError,   // eBaseError: an image of an unsupported depth or format
  kTorvaError,  // eTorvaError: a member (a group's, a parent, a default) cannot be found
  kCancelled,   // the user cancelled, or the operation was interrupted
};

// The engine's own failure numbers, those of eBaseError and eTorvaError.
constexpr int32_t kFailureUnsupportedImage = 101;
constexpr int32_t kFailureMemberMissing = 208;

struct Failure {
  static constexpr int kTextSize = 120;

  eFailureKind kind;
  int32_t number;  // 0 when the kind carries none
  char text[kTextSize];

  static Failure allocation(const char* what);
  static Failure osError(int16_t number, const char* what);
  static Failure hostError(int32_t number, const char* what);
  static Failure unsupportedImage(const char* what);
  static Failure memberMissing(const char* what);
  // The interrupt code, when the interrupt gave one, is the number.
  static Failure cancelled(const char* what, int32_t code = 0);

  bool isAllocation() const { return kind == eFailureKind::kAllocation; }
  // "system error -43: swap file cannot be made", for a person to read.
  std::string describe() const;
};

const char* failureKindName(eFailureKind kind);

void PrintTo(eFailureKind kind, std::ostream* os);
void PrintTo(const Failure& failure, std::ostream* os);

// True inside a catch block when what is being handled is running out of
// memory: an allocation Failure or std::bad_alloc.
bool isCurrentExceptionAllocation();

// Names what is being thrown: a Failure, std::bad_alloc, another
// std::exception or anything else. Call it inside a catch block (a
// program's last `catch (...)`); outside one it answers "no failure".
std::string describeCurrentException();
