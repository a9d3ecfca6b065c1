// The FACT reader, and its writer over what it read.
#include "exchange/VeskFACT.h"
#include "fuzz/ModelReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzModelReader(
      data, size, [](AFileSpec& f, DAGNode* p, qrArrayClass<SceneMember*>& c) { return VeskReadFACT(f, p, c); },
      [](AFileSpec& f, qrArrayClass<Object*>& o) { return VeskWriteFACT(f, o, 1); });
}
