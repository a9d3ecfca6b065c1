/*
 * Turns frames of alpha, red, green and blue bytes into a QuickTime file through a table of FFmpeg
 * functions. Creation opens the encoder, the track and the file, then writes the header. Each
 * added frame is converted into one reused AVFrame and sent to the encoder, and drain moves the
 * finished packets into the file. Finishing flushes the encoder the same way before the trailer is
 * written. All steps share one State, whose destructor also cleans up when creation stops halfway.
 */
#include "platform/movies/MovieWriter.h"

#include <cmath>
#include <cstring>
#include <string>

#include "platform/movies/Movie.h"
#include "platform/movies/MovieLibraries.h"

namespace {

std::string avText(const MovieLibraries* av, const char* what, int code) {
  char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
  av->av_strerror(code, buffer, sizeof buffer);
  return std::string(what) + ": " + buffer;
}

// Returns false so that a caller can report and return in one expression; a null error drops the
// text.
bool fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

}  // namespace

// Owns the FFmpeg objects. Each pointer stays null until create reaches it, so the destructor can
// run after any early return.
struct MovieWriter::State {
  const MovieLibraries* av = nullptr;  // set once the libraries are loaded
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  bool headerWritten = false;
  bool finished = false;
  // Counted in the codec's time base: frames start at 0, 100, 200 and so on.
  int64_t nextPts = 0;

  ~State() {
    if (!av) return;
    // An unfinished movie still gets its index, so that what was added can
    // be read; the caller decides whether the file stays.
    if (headerWritten && !finished) av->av_write_trailer(format);
    // Freeing the format context does not close its file, so this comes first. After finish the
    // pointer is already null and the step is skipped.
    if (format && format->pb) av->avio_closep(&format->pb);
    av->av_frame_free(&frame);
    av->av_packet_free(&packet);
    av->avcodec_free_context(&codec);
    av->avformat_free_context(format);
  }
};

MovieWriter::MovieWriter() : m_state(std::make_unique<State>()) {}
MovieWriter::~MovieWriter() = default;

long MovieWriter::timeScaleFor(double frameRate) {
  if (!std::isfinite(frameRate) || frameRate <= 0) return 1;
  // For 29.97 this gives trunc(2997.1) = 2997, and samples of 100 units then play at 29.97 a
  // second. The added 0.001 keeps a rate held slightly below its decimal value from losing a unit.
  const double scale = std::trunc((frameRate + 0.001) * 100.0);
  // The upper bound keeps the scale within int, to which create casts it.
  return scale < 1 ? 1 : scale > 1e6 ? 1000000 : long(scale);
}

std::unique_ptr<MovieWriter> MovieWriter::create(const std::string& path, int width, int height,
                                                 const Settings& settings, std::string* error) {
  if (width < 1 || height < 1 || width > Movie::kMaxSide || height > Movie::kMaxSide ||
      (long long)width * height > Movie::kMaxPixels) {
    fail(error, "movie size out of range");
    return nullptr;
  }
  if (settings.depth != 24 && settings.depth != 32) {
    fail(error, "movie depth must be 24 or 32");
    return nullptr;
  }
  std::string unloaded;
  const MovieLibraries* av = movieLibraries(&unloaded);
  if (!av) {
    fail(error, unloaded);
    return nullptr;
  }
  std::unique_ptr<MovieWriter> writer(new MovieWriter());
  writer->m_width = width;
  writer->m_height = height;
  State& s = *writer->m_state;
  // Set before anything is allocated, since the destructor frees nothing without it.
  s.av = av;
  if (av->avformat_alloc_output_context2(&s.format, nullptr, "mov", nullptr) < 0 || !s.format) {
    fail(error, "no QuickTime muxer");
    return nullptr;
  }
  const bool alpha = settings.depth == 32;
  const bool png = settings.compressor == Compressor::kPNG;
  const AVCodec* encoder = av->avcodec_find_encoder(png ? AV_CODEC_ID_PNG : AV_CODEC_ID_QTRLE);
  if (!encoder) {
    fail(error, "no encoder for the compressor");
    return nullptr;
  }
  s.codec = av->avcodec_alloc_context3(encoder);
  if (!s.codec) {
    fail(error, "out of memory");
    return nullptr;
  }
  const long scale = timeScaleFor(settings.frameRate);
  s.codec->width = width;
  s.codec->height = height;
  s.codec->pix_fmt = png ? (alpha ? AV_PIX_FMT_RGBA : AV_PIX_FMT_RGB24) : (alpha ? AV_PIX_FMT_ARGB : AV_PIX_FMT_RGB24);
  s.codec->time_base = AVRational{1, int(scale)};
  // A rate of 30 gives 3000/100.
  s.codec->framerate = AVRational{int(scale), kSampleDuration};
  s.codec->gop_size = settings.keyFrameRate > 0 ? settings.keyFrameRate : 12;
  // Such containers keep the codec's setup data in the file header, so the encoder must be told
  // before it is opened.
  if (s.format->oformat->flags & AVFMT_GLOBALHEADER) s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  int r = av->avcodec_open2(s.codec, encoder, nullptr);
  if (r < 0) {
    fail(error, avText(av, "cannot open the encoder", r));
    return nullptr;
  }
  s.stream = av->avformat_new_stream(s.format, nullptr);
  // Copied after the encoder is opened, so that what it filled in while opening reaches the track.
  if (!s.stream || av->avcodec_parameters_from_context(s.stream->codecpar, s.codec) < 0) {
    fail(error, "cannot add the video track");
    return nullptr;
  }
  // Only a request: writing the header may change the track's time base, which is why drain
  // rescales every packet.
  s.stream->time_base = s.codec->time_base;
  s.stream->avg_frame_rate = s.codec->framerate;
  // Only the file protocol: a chosen name is never taken as an address.
  r = av->avio_open(&s.format->pb, ("file:" + path).c_str(), AVIO_FLAG_WRITE);
  if (r < 0) {
    fail(error, avText(av, "cannot create the movie file", r));
    return nullptr;
  }
  AVDictionary* options = nullptr;
  av->av_dict_set_int(&options, "video_track_timescale", scale, 0);
  r = av->avformat_write_header(s.format, &options);
  // The header call leaves the options it did not use in the dictionary, so it is freed on success
  // and failure alike.
  av->av_dict_free(&options);
  if (r < 0) {
    fail(error, avText(av, "cannot write the movie header", r));
    return nullptr;
  }
  s.headerWritten = true;
  s.frame = av->av_frame_alloc();
  s.packet = av->av_packet_alloc();
  if (!s.frame || !s.packet) {
    fail(error, "out of memory");
    return nullptr;
  }
  s.frame->format = s.codec->pix_fmt;
  s.frame->width = width;
  s.frame->height = height;
  if (av->av_frame_get_buffer(s.frame, 0) < 0) {
    fail(error, "out of memory");
    return nullptr;
  }
  return writer;
}

