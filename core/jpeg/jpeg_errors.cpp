#include "core/jpeg/jpeg_errors.h"

#include "core/Diagnostics.h"

#include <jerror.h>

namespace {
// Scans of a progressive stream before it is taken for an attack on the
// decoder's time rather than a picture.
constexpr int kMaxScans = 1000;

void reportMessage(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  Diagnostics::report("JPEG: %s", text);
}
}  // namespace

jpeg_error_mgr* jpeg_jumping_errors(JumpingErrors* errors) {
  jpeg_error_mgr* pub = jpeg_std_error(&errors->pub);
  pub->error_exit = my_error_exit;
  pub->output_message = reportMessage;
  return pub;
}

void my_error_exit(j_common_ptr cinfo) {
  (*cinfo->err->output_message)(cinfo);
  std::longjmp(reinterpret_cast<JumpingErrors*>(cinfo->err)->jump, 1);
}

void jpeg_limit_scans(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxScans) ERREXIT(cinfo, JERR_BAD_SCAN_SCRIPT);
}
