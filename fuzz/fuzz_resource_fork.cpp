// The resource-map reader over arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/resources/ResourceFork.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto fork = platform::ResourceFork::fromBytes(std::vector<uint8_t>(data, data + size));
  if (!fork) return 0;
  // Touch every resource's bytes: the sanitizer checks they are inside.
  unsigned sum = 0;
  for (const platform::Resource& r : fork->resources()) {
    for (size_t i = 0; i < r.size; ++i) sum += r.data[i];
    sum += unsigned(fork->count(r.type));
    if (fork->byName(r.type, r.name) == nullptr) __builtin_trap();
  }
  return int(sum & 0);
}
