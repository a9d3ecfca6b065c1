/*
 * Checks AFile's reads, writes and opens, with and without a buffer, largely by comparing what
 * lands on disk. Typed values have a fixed byte order, data reads return the count delivered, and
 * seeks count from a mark that starts at 0. openFileWrite leaves the old file alone until
 * closeFile puts the new one in its place, while append and read-write change the file where it
 * stands. That difference decides what a failure costs, so the save tests look at the old contents
 * after a save that did not finish.
 */
#include "core/AFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "core/Failure.h"
#include "platform/files/TypeCreator.h"
#include "tests/core/ScratchFolder.h"

using halvoren_test::readFile;
using halvoren_test::ScopedFileSizeLimit;
using halvoren_test::ScratchFolder;
using halvoren_test::writeFile;

namespace {

const unsigned long kText = FourCC("TEXT");
const unsigned long kCreator = FourCC("HVN1");

std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(char(v));
  return s;
}

std::string digits(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s.push_back(char('0' + i % 10));
  return s;
}

}  // namespace

// Each typed writer puts its value most significant byte first, and the reader gives the
// value back, on any processor; buffered and unbuffered alike.
TEST(AFile, TypedValuesAreBigEndian) {
  ScratchFolder dir;
  struct Case {
    const char* what;
    std::function<void(AFile&)> write;
    std::string expected;
    std::function<bool(AFile&)> readsBack;
  };
  // A long takes four bytes in the file even where the processor's long has eight, so reading FF
  // FF FF FE must extend the sign to get -2. The reals are IEEE single precision: -2.5 is -1.25
  // times 2, stored as C0 20 00 00.
  std::vector<Case> cases = {
      {"long", [](AFile& f) { f.writeLong(0x01020304); }, bytes({1, 2, 3, 4}),
       [](AFile& f) {
         long v;
         return f.readLong(v) == 0 && v == 0x01020304;
       }},
      {"negative long", [](AFile& f) { f.writeLong(-2); }, bytes({0xFF, 0xFF, 0xFF, 0xFE}),
       [](AFile& f) {
         long v;
         return f.readLong(v) == 0 && v == -2;
       }},
      {"uword", [](AFile& f) { f.writeUWord(0x1234); }, bytes({0x12, 0x34}),
       [](AFile& f) {
         unsigned short v;
         return f.readUWord(v) == 0 && v == 0x1234;
       }},
      {"uword high", [](AFile& f) { f.writeUWord(0xFEDC); }, bytes({0xFE, 0xDC}),
       [](AFile& f) {
         unsigned short v;
         return f.readUWord(v) == 0 && v == 0xFEDC;
       }},
      {"real 1", [](AFile& f) { f.writeReal(1.0f); }, bytes({0x3F, 0x80, 0, 0}),
       [](AFile& f) {
         float v;
         return f.readReal(v) == 0 && v == 1.0f;
       }},
      {"real -2.5", [](AFile& f) { f.writeReal(-2.5f); }, bytes({0xC0, 0x20, 0, 0}),
       [](AFile& f) {
         float v;
         return f.readReal(v) == 0 && v == -2.5f;
       }},
      {"char", [](AFile& f) { f.writeChar('\xE9'); }, bytes({0xE9}),
       [](AFile& f) {
         char v;
         return f.readChar(v) == 0 && v == '\xE9';
       }},
      {"bool", [](AFile& f) { f.writeBool(true); }, bytes({1}),
       [](AFile& f) {
         bool v;
         return f.readBool(v) == 0 && v;
       }},
  };
  // A buffer of 0 means direct reads and writes; 3 is smaller than a four-byte value, so longs and
  // reals do not fit in it whole.
  for (long buffer : {0L, 3L}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " buffer " + std::to_string(buffer));
      AFileSpec where((dir / "typed").c_str(), false);
      {
        AFile f(&where);
        ASSERT_EQ(f.openFileWrite(kText, kCreator, buffer), 0);
        c.write(f);
        ASSERT_EQ(f.closeFile(), 0);
      }
      EXPECT_EQ(readFile(dir / "typed"), c.expected);
      AFile f(&where);
      ASSERT_EQ(f.openFileRead(buffer), 0);
      EXPECT_TRUE(c.readsBack(f));
    }
  }
}

