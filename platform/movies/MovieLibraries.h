// MovieLibraries: FFmpeg's libraries, loaded when a movie is first opened or
// written. Linked at start, they and the hundred libraries they depend on
// made every program of the system start about 0.2 s later, movies or not.
#pragma once

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

// The calls the movie readers and writers make, each as the libraries'
// own function of that name.
// clang-format off
#define HALVOREN_MOVIE_CALLS(X) \
  X(av_dict_free) \
  X(av_dict_set) \
  X(av_dict_set_int) \
  X(av_find_best_stream) \
  X(av_frame_alloc) \
  X(av_frame_free) \
  X(av_frame_get_buffer) \
  X(av_frame_make_writable) \
  X(av_frame_move_ref) \
  X(av_frame_unref) \
  X(av_interleaved_write_frame) \
  X(av_log_set_level) \
  X(av_packet_alloc) \
  X(av_packet_free) \
  X(av_packet_rescale_ts) \
  X(av_packet_unref) \
  X(av_pix_fmt_desc_get) \
  X(av_read_frame) \
  X(av_rescale_q) \
  X(av_seek_frame) \
  X(av_strerror) \
  X(av_write_trailer) \
  X(avcodec_alloc_context3) \
  X(avcodec_find_encoder) \
  X(avcodec_flush_buffers) \
  X(avcodec_free_context) \
  X(avcodec_open2) \
  X(avcodec_parameters_from_context) \
  X(avcodec_parameters_to_context) \
  X(avcodec_receive_frame) \
  X(avcodec_receive_packet) \
  X(avcodec_send_frame) \
  X(avcodec_send_packet) \
  X(avformat_alloc_output_context2) \
  X(avformat_close_input) \
  X(avformat_find_stream_info) \
  X(avformat_free_context) \
  X(avformat_new_stream) \
  X(avformat_open_input) \
  X(avformat_seek_file) \
  X(avformat_write_header) \
  X(avio_closep) \
  X(avio_open) \
  X(sws_freeContext) \
  X(sws_getCachedContext) \
  X(sws_scale)
// clang-format on

struct MovieLibraries {
#define HALVOREN_MOVIE_CALL(name) decltype(&::name) name = nullptr;
  HALVOREN_MOVIE_CALLS(HALVOREN_MOVIE_CALL)
#undef HALVOREN_MOVIE_CALL
};

// The libraries, loaded on the first call and kept (and quiet: they would
// print to the standard streams); null with *why set when they cannot be
// loaded, on this call and every later one.
const MovieLibraries* movieLibraries(std::string* why = nullptr);
