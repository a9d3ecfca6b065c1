// CommandIO: the command stream, the one text format everything is stored in.
//
// The base reads tokens through its kind's tokenizer, converts them into
// numbers, vectors and colours, writes formatted lines at the depth of its
// object stack and dispatches keywords to the object on top of that stack.
// Numbers are always written and read in the C locale: while a stream exists
// its thread formats numbers the C way, so classes may sprintf into buffer().
#pragma once

#include <clocale>
#include <locale.h>

#include "core/qrArrayClass.h"

class CommandEnabler;
struct Color;
struct Vector2;
struct Vector3;

class CommandIO {
 public:
  static constexpr int kBufferSize = 50000;
  static constexpr int kTokenSize = 256;  // the typed getters' and the dispatcher's token size
  static constexpr int kMaxHexBytes = (kBufferSize - 2) / 2;

  // Process-wide switches set by the scene manager (thumbnail writing and
  // the platform of the file being read).
  static int saveMode;
  static int filePlatform;

  CommandIO(CommandEnabler* root, bool indexFlag);
  virtual ~CommandIO();
  CommandIO(const CommandIO&) = delete;
  CommandIO& operator=(const CommandIO&) = delete;

  // The line buffer a writer formats one line into before writeInfo.
  char* buffer() { return lineBuffer; }
  int bufferSize() const { return kBufferSize; }
  char* bufferEnd();
  // Formats one line into the buffer (printf-style, cut to the buffer) and writes it.
  int writeLine(const char* format, ...) __attribute__((format(printf, 2, 3)));

  bool getIndexFlag() const { return indexFlag; }
  void setIndexFlag(bool on) { indexFlag = on; }

  void stackPush(const CommandEnabler* object);
  void stackPop();
  int stackDepth() const { return stack.count; }
  CommandEnabler* stackTop() const { return stack.count > 0 ? stack.data[stack.count - 1] : nullptr; }

  // One keyword dispatch on the object on top of the stack.
  int processCommand();
  // Drives a whole read: dispatches until the input ends, the object that was
  // on top when called has been popped, or a dispatch fails. 0 for a normal
  // end; -1 with errorMsg set on a failure or when the input ends inside an
  // object whose "end" never came. After a read that recovered from unknown
  // keywords, errorMsg holds the first warning.
  int processCommands();

  // The message of this stream's last keyword dispatch; empty when there was
  // none. Each stream keeps its own, so reading one stream never touches
  // another's message.
  char errorMsg[256] = {};
  // Sets errorMsg, printf-style, cut to what it holds.
  void setErrorMsg(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // True when the last token came from a quoted string (a quoted
  // "**EndOfStream**" is a value, not the end marker).
  bool lastTokenQuoted() const { return lastQuoted; }

  virtual int writeInfo() = 0;
  virtual int writeBuffer(unsigned char* data, int n) = 0;
  virtual int writeAsciiHexBuffer(unsigned char* data, int n);
  virtual int writeError();
  virtual bool hasInput();
  virtual int curPos() = 0;
  virtual int getFloat(double* value);
  virtual int getVector(Vector3* value);
  virtual int getVector2(Vector2* value);
  virtual int getColor(Color* value, int count);
  virtual int getInt(int* value);
  virtual int getULong(unsigned long* value);
  virtual int getToken(char* dst, int len) = 0;
  virtual int getBuffer(unsigned char* dst, int n) = 0;

 protected:
  // The indentation of a line: one space per object on the stack.
  int indent() const { return stack.count; }

  bool lastQuoted = false;

 private:
  qrArrayClass<CommandEnabler*> stack;
  bool indexFlag;
  locale_t previousLocale;
  char lineBuffer[kBufferSize];
};
