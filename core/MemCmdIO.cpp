#include "core/MemCmdIO.h"

#include <algorithm>
#include <cstring>

#include "core/Failure.h"
#include "platform/hostapi/PF_InData.h"
#include "platform/memory/MemoryManager.h"

namespace {

constexpr char kEndOfStream[] = "**EndOfStream**";
constexpr int kEndOfStreamLength = sizeof kEndOfStream - 1;
constexpr char kCannotGrow[] = "memory stream output cannot grow";

// Inside an effect call the host's handle callbacks serve the blocks; a step
// the host leaves out, and everything outside a host call, goes to the
// Memory Manager (the host's handles are Memory Manager handles).
PF_UtilCallbacks* hostCallbacks() { return in_data ? in_data->utils : nullptr; }

char* lockHandle(char** h) {
  PF_UtilCallbacks* host = hostCallbacks();
  if (host && host->host_lock_handle) return static_cast<char*>(host->host_lock_handle(h));
  HLock(h);
  return *h;
}

void unlockHandle(char** h) {
  PF_UtilCallbacks* host = hostCallbacks();
  if (host && host->host_unlock_handle)
    host->host_unlock_handle(h);
  else
    HUnlock(h);
}

long long handleSize(char** h) {
  PF_UtilCallbacks* host = hostCallbacks();
  if (host && host->host_get_handle_size) return static_cast<long long>(host->host_get_handle_size(h));
  return static_cast<long long>(GetHandleSize(h));
}

// Resizes an unlocked handle; false when it cannot.
bool resizeHandle(char**& h, long long size) {
  if (size < 0) return false;
  PF_UtilCallbacks* host = hostCallbacks();
  if (host && host->host_resize_handle)
    return host->host_resize_handle(static_cast<A_HandleSize>(size), &h) == PF_Err_NONE;
  SetHandleSize(h, static_cast<uint64_t>(size));
  return MemError() == noErr;
}

}  // namespace

char** NewStreamBlock(long size) {
  if (size < 0) return nullptr;
  PF_UtilCallbacks* host = hostCallbacks();
  if (host && host->host_new_handle) return host->host_new_handle(static_cast<A_HandleSize>(size));
  return NewHandle(static_cast<uint64_t>(size));
}

void DisposeStreamBlock(char** block) {
  if (!block) return;
  PF_UtilCallbacks* host = hostCallbacks();
  if (host && host->host_dispose_handle)
    host->host_dispose_handle(block);
  else
    DisposeHandle(block);
}

MemCmdIO::MemCmdIO(CommandEnabler* root) : CommandIO(root, false) {}

MemCmdIO::~MemCmdIO() {
  closeInput();
  closeOutput();
}

void MemCmdIO::closeInput() {
  if (inHandle && inLocked) unlockHandle(inHandle);
  inHandle = nullptr;
  inLocked = false;
  inData = nullptr;
  inSize = inOffset = 0;
  haveLine = false;
}

void MemCmdIO::closeOutput() {
  if (outHandle && outLocked) unlockHandle(outHandle);
  outHandle = nullptr;
  outLocked = false;
  outData = nullptr;
  outSize = written = outStart = growStep = 0;
}

int MemCmdIO::openInput(char** handle, int start) {
  closeInput();
  if (!handle) return -1;
  char* data = lockHandle(handle);
  long long size = handleSize(handle);
  inHandle = handle;
  inLocked = true;
  if (!data || start < 0 || start > size) {
    closeInput();
    return -1;
  }
  inData = data;
  inSize = size;
  inOffset = start;
  endOfStreamMet = false;
  return 0;
}

int MemCmdIO::openOutput(char** handle, int start) {
  closeOutput();
  if (!handle) return -1;
  char* data = lockHandle(handle);
  long long size = handleSize(handle);
  outHandle = handle;
  outLocked = true;
  if (!data || start < 0 || start > size) {
    closeOutput();
    return -1;
  }
  outData = data;
  outSize = size;
  written = outStart = start;
  growStep = size - start;
  return 0;
}

