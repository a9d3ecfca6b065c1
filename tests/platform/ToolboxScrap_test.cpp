/*
 * Exercises the Scrap Manager calls against a headless screen whose host clipboard can be read and
 * set from the test. Text is put with putText and read back with scrapText, while
 * screen.clipboard() and screen.setClipboard() stand for the host's side of the same scrap. The
 * checks cover the conversion between the two sides, what becomes of other flavours, and how bad
 * arguments are answered.
 */
#include "ToolboxSupport.h"

using ToolboxScrap = ToolboxTest;

namespace {

// Asks for the size first so the string has room, then cuts the text to the size the data call
// writes back. An error gives an empty string, so a caller that must tell missing text from empty
// text passes status.
std::string scrapText(OSStatus* status = nullptr) {
  ScrapRef scrap;
  GetCurrentScrap(&scrap);
  int32_t size = 0;
  OSStatus err = GetScrapFlavorSize(scrap, kScrapFlavorTypeText, &size);
  std::string text(size_t(size), '\0');
  if (err == noErr) err = GetScrapFlavorData(scrap, kScrapFlavorTypeText, &size, text.data());
  if (status) *status = err;
  return err == noErr ? text.substr(0, size_t(size)) : std::string();
}

OSStatus putText(const std::string& macRoman) {
  ScrapRef scrap;
  GetCurrentScrap(&scrap);
  ClearCurrentScrap();
  return PutScrapFlavor(scrap, kScrapFlavorTypeText, kScrapFlavorMaskNone, int32_t(macRoman.size()), macRoman.data());
}

}  // namespace

// Text leaves as UTF-8 with line feeds and comes back as Mac OS Roman with
// carriage returns.
TEST_F(ToolboxScrap, TextCrossesToTheHostAndBack) {
  struct Case {
    const char* macRoman;
    const char* host;
  } cases[] = {
      {"Caf\x8E\rna\x95ve", "Caf\xC3\xA9\nna\xC3\xAFve"},
      {"\xA5 bullet \xA8\xA9 \xD2quoted\xD3", "\xE2\x80\xA2 bullet \xC2\xAE\xC2\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D"},
      {"plain", "plain"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(putText(c.macRoman), noErr);
    EXPECT_EQ(screen.clipboard(), c.host);
    EXPECT_EQ(scrapText(), c.macRoman);
    // The added space makes the host's text differ from what putText left, so the next read has to
    // come from the host.
    screen.setClipboard(std::string(c.host) + " ");
    EXPECT_EQ(scrapText(), std::string(c.macRoman) + " ");
  }
  // Windows line ends count once; characters Mac OS Roman lacks become '?'.
  screen.setClipboard("a\r\nb\nc \xE6\x97\xA5");
  EXPECT_EQ(scrapText(), "a\rb\rc ?");
}

TEST_F(ToolboxScrap, OtherFlavoursStayInsideUntilTheHostChanges) {
  ScrapRef scrap;
  ASSERT_EQ(GetCurrentScrap(&scrap), noErr);
  const char picture[] = {1, 2, 3};
  ASSERT_EQ(PutScrapFlavor(scrap, FourCC("PICT"), 0, 3, picture), noErr);
  EXPECT_EQ(screen.clipboard(), "");
  int32_t size = 0;
  EXPECT_EQ(GetScrapFlavorSize(scrap, FourCC("PICT"), &size), noErr);
  EXPECT_EQ(size, 3);
  OSStatus err;
  // With PICT alone on the scrap, asking for text is an error and not an empty text.
  scrapText(&err);
  EXPECT_EQ(err, noTypeErr);
  screen.setClipboard("new");
  EXPECT_EQ(GetScrapFlavorSize(scrap, FourCC("PICT"), &size), noTypeErr);
  EXPECT_EQ(scrapText(), "new");
}

TEST_F(ToolboxScrap, SizesAndReferencesAreChecked) {
  ScrapRef scrap;
  GetCurrentScrap(&scrap);
  ASSERT_EQ(putText("abcdef"), noErr);
  char buffer[4] = {};
  // The size is room on the way in and bytes copied on the way out: 3 of the 6 bytes fit and the
  // answer is still noErr. The buffer's fourth byte stays zero and ends the string compared below.
  int32_t room = 3;
  EXPECT_EQ(GetScrapFlavorData(scrap, kScrapFlavorTypeText, &room, buffer), noErr);
  EXPECT_EQ(room, 3);
  EXPECT_EQ(std::string(buffer), "abc");
  EXPECT_EQ(PutScrapFlavor(scrap, kScrapFlavorTypeText, 0, -1, "x"), illegalScrapFlavorSizeErr);
  EXPECT_EQ(PutScrapFlavor(scrap, kScrapFlavorTypeText, 0, 4, nullptr), nilScrapFlavorDataErr);
  EXPECT_EQ(PutScrapFlavor(reinterpret_cast<ScrapRef>(buffer), kScrapFlavorTypeText, 0, 1, "x"), badScrapRefErr);
  EXPECT_EQ(GetScrapFlavorData(scrap, kScrapFlavorTypeText, &room, nullptr), nilScrapFlavorDataErr);
  // The refused calls above must leave the earlier text whole.
  EXPECT_EQ(scrapText(), "abcdef");
}
