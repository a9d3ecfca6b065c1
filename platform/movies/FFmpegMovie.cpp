#include "platform/movies/FFmpegMovie.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "platform/movies/MovieLibraries.h"

namespace {

// Containers of moving pictures. FFmpeg also opens still images (and text)
// through demuxers of their own; those stay with the image readers.
bool isMovieFormat(const AVInputFormat* format) {
  static const char* const kMovieContainers[] = {"mov,mp4,m4a,3gp,3g2,mj2",
                                                 "avi",
                                                 "matroska,webm",
                                                 "gif",
                                                 "apng",
                                                 "mpeg",
                                                 "mpegts",
                                                 "flv",
                                                 "ogg",
                                                 "nut",
                                                 "asf",
                                                 "dv",
                                                 "yuv4mpegpipe"};
  if (!format || !format->name) return false;
  for (const char* name : kMovieContainers)
    if (std::strcmp(format->name, name) == 0) return true;
  return false;
}

// Opens the file for reading through the file protocol only: a name from a
// scene is never taken as a network address, a pipe or another protocol.
int openFile(const MovieLibraries* av, AVFormatContext** format, const std::string& path) {
  AVDictionary* options = nullptr;
  av->av_dict_set(&options, "protocol_whitelist", "file", 0);
  const int result = av->avformat_open_input(format, ("file:" + path).c_str(), nullptr, &options);
  av->av_dict_free(&options);
  return result;
}

}  // namespace

struct FFmpegMovie::State {
  const MovieLibraries* av = nullptr;  // set once the libraries are loaded
  std::string path;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* sws = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* shown = nullptr;  // the frame in the buffer
  AVFrame* ahead = nullptr;  // decoded already, past the last time asked for
  AVFrame* next = nullptr;   // the frame being decoded
  // The scaler's output. Its vector code writes whole blocks of pixels, past
  // the end of a narrow row and of the last one: it gets aligned rows and
  // room after them, and the picture takes its rows from here.
  std::vector<uint8_t> converted;
  int stream = -1;
  AVRational timeBase{1, 1};
  int64_t start = 0;
  int64_t lastPts = -1;
  int64_t shownPts = 0;
  int64_t aheadPts = 0;
  bool haveShown = false;
  bool haveAhead = false;
  bool draining = false;
  bool decodeFailed = false;

  ~State() {
    if (!av) return;
    av->sws_freeContext(sws);
    av->av_frame_free(&shown);
    av->av_frame_free(&ahead);
    av->av_frame_free(&next);
    av->av_packet_free(&packet);
    av->avcodec_free_context(&codec);
    av->avformat_close_input(&format);
  }

  int64_t ptsOf(const AVFrame* f) {
    int64_t p = f->best_effort_timestamp;
    if (p == AV_NOPTS_VALUE) p = f->pts;
    if (p == AV_NOPTS_VALUE) p = lastPts + 1;
    lastPts = p;
    return p;
  }

  // The next decoded frame into `next`; false at the end of the video or
  // when the decoder fails. Damaged packets are skipped.
  bool decodeNext() {
    for (;;) {
      int r = av->avcodec_receive_frame(codec, next);
      if (r == 0) return true;
      if (r == AVERROR_EOF) return false;
      if (r != AVERROR(EAGAIN) || draining) {
        decodeFailed = true;
        return false;
      }
      r = av->av_read_frame(format, packet);
      if (r < 0) {
        av->avcodec_send_packet(codec, nullptr);  // the end: the decoder hands out what it holds
        draining = true;
        continue;
      }
      if (packet->stream_index == stream) av->avcodec_send_packet(codec, packet);
      av->av_packet_unref(packet);
    }
  }

  // Back to the key frame at or before the stream time; false when the
  // container cannot seek there.
  bool seek(int64_t target) {
    if (av->av_seek_frame(format, stream, target, AVSEEK_FLAG_BACKWARD) < 0 &&
        av->av_seek_frame(format, stream, target, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) < 0 &&
        av->avformat_seek_file(format, stream, INT64_MIN, target, target, 0) < 0)
      return false;
    av->avcodec_flush_buffers(codec);
    av->av_frame_unref(ahead);
    haveShown = haveAhead = draining = decodeFailed = false;
    lastPts = -1;
    return true;
  }

  // The video's length and sample count from its packets, for containers
  // that do not say; then back to the start.
  void scanPackets(int64_t* end, int64_t* count) {
    *end = 0, *count = 0;
    while (av->av_read_frame(format, packet) >= 0) {
      if (packet->stream_index == stream) {
        ++*count;
        const int64_t t = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        if (t != AV_NOPTS_VALUE && t - start + packet->duration > *end) *end = t - start + packet->duration;
      }
      av->av_packet_unref(packet);
    }
    seek(start);
  }
};

FFmpegMovie::FFmpegMovie() : m_state(new State) {}

FFmpegMovie::~FFmpegMovie() = default;

bool FFmpegMovie::isMovieContainer(const std::string& path) {
  const MovieLibraries* av = movieLibraries();
  AVFormatContext* format = nullptr;
  if (!av || openFile(av, &format, path) < 0) return false;
  const bool movie = isMovieFormat(format->iformat);
  av->avformat_close_input(&format);
  return movie;
}

