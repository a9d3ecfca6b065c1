/*
 * Keeps a zeroed buffer as long as the font file and fills it page by page as ranges are asked
 * for, with one flag per 4096-byte page so that a page is requested from the file at most once.
 */
#include "scene/fonts/TrueTypeFilePieces.h"

#include <algorithm>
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

void TrueTypeFilePieces::need(uint64_t from, uint64_t to, bool ahead) {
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
    if (ahead) {
      // Only a read that starts where the last one ended grows the extra pages: 1, 2, 4, 8, 16,
      // then 16 again. Any other start resets them to 0.
      aheadPages = page != nextPage ? 0 : aheadPages == 0 ? 1 : std::min(2 * aheadPages, kMaxAhead);
      for (size_t k = 0; k < aheadPages && end < read.size() && !read[end]; ++k) read[end++] = true;
    }
    nextPage = end;
    const size_t at = page * kPage;
    const size_t n = (end * kPage < length ? end * kPage : length) - at;
    file.readAt(at, bytes + at, n);
    page = end;
  }
}

}  // namespace halvoren
