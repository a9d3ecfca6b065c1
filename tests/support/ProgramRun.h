// Runs a built program as its users run it, its standard output and error
// into files of a scratch folder, and answers how it ended and what it wrote;
// or starts it with settings of its own in its environment, for a test that
// watches it run (a signal sent, its standard error read as it comes).
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/core/ScratchFolder.h"

extern char** environ;

namespace halvoren_test {

struct ProgramOutcome {
  int exitCode = -1;  // -1 when a signal ended it
  int signal = 0;
  std::string out, err;
};

// A small scene or project, as the programs read them: the default camera
// and one box.
inline constexpr const char* kSmallScene =
    " Version \"Orbixandrel Mac-Qam Scene Format 4.0\"\n"
    " begin SceneX\n"
    "  name \"small\"\n"
    "  begin CameraX\n"
    "   name \"dflt_cam\"\n"
    "   translate 0.000000 0.000000 10.000000\n"
    "  end CameraX\n"
    "  begin ObjectP\n"
    "   name \"box\"\n"
    "   primitiveType CUBE\n"
    "   primVal1 30.000000\n"
    "  end ObjectP\n"
    " end SceneX\n";

// Waits while a watched program runs.
inline void pauseFor(long milliseconds) {
  timespec wait{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  nanosleep(&wait, nullptr);
}

inline std::string readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A program started by startProgram: 0 as its id when it could not start.
struct StartedProgram {
  pid_t pid = 0;
  int errPipe = -1;  // the read end of its standard error, when that is a pipe
};

// The environment a program starts with: the settings ("NAME=value") in
// front of the test's own, less each variable a setting gives again and
// each one named in `dropped`.
inline std::vector<std::string> mergedEnvironment(const std::vector<std::string>& settings,
                                                  const std::vector<std::string>& dropped = {}) {
  std::vector<std::string> env(settings);
  auto named = [](const std::string& entry, const std::string& name) {
    return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=';
  };
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    bool replaced = false;
    for (const std::string& s : settings) replaced = replaced || named(entry, s.substr(0, s.find('=')));
    for (const std::string& d : dropped) replaced = replaced || named(entry, d);
    if (!replaced) env.push_back(entry);
  }
  return env;
}

// Starts the program with its standard output into the file `out` and its
// standard error into the file `err`, or, with `err` empty, into a pipe
// whose read end the answer holds; its environment is mergedEnvironment's.
inline StartedProgram startProgram(const std::string& program, const std::vector<std::string>& args,
                                   const std::string& out, const std::string& err,
                                   const std::vector<std::string>& settings = {},
                                   const std::vector<std::string>& dropped = {}) {
  StartedProgram started;
  int pipeEnds[2] = {-1, -1};
  if (err.empty() && pipe(pipeEnds) != 0) return started;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (err.empty()) {
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> environment = mergedEnvironment(settings, dropped);
  std::vector<char*> env;
  for (std::string& e : environment) env.push_back(e.data());
  env.push_back(nullptr);
  if (posix_spawn(&started.pid, program.c_str(), &actions, nullptr, argv.data(), env.data()) != 0) started.pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  if (err.empty()) {
    close(pipeEnds[1]);
    if (started.pid > 0) {
      started.errPipe = pipeEnds[0];
    } else {
      close(pipeEnds[0]);
    }
  }
  return started;
}

inline ProgramOutcome runProgramIn(const ScratchFolder& scratch, const std::string& program,
                                   const std::vector<std::string>& args) {
  const std::string out = scratch / "stdout.txt", err = scratch / "stderr.txt";
  ProgramOutcome r;
  const StartedProgram started = startProgram(program, args, out, err);
  if (started.pid <= 0) {
    ADD_FAILURE() << "cannot start " << program;
    return r;
  }
  int status = 0;
  waitpid(started.pid, &status, 0);
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  r.out = readWholeFile(out);
  r.err = readWholeFile(err);
  return r;
}

}  // namespace halvoren_test
