#include "scene/fonts/TrueTypeFilePieces.h"

#include <cstdlib>

#include "core/Failure.h"

namespace halvoren {

TrueTypeFilePieces::TrueTypeFilePieces(const platform::FontFileReader& source) : file(source), length(source.size()) {
  // Zeroed memory the system hands out untouched: pages never read cost
  // nothing.
  bytes = static_cast<uint8_t*>(std::calloc(length ? length : 1, 1));
  if (!bytes) throw Failure::allocation("font file data");
  read.assign((length + kPage - 1) / kPage, false);
}

TrueTypeFilePieces::~TrueTypeFilePieces() { std::free(bytes); }

void TrueTypeFilePieces::need(uint64_t from, uint64_t to) {
  if (to > length) to = length;
  if (from >= to) return;
  size_t page = size_t(from / kPage);
  const size_t last = size_t((to - 1) / kPage);
  while (page <= last) {
    if (read[page]) {
      ++page;
      continue;
    }
    // One read for each run of pages not read yet.
    size_t end = page;
    while (end <= last && !read[end]) read[end++] = true;
    const size_t at = page * kPage;
    const size_t n = (end * kPage < length ? end * kPage : length) - at;
    file.readAt(at, bytes + at, n);
    page = end;
  }
}

}  // namespace halvoren
