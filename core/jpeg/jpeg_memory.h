// The JPEG data source and destination over files and memory buffers.
//
// libjpeg reads and writes through manager objects; ours tee compressed data
// into a file and a memory buffer, and read from either. They are overloads
// of the library's own stdio managers, told apart by their extra arguments.
#pragma once

#include <cstdio>

#include <jpeglib.h>

// Compressed data goes to file when one is given and is also appended to
// memory when memory is given, in chunks of 4096 bytes and the rest when
// compression finishes. memory holds capacity bytes: data that would pass it
// raises the library's write error, as does a failed file write. When count
// is given, *count points to the running number of bytes put into memory,
// final after jpeg_finish_compress and valid until jpeg_destroy_compress.
void jpeg_stdio_dest(jpeg_compress_struct* cinfo, FILE* file, unsigned char* memory, long capacity, long** count);

// Room enough for the compressed stream of any picture of that size: what
// a memory destination is given.
long long jpeg_buffer_size(long width, long height);

// Data comes from file when one is given, else from the size bytes at
// memory, which must stay valid while the decompressor reads. Where the data
// ends early the library is warned and handed an end-of-image marker.
void jpeg_stdio_src(jpeg_decompress_struct* cinfo, FILE* file, const unsigned char* memory, long size);

// Whether the data of the source above ran out before the end-of-image
// marker, so that the picture was completed with the library's grey.
bool jpeg_source_ran_out(const jpeg_decompress_struct* cinfo);