TEST(AFile, ReadBoolTakesAnyNonZeroByteAsTrue) {
  ScratchFolder dir;
  writeFile(dir / "b", bytes({2, 0}));
  AFileSpec where((dir / "b").c_str(), false);
  AFile f(&where);
  ASSERT_EQ(f.openFileRead(0), 0);
  // Both variables start with the opposite of the value expected, so a read that stored nothing
  // would fail the test.
  bool first = false, second = true;
  f.readBool(first);
  f.readBool(second);
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
}

TEST(AFile, TypedReaderAtTheEndReportsAndStoresZero) {
  ScratchFolder dir;
  // Three bytes cannot fill a long, so the result is -1 and 0 replaces the 99, not a value made
  // from the bytes that were there.
  writeFile(dir / "short", bytes({1, 2, 3}));
  AFileSpec where((dir / "short").c_str(), false);
  AFile f(&where);
  ASSERT_EQ(f.openFileRead(16), 0);
  long value = 99;
  EXPECT_EQ(f.readLong(value), -1);
  EXPECT_EQ(value, 0);
}

TEST(AFile, BufferedReadsDeliverWhatIsLeft) {
  ScratchFolder dir;
  writeFile(dir / "fifty", digits(50));
  AFileSpec where((dir / "fifty").c_str(), false);
  AFile f(&where);
  // Neither 40 nor 50 is a multiple of the 16-byte buffer, so whole buffers cannot meet the
  // requests. The count returned is what was delivered: 40, then the last 10, then 0 at the end.
  ASSERT_EQ(f.openFileRead(16), 0);
  char buffer[40];
  EXPECT_EQ(f.readData(buffer, 40), 40);
  EXPECT_EQ(std::string(buffer, 40), digits(40));
  EXPECT_EQ(f.readData(buffer, 40), 10);
  EXPECT_EQ(std::string(buffer, 10), digits(50).substr(40));
  EXPECT_EQ(f.readData(buffer, 40), 0);
}

// The mark is a logical position: bytes read ahead into the buffer do not count.
TEST(AFile, MarkAndSeekAreLogicalPositions) {
  ScratchFolder dir;
  writeFile(dir / "f", "abcdefghijklmnopqrstuvwxyz");
  AFileSpec where((dir / "f").c_str(), false);
  AFile f(&where);
  ASSERT_EQ(f.openFileRead(16), 0);
  char buffer[8];
  ASSERT_EQ(f.readData(buffer, 5), 5);
  EXPECT_EQ(f.getAcutalFilePosition(), 5);
  ASSERT_EQ(f.markFilePosition(), 0);
  // The seek counts from the mark: the mark is 5, so 3 leads to offset 8, where i stands, and the
  // -6 further down would lead to -1.
  ASSERT_EQ(f.seekFilePosition(3), 0);
  ASSERT_EQ(f.readData(buffer, 2), 2);
  EXPECT_EQ(std::string(buffer, 2), "ij");
  EXPECT_EQ(f.seekFilePosition(-6), -1);  // before the start of the file
}

TEST(AFile, MarkCountsBytesWaitingInTheWriteBuffer) {
  ScratchFolder dir;
  AFileSpec where((dir / "w").c_str(), false);
  AFile f(&where);
  ASSERT_EQ(f.openFileWrite(kText, kCreator, 64), 0);
  f.writeData("header", 6);
  // The mark is 6 although the header has not filled the 64-byte buffer. Seeking to 0 returns to
  // offset 6, and writeLong covers the four placeholder zeros without touching rest.
  ASSERT_EQ(f.markFilePosition(), 0);
  f.writeData("0000rest", 8);
  ASSERT_EQ(f.seekFilePosition(0), 0);  // back to patch the size field
  f.writeLong(8);
  ASSERT_EQ(f.closeFile(), 0);
  EXPECT_EQ(readFile(dir / "w"), "header" + bytes({0, 0, 0, 8}) + "rest");
}

