// The private data streams of PDF-based artwork as the line buffer's
// source: served one after the other, stored ones as they are and Flate
// ones inflated straight into the window. A stream that ends before its
// length, or compressed data that is damaged or cut short, fails the read.
#include <algorithm>
#include <cstring>

#include "core/Failure.h"
#include "exchange/AIParser.h"

namespace {

constexpr long kInflateInput = 10240;

voidpf Decompress_alloc_func(voidpf, uInt count, uInt size) {
  try {
    return qrRawAllocate(static_cast<long long>(count) * size, 1);
  } catch (const Failure&) {
    return Z_NULL;
  }
}

void Decompress_free_func(voidpf, voidpf p) { qrRawFree(p); }

}  // namespace

void AIParser::endDecompression() {
  if (!decompressing) return;
  inflateEnd(zstream);
  decompressing = false;
}

void AIParser::LoadPDFDataObject() {
  endDecompression();
  if (nextStream >= streams.count) {
    endOfData = true;
    return;
  }
  const PrivateStream& s = streams.data[nextStream++];
  streamCompressed = s.compressed;
  streamLeft = s.length;
  if (file->seekFilePosition(s.offset) != 0) return dataFailure("a private data stream cannot be reached");
  if (!streamCompressed) return;
  if (!inflateInput) inflateInput = static_cast<char*>(qrRawAllocate(kInflateInput, 1));
  if (!zstream) zstream = new z_stream;
  std::memset(zstream, 0, sizeof *zstream);
  zstream->next_in = reinterpret_cast<Bytef*>(inflateInput);
  zstream->avail_in = 0;
  zstream->zalloc = Decompress_alloc_func;
  zstream->zfree = Decompress_free_func;
  zstream->data_type = Z_UNKNOWN;
  if (inflateInit(zstream) != Z_OK) return dataFailure("the decompression cannot start");
  decompressing = true;
}

bool AIParser::refillFromStream(long freeSpace, long* produced) {
  *produced = 0;
  while (!endOfData) {
    char* dst = data + valid;
    long got = 0;
    bool done = false;
    if (streamCompressed) {
      if (!inflateInto(dst, freeSpace, &got, &done)) break;
    } else {
      const long n = std::min(freeSpace, streamLeft);
      got = n > 0 ? std::max(0L, file->readData(dst, n)) : 0;
      streamLeft -= got;
      if (got < n) {
        dataFailure("a private data stream ends before its length");
        got = 0;
        break;
      }
      done = streamLeft == 0;
    }
    *produced = got;
    if (done) LoadPDFDataObject();  // the next stream's bytes follow directly
    // An empty stream yields nothing: go straight on with the next one.
    if (got > 0 || !done) break;
  }
  return *produced > 0;
}

bool AIParser::inflateInto(char* dst, long room, long* produced, bool* done) {
  for (;;) {
    bool fed = false;
    if (zstream->avail_in == 0 && streamLeft > 0) {
      const long n = std::min(kInflateInput, streamLeft);
      const long got = std::max(0L, file->readData(inflateInput, n));
      streamLeft -= got;
      if (got < n) {
        dataFailure("a private data stream ends before its length");
        return false;
      }
      zstream->next_in = reinterpret_cast<Bytef*>(inflateInput);
      zstream->avail_in = uInt(n);
      fed = true;
    }
    const uInt inputBefore = zstream->avail_in;
    zstream->next_out = reinterpret_cast<Bytef*>(dst);
    zstream->avail_out = uInt(room);
    zstream->total_in = zstream->total_out = 0;
    const int result = inflate(zstream, Z_SYNC_FLUSH);
    *produced = room - long(zstream->avail_out);
    if (result == Z_STREAM_END) {
      *done = true;
      return true;
    }
    if (result != Z_OK && result != Z_BUF_ERROR) {
      dataFailure("a private data stream's compressed data is damaged");
      return false;
    }
    if (*produced > 0) return true;
    // Nothing came out yet: inflate again while input remains.
    if (zstream->avail_in == 0 && streamLeft == 0) {
      dataFailure("a private data stream's compressed data ends early");
      return false;
    }
    if (!fed && zstream->avail_in == inputBefore) {
      dataFailure("a private data stream's compressed data makes no progress");
      return false;
    }
  }
}
