/*
 * Lets the engine allocate through the host. Small functions wrap the memory suite's calls and sit
 * in one callback table, which ImportMemoryScope installs through the process's input record. Each
 * call acquires the suite, makes its host call and releases the suite again. Failures come back as
 * null, 0 or an error code, except that unlocking and disposing drop them.
 */
#include "importer/ImporterMemory.h"

#include "importer/ImporterGlobals.h"
#include "importer/ImporterSuites.h"
#include "platform/hostapi/AEGP_MemorySuite.h"

namespace {

// Each call acquires the suite for itself: a block may outlive the import
// that made it, and is still given back to the host then.
template <class Fn>
A_Err withMemory(Fn&& fn) {
  ImporterSuite suite(kAEGPMemorySuite, kAEGPMemorySuiteVersion1);
  const AEGP_MemorySuite1* memory = suite.as<AEGP_MemorySuite1>();
  return memory ? fn(*memory) : A_Err_MISSING_SUITE;
}

AEGP_MemHandle asMem(PF_Handle h) { return reinterpret_cast<AEGP_MemHandle>(h); }

PF_Handle newHandle(A_HandleSize size) {
  AEGP_MemHandle made = nullptr;
  const A_Err err = withMemory([&](const AEGP_MemorySuite1& m) {
    return HostCall(m.AEGP_NewMemHandle, gPluginID, kImportHandleName, AEGP_MemSize(size), AEGP_MemFlag_NONE, &made);
  });
  return err == A_Err_NONE ? reinterpret_cast<PF_Handle>(made) : nullptr;
}

void* lockHandle(PF_Handle h) {
  void* data = nullptr;
  const A_Err err =
      withMemory([&](const AEGP_MemorySuite1& m) { return HostCall(m.AEGP_LockMemHandle, asMem(h), &data); });
  return err == A_Err_NONE ? data : nullptr;
}

void unlockHandle(PF_Handle h) {
  withMemory([&](const AEGP_MemorySuite1& m) { return HostCall(m.AEGP_UnlockMemHandle, asMem(h)); });
}

void disposeHandle(PF_Handle h) {
  withMemory([&](const AEGP_MemorySuite1& m) { return HostCall(m.AEGP_FreeMemHandle, asMem(h)); });
}

// Answers 0 on failure too, so a caller can't tell a failed query from an empty block.
A_HandleSize handleSize(PF_Handle h) {
  AEGP_MemSize size = 0;
  const A_Err err =
      withMemory([&](const AEGP_MemorySuite1& m) { return HostCall(m.AEGP_GetMemHandleSize, asMem(h), &size); });
  return err == A_Err_NONE ? A_HandleSize(size) : 0;
}

// Any failure, even a missing suite, is reported as out of memory. The handle is passed by value,
// so *h keeps its value either way.
PF_Err resizeHandle(A_HandleSize size, PF_Handle* h) {
  if (!h) return PF_Err_BAD_CALLBACK_PARAM;
  const A_Err err = withMemory([&](const AEGP_MemorySuite1& m) {
    return HostCall(m.AEGP_ResizeMemHandle, kImportHandleName, AEGP_MemSize(size), asMem(*h));
  });
  return err == A_Err_NONE ? PF_Err_NONE : PF_Err_OUT_OF_MEMORY;
}

PF_UtilCallbacks gHandleCallbacks{&newHandle,  &lockHandle,   &unlockHandle, &disposeHandle,
                                  &handleSize, &resizeHandle, nullptr};

}  // namespace

// Copies gBasicSuite, so the entry point must have run before. Scopes have to end in reverse order
// of creation, because each puts back the pointer it found.
ImportMemoryScope::ImportMemoryScope() : previous(in_data) {
  record.utils = &gHandleCallbacks;
  record.pica_basicP = gBasicSuite;
  in_data = &record;
}

ImportMemoryScope::~ImportMemoryScope() { in_data = previous; }