int MemCmdIO::expandBuffer(long long n) {
  if (outSize - written >= n) return 0;
  if (!outHandle || growStep <= 0) return 100;
  // The block grows by at least its own size past the start (and never by
  // less than the step it was opened with), so that a long write copies it
  // only a logarithmic number of times.
  const long long limit = static_cast<long long>(kMaxBlockSize);
  const long long needed = written + n;
  if (n > limit || needed > limit) return 100;
  const long long grown = outSize + std::max(growStep, outSize - outStart);
  const long long newSize = std::max(needed, std::min(grown, limit));
  if (outLocked) unlockHandle(outHandle);
  outLocked = false;
  // Short of memory for the geometric step, the exact need may still fit.
  bool resized = resizeHandle(outHandle, newSize) || (newSize > needed && resizeHandle(outHandle, needed));
  outData = lockHandle(outHandle);
  outLocked = true;
  if (!outData) {
    // The block is gone for us: no further output.
    unlockHandle(outHandle);
    outLocked = false;
    outHandle = nullptr;
    outSize = written = outStart = growStep = 0;
    return 100;
  }
  if (!resized) return 100;
  outSize = handleSize(outHandle);
  return outSize - written >= n ? 0 : 100;
}

void MemCmdIO::put(const char* text, long long n) {
  long long depth = indent();
  if (expandBuffer(depth + n + 1) != 0) throw Failure::allocation(kCannotGrow);
  char* out = outData + written;
  std::memset(out, ' ', static_cast<size_t>(depth));
  std::memcpy(out + depth, text, static_cast<size_t>(n));
  out[depth + n] = '\n';
  written += depth + n + 1;
}

int MemCmdIO::writeInfo() {
  const char* text = buffer();
  put(text, static_cast<long long>(strnlen(text, kBufferSize)));
  return 0;
}

int MemCmdIO::writeBuffer(unsigned char* data, int n) {
  if (n < 1) return 0;
  if (expandBuffer(static_cast<long long>(n) + 1) != 0) throw Failure::allocation(kCannotGrow);
  std::memcpy(outData + written, data, static_cast<size_t>(n));
  written += n;
  return 0;
}

int MemCmdIO::writeEndOfStream() {
  put(kEndOfStream, kEndOfStreamLength);
  // Cut the handle to the text and one spare byte, which we clear.
  unlockHandle(outHandle);
  outLocked = false;
  resizeHandle(outHandle, written + 1);
  outData = lockHandle(outHandle);
  outLocked = true;
  if (!outData) {
    closeOutput();
    return 0;
  }
  outSize = handleSize(outHandle);
  if (outSize > written) outData[written] = 0;
  return 0;
}

bool MemCmdIO::hasInput() {
  if (!inHandle) return false;
  return inOffset < inSize || (haveLine && line.p < line.end);
}

int MemCmdIO::curPos() { return inOffset > 0x7fffffff ? 0x7fffffff : static_cast<int>(inOffset); }

int MemCmdIO::getToken(char* dst, int len) {
  static const CommandIOTokenizer::Rules rules{true, false};
  auto nextLine = [this]() {
    if (!inHandle || inOffset >= inSize) return false;
    const char* start = inData + inOffset;
    const char* lf = static_cast<const char*>(std::memchr(start, '\n', static_cast<size_t>(inSize - inOffset)));
    const char* end = lf ? lf : inData + inSize;
    line.start(start, end);
    inOffset = (end - inData) + (lf ? 1 : 0);
    return true;
  };
  int fullLength = 0;
  long long begin = 0;
  int status =
      CommandIOTokenizer::lineToken(line, haveLine, nextLine, dst, len, rules, false, lastQuoted, fullLength, begin);
  if (status != 0) return status;
  if (!lastQuoted && fullLength == kEndOfStreamLength &&
      std::memcmp(line.base + begin, kEndOfStream, kEndOfStreamLength) == 0) {
    // The end marker: nothing after it is read, whatever the handle holds.
    inOffset = inSize;
    haveLine = false;
    endOfStreamMet = true;
    if (dst && len > 0) dst[0] = 0;
    return -3;
  }
  return 0;
}

int MemCmdIO::getBuffer(unsigned char* dst, int n) {
  if (!inHandle || n < 0 || inSize - inOffset < n) return -3;
  if (n > 0) std::memcpy(dst, inData + inOffset, static_cast<size_t>(n));
  inOffset += n;
  haveLine = false;  // raw bytes start after the line the last token came from
  return 0;
}
