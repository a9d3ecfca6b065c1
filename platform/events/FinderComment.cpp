/*
 * Stores and fetches a file's comment as an extended attribute, converting between Mac OS Roman
 * and UTF-8 on the way. Both calls first turn the file record into a path, and an empty path
 * counts as failure.
 */
#include "platform/events/FinderComment.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <vector>

#include "platform/files/FileErrors.h"
#include "platform/fonts/MacRoman.h"

namespace {

const char kCommentAttr[] = "user.xdg.comment";
// Larger attributes are no comment of ours; a damaged one is not read whole.
constexpr size_t kMaxComment = 64 * 1024;

}  // namespace

OSErr MoreFESetComment(const FSSpec* spec, const char* comment, void*) {
  if (!spec || !comment) return paramErr;
  const std::string path = FSSpecPath(*spec);
  struct stat info;
  // Checked first so that a missing item gives fnfErr and not the ioErr of a failed write.
  if (path.empty() || stat(path.c_str(), &info) != 0) return fnfErr;
  const std::string text = platform::MacRoman::toUtf8(comment);
  // Flags 0 create the attribute or replace an existing one. The text is stored without a
  // terminating zero.
  if (setxattr(path.c_str(), kCommentAttr, text.data(), text.size(), 0) != 0) return ioErr;
  return noErr;
}

bool MoreFEGetComment(const FSSpec& spec, std::string* comment) {
  const std::string path = FSSpecPath(spec);
  if (path.empty()) return false;
  // With a null buffer and size 0, getxattr only reports the length; it is negative when there is
  // no such attribute.
  const ssize_t size = getxattr(path.c_str(), kCommentAttr, nullptr, 0);
  if (size < 0 || size_t(size) > kMaxComment) return false;
  // The spare byte keeps the buffer size above 0, which would only ask for the length again, and
  // reveals growth between the calls. If 5 bytes became 6, the read gives 6 > 5 and is refused; if
  // they became 9, getxattr itself fails.
  std::vector<char> bytes(size_t(size) + 1);
  const ssize_t read = getxattr(path.c_str(), kCommentAttr, bytes.data(), bytes.size());
  if (read < 0 || read > size) return false;
  // A null comment pointer turns the call into a test of whether a comment exists.
  if (comment) *comment = platform::MacRoman::fromUtf8(std::string(bytes.data(), size_t(read)));
  return true;
}
