// The LightWave LWO2 and LWOB reader, and the LWO2 writer over what it read.
#include "exchange/VeskLWO.h"
#include "fuzz/ModelReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzModelReader(
      data, size,
      [](AFileSpec& f, DAGNode* p, qrArrayClass<SceneMember*>& c) { return VeskImportLWO(f, p, c, nullptr); },
      [](AFileSpec& f, qrArrayClass<Object*>& o) { return VeskWriteLWO(f, o, 40, false, 1); });
}
