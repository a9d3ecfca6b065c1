/*
 * Loads FFmpeg's shared libraries at run time and fills a table of function pointers from them.
 * The work happens on the first call of movieLibraries, and later calls get the same table, or
 * null with the same failure text.
 */
#include "platform/movies/MovieLibraries.h"

#include <dlfcn.h>

#include <iterator>
#include <mutex>

namespace {

// The libraries of the versions the calls were built against.
const char* const kLibraries[] = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR), "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR), "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR)};

struct Loaded {
  MovieLibraries calls;
  std::string failure;  // empty once every call is found
};

Loaded load() {
  Loaded out;
  void* handles[std::size(kLibraries)] = {};
  for (std::size_t i = 0; i < std::size(kLibraries); ++i) {
    // RTLD_NOW resolves the library's functions at once, so an unmet dependency fails here and not
    // in the middle of decoding.
    handles[i] = dlopen(kLibraries[i], RTLD_NOW | RTLD_LOCAL);
    if (!handles[i]) {
      const char* why = dlerror();
      out.failure = std::string("the movie libraries cannot be loaded: ") + (why ? why : kLibraries[i]);
      return out;
    }
  }
  // Each call from whichever library holds it; the libraries stay loaded.
  auto find = [&](const char* name) -> void* {
    for (void* handle : handles)
      if (void* symbol = dlsym(handle, name)) return symbol;
    // Only the first missing name is kept; the search goes on, leaving null entries that
    // movieLibraries never hands out.
    if (out.failure.empty()) out.failure = std::string("the movie libraries lack ") + name;
    return nullptr;
  };
// The pointer's type comes from FFmpeg's own declaration, so each entry matches the headers built
// against.
#define HALVOREN_MOVIE_CALL(name) out.calls.name = reinterpret_cast<decltype(&::name)>(find(#name));
  HALVOREN_MOVIE_CALLS(HALVOREN_MOVIE_CALL)
#undef HALVOREN_MOVIE_CALL
  if (out.failure.empty()) out.calls.av_log_set_level(AV_LOG_QUIET);
  return out;
}

}  // namespace

const MovieLibraries* movieLibraries(std::string* why) {
  // Initialised once even when threads race to it; a failure is kept too, so loading is not tried
  // again in this process.
  static const Loaded loaded = load();
  if (!loaded.failure.empty()) {
    if (why) *why = loaded.failure;
    return nullptr;
  }
  return &loaded.calls;
}
