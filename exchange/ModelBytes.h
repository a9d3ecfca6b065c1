// The bytes of a model file held whole in memory, read through a bounded
// big-endian stream: every chunk becomes a stream of its own bytes, taken
// only when its length fits in its parent, so no read can pass the data.
#pragma once

#include <cstdint>
#include <vector>

#include "core/AFileSpec.h"
#include "scene/fonts/FontStream.h"

using ByteStream = halvoren::FontStream;

// The largest model file read.
constexpr long long kMaxModelFileBytes = 1ll << 30;

// False when the file cannot be opened or read, or is larger than the cap.
bool readModelFile(const AFileSpec& file, std::vector<uint8_t>* bytes);

// A 32-bit big-endian IEEE float (0 and the stream failed past the end).
float readF4(ByteStream& in);

// The next n bytes as a stream of their own, the parent moving past them;
// false (and nothing taken) when fewer than n bytes remain.
bool takeBytes(ByteStream& parent, uint64_t n, ByteStream* part);
