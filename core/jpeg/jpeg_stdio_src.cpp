#include "core/jpeg/jpeg_memory.h"

#include <jerror.h>

namespace {

constexpr size_t kChunk = 4096;

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

struct FileOrMemorySource {
  jpeg_source_mgr pub;  // first, so the library's pointer is ours
  FILE* file;
  const JOCTET* memory;
  size_t size;
  JOCTET* chunk;  // file reads only
  bool started;
  bool ranOut;  // the fake end marker was handed out
};

FileOrMemorySource* srcOf(j_decompress_ptr cinfo) { return reinterpret_cast<FileOrMemorySource*>(cinfo->src); }

void initSource(j_decompress_ptr cinfo) { srcOf(cinfo)->started = false; }

boolean fillInputBuffer(j_decompress_ptr cinfo) {
  FileOrMemorySource* src = srcOf(cinfo);
  size_t n = 0;
  if (src->file) {
    n = std::fread(src->chunk, 1, kChunk, src->file);
    src->pub.next_input_byte = src->chunk;
  } else if (!src->started && src->memory) {
    n = src->size;
    src->pub.next_input_byte = src->memory;
  }
  if (n == 0) {
    // The data ended before the image did: a warning, then a fake end marker
    // so that the rows read so far are kept.
    if (!src->started) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->ranOut = true;
    src->pub.next_input_byte = kEndOfImage;
    n = sizeof kEndOfImage;
  }
  src->pub.bytes_in_buffer = n;
  src->started = true;
  return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count) {
  FileOrMemorySource* src = srcOf(cinfo);
  if (count <= 0) return;
  size_t n = static_cast<size_t>(count);
  while (n > src->pub.bytes_in_buffer) {
    n -= src->pub.bytes_in_buffer;
    (void)fillInputBuffer(cinfo);  // never suspends; ends in the fake marker at worst
  }
  src->pub.next_input_byte += n;
  src->pub.bytes_in_buffer -= n;
}

void termSource(j_decompress_ptr) {}

}  // namespace

void jpeg_stdio_src(jpeg_decompress_struct* cinfo, FILE* file, const unsigned char* memory, long size) {
  // A manager of another kind (the library's own) is replaced, not reused.
  if (!cinfo->src || cinfo->src->init_source != initSource) {
    cinfo->src = static_cast<jpeg_source_mgr*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(FileOrMemorySource)));
    srcOf(cinfo)->chunk = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kChunk));
  }
  FileOrMemorySource* src = srcOf(cinfo);
  src->pub.init_source = initSource;
  src->pub.fill_input_buffer = fillInputBuffer;
  src->pub.skip_input_data = skipInputData;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = termSource;
  src->pub.bytes_in_buffer = 0;
  src->pub.next_input_byte = nullptr;
  src->file = file;
  src->memory = memory;
  src->size = memory && size > 0 ? static_cast<size_t>(size) : 0;
  src->started = false;
  src->ranOut = false;
}

bool jpeg_source_ran_out(const jpeg_decompress_struct* cinfo) {
  const auto* src = reinterpret_cast<const FileOrMemorySource*>(cinfo->src);
  return src && src->pub.init_source == initSource && src->ranOut;
}
