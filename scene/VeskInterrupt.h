// The process-wide interrupt state of long operations.
//
// Whoever starts a long operation clears the flag, installs its yield
// function and removes it again at the end; the operation polls through
// VeskIsInterrupted, and the yield function raises the flag when the user
// or the host asks to stop. One thread, one long operation at a time.
#pragma once

using VeskYieldFunc = void (*)(void* data, int progress, int total);

// Installs the yield function and its data; null uninstalls.
void VeskSetYieldFunction(VeskYieldFunc func, void* data);
// Calls the yield function, when one is installed, with (data, a, b) and
// answers the interrupted flag.
bool VeskIsInterrupted(int a, int b);
// Raises or clears the flag and records the error code with it.
void VeskSetInterrupted(bool flag, int code);
// The code recorded with the last interrupt.
int VeskInterruptError();
// The installed yield function and its data (null when none).
VeskYieldFunc VeskGetYieldFunction();
void* VeskGetYieldData();

// Whether the user holds down the key that halts a long operation. The
// keyboard belongs to the toolkit, above this library: the application
// installs the question (null uninstalls); without it no halt is asked for.
using VeskHaltKeyFunc = bool (*)();
void VeskSetHaltKeyFunction(VeskHaltKeyFunc func);
bool VeskIsHaltKeyDown();

// Installs a yield function for the length of a scope and puts back the
// one installed before, on every way out.
class VeskYieldScope {
 public:
  VeskYieldScope(VeskYieldFunc func, void* data);
  ~VeskYieldScope();
  VeskYieldScope(const VeskYieldScope&) = delete;
  VeskYieldScope& operator=(const VeskYieldScope&) = delete;

 private:
  VeskYieldFunc savedFunc;
  void* savedData;
};
