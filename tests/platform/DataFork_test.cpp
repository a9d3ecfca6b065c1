/*
 * Checks saving and reading through DataFork on real files in a scratch folder. A save goes
 * through create, write and close, and the tests look at what is then on disk: the link, the
 * permissions, the type and creator, or nothing at all if close was never called. Reading is
 * checked at the end of the file and against things that are not plain files.
 */
#include "platform/files/DataFork.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/files/FileErrors.h"
#include "platform/files/TypeCreator.h"
#include "tests/core/ScratchFolder.h"

using halvoren_test::readFile;
using halvoren_test::ScratchFolder;
using halvoren_test::writeFile;
namespace fs = std::filesystem;

namespace {

// Leaves the result of write unchecked because close reports a failed write again.
OSErr save(const std::string& path, const std::string& bytes) {
  DataFork fork;
  OSErr err = fork.create(path, FourCC("TEXT"), FourCC("HVN1"));
  if (err != noErr) return err;
  int64_t n = int64_t(bytes.size());
  fork.write(bytes.data(), &n);
  return fork.close();
}

}  // namespace

// Saving through a link replaces the file it points to and keeps the link.
TEST(DataFork, SaveThroughALinkKeepsTheLink) {
  ScratchFolder dir;
  writeFile(dir / "real/prefs", "old");
  fs::create_symlink(dir / "real/prefs", dir / "prefs");
  ASSERT_EQ(save(dir / "prefs", "new"), noErr);
  EXPECT_TRUE(fs::is_symlink(dir / "prefs"));
  EXPECT_EQ(readFile(dir / "real/prefs"), "new");
}

TEST(DataFork, SaveKeepsPermissionsAndSetsTypeAndCreator) {
  ScratchFolder dir;
  writeFile(dir / "doc", "old");
  // An unusual mode, so that permissions taken from the defaults for new files would show.
  chmod((dir / "doc").c_str(), 0640);
  ASSERT_EQ(save(dir / "doc", "new"), noErr);
  struct stat st;
  ASSERT_EQ(stat((dir / "doc").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  OSType type = 0, creator = 0;
  // Type and creator are compared only if they can be read back; otherwise the test rests on the
  // permissions alone.
  if (FSGetTypeCreator(dir / "doc", &type, &creator)) {
    EXPECT_EQ(type, FourCC("TEXT"));
    EXPECT_EQ(creator, FourCC("HVN1"));
  }
}

TEST(DataFork, AbandonedReplacementLeavesNothingBehind) {
  ScratchFolder dir;
  {
    DataFork fork;
    ASSERT_EQ(fork.create(dir / "new", 0, 0), noErr);
    EXPECT_TRUE(fork.isReplacing());
  }  // destroyed without a close
  // Neither the target nor any working file may remain.
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(DataFork, ReadsReportTheEnd) {
  ScratchFolder dir;
  writeFile(dir / "f", "abc");
  DataFork fork;
  ASSERT_EQ(fork.open(dir / "f", DataFork::Access::Read), noErr);
  char buffer[8];
  // n is the room on the way in and the bytes read on the way out: 8 asked, 3 delivered, along
  // with eofErr.
  int64_t n = 8;
  EXPECT_EQ(fork.read(buffer, &n), eofErr);
  EXPECT_EQ(n, 3);
  int64_t size = 0;
  EXPECT_EQ(fork.getEOF(&size), noErr);
  EXPECT_EQ(size, 3);
  EXPECT_EQ(fork.setPos(-1), posErr);
  n = 1;
  EXPECT_NE(fork.write("x", &n), noErr);  // opened for reading only
  EXPECT_NE(fork.close(), noErr);         // the failed write is reported again at the close
  DataFork folder;
  EXPECT_EQ(folder.open(dir.path(), DataFork::Access::Read), notAFileErr);
  EXPECT_FALSE(folder.isOpen());
  // A named pipe is no file either, and opening it never waits for a writer.
  const std::string pipe = dir.path() + "/pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (DataFork::Access access : {DataFork::Access::Read, DataFork::Access::ReadWrite}) {
    DataFork fifo;
    EXPECT_EQ(fifo.open(pipe, access), notAFileErr);
    EXPECT_FALSE(fifo.isOpen());
  }
}
