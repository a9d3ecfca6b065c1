/*
 * Builds failure values and turns them, or whatever exception is being handled, into readable
 * text. The factories go through one builder that cuts the reason to a fixed buffer, so making a
 * failure needs no heap memory; describing one does, because it returns a string.
 */
#include "core/Failure.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <ostream>

namespace {

constexpr char kCutMark[] = "...";

// Copies the reason into the fixed buffer. A reason too long is cut at a
// character boundary (never inside a UTF-8 sequence) and marked as cut.
void copyText(char (&to)[Failure::kTextSize], const char* what) {
  // A null reason counts as an empty one.
  const size_t n = what ? std::strlen(what) : 0;
  if (n < sizeof to) {
    if (n > 0) std::memcpy(to, what, n);
    to[n] = '\0';
    return;
  }
  // The mark's size includes its terminator, so 120 - 4 leaves 116 bytes of text. what[keep] is
  // the first byte dropped: while it is a UTF-8 continuation byte the cut moves back, until the
  // whole split character is left out.
  size_t keep = sizeof to - sizeof kCutMark;
  while (keep > 0 && (static_cast<unsigned char>(what[keep]) & 0xC0) == 0x80) --keep;
  std::memcpy(to, what, keep);
  std::memcpy(to + keep, kCutMark, sizeof kCutMark);
}

Failure make(eFailureKind kind, int32_t number, const char* what) {
  Failure f{};
  f.kind = kind;
  f.number = number;
  copyText(f.text, what);
  return f;
}

}  // namespace

Failure Failure::allocation(const char* what) { return make(eFailureKind::kAllocation, 0, what); }

Failure Failure::osError(int16_t number, const char* what) { return make(eFailureKind::kOSError, number, what); }

Failure Failure::hostError(int32_t number, const char* what) { return make(eFailureKind::kHostError, number, what); }

Failure Failure::unsupportedImage(const char* what) {
  return make(eFailureKind::kBaseError, kFailureUnsupportedImage, what);
}

Failure Failure::memberMissing(const char* what) {
  return make(eFailureKind::kTorvaError, kFailureMemberMissing, what);
}

Failure Failure::cancelled(const char* what, int32_t code) { return make(eFailureKind::kCancelled, code, what); }

const char* failureKindName(eFailureKind kind) {
  switch (kind) {
    case eFailureKind::kAllocation: return "out of memory";
    case eFailureKind::kOSError: return "system error";
    case eFailureKind::kHostError: return "host error";
    case eFailureKind::kBaseError: return "unsupported image";
    case eFailureKind::kTorvaError: return "member missing";
    case eFailureKind::kCancelled: return "cancelled";
  }
  return "unknown failure";
}

std::string Failure::describe() const {
  std::string s = failureKindName(kind);
  // Zero means the kind carries no number, so nothing is printed for it. Otherwise a system error
  // reads "system error -43" and a missing member "member missing (code 208)".
  if (number != 0) {
    // Error numbers follow their kind; the other kinds' numbers are codes.
    const bool errorNumber = kind == eFailureKind::kOSError || kind == eFailureKind::kHostError;
    char digits[32];
    std::snprintf(digits, sizeof digits, errorNumber ? " %d" : " (code %d)", static_cast<int>(number));
    s += digits;
  }
  if (text[0]) {
    s += ": ";
    // The length is bounded by the buffer, so text without a terminator is not read past its end.
    s.append(text, strnlen(text, sizeof text));
  }
  return s;
}

void PrintTo(eFailureKind kind, std::ostream* os) { *os << failureKindName(kind); }

void PrintTo(const Failure& failure, std::ostream* os) { *os << "Failure{" << failure.describe() << '}'; }

bool isCurrentExceptionAllocation() {
  // A bare throw with no exception in flight would terminate the program, hence this test before
  // the rethrow that lets the handlers sort by type.
  if (!std::current_exception()) return false;
  try {
    throw;
  } catch (const Failure& f) {
    return f.isAllocation();
  } catch (const std::bad_alloc&) {
    return true;
  } catch (...) {
    return false;
  }
}

std::string describeCurrentException() {
  if (!std::current_exception()) return "no failure";
  try {
    throw;
  } catch (const Failure& f) {
    // Failure has no standard base class, so it needs its own handler. std::bad_alloc must come
    // before std::exception, its base, or the library's own wording would be returned.
    return f.describe();
  } catch (const std::bad_alloc&) {
    return "out of memory";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an unknown failure";
  }
}
