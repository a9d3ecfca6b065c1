#include <cstring>

#include "core/jpeg/jpeg_memory.h"

#include <jerror.h>

namespace {

constexpr size_t kChunk = 4096;

struct TeeDestination {
  jpeg_destination_mgr pub;  // first, so the library's pointer is ours
  FILE* file;
  unsigned char* memory;
  long capacity;
  long count;
  JOCTET* chunk;
};

TeeDestination* destOf(j_compress_ptr cinfo) { return reinterpret_cast<TeeDestination*>(cinfo->dest); }

// Passes n bytes of the chunk on to the file and the memory.
void flush(j_compress_ptr cinfo, size_t n) {
  TeeDestination* dest = destOf(cinfo);
  if (n == 0) return;
  if (dest->file && std::fwrite(dest->chunk, 1, n, dest->file) != n) ERREXIT(cinfo, JERR_FILE_WRITE);
  if (dest->memory) {
    if (static_cast<long>(n) > dest->capacity - dest->count) ERREXIT(cinfo, JERR_FILE_WRITE);
    std::memcpy(dest->memory + dest->count, dest->chunk, n);
    dest->count += static_cast<long>(n);
  }
}

void initDestination(j_compress_ptr cinfo) {
  TeeDestination* dest = destOf(cinfo);
  dest->pub.next_output_byte = dest->chunk;
  dest->pub.free_in_buffer = kChunk;
}

boolean emptyOutputBuffer(j_compress_ptr cinfo) {
  flush(cinfo, kChunk);
  initDestination(cinfo);
  return TRUE;
}

void termDestination(j_compress_ptr cinfo) {
  TeeDestination* dest = destOf(cinfo);
  flush(cinfo, kChunk - dest->pub.free_in_buffer);
  dest->pub.free_in_buffer = kChunk;
  if (dest->file && std::fflush(dest->file) != 0) ERREXIT(cinfo, JERR_FILE_WRITE);
}

}  // namespace

long long jpeg_buffer_size(long width, long height) {
  // A baseline stream of any content stays within 6 bytes a pixel over
  // whole blocks, plus its headers and tables.
  const long long w = (width + 15) / 16 * 16, h = (height + 15) / 16 * 16;
  return (w > 0 && h > 0 ? 6 * w * h : 0) + 4096;
}

void jpeg_stdio_dest(jpeg_compress_struct* cinfo, FILE* file, unsigned char* memory, long capacity, long** count) {
  // Permanent pool memory: the manager lives until the compressor is destroyed.
  // A manager of another kind (the library's own) is replaced, not reused.
  if (!cinfo->dest || cinfo->dest->init_destination != initDestination) {
    cinfo->dest = static_cast<jpeg_destination_mgr*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(TeeDestination)));
    destOf(cinfo)->chunk = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kChunk));
  }
  TeeDestination* dest = destOf(cinfo);
  dest->pub.init_destination = initDestination;
  dest->pub.empty_output_buffer = emptyOutputBuffer;
  dest->pub.term_destination = termDestination;
  dest->file = file;
  dest->memory = memory;
  dest->capacity = memory && capacity > 0 ? capacity : 0;
  dest->count = 0;
  if (count) *count = &dest->count;
}
