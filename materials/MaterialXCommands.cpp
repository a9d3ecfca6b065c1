// The material's block of a scene file: writing it and reading each keyword.
#include <cmath>
#include <cstring>

#include "core/CommandIO.h"
#include "core/Registry.h"
#include "materials/MaterialX.h"

namespace {

// Indexed by MaterialX::Style, for writing and for reading alike: the order must follow that enum,
// and there must be kStyleCount words.
const char* const kStyleWords[] = {"STANDARD",       "ABSOLUTE",  "CARTOON",   "MATTE",
                                   "SHADOW_CATCHER", "WIREFRAME", "HIDDENLINE"};
// The longest map name a map keyword reads.
constexpr int kMapTokenSize = 257;

// The cast is not checked: the handlers rely on being called with a material, the kind whose
// registry they are entered in.
MaterialX* self(CommandEnabler* object) { return static_cast<MaterialX*>(object); }

// A finite number, or -1 with the value untouched.
int readNumber(CommandIO& io, double* value) {
  double v = 0.0;
  // The finite test keeps a NaN or an infinity in a scene file from reaching the settings.
  if (io.getFloat(&v) != 0 || !std::isfinite(v)) return -1;
  *value = v;
  return 0;
}

// Three (or four) finite components read onto `start`; -1 when one cannot
// be read, the colour then keeping what was read before it.
int readColor(CommandIO& io, Color start, int count, Color* out) {
  const int status = io.getColor(&start, count);
  // All four components are tested even when three are read; the fourth is then the caller's own
  // start value.
  const bool finite =
      std::isfinite(start.r) && std::isfinite(start.g) && std::isfinite(start.b) && std::isfinite(start.a);
  if (!finite) return -1;
  *out = start;
  // A failed read still stores a finite colour: if only 0.5 could be read for ambient, red becomes
  // 0.5, the rest stays at the black start, and the result is -1.
  return status == 0 ? 0 : -1;
}

// Writes the name held by the tag, in its display form and in quotes, so that the reader can take
// it as one token.
void writeMapLine(CommandIO& io, const char* keyword, const NameTag& tag) {
  char shown[CommandEnabler::kDisplayableNameSize];
  SceneMember::displayName(tag.name(), shown);
  io.writeLine("%s \"%s\"\n", keyword, shown);
}

}  // namespace

Registry& MaterialX::commandRegistry() const {
  // Made at the first call and shared by every material: the keywords belong to the kind, not to
  // one object.
  static Registry commands(64);
  return commands;
}

// To survive saving and loading, a setting needs its word both in this table and in saveState,
// spelled alike.
void MaterialX::registerMaterialCommands() {
  registerAllCommands();
  const struct {
    const char* word;
    Handler handler;
  } table[] = {{"ambient", ambientCmd},
               {"diffuse", diffuseCmd},
               {"specular", specularCmd},
               {"transparency", transparencyCmd},
               {"colorMap", colorMapCmd},
               {"specularMap", specularMapCmd},
               {"transparencyMap", transparencyMapCmd},
               {"reflectionMap", reflectionMapCmd},
               {"reflectivity", reflectivityCmd},
               {"bumpMap", bumpMapCmd},
               {"style", styleCmd},
               {"ambientFlag", ambientFlagCmd},
               {"diffuseFlag", diffuseFlagCmd},
               {"specularFlag", specularFlagCmd},
               {"transparencyFlag", transparencyFlagCmd},
               {"colorMapFlag", colorMapFlagCmd},
               {"specularMapFlag", specularMapFlagCmd},
               {"reflectionMapFlag", reflectionMapFlagCmd},
               {"transparencyMapFlag", transparencyMapFlagCmd},
               {"bumpMapFlag", bumpMapFlagCmd},
               {"lineWidth", lineWidthCmd},
               {"lineWidth2", lineWidth2Cmd},
               {"respondToLighting", respondToLightingCmd},
               {"useHiddenFillMaterial", useHiddenFillMaterialCmd},
               {"hiddenFillColor", hiddenFillColorCmd},
               {"thickenSilhouette", thickenSilhouetteCmd},
               {"end", endCmd}};
  for (const auto& k : table) registerCommand(k.word, k.handler);
}

