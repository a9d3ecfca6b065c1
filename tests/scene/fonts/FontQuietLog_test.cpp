// The font trace is off while a Type 1 subroutine runs, and the setting the
// caller had comes back on every path out.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/Diagnostics.h"
#include "scene/fonts/Font.h"
#include "scene/fonts/FontGlyph.h"
#include "tests/scene/fonts/Type1TestFont.h"

using fonttest::Type1TestFont;
using halvoren::Font;

TEST(FontQuietLog, TheSettingComesBackWhenAnExceptionLeavesTheScope) {
  for (const bool before : {true, false}) {
    Font::EnableLogMessages(before);
    try {
      const Font::QuietLog quiet;
      EXPECT_FALSE(Font::LogMessagesEnabled());
      {
        const Font::QuietLog nested;
        throw std::runtime_error("parse failed");
      }
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Font::LogMessagesEnabled(), before);
  }
  Font::EnableLogMessages(false);
}

TEST(FontQuietLog, ASubroutineRunsQuietlyAndTheTraceGoesOnAfterIt) {
  if (!Type1TestFont::haveAssembler()) GTEST_SKIP() << "t1asm (t1utils) is needed";
  Type1TestFont f;
  f.subrs = fonttest::standardSubrs();
  f.subrs.push_back("100 vlineto return");  // subroutine 4
  f.charStrings = {{".notdef", "0 500 hsbw endchar"},
                   {"A", "50 500 hsbw 0 0 rmoveto 4 callsubr 100 hlineto closepath endchar"}};
  const std::string path = f.write("t1quiet");
  ASSERT_FALSE(path.empty());

  DiagnosticsCapture trace;
  Font::EnableLogMessages(true);
  auto font = std::make_unique<Font>(true, Font::kType1, "Hvn Test", path.c_str(), nullptr, 0, -1, nullptr);
  const bool stillOn = Font::LogMessagesEnabled();
  Font::EnableLogMessages(false);
  ASSERT_EQ(font->fStatus, 0) << font->GetStatusMessage();
  EXPECT_TRUE(stillOn);
  const Font::Glyph* a = font->GetCharacterGlyph('A');
  ASSERT_NE(a, nullptr);
  EXPECT_GT(a->curves.count, 0);  // the subroutine's line was drawn
  const auto& m = trace.messages();
  // " vlineto" once, where the subroutine is read; never while it runs. The
  // operator after the call is traced again.
  EXPECT_EQ(std::count(m.begin(), m.end(), " vlineto"), 1);
  EXPECT_NE(std::find(m.begin(), m.end(), " callsubr"), m.end());
  EXPECT_NE(std::find(m.begin(), m.end(), " hlineto"), m.end());
}
