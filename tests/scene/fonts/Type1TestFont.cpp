/*
 * Turns a font described in strings into t1asm source text and has the external t1asm program
 * assemble it. write() takes the text from source(), stores it as a .raw file in the test scratch
 * folder and runs t1asm on that file; the path it returns is empty when the command fails.
 * haveAssembler() lets a test find out beforehand whether the tool can be run.
 */
#include "tests/scene/fonts/Type1TestFont.h"
#include "tests/support/TestPaths.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fonttest {

// Charstrings call these by number and source() numbers by position, so the order must stay: 0 to
// 2 serve flex, 3 hint replacement.
std::vector<std::string> standardSubrs() {
  return {"3 0 callothersubr pop pop setcurrentpoint return", "0 1 callothersubr return", "0 2 callothersubr return",
          "return"};
}

std::string Type1TestFont::source() const {
  std::ostringstream s;
  s << "%!PS-AdobeFont-1.0: HvnTest 001.000\n"
    << "12 dict begin\n/FontInfo 8 dict dup begin\n/FullName (Hvn Test) readonly def\nend readonly def\n"
    << "/FontName /HvnTest def\n";
  if (encoding.rfind("/Encoding", 0) == 0)
    s << encoding << "\n";
  else
    s << "/Encoding " << encoding << " def\n";
  s << "/PaintType 0 def\n/FontType 1 def\n/FontMatrix [" << matrix << "] readonly def\n"
    << "/FontBBox {0 -200 1000 1000} readonly def\ncurrentdict end\ncurrentfile eexec\n"
    << "dup /Private 8 dict dup begin\n/RD {string currentfile exch readstring pop} executeonly def\n"
    << "/ND {noaccess def} executeonly def\n/NP {noaccess put} executeonly def\n";
  // 4 is the Type 1 default, so only another value needs an entry.
  if (lenIV != 4) s << "/lenIV " << lenIV << " def\n";
  s << privateExtra;
  s << "/Subrs " << subrs.size() << " array\n";
  for (size_t i = 0; i < subrs.size(); ++i) s << "dup " << i << " {\n\t" << subrs[i] << "\n\t} NP\n";
  // "2 index" fetches the font dictionary from beneath /Private and its dictionary; the two
  // closing puts then store CharStrings and Private in it.
  s << "ND\n2 index /CharStrings " << charStrings.size() << " dict dup begin\n";
  for (const auto& c : charStrings) s << "/" << c.first << " {\n\t" << c.second << "\n\t} ND\n";
  s << "end\nend\nreadonly put\nnoaccess put\ndup /FontName get exch definefont pop\nmark currentfile closefile\n";
  return s.str();
}

bool Type1TestFont::haveAssembler() { return std::system("t1asm --version > /dev/null 2>&1") == 0; }

std::string Type1TestFont::write(const std::string& name, bool binary) const {
  const std::string dir = HALVOREN_TEST_TMP;
  const std::string raw = dir + "/" + name + ".raw";
  const std::string out = dir + "/" + name + (binary ? ".pfb" : ".pfa");
  // The temporary stream closes at the end of this statement, so t1asm finds the text complete.
  std::ofstream(raw) << source();
  const std::string command = std::string("t1asm ") + (binary ? "-b " : "-a ") + raw + " " + out + " 2> /dev/null";
  if (std::system(command.c_str()) != 0) return "";
  return out;
}

}  // namespace fonttest
