// PackBits: the run-length packing of picture rows (PICT pixel maps,
// Photoshop image data). A header byte n of 0..127 is followed by n + 1
// literal units, -127..-1 by one unit repeated 1 - n times; -128 is skipped.
#pragma once

#include <cstddef>
#include <cstdint>

// Unpacks into exactly n bytes of out from at most size packed bytes, in
// units of 1 byte (or 2 for word runs). False when the data runs out or a
// run would overfill the n bytes.
bool unpackBits(const uint8_t* in, size_t size, uint8_t* out, size_t n, int unit = 1);
