// The error manager shared by every libjpeg user. libjpeg reports errors by
// calling error_exit, which must not return: ours jumps back to the setjmp
// of the function that started the work, so no C++ object with a destructor
// may live between that setjmp and the library calls. Messages go to the
// diagnostics sink, never to standard error.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

struct JumpingErrors {
  jpeg_error_mgr pub;  // first, so the library's pointer is ours
  jmp_buf jump;
};

// Fills errors with the library's standard manager, our exit and our
// message output, and answers the pointer to give to cinfo.err.
jpeg_error_mgr* jpeg_jumping_errors(JumpingErrors* errors);

// Reports the library's message, then jumps to errors->jump.
void my_error_exit(j_common_ptr cinfo);

// A progress monitor that stops a progressive stream of more scans than any
// picture needs (an attack on the decoder's time): install it as
// progress_monitor.
void jpeg_limit_scans(j_common_ptr cinfo);