// The order of the lines matters to the reader. The colour, highlight, transparency and map
// keywords turn their switches on as they are read, so the switch lines come after them and have
// the last word. With ambient off, "ambient" sets bit 1 and "ambientFlag 0" clears it again.
int MaterialX::saveState(CommandIO& io) const {
  const int status = SceneMember::saveState(io);
  // A failure of the base's part is passed on before any line of the material is written.
  if (status != 0) return status;
  io.writeLine("ambient %f %f %f\n", ambient.r, ambient.g, ambient.b);
  io.writeLine("diffuse %f %f %f\n", diffuse.r, diffuse.g, diffuse.b);
  io.writeLine("specular %f %f\n", specularExponent, specularStrength);
  io.writeLine("transparency %f\n", transparency);
  // A map line is written only while the name leads to an image map; a name that no map bears is
  // left out.
  if (getColorMap()) writeMapLine(io, "colorMap", maps[kColorMap]);
  if (getSpecularMap()) writeMapLine(io, "specularMap", maps[kSpecularMap]);
  if (getMap(kTransparencyMap)) writeMapLine(io, "transparencyMap", maps[kTransparencyMap]);
  if (getReflectionMap()) {
    writeMapLine(io, "reflectionMap", maps[kReflectionMap]);
    io.writeLine("reflectivity %f\n", reflectivity);
  }
  if (getBumpMap()) {
    char shown[kDisplayableNameSize];
    displayName(maps[kBumpMap].name(), shown);
    // The height shares the map's line, because bumpMapCmd reads both operands together.
    io.writeLine("bumpMap \"%s\" %f\n", shown, bumpHeight);
  }
  // setStyle takes any integer, so a style out of range is written as STANDARD instead of indexing
  // past the words.
  const int s = style >= 0 && style < kStyleCount ? style : STANDARD;
  io.writeLine("style \"%s\"\n", kStyleWords[s]);
  const struct {
    const char* word;
    unsigned bit;
  } switches[] = {{"ambientFlag", kAmbientFlag},
                  {"diffuseFlag", kDiffuseFlag},
                  {"specularFlag", kSpecularFlag},
                  {"transparencyFlag", kTransparencyFlag},
                  {"colorMapFlag", kColorMapFlag},
                  {"specularMapFlag", kSpecularMapFlag},
                  {"reflectionMapFlag", kReflectionMapFlag},
                  {"transparencyMapFlag", kTransparencyMapFlag},
                  {"bumpMapFlag", kBumpMapFlag}};
  // Switches that are off are written too, as 0: leaving them out would let the earlier keywords
  // turn them on.
  for (const auto& w : switches) io.writeLine("%s %d\n", w.word, (flags & w.bit) ? 1 : 0);
  io.writeLine("lineWidth %f\n", lineWidth);
  io.writeLine("lineWidth2 %f\n", lineWidth2);
  io.writeLine("respondToLighting %d\n", respondToLighting ? 1 : 0);
  io.writeLine("useHiddenFillMaterial %d\n", useHiddenFillMaterial ? 1 : 0);
  io.writeLine("hiddenFillColor %f %f %f %f\n", hiddenFillColor.r, hiddenFillColor.g, hiddenFillColor.b,
               hiddenFillColor.a);
  io.writeLine("thickenSilhouette %d\n", thickenSilhouette ? 1 : 0);
  return 0;
}

int MaterialX::ambientCmd(CommandIO& io, CommandEnabler* object) {
  MaterialX* m = self(object);
  const int status = readColor(io, Color(0.0f, 0.0f, 0.0f, 0.0f), 3, &m->ambient);
  // The line carries no alpha. It is fixed at 0 here, where diffuse gets 1, and this holds after a
  // failed read as well.
  m->ambient.a = 0.0f;
  m->flags |= kAmbientFlag;
  return status;
}

int MaterialX::diffuseCmd(CommandIO& io, CommandEnabler* object) {
  MaterialX* m = self(object);
  const int status = readColor(io, Color(0.0f, 0.0f, 0.0f, 1.0f), 3, &m->diffuse);
  m->diffuse.a = 1.0f;
  // Giving a diffuse colour implies using it, so the switch goes on whatever the read returned.
  m->flags |= kDiffuseFlag;
  return status;
}

int MaterialX::specularCmd(CommandIO& io, CommandEnabler* object) {
  MaterialX* m = self(object);
  // Set before the numbers are read, so it stays on when one fails. An exponent already read is
  // also kept if the strength then fails.
  m->flags |= kSpecularFlag;
  if (readNumber(io, &m->specularExponent) != 0) return -1;
  return readNumber(io, &m->specularStrength);
}

int MaterialX::transparencyCmd(CommandIO& io, CommandEnabler* object) {
  // As with specular, the switch goes on even when the number cannot be read.
  self(object)->flags |= kTransparencyFlag;
  return readNumber(io, &self(object)->transparency);
}

namespace {

// A map keyword: the map's name, bound through the setter, and its switch.
int readMap(CommandIO& io, MaterialX* m, MaterialX::MapSlot slot) {
  char token[kMapTokenSize];
  // Without a token, both the binding and the switch stay as they were.
  if (io.getToken(token, sizeof token) != 0) return -1;
  m->setMap(slot, token);
  // setMap leaves the switch alone when given a name, so it is turned on separately.
  m->setFlags(m->getFlags() | MaterialX::mapFlag(slot));
  return 0;
}

}  // namespace

int MaterialX::colorMapCmd(CommandIO& io, CommandEnabler* object) { return readMap(io, self(object), kColorMap); }

int MaterialX::specularMapCmd(CommandIO& io, CommandEnabler* object) { return readMap(io, self(object), kSpecularMap); }

int MaterialX::transparencyMapCmd(CommandIO& io, CommandEnabler* object) {
  return readMap(io, self(object), kTransparencyMap);
}

int MaterialX::reflectionMapCmd(CommandIO& io, CommandEnabler* object) {
  return readMap(io, self(object), kReflectionMap);
}