TEST(AFile, ReadLineSkipsLeadingLineEnds) {
  ScratchFolder dir;
  writeFile(dir / "lines", "\r\nab\nlonger line\rx");
  AFileSpec where((dir / "lines").c_str(), false);
  AFile f(&where);
  ASSERT_EQ(f.openFileRead(4), 0);
  char line[8];
  // line has 8 bytes for 7 characters and a terminator. Leading line ends are skipped, so 0 means
  // the end of the file, not an empty line.
  EXPECT_EQ(f.readLine(line, 7), 2);
  EXPECT_STREQ(line, "ab");
  EXPECT_EQ(f.readLine(line, 7), 7);  // cut to the room given, the rest of the line dropped
  EXPECT_STREQ(line, "longer ");
  EXPECT_EQ(f.readLine(line, 7), 1);
  EXPECT_STREQ(line, "x");
  EXPECT_EQ(f.readLine(line, 7), 0);
}

TEST(AFile, OpenFileWriteReplacesTheFileWithTypeAndCreator) {
  ScratchFolder dir;
  writeFile(dir / "doc", "old contents that are longer");
  AFileSpec where((dir / "doc").c_str(), false);
  AFile f(&where);
  ASSERT_EQ(f.openFileWrite(kText, kCreator, 512000), 0);
  EXPECT_EQ(readFile(dir / "doc"), "old contents that are longer");  // untouched until the close
  f.writeData("new", 3);
  ASSERT_EQ(f.closeFile(), 0);
  EXPECT_EQ(readFile(dir / "doc"), "new");
  OSType type = 0, creator = 0;
  if (FSGetTypeCreator(dir / "doc", &type, &creator)) {  // where the file system keeps them
    EXPECT_EQ(type, kText);
    EXPECT_EQ(creator, kCreator);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no leftovers
}

TEST(AFile, ReadingAfterWritingSeesTheBytesWritten) {
  ScratchFolder dir;
  AFileSpec where((dir / "rw").c_str(), false);
  AFile f(&where);
  ASSERT_EQ(f.openFileWrite(kText, kCreator, 100), 0);
  f.writeData("abcdef", 6);
  // The size counts the six bytes that still fit in the 100-byte buffer. No mark was set, so the
  // seek counts from 0 and reading starts at c.
  EXPECT_EQ(f.getFileSize(), 6);
  ASSERT_EQ(f.seekFilePosition(2), 0);
  char c[2];
  ASSERT_EQ(f.readData(c, 2), 2);
  EXPECT_EQ(std::string(c, 2), "cd");
}

// Every way a save ends without committing leaves the old file as it was, and
// no half-written file beside it: a write that fails with a buffer flush, a
// direct write or the close (which reports the failure), a failure thrown
// through the writer, and an abandoned save.
TEST(AFile, ASaveThatDoesNotCommitKeepsTheOldFile) {
  const std::string big(4096, 'x');
  // Builds a save that runs into the size limit. buffer is copied into the inner lambda because
  // that outlives this call, while big can go by reference since it lives as long as the test.
  auto failedWrite = [&big](long buffer) {
    return [&big, buffer](AFileSpec& where) {
      AFile f(&where);
      ASSERT_EQ(f.openFileWrite(kText, kCreator, buffer), 0);
      int closed;
      {
        ScopedFileSizeLimit full(1000);
        // Three writes make 12288 bytes: more than a 1024-byte buffer holds, so it flushes on the
        // way, and less than 512000, so there the failure waits for closeFile. The write results
        // are ignored because closeFile must report the earlier failure.
        for (int i = 0; i < 3; ++i) f.writeData(big.data(), long(big.size()));
        closed = f.closeFile();
      }
      EXPECT_NE(closed, 0);
    };
  };
  struct Case {
    const char* what;
    std::function<void(AFileSpec&)> save;
  } cases[] = {
      {"failed direct writes", failedWrite(0)},
      {"failed flushes of a small buffer", failedWrite(1024)},
      {"failed close of a large buffer", failedWrite(512000)},
      {"a failure thrown through the writer",
       [](AFileSpec& where) {
         try {
           AFile f(&where);
           ASSERT_EQ(f.openFileWrite(kText, kCreator, 16), 0);
           // Fifteen bytes fit in the 16-byte buffer when the exception leaves the block. The
           // destructor of f then runs with no closeFile before it, and must drop the new file,
           // not commit it.
           f.writeData("half of the new", 15);
           throw Failure::allocation("test");
         } catch (const Failure&) {
         }
       }},
      {"an abandoned save",
       [](AFileSpec& where) {
         AFile f(&where);
         ASSERT_EQ(f.openFileWrite(kText, kCreator, 0), 0);
         f.writeData("new", 3);
         f.abandonFile();
         EXPECT_FALSE(f.isOpen());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder dir;
    const std::string old = "the user's work";
    writeFile(dir / "scene", old);
    AFileSpec where((dir / "scene").c_str(), false);
    c.save(where);
    EXPECT_EQ(readFile(dir / "scene"), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  }
}

TEST(AFile, DirectWriteFailureIsReported) {
  ScratchFolder dir;
  AFileSpec where((dir / "out").c_str(), false);
  AFile f(&where);
  ASSERT_EQ(f.openFileWrite(kText, kCreator, 0), 0);
  std::string big(4096, 'x');
  ScopedFileSizeLimit full(1000);
  // The answer is 0 even though the limit leaves room for the first 1000 bytes: a short write
  // counts as a failure, not as a partial count.
  EXPECT_EQ(f.writeData(big.data(), long(big.size())), 0);
}

TEST(AFile, OpenFailuresLeaveTheFileClosed) {
  ScratchFolder dir;
  std::filesystem::create_directories(dir / "folder");
  struct Case {
    std::string path;
    bool write;
  } cases[] = {
      {dir / "missing", false},          // nothing there
      {dir / "folder", false},           // a folder opens for reading here, but is no file
      {dir / "folder", true},            // a save cannot replace a folder
      {dir / "no/such/folder/x", true},  // nowhere to write
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    AFileSpec where(c.path.c_str(), false);
    AFile f(&where);
    // The opens answer 1 for failure, and a file that is not open has size 0.
    EXPECT_EQ(c.write ? f.openFileWrite(kText, kCreator, 0) : f.openFileRead(100), 1);
    EXPECT_FALSE(f.isOpen());
    EXPECT_EQ(f.getFileSize(), 0);
  }
}

TEST(AFile, AppendAndReadWriteChangeTheFileInPlace) {
  ScratchFolder dir;
  writeFile(dir / "log", "abc");
  AFileSpec where((dir / "log").c_str(), false);
  {
    AFile f(&where);
    ASSERT_EQ(f.openFileAppend(8), 0);
    f.writeData("def", 3);
    EXPECT_EQ(f.closeFile(), 0);
  }
  EXPECT_EQ(readFile(dir / "log"), "abcdef");
  {
    AFile f(&where);
    ASSERT_EQ(f.openFileReadWrite(kText, kCreator, 0), 0);
    ASSERT_EQ(f.seekFilePosition(1), 0);
    // No closeFile follows: the destructor ends the file and the change stays, since it was made
    // in the file itself and not in a replacement.
    f.writeData("X", 1);
  }
  EXPECT_EQ(readFile(dir / "log"), "aXcdef");
}
