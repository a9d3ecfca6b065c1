#include "scene/RealText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "core/CommandIO.h"

namespace {

// Room for "%f" of a value that files hold in practice; a longer text
// would come near the reader's token limit.
constexpr int kFixedLimit = 40;

// With `exact`, "%f" only where it reads back as the value; without, "%f"
// wherever it fits.
template <class F>
void format(F value, char (&out)[64], bool exact) {
  if (value == 0) value = 0;  // a negative zero too
  char* const end = out + sizeof out - 1;
  if (std::isfinite(value)) {
    auto fixed = std::to_chars(out, end, value, std::chars_format::fixed, 6);
    if (fixed.ec == std::errc() && fixed.ptr - out <= kFixedLimit) {
      *fixed.ptr = 0;
      if (!exact) {
        if (std::strcmp(out, "-0.000000") == 0) std::strcpy(out, "0.000000");
        return;
      }
      F back{};
      auto read = std::from_chars(out, fixed.ptr, back);
      if (read.ec == std::errc() && back == value) return;
    }
    auto shortest = std::to_chars(out, end, value);  // the shortest text that reads back exactly
    *shortest.ptr = 0;
    return;
  }
  std::strcpy(out, std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf");
}

template <class F, class Text>
void writeLineOf(CommandIO& io, const char* keyword, std::initializer_list<F> values, Text text) {
  std::string line = keyword;
  for (F v : values) {
    line += ' ';
    line += text(v).str();
  }
  io.writeLine("%s\n", line.c_str());
}

}  // namespace

RealText::RealText(double value) { format(value, text, true); }

RealText::RealText(float value) { format(value, text, true); }

RealText RealText::channel(double value) {
  RealText t;
  format(value, t.text, false);
  return t;
}

void writeReals(CommandIO& io, const char* keyword, std::initializer_list<double> values) {
  writeLineOf(io, keyword, values, [](double v) { return RealText(v); });
}

void writeFloats(CommandIO& io, const char* keyword, std::initializer_list<float> values) {
  writeLineOf(io, keyword, values, [](float v) { return RealText(v); });
}

void writeChannels(CommandIO& io, const char* keyword, std::initializer_list<double> values) {
  writeLineOf(io, keyword, values, RealText::channel);
}
