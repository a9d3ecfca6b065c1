/*
 * Dispatches keywords of a scene stream to handlers and writes objects back between begin and end
 * lines. registerCommand fills the registry that commandRegistry returns, and processCommand looks
 * each token up there, so handlers must be registered before reading. One call runs at most one
 * handler; unknown tokens are skipped with a warning until a keyword matches or the limit is
 * reached.
 */
#include "core/CommandEnabler.h"

#include <cstdio>
#include <cstring>

#include "core/CommandIO.h"
#include "core/Registry.h"

namespace {

constexpr int kMaxSkippedTokens = 100;
constexpr char kEndOfStream[] = "**EndOfStream**";

}  // namespace

int CommandEnabler::registerCommand(const char* keyword, Handler handler) {
  commandRegistry().registerThis(keyword, reinterpret_cast<void*>(handler));
  return 0;
}

int CommandEnabler::processCommand(CommandIO& io) {
  io.errorMsg[0] = 0;
  char token[CommandIO::kTokenSize];
  auto warn = [&](const char* word) {
    if (io.errorMsg[0]) return;  // the first warning of the call stays
    io.setErrorMsg("Warning: Recovering from scene data error for command <<%s>> for class <<%s>> at byte %d.", word,
                   className(), io.curPos());
  };
  token[0] = 0;
  for (int i = 0; i < kMaxSkippedTokens; ++i) {
    int status = io.getToken(token, sizeof token);
    if (status == -3) return 0;
    if (status != 0) {
      warn(token);
      continue;
    }
    // Only the unquoted marker ends the stream with -3; a quoted token of the same text is looked
    // up as a keyword.
    if (!io.lastTokenQuoted() && std::strcmp(token, kEndOfStream) == 0) return -3;
    RegisteredName* entry = commandRegistry().getThis(token);
    if (!entry || !entry->data) {
      warn(token);
      continue;
    }
    Handler handler = reinterpret_cast<Handler>(entry->data);
    int result = handler(io, this);
    if (result == -1)
      io.setErrorMsg("Error processing scene command <<%s>> for class <<%s>> at byte %d.", token, className(),
                     io.curPos());
    return result;
  }
  io.setErrorMsg("Scene error: unknown command <<%s>> for class <<%s>> at byte %d.", token, className(), io.curPos());
  return -1;
}

int CommandEnabler::saveWrappedState(CommandIO& io) const {
  io.writeLine("begin %s\n", className());
  // The stack holds this object just while saveState runs, and the end line follows even a failed
  // saveState, which keeps begin and end paired.
  io.stackPush(this);
  int result = saveState(io);
  io.stackPop();
  io.writeLine("end %s\n", className());
  return result;
}

char* CommandEnabler::makeDisplayableName(char* name, int size) {
  if (!name || size < 1) return nullptr;
  // The escaped length of each prefix: a backslash run counts double when it
  // ends the prefix or stands before a quote, a quote counts two.
  const int length = static_cast<int>(std::strlen(name));
  int best = 0, bestLength = 0;
  int plain = 0, run = 0;
  for (int n = 1; n <= length; ++n) {
    char c = name[n - 1];
    if (c == '"') {
      plain += run + 2;
      run = 0;
    } else if (c == '\\') {
      ++plain;
      ++run;
    } else {
      ++plain;
      run = 0;
    }
    // The search goes on past a prefix that does not fit, because a longer one can need less: two
    // backslashes take 4 characters, but followed by b only 3.
    if (plain + run <= size - 1) {
      best = n;
      bestLength = plain + run;
    }
  }
  if (best == length && bestLength == length) return nullptr;
  // Fill from the back; the escaped text is never shorter than its source.
  name[bestLength] = 0;
  int out = bestLength;
  bool beforeQuote = true;  // the end of the name counts as a quote
  for (int i = best - 1; i >= 0; --i) {
    char c = name[i];
    if (c == '"') {
      name[--out] = '"';
      name[--out] = '\\';
      beforeQuote = true;
    } else if (c == '\\') {
      name[--out] = '\\';
      // beforeQuote stays set across the whole run, so each of its backslashes is doubled.
      if (beforeQuote) name[--out] = '\\';
    } else {
      name[--out] = c;
      beforeQuote = false;
    }
  }
  return name;
}