int MaterialX::reflectivityCmd(CommandIO& io, CommandEnabler* object) {
  // Changes the value only: the reflection map's switch has its own keyword and is also set by
  // "reflectionMap".
  return readNumber(io, &self(object)->reflectivity);
}

int MaterialX::bumpMapCmd(CommandIO& io, CommandEnabler* object) {
  if (readMap(io, self(object), kBumpMap) != 0) return -1;
  // If the height fails, the map is already bound and switched on, and the old height remains.
  return readNumber(io, &self(object)->bumpHeight);
}

int MaterialX::styleCmd(CommandIO& io, CommandEnabler* object) {
  char token[CommandIO::kTokenSize];
  if (io.getToken(token, sizeof token) != 0) return -1;
  // An unknown word is not an error but gives STANDARD. The comparison is exact, so "matte" in
  // small letters gives STANDARD too.
  int s = STANDARD;
  for (int i = 0; i < kStyleCount; ++i)
    if (std::strcmp(token, kStyleWords[i]) == 0) s = i;
  self(object)->style = s;
  return 0;
}

// The shared body of the switch keywords. Any nonzero number turns the bit on, and a failed read
// leaves the flags alone. With the default flags 14 (2 + 4 + 8), "transparencyFlag 0" clears bit 8
// and leaves 6.
int MaterialX::flagCmd(CommandIO& io, CommandEnabler* object, unsigned bit) {
  int v = 0;
  if (io.getInt(&v) != 0) return -1;
  if (v)
    self(object)->flags |= bit;
  else
    self(object)->flags &= ~bit;
  return 0;
}

int MaterialX::ambientFlagCmd(CommandIO& io, CommandEnabler* o) { return flagCmd(io, o, kAmbientFlag); }
int MaterialX::diffuseFlagCmd(CommandIO& io, CommandEnabler* o) { return flagCmd(io, o, kDiffuseFlag); }
int MaterialX::specularFlagCmd(CommandIO& io, CommandEnabler* o) { return flagCmd(io, o, kSpecularFlag); }
int MaterialX::transparencyFlagCmd(CommandIO& io, CommandEnabler* o) { return flagCmd(io, o, kTransparencyFlag); }
int MaterialX::colorMapFlagCmd(CommandIO& io, CommandEnabler* o) { return flagCmd(io, o, kColorMapFlag); }
int MaterialX::specularMapFlagCmd(CommandIO& io, CommandEnabler* o) { return flagCmd(io, o, kSpecularMapFlag); }
int MaterialX::reflectionMapFlagCmd(CommandIO& io, CommandEnabler* o) { return flagCmd(io, o, kReflectionMapFlag); }
int MaterialX::transparencyMapFlagCmd(CommandIO& io, CommandEnabler* o) { return flagCmd(io, o, kTransparencyMapFlag); }
int MaterialX::bumpMapFlagCmd(CommandIO& io, CommandEnabler* o) { return flagCmd(io, o, kBumpMapFlag); }

int MaterialX::lineWidthCmd(CommandIO& io, CommandEnabler* object) {
  double w = 0.0;
  if (readNumber(io, &w) != 0) return -1;
  // Goes through the setter so that the half width stays in step: 3 stores 3 and 1.5.
  self(object)->setLineWidth(w);
  return 0;
}

int MaterialX::lineWidth2Cmd(CommandIO& io, CommandEnabler* object) {
  double w = 0.0;
  if (readNumber(io, &w) != 0) return -1;
  // The second line style has its own width and half width, kept in step in the same way.
  self(object)->setLineWidth2(w);
  return 0;
}

namespace {

// Reads a switch held as a bool: 0 is false and any other integer true. The target is left alone
// when no integer can be read.
int readBool(CommandIO& io, bool* out) {
  int v = 0;
  if (io.getInt(&v) != 0) return -1;
  *out = v != 0;
  return 0;
}

}  // namespace

int MaterialX::respondToLightingCmd(CommandIO& io, CommandEnabler* object) {
  return readBool(io, &self(object)->respondToLighting);
}

int MaterialX::useHiddenFillMaterialCmd(CommandIO& io, CommandEnabler* object) {
  return readBool(io, &self(object)->useHiddenFillMaterial);
}

int MaterialX::thickenSilhouetteCmd(CommandIO& io, CommandEnabler* object) {
  return readBool(io, &self(object)->thickenSilhouette);
}

int MaterialX::hiddenFillColorCmd(CommandIO& io, CommandEnabler* object) {
  Color c;
  const int status = readColor(io, Color(0.0f, 0.0f, 0.0f, 1.0f), 4, &c);
  // Reading into a local lets only a complete colour of four components through; otherwise the old
  // colour and any generated fill remain.
  if (status != 0) return -1;
  // The setter also drops the generated fill, so that the next getFillMaterial builds one in the
  // new colour.
  self(object)->setHiddenFillColor(c);
  return 0;
}

// The material does no work of its own at the end of its block: each keyword has already stored
// its value, and the result of endCommand is passed on.
int MaterialX::endCmd(CommandIO& io, CommandEnabler* object) { return endCommand(io, object); }
