/*
 * Reads and writes one gradient stop in the command stream. A static table maps each command word
 * to a handler, which casts the object back to a stop and stores a value only after all its
 * numbers have been read and found finite. Saving writes words from the same table, so the
 * handlers can take back what saveState emits. The closing word takes the stop off the stream's
 * stack.
 */
#include "materials/GradientColorStop.h"

#include <cmath>
#include <cstring>
#include <ostream>

#include "core/CommandIO.h"
#include "core/Registry.h"

namespace {

ColorStop* self(CommandEnabler* object) { return static_cast<ColorStop*>(object); }

// Three numbers truncated to 16-bit components; -1 when one cannot be read.
int readComponents(CommandIO& io, unsigned short out[3]) {
  // Truncation and clamping turn 12.9 into 12 and 70000 into 65535. On failure out may be partly
  // filled, so callers must not use it then.
  for (int i = 0; i < 3; ++i) {
    double v = 0.0;
    if (io.getFloat(&v) != 0 || !std::isfinite(v)) return -1;
    // Outside input: components beyond the 16-bit range are held at its ends.
    out[i] = static_cast<unsigned short>(v <= 0.0 ? 0.0 : v >= 65535.0 ? 65535.0 : std::trunc(v));
  }
  return 0;
}

int rgbCommand(CommandIO& io, CommandEnabler* object) {
  unsigned short c[3];
  if (readComponents(io, c) != 0) return -1;
  self(object)->color.SetRGB(c[0], c[1], c[2]);
  return 0;
}

int hsvCommand(CommandIO& io, CommandEnabler* object) {
  unsigned short c[3];
  if (readComponents(io, c) != 0) return -1;
  self(object)->color.SetHSV(c[0], c[1], c[2]);
  return 0;
}

int readFinite(CommandIO& io, double* out) {
  double v = 0.0;
  if (io.getFloat(&v) != 0 || !std::isfinite(v)) return -1;
  *out = v;
  return 0;
}

int positionCommand(CommandIO& io, CommandEnabler* object) { return readFinite(io, &self(object)->position); }

int midPointCommand(CommandIO& io, CommandEnabler* object) { return readFinite(io, &self(object)->midPoint); }

// A stop's block ends with its own word or, in the opacity list, "OpacityStop".
int endCommand(CommandIO& io, CommandEnabler*) {
  char word[CommandIO::kTokenSize];
  if (io.getToken(word, sizeof word) != 0) return -1;
  // A wrong closing word returns before stackPop, so the stack stays as it was.
  if (std::strcmp(word, "ColorStop") != 0 && std::strcmp(word, "OpacityStop") != 0) return -1;
  io.stackPop();
  return 0;
}

Registry& stopCommands() {
  // Both statics are built on the first call, commands before the words that go into it; later
  // calls only return the table.
  static Registry commands(64);
  static const bool registered = [] {
    const struct {
      const char* word;
      CommandEnabler::Handler handler;
    } table[] = {{"Color", rgbCommand},         {"RGBColor", rgbCommand},      {"HSVColor", hsvCommand},
                 {"Position", positionCommand}, {"MidPoint", midPointCommand}, {"end", endCommand}};
    for (const auto& k : table) commands.registerThis(k.word, reinterpret_cast<void*>(k.handler));
    return true;
  }();
  (void)registered;
  return commands;
}

}  // namespace

// The casts keep the low 16 bits, so 65536 would become 0: callers pass components from 0 to
// 65535.
ColorStop::ColorStop(double pos, int r, int g, int b)
    : color(static_cast<unsigned short>(r), static_cast<unsigned short>(g), static_cast<unsigned short>(b),
            qrColor::eRGB),
      position(pos) {}

bool ColorStop::operator==(const ColorStop& other) const { return color == other.color && position == other.position; }

Registry& ColorStop::commandRegistry() const { return stopCommands(); }

int ColorStop::saveState(CommandIO& io) const {
  // Components are written in the model the colour is in, without conversion; a colour in neither
  // model gets no colour line.
  if (color.Model() == qrColor::eRGB)
    io.writeLine("RGBColor %d %d %d\n", color.R_NoConvert(), color.G_NoConvert(), color.B_NoConvert());
  else if (color.Model() == qrColor::eHSV)
    io.writeLine("HSVColor %d %d %d\n", color.H_NoConvert(), color.S_NoConvert(), color.V_NoConvert());
  io.writeLine("Position %f\n", position);
  io.writeLine("MidPoint %f\n", midPoint);
  return 0;
}

void PrintTo(const ColorStop& stop, std::ostream* os) {
  *os << "ColorStop{";
  PrintTo(stop.color, os);
  *os << " at " << stop.position << " mid " << stop.midPoint << (stop.active ? " active}" : "}");
}
