/*
 * Feeds a command stream from one input file and sends its lines and raw data to an output and an
 * error file. Token reads, raw reads and position queries share one chunk of input: readPos walks
 * through it, consumedBefore counts the bytes ahead of it, and refill() loads the next one or
 * closes the input at its end. A flag beside each file tells whether the stream may delete it. A
 * failed output write is only noted when it happens, and closeOutput() later turns it into a
 * result.
 */
#include "core/AFileIO.h"

#include <cstring>

#include "core/AFile.h"
#include "core/CommandIOTokenizer.h"

namespace {

const CommandIOTokenizer::Rules kFileRules{true, true};

}  // namespace

struct AFileIO::Source {
  AFileIO& io;
  int peek() {
    if (io.readPos == io.chunkLength && !io.refill()) return -1;
    // Unsigned, so a byte 0xFF comes back as 255 and cannot be taken for the end mark -1.
    return static_cast<unsigned char>(io.chunk[io.readPos]);
  }
  void advance() { ++io.readPos; }
  long long pos() const { return io.consumedBefore + io.readPos; }
  // The rest of an unquoted token, up to and with the blank that ends it.
  void scanWord(CommandIOTokenizer::Sink& sink) {
    for (;;) {
      const unsigned char* start = reinterpret_cast<const unsigned char*>(io.chunk) + io.readPos;
      const unsigned char* end = reinterpret_cast<const unsigned char*>(io.chunk) + io.chunkLength;
      const unsigned char* p = start;
      while (p < end && !CommandIOTokenizer::isBlank(*p)) ++p;
      // Hand over this chunk's part of the word before refill() overwrites the chunk; a word cut
      // by the chunk's end arrives in several runs.
      sink.putRun(start, p - start);
      io.readPos += static_cast<long>(p - start);
      if (p < end) {
        ++io.readPos;
        return;
      }
      if (!io.refill()) return;
    }
  }
};

AFileIO::AFileIO(CommandEnabler* root, bool indexed) : CommandIO(root, indexed) { chunk[0] = 0; }

AFileIO::~AFileIO() {
  release(in, inBorrowed);
  release(out, outBorrowed);
  release(err, errBorrowed);
}

void AFileIO::release(AFile*& file, bool borrowed) {
  if (!borrowed) delete file;  // closing an owned file flushes it
  file = nullptr;
}

int AFileIO::openInput(AFileSpec* location) {
  // The old file goes before inSpec is overwritten, since an owned one was made on that very
  // location. A null location therefore still closes the input.
  release(in, inBorrowed);
  chunkLength = readPos = 0;
  if (!location) return -1;
  inSpec = *location;
  AFile* file = new AFile(&inSpec);
  if (file->openFileRead(0) != 0) {
    delete file;
    return -1;
  }
  in = file;
  inBorrowed = false;
  return 0;
}

int AFileIO::setInput(AFile* file) {
  // Unlike openInput(), a null here leaves the current input in place.
  if (!file) return -1;
  release(in, inBorrowed);
  chunkLength = readPos = 0;
  inSpec = AFileSpec();
  in = file;
  inBorrowed = true;
  return 0;
}

int AFileIO::openOutput(AFileSpec* location) {
  release(out, outBorrowed);
  outFailed = false;
  if (!location) return -1;
  outSpec = *location;
  AFile* file = new AFile(&outSpec);
  if (file->openFileWrite(FourCC("TEXT"), FourCC("HVN1"), kWriteBufferSize) != 0) {
    delete file;
    return -1;
  }
  out = file;
  outBorrowed = false;
  return 0;
}

int AFileIO::setOutput(AFile* file) {
  if (!file) return -1;
  release(out, outBorrowed);
  out = file;
  outBorrowed = true;
  outFailed = false;
  return 0;
}

int AFileIO::openError(AFileSpec* location) {
  release(err, errBorrowed);
  errFailed = false;
  if (!location) return -1;
  errSpec = *location;
  AFile* file = new AFile(&errSpec);
  if (file->openFileWrite(FourCC("TEXT"), FourCC("HVN1"), 0) != 0) {
    delete file;
    return -1;
  }
  err = file;
  errBorrowed = false;
  return 0;
}

int AFileIO::setError(AFile* file) {
  if (!file) return -1;
  release(err, errBorrowed);
  err = file;
  errBorrowed = true;
  return 0;
}

