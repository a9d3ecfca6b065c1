// The Cinema 4D version 5 reader, and its writer over what it read.
#include "exchange/VeskC4D.h"
#include "fuzz/ModelReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzModelReader(
      data, size, [](AFileSpec& f, DAGNode* p, qrArrayClass<SceneMember*>& c) { return VeskReadC4D(f, p, c); },
      [](AFileSpec& f, qrArrayClass<Object*>& o) { return VeskWriteC4D(f, o, 40, 1); });
}