// Writes out every packet the encoder has ready. Without flush, EAGAIN just means it wants another
// frame; during a flush no more input will come, so EAGAIN counts as an error and only the end of
// the stream is success.
bool MovieWriter::drain(bool flush, std::string* error) {
  State& s = *m_state;
  const MovieLibraries* av = s.av;
  for (;;) {
    const int r = av->avcodec_receive_packet(s.codec, s.packet);
    if (r == AVERROR(EAGAIN) && !flush) return true;
    if (r == AVERROR_EOF) return true;
    if (r < 0) return fail(error, avText(av, "cannot compress the frame", r));
    s.packet->stream_index = s.stream->index;
    s.packet->duration = kSampleDuration;
    av->av_packet_rescale_ts(s.packet, s.codec->time_base, s.stream->time_base);
    const int w = av->av_interleaved_write_frame(s.format, s.packet);
    av->av_packet_unref(s.packet);
    if (w < 0) return fail(error, avText(av, "cannot write the frame", w));
  }
}

bool MovieWriter::addFrame(const uint8_t* pixels, long rowBytes, std::string* error) {
  State& s = *m_state;
  const MovieLibraries* av = s.av;
  if (s.finished) return fail(error, "the movie is finished");
  // The row test also turns away negative strides.
  if (!pixels || rowBytes < 4L * m_width) return fail(error, "no frame pixels");
  // The encoder may still hold a reference to the last frame's buffer; this gives the frame a new
  // one in that case, so it must come before data[0] is read.
  if (av->av_frame_make_writable(s.frame) < 0) return fail(error, "out of memory");
  // Our pixels are alpha, red, green, blue; each encoder's layout is made
  // here byte by byte.
  const AVPixelFormat target = AVPixelFormat(s.frame->format);
  for (int y = 0; y < m_height; ++y) {
    const uint8_t* in = pixels + (long long)y * rowBytes;
    // Rows are stepped by linesize, which may exceed the bytes of a row because the buffer is
    // aligned.
    uint8_t* out = s.frame->data[0] + (long long)y * s.frame->linesize[0];
    switch (target) {
      case AV_PIX_FMT_ARGB: std::memcpy(out, in, size_t(m_width) * 4); break;
      case AV_PIX_FMT_RGBA:
        for (int x = 0; x < m_width; ++x, in += 4, out += 4) {
          out[0] = in[1];
          out[1] = in[2];
          out[2] = in[3];
          out[3] = in[0];
        }
        break;
      default:
        // RGB24: skips the alpha byte and copies the three colours.
        for (int x = 0; x < m_width; ++x, in += 4, out += 3) std::memcpy(out, in + 1, 3);
        break;
    }
  }
  s.frame->pts = s.nextPts;
  const int r = av->avcodec_send_frame(s.codec, s.frame);
  if (r < 0) return fail(error, avText(av, "cannot compress the frame", r));
  // Moved on only once the encoder has taken the frame, so a refused frame leaves no gap in time.
  s.nextPts += kSampleDuration;
  ++m_frames;
  return drain(false, error);
}

bool MovieWriter::finish(std::string* error) {
  State& s = *m_state;
  const MovieLibraries* av = s.av;
  if (s.finished) return true;
  // Set before the work, so that the destructor does not write a second trailer if a step below
  // fails.
  s.finished = true;
  // A null frame tells the encoder that no more input follows.
  bool ok = av->avcodec_send_frame(s.codec, nullptr) >= 0 || fail(error, "cannot flush the encoder");
  ok = ok && drain(true, error);
  // The trailer and the close are tried even after an earlier failure, but the first error is the
  // one reported.
  const int t = av->av_write_trailer(s.format);
  if (t < 0 && ok) ok = fail(error, avText(av, "cannot write the movie index", t));
  const int c = av->avio_closep(&s.format->pb);
  if (c < 0 && ok) ok = fail(error, avText(av, "cannot close the movie file", c));
  return ok;
}