std::unique_ptr<Movie> FFmpegMovie::open(const std::string& path, std::string* error) {
  std::string unloaded;
  const MovieLibraries* av = movieLibraries(&unloaded);
  if (!av) {
    if (error) *error = unloaded;
    return nullptr;
  }
  std::unique_ptr<FFmpegMovie> movie(new FFmpegMovie);
  State& s = *movie->m_state;
  s.av = av;
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return nullptr;
  };
  if (openFile(av, &s.format, path) < 0) return fail("cannot be opened as a movie");
  if (!isMovieFormat(s.format->iformat)) return fail("not a movie container");
  if (av->avformat_find_stream_info(s.format, nullptr) < 0) return fail("its streams cannot be read");
  const AVCodec* decoder = nullptr;
  s.stream = av->av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (s.stream < 0 || !decoder) return fail("no video track that can be decoded");
  AVStream* st = s.format->streams[s.stream];
  s.codec = av->avcodec_alloc_context3(decoder);
  s.packet = av->av_packet_alloc();
  s.shown = av->av_frame_alloc();
  s.ahead = av->av_frame_alloc();
  s.next = av->av_frame_alloc();
  // The platform layer sits below the engine's Failure: running out of
  // memory here is the standard allocation failure, which callers take as one.
  if (!s.codec || !s.packet || !s.shown || !s.ahead || !s.next) throw std::bad_alloc();
  if (av->avcodec_parameters_to_context(s.codec, st->codecpar) < 0 || av->avcodec_open2(s.codec, decoder, nullptr) < 0)
    return fail("its video decoder cannot be opened");
  if (!movie->setFrameSize(st->codecpar->width, st->codecpar->height)) {
    if (error) *error = movie->m_error;
    return nullptr;
  }
  s.timeBase = st->time_base;
  if (s.timeBase.num <= 0 || s.timeBase.den <= 0) return fail("its time base is invalid");
  movie->m_timeScale = s.timeBase.num == 1 ? s.timeBase.den : 600;
  s.start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;

  int64_t duration = st->duration;
  int64_t count = st->nb_frames;
  if (duration == AV_NOPTS_VALUE || duration <= 0 || count <= 0) s.scanPackets(&duration, &count);
  movie->m_duration = av->av_rescale_q(duration, s.timeBase, AVRational{1, int(movie->m_timeScale)});
  movie->m_frameCount = count;

  if (!movie->drawFrame(0)) {
    if (error) *error = movie->m_error;
    return nullptr;
  }
  const AVPixFmtDescriptor* pixels = av->av_pix_fmt_desc_get(AVPixelFormat(s.shown->format));
  movie->m_hasAlpha = pixels && (pixels->flags & AV_PIX_FMT_FLAG_ALPHA);
  return movie;
}

bool FFmpegMovie::drawFrame(long long timeValue) {
  State& s = *m_state;
  const MovieLibraries* av = s.av;
  const int64_t target = s.start + av->av_rescale_q(timeValue, AVRational{1, int(m_timeScale)}, s.timeBase);
  if (s.haveShown) {
    if (target >= s.shownPts && (s.haveAhead ? target < s.aheadPts : s.draining)) return true;
    // Forward within a couple of seconds: decode on; otherwise seek.
    const int64_t jump = av->av_rescale_q(2, AVRational{1, 1}, s.timeBase);
    if ((target < s.shownPts || target - s.shownPts > jump) && !s.seek(target)) {
      m_error = "the movie cannot seek to that time";
      return false;
    }
  }
  bool changed = false;
  for (;;) {
    int64_t pts;
    if (s.haveAhead) {
      av->av_frame_unref(s.next);
      av->av_frame_move_ref(s.next, s.ahead);
      s.haveAhead = false;
      pts = s.aheadPts;
    } else if (s.decodeNext()) {
      pts = s.ptsOf(s.next);
    } else {
      break;
    }
    if (s.haveShown && pts > target) {
      av->av_frame_unref(s.ahead);
      av->av_frame_move_ref(s.ahead, s.next);
      s.aheadPts = pts;
      s.haveAhead = true;
      break;
    }
    av->av_frame_unref(s.shown);
    av->av_frame_move_ref(s.shown, s.next);
    s.shownPts = pts;
    s.haveShown = changed = true;
  }
  if (!s.haveShown) {
    m_error = s.decodeFailed ? "no frame of the movie can be decoded" : "the movie has no frame";
    return false;
  }
  if (!changed) return true;
  AVFrame* f = s.shown;
  if (f->width < 1 || f->height < 1 || f->format < 0) {
    m_error = "a decoded frame has no pixels";
    return false;
  }
  s.sws = av->sws_getCachedContext(s.sws, f->width, f->height, AVPixelFormat(f->format), m_width, m_height,
                                   AV_PIX_FMT_ARGB, SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
  if (!s.sws) {
    m_error = "the frame's pixel format cannot be converted";
    return false;
  }
  constexpr int kAlign = 64;
  const int stride = (rowBytes() + kAlign - 1) / kAlign * kAlign;
  s.converted.resize(size_t(stride) * size_t(m_height) + 2 * kAlign);
  // Aligned within the vector, whatever the allocator gave.
  uint8_t* out = s.converted.data() + (kAlign - reinterpret_cast<uintptr_t>(s.converted.data()) % kAlign) % kAlign;
  uint8_t* planes[4] = {out, nullptr, nullptr, nullptr};
  int strides[4] = {stride, 0, 0, 0};
  av->sws_scale(s.sws, f->data, f->linesize, 0, f->height, planes, strides);
  for (int y = 0; y < m_height; ++y)
    std::memcpy(m_pixels.data() + size_t(y) * size_t(rowBytes()), out + size_t(y) * size_t(stride), size_t(rowBytes()));
  return true;
}
