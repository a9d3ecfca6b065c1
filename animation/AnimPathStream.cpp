// The stored form of a path shape: its fourteen settings; the profile is
// rebuilt from them when the block ends.
#include <cstring>
#include <ostream>

#include "animation/AnimPath.h"
#include "animation/AnimRecordReading.h"
#include "core/CommandIO.h"
#include "core/Registry.h"

namespace {

// Serves both directions, writing and reading, so a changed word would no longer match files
// already saved. The longest word, three_point, needs 12 bytes with its terminator and must fit
// the 16-byte buffers used below.
constexpr anim::CodeWord kStyleWords[] = {{AnimPath::eSame, "same"},
                                          {AnimPath::eEven, "even"},
                                          {AnimPath::eReverse, "reverse"},
                                          {AnimPath::eTwoPoint, "two_point"},
                                          {AnimPath::eThreePoint, "three_point"},
                                          {AnimPath::eRandom, "random"}};

// An unchecked cast: the handlers that use it may be run only on an AnimPath, which holds because
// the constructor below registers them for its own class.
AnimPath* self(CommandEnabler* object) { return static_cast<AnimPath*>(object); }

// The field is a template argument, so every setting gets a plain function of its own that fits
// the handler table, without a hand-written body for each.
template <double AnimPath::*Field>
int singleCommand(CommandIO& io, CommandEnabler* object) {
  return anim::readSingle(io, &(self(object)->*Field));
}

template <int AnimPath::*Field>
int intCommand(CommandIO& io, CommandEnabler* object) {
  return io.getInt(&(self(object)->*Field));
}

template <int AnimPath::*Field>
int styleCommand(CommandIO& io, CommandEnabler* object) {
  char word[anim::kWordSize];
  // A failed read returns before the field is touched, so the earlier style stays. A word that is
  // read but not known is no error and gives eSame.
  if (anim::readWord(io, word) != 0) return -1;
  self(object)->*Field = AnimPath::GetStyleFromString(word);
  return 0;
}

}  // namespace

// The profile is rebuilt here and not in the single handlers, because it depends on all settings
// and they may arrive in any order. If the end line cannot be read, no rebuild takes place.
int animPathEndCommand(CommandIO& io, CommandEnabler* object) {
  if (anim::readEndLine(io, "AnimPath") != 0) return -1;
  self(object)->shapeAfterRead();
  return 0;
}

AnimPath::AnimPath() {
  amountOrder.step = directionOrder.step = 10;
  Initialize();
  using P = AnimPath;
  // The words must match those saveState writes, or a saved setting would not find its handler.
  // The closing end word is handled here too, although saveState does not write it.
  const struct {
    const char* word;
    Handler handler;
  } table[] = {{"bowAmount", singleCommand<&P::bowAmount>},
               {"bowAmount2", singleCommand<&P::bowAmount2>},
               {"bowAmountStyle", styleCommand<&P::bowAmountStyle>},
               {"bowAmountStyleSeed", intCommand<&P::bowAmountStyleSeed>},
               {"bowCenter", singleCommand<&P::bowCenter>},
               {"bowDirection", singleCommand<&P::bowDirection>},
               {"bowDirection2", singleCommand<&P::bowDirection2>},
               {"bowDirectionStyle", styleCommand<&P::bowDirectionStyle>},
               {"bowDirectionStyleSeed", intCommand<&P::bowDirectionStyleSeed>},
               {"startOvershoot", singleCommand<&P::startOvershoot>},
               {"endOvershoot", singleCommand<&P::endOvershoot>},
               {"startPinch", singleCommand<&P::startPinch>},
               {"endPinch", singleCommand<&P::endPinch>},
               {"twist", singleCommand<&P::twist>},
               {"end", animPathEndCommand}};
  for (const auto& k : table) registerCommand(k.word, k.handler);
}

// Copies without a length check, so out must have room for the longest style word. A code that is
// not in the table is written as same.
void AnimPath::GetStyleString(int style, char* out) { std::strcpy(out, anim::wordForCode(kStyleWords, style, "same")); }

int AnimPath::GetStyleFromString(const char* word) { return anim::codeForWord(kStyleWords, word, eSame); }

Registry& AnimPath::commandRegistry() const {
  // One table shared by all paths and created on first use, which also makes it available to
  // constructors that run during static initialisation.
  static Registry commands(4093);
  return commands;
}

int AnimPath::saveState(CommandIO& io) const {
  // One buffer serves both styles, so each word has to be written out before the next
  // GetStyleString call overwrites it. The %f format keeps six decimals; finer differences are
  // lost on saving.
  char word[16];
  io.writeLine("bowAmount %f\n", bowAmount);
  io.writeLine("bowAmount2 %f\n", bowAmount2);
  GetStyleString(bowAmountStyle, word);
  io.writeLine("bowAmountStyle \"%s\"\n", word);
  io.writeLine("bowAmountStyleSeed %ld\n", static_cast<long>(bowAmountStyleSeed));
  io.writeLine("bowCenter %f\n", bowCenter);
  io.writeLine("bowDirection %f\n", bowDirection);
  io.writeLine("bowDirection2 %f\n", bowDirection2);
  GetStyleString(bowDirectionStyle, word);
  io.writeLine("bowDirectionStyle \"%s\"\n", word);
  io.writeLine("bowDirectionStyleSeed %ld\n", static_cast<long>(bowDirectionStyleSeed));
  io.writeLine("startOvershoot %f\n", startOvershoot);
  io.writeLine("endOvershoot %f\n", endOvershoot);
  io.writeLine("startPinch %f\n", startPinch);
  io.writeLine("endPinch %f\n", endPinch);
  io.writeLine("twist %f\n", twist);
  return 0;
}

void PrintTo(const AnimPath& path, std::ostream* os) {
  // Two buffers are needed here because both words are used in the same output expression.
  char amountStyle[16];
  char directionStyle[16];
  AnimPath::GetStyleString(path.bowAmountStyle, amountStyle);
  AnimPath::GetStyleString(path.bowDirectionStyle, directionStyle);
  *os << "AnimPath{bow " << path.bowAmount << ".." << path.bowAmount2 << " " << amountStyle << "/"
      << path.bowAmountStyleSeed << " centre " << path.bowCenter << " direction " << path.bowDirection << ".."
      << path.bowDirection2 << " " << directionStyle << "/" << path.bowDirectionStyleSeed << " overshoot "
      << path.startOvershoot << "," << path.endOvershoot << " pinch " << path.startPinch << "," << path.endPinch
      << " twist " << path.twist << "}";
}
