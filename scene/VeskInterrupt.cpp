/*
 * Holds the process-wide stop flag, its error code and the callbacks that long operations poll.
 * The yield function can raise the flag from inside a poll. VeskYieldScope swaps that function for
 * a while, leaving flag and code alone.
 */
#include "scene/VeskInterrupt.h"

namespace {

VeskYieldFunc yieldFunc = nullptr;
void* yieldData = nullptr;
bool isInterruptedBool = false;
int interruptErr = 0;
VeskHaltKeyFunc haltKeyFunc = nullptr;

}  // namespace

void VeskSetYieldFunction(VeskYieldFunc func, void* data) {
  yieldFunc = func;
  yieldData = data;
}

bool VeskIsInterrupted(int a, int b) {
  // Yielding comes before the flag is read, so a stop raised in the callback is answered by this
  // same poll.
  if (yieldFunc) yieldFunc(yieldData, a, b);
  return isInterruptedBool;
}

void VeskSetInterrupted(bool flag, int code) {
  isInterruptedBool = flag;
  interruptErr = code;
}

int VeskInterruptError() { return interruptErr; }

VeskYieldFunc VeskGetYieldFunction() { return yieldFunc; }

void* VeskGetYieldData() { return yieldData; }

void VeskSetHaltKeyFunction(VeskHaltKeyFunc func) { haltKeyFunc = func; }

bool VeskIsHaltKeyDown() { return haltKeyFunc && haltKeyFunc(); }

VeskYieldScope::VeskYieldScope(VeskYieldFunc func, void* data) : savedFunc(yieldFunc), savedData(yieldData) {
  VeskSetYieldFunction(func, data);
}

VeskYieldScope::~VeskYieldScope() { VeskSetYieldFunction(savedFunc, savedData); }
