// The DXF reader, and its writer over what it read.
#include "exchange/VeskDXF.h"
#include "fuzz/ModelReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzModelReader(
      data, size, [](AFileSpec& f, DAGNode* p, qrArrayClass<SceneMember*>& c) { return VeskReadDXF(f, p, c); },
      [](AFileSpec& f, qrArrayClass<Object*>& o) { return VeskWriteDXF(f, o, true, 1, "\r\n"); });
}
