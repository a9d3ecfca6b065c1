// Damaged command streams through the file and memory kinds: each gives a
// status code and, where the dispatch noticed, a message; none crashes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/core/CommandIOSample.h"
#include "tests/core/CommandIOTestStreams.h"

namespace {

struct Outcome {
  int status;
  std::string message;  // the start of the stream's errorMsg
};

// Loads the text into a fresh root through either reader. The tree is dropped afterwards, so the
// tests see only the status and the message.
Outcome load(const std::string& text, bool file) {
  SampleNode root;
  Outcome o;
  if (file) {
    std::string path = cmdtest::tmpPath("malformed.txt");
    cmdtest::writeFile(path, text);
    o.status = cmdtest::loadFromFile(root, path, &o.message);
  } else {
    o.status = cmdtest::loadFromMemory(root, text, &o.message);
  }
  return o;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

TEST(CommandIOMalformed, TableOfDamagedStreams) {
  // 600 letters without a blank form one token. The expected message quotes just the first four,
  // so the table does not fix where a long keyword is cut.
  const std::string unknown(100 * 6, 'z');
  std::string hundred;
  // A hundred unknown tokens in a row end the load with an error, while the three of the "bogus"
  // row bring only a warning.
  for (int i = 0; i < 100; ++i) hundred += "zz ";
  // Each row holds one outcome per reader because they can differ: an open quote runs on through
  // the file and fails the name command, but in memory it closes at the line's end and the load
  // succeeds.
  struct Case {
    const char* what;
    std::string text;
    Outcome file, memory;
  } cases[] = {
      {"unterminated quote",
       " name \"never closed\n count 3\n",
       {-1, "Error processing scene command <<name>>"},
       {0, ""}},  // memory quotes end with the line
      {"missing end",
       " begin SampleNode\n  name \"x\"\n",
       {-1, "Scene error: data ends inside <<SampleNode>>"},
       {-1, "Scene error: data ends inside <<SampleNode>>"}},
      {"end of another class",
       " begin SampleNode\n end Other\n",
       {-1, "Error processing scene command <<end>>"},
       {-1, "Error processing scene command <<end>>"}},
      {"begin of an unknown class",
       " begin Other\n",
       {-1, "Error processing scene command <<begin>>"},
       {-1, "Error processing scene command <<begin>>"}},
      {"unknown keyword",
       " bogus 1 2\n count 3\n",
       {0, "Warning: Recovering from scene data error for command <<bogus>>"},
       {0, "Warning: Recovering from scene data error for command <<bogus>>"}},
      {"hundred unknown tokens",
       hundred,
       {-1, "Scene error: unknown command <<zz>>"},
       {-1, "Scene error: unknown command <<zz>>"}},
      {"over-long keyword",
       unknown + "\n count 3\n",
       {0, "Warning: Recovering from scene data error for command <<zzzz"},
       {0, "Warning: Recovering from scene data error for command <<zzzz"}},
      {"over-long name", " name \"" + std::string(5000, 'n') + "\"\n count 3\n", {0, ""}, {0, ""}},
      {"bad number",
       " count three\n",
       {-1, "Error processing scene command <<count>>"},
       {-1, "Error processing scene command <<count>>"}},
      {"value missing at the end",
       " position 1 2",
       {-1, "Error processing scene command <<position>>"},
       {-1, "Error processing scene command <<position>>"}},
      {"NUL bytes", std::string(" count\0 3\0\n", 11), {0, ""}, {0, ""}},
      {"end marker quoted as a keyword",
       " \"**EndOfStream**\" count 3\n",
       {0, "Warning: Recovering from scene data error for command <<**EndOfStream**>>"},
       {0, "Warning: Recovering from scene data error for command <<**EndOfStream**>>"}},
      {"empty", "", {0, ""}, {0, ""}},
  };
  for (const Case& c : cases) {
    for (bool file : {true, false}) {
      Outcome got = load(c.text, file);
      const Outcome& want = file ? c.file : c.memory;
      EXPECT_EQ(got.status, want.status) << c.what << (file ? " (file)" : " (memory)") << ": " << got.message;
      // An empty expectation demands an empty message; passed to startsWith, it would match
      // anything.
      EXPECT_TRUE(want.message.empty() ? got.message.empty() : startsWith(got.message, want.message))
          << c.what << (file ? " (file)" : " (memory)") << ": " << got.message;
    }
  }
}

TEST(CommandIOMalformed, BinaryGarbageNeverCrashes) {
  // The fixed seed gives the same bytes on every run, so a failing round can be repeated.
  std::mt19937 random(12345);
  for (int round = 0; round < 40; ++round) {
    std::string text(2000 + round * 97, '\0');
    // The cast keeps the low eight bits, so any byte value can turn up, NULs and quotes included.
    for (char& c : text) c = static_cast<char>(random());
    if (round % 2) text = " begin SampleNode\n name \"" + text;  // garbage inside a block and a quote
    for (bool file : {true, false}) {
      Outcome got = load(text, file);
      // Random bytes have no predictable outcome, so either status will do; the point is that the
      // load returns.
      EXPECT_TRUE(got.status == 0 || got.status == -1) << round;
    }
  }
}

TEST(CommandIOMalformed, AStreamCutAtEveryByte) {
  SampleNode root;
  // These names need escaping, so some cuts fall between a backslash and the character it escapes,
  // others inside a quote or a nested block.
  root.addChild("a \"quoted\" child\\").addChild("grandchild");
  root.addChild("second");
  // Saved without the end marker, so the reader has to notice the end of the data by itself.
  std::string full = cmdtest::saveToMemory(root, 64, false);
  // Both ends are included: cut 0 is the empty stream, the last cut the whole text.
  for (size_t cut = 0; cut <= full.size(); ++cut) {
    std::string part = full.substr(0, cut);
    for (bool file : {true, false}) {
      Outcome got = load(part, file);
      EXPECT_TRUE(got.status == 0 || got.status == -1) << cut;
    }
  }
  // The loop would also pass if every load failed; the uncut text has to succeed.
  EXPECT_EQ(load(full, true).status, 0);
  EXPECT_EQ(load(full, false).status, 0);
}
