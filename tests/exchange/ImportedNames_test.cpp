// Names from model files become member names: a character a member name
// cannot hold is one '_', however many bytes of UTF-8 the file spells it in.
#include "exchange/ImportedNames.h"

#include <gtest/gtest.h>

#include "core/Diagnostics.h"
#include "exchange/VeskImportObj.h"
#include "tests/exchange/ExchangeTestSupport.h"

using namespace exchangetest;

TEST(ImportedNames, EachCharacterIsReplacedOnce) {
  const struct {
    std::string raw, name;
  } cases[] = {
      {"W\xC3\xBCrfel_\xE7\xAB\x8B\xE6\x96\xB9\xE4\xBD\x93", "W_rfel____"},  // Würfel_立方体
      {"caf\xC3\xA9 \xF0\x9F\x8E\xB2", "caf_ _"},                            // an accent and a four-byte character
      {"Latin-1 caf\xE9!", "Latin-1 caf_!"},                                 // no UTF-8: byte by byte, as before
      {"\xC3", "_"},                                                         // a sequence cut short
      {"\xE0\x80\xAF", "___"},                                               // an overlong form is no character
      {"\xED\xA0\x80", "___"},                                               // nor is a surrogate
      {"q\"uo\\te\x01", "q_uo_te_"},
      {"", "fallback"},
      {std::string(300, 'a') + "\xC3\xBC", std::string(255, 'a')},
      {std::string(254, 'a') + "\xC3\xBC" + "b", std::string(254, 'a') + "_"},
  };
  for (const auto& c : cases) EXPECT_EQ(memberNameFrom(c.raw, "fallback"), c.name) << c.raw;
}

TEST(ImportedNames, OBJGroupsKeepOneReplacementPerCharacter) {
  const std::string path = scratch("names.obj");
  writeFile(path, "v 0 0 0\nv 1 0 0\nv 0 1 0\ng W\xC3\xBCrfel_\xE7\xAB\x8B\xE6\x96\xB9\xE4\xBD\x93\nf 1 2 3\n");
  SceneX scene;
  AFileSpec spec(path.c_str(), 0, 0);
  qrArrayClass<SceneMember*> created;
  DiagnosticsCapture quiet;
  ASSERT_EQ(VeskImportObj(spec, scene.DAGRoot(), created), 0);
  ASSERT_EQ(created.count, 1);
  EXPECT_STREQ(created.data[0]->name(), "W_rfel____");
}