int AFileIO::closeOutput() {
  bool failed = outFailed || !out;
  // closeFile() stands first so that it runs even after an earlier write failed. A borrowed file
  // stays open, and only its noted failures count.
  if (out && !outBorrowed) failed = out->closeFile() != 0 || failed;
  release(out, outBorrowed);
  outFailed = false;
  return failed ? -1 : 0;
}

void AFileIO::writeLineTo(AFile* file, bool& failed) {
  if (!file) return;
  static const char spaces[64] = "                                                               ";
  // The array holds 63 spaces and a NUL, so deep indents go out in pieces: 130 is written as 63,
  // 63 and 4.
  for (int depth = indent(); depth > 0; depth -= 63) {
    long n = depth < 63 ? depth : 63;
    if (file->writeData(spaces, n) != n) failed = true;
  }
  long n = static_cast<long>(strnlen(buffer(), kBufferSize));
  if (n > 0 && file->writeData(buffer(), n) != n) failed = true;
  if (file->writeData("\n", 1) != 1) failed = true;
}

int AFileIO::writeInfo() {
  writeLineTo(out, outFailed);
  return 0;
}

int AFileIO::writeError() {
  writeLineTo(err, errFailed);
  return 0;
}

int AFileIO::writeBuffer(unsigned char* data, int n) {
  if (n < 1 || !out) return 0;
  if (out->writeData(data, n) != n) outFailed = true;
  return 0;
}

bool AFileIO::hasInput() { return in != nullptr; }

int AFileIO::curPos() {
  // positionBase starts at -1, so a new stream that has consumed 10 bytes reports 9.
  long long p = consumedBefore + readPos + positionBase;
  return p > 0x7fffffff ? 0x7fffffff : static_cast<int>(p);
}

void AFileIO::endInput() {
  release(in, inBorrowed);
  consumedBefore += chunkLength;
  chunkLength = readPos = 0;
}

bool AFileIO::refill() {
  if (!in) return false;
  // Counts the whole chunk as consumed, so call this only once readPos has reached chunkLength.
  // Zeroing the length next keeps endInput() from counting it twice.
  consumedBefore += chunkLength;
  chunkLength = readPos = 0;
  long n = in->readData(chunk, kChunkSize);
  if (n <= 0) {
    endInput();
    return false;
  }
  chunkLength = n;
  chunk[n] = 0;
  return true;
}

int AFileIO::getToken(char* dst, int len) {
  Source source{*this};
  int fullLength = 0;
  long long begin = 0;
  switch (CommandIOTokenizer::scanToken(source, dst, len, kFileRules, lastQuoted, fullLength, begin)) {
    case CommandIOTokenizer::kToken: return 0;
    case CommandIOTokenizer::kUnterminated: return -1;  // the input ended inside a quoted string
    default: return -3;
  }
}

int AFileIO::getBuffer(unsigned char* dst, int n) {
  if (!in || n < 0) return -1;
  long done = 0;
  while (done < n) {
    // Input that ends early gives -1, with the bytes already copied left in dst and consumed.
    if (readPos == chunkLength && !refill()) return -1;
    long take = chunkLength - readPos;
    if (take > n - done) take = n - done;
    std::memcpy(dst + done, chunk + readPos, static_cast<size_t>(take));
    readPos += take;
    done += take;
  }
  return 0;
}

int AFileIO::markFilePointer() {
  if (!in || in->markFilePosition() != 0) return -1;
  // Makes curPos() 0 at this point.
  positionBase = -(consumedBefore + readPos);
  return 0;
}

int AFileIO::repositionFilePointer() {
  if (!in) return -1;
  while (readPos < chunkLength && (chunk[readPos] == '\n' || chunk[readPos] == '\r')) ++readPos;
  // The offset comes from the stream's own count, because the file has been read ahead to the
  // chunk's end.
  long count = static_cast<long>(consumedBefore + readPos + positionBase);
  if (in->seekFilePosition(count) != 0) return -1;
  // The chunk read ahead no longer follows the file position.
  consumedBefore += readPos;
  chunkLength = readPos = 0;
  // curPos() starts again from -1, as on a new stream.
  positionBase = -1 - consumedBefore;
  return 0;
}
