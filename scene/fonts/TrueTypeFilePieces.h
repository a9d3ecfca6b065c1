#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/fonts/FontFileBytes.h"

namespace halvoren {

// A TrueType file in memory as far as its reader has asked for it: the
// reader names each range (the directory, a table it checked, one glyph's
// data) before it reads there, and the range's pages are read from the file
// once. Pages never asked for stay zero; opening a face thus reads its
// directory and the tables the reader parses, not the whole file.
class TrueTypeFilePieces {
 public:
  explicit TrueTypeFilePieces(const platform::FontFileReader& file);
  ~TrueTypeFilePieces();
  TrueTypeFilePieces(const TrueTypeFilePieces&) = delete;
  TrueTypeFilePieces& operator=(const TrueTypeFilePieces&) = delete;

  const uint8_t* data() const { return bytes; }
  size_t size() const { return length; }
  // Makes the bytes from `from` up to `to` (cut at the end of the file)
  // hold the file's. With `ahead`, a read that goes on where the last one
  // ended (every glyph of a face, in order) takes twice the pages beyond
  // the range the last one took, up to kMaxAhead: a walk through the file
  // costs few reads, while scattered ranges read no more than they name.
  void need(uint64_t from, uint64_t to, bool ahead = false);

 private:
  static constexpr size_t kPage = 4096;
  static constexpr size_t kMaxAhead = 16;
  size_t nextPage = 0;    // the page after the last read
  size_t aheadPages = 0;  // pages the last read took beyond its range
  const platform::FontFileReader& file;
  uint8_t* bytes = nullptr;
  size_t length = 0;
  std::vector<bool> read;  // per page
};

}  // namespace halvoren
