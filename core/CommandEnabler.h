// CommandEnabler: the base of every class stored in the command stream.
//
// A stored class writes itself as keyword lines in saveState and reads itself
// back through its static keyword table, whose entries map each keyword to a
// handler. Contained objects stand between "begin" and "end" lines.
#pragma once

class CommandIO;
class Registry;

class CommandEnabler {
 public:
  // A keyword handler: 0 success, -1 failure; other values are passed on.
  using Handler = int (*)(CommandIO& io, CommandEnabler* object);

  // Room for any registered name (255 characters) once escaped.
  static constexpr int kDisplayableNameSize = 512;

  virtual ~CommandEnabler() = default;

  virtual int saveState(CommandIO& io) const = 0;
  virtual Registry& commandRegistry() const = 0;
  virtual const char* className() const = 0;

  int registerCommand(const char* keyword, Handler handler);
  int processCommand(CommandIO& io);
  int saveWrappedState(CommandIO& io) const;

  // Escapes a name in place for a quoted token: a double quote gets a
  // backslash, and a run of backslashes standing before a quote or at the end
  // is doubled so that it cannot escape the quote after it. The buffer holds
  // size bytes; a name too long for it is cut before escaping, so the result
  // always reads back as a prefix of the name. Returns null when nothing
  // needed escaping (the name is untouched), else the name.
  static char* makeDisplayableName(char* name, int size);
  template <int N>
  static char* makeDisplayableName(char (&name)[N]) {
    return makeDisplayableName(name, N);
  }
};
