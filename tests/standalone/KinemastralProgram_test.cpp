// The program as its users run it, headless: files on the command line,
// a termination signal to quit. CTest hands over the built program's path.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/core/ScratchFolder.h"
#include "tests/support/ProgramRun.h"

namespace {

const char* const kRefusal =
    "Unable to open: notes.txt\n\nTry opening the file inside of the application or importing the file.";

struct Running {
  pid_t pid = 0;
  int err = -1;  // the read end of the program's standard error
  std::string errText;

  // Reads standard error until it holds the text; false at its end first.
  bool readUntil(const std::string& text) {
    char buffer[4096];
    while (errText.find(text) == std::string::npos) {
      const ssize_t n = read(err, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      errText.append(buffer, size_t(n));
    }
    return true;
  }
  void readToEnd() {
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(err, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      errText.append(buffer, size_t(n));
    }
  }
};

// Starts the program with its standard output into a file and its
// standard error into a pipe, with the settings given in front of the
// test's own environment. The test's own screen choice is never passed
// on: the program runs headless unless a setting asks for the desktop.
Running start(const std::string& program, const std::vector<std::string>& args, const std::string& out,
              const std::vector<std::string>& settings) {
  const halvoren_test::StartedProgram started =
      halvoren_test::startProgram(program, args, out, "", settings, {"HALVOREN_SCREEN"});
  Running r;
  r.pid = started.pid;
  r.err = started.errPipe;
  return r;
}

// Reads the program's standard error until it refuses the notes file, then
// ends it with SIGTERM and waits for it; whether the refusal came, its
// status in *status.
bool refusedThenSignalled(Running& run, int* status) {
  const bool refused = run.readUntil(kRefusal);
  kill(run.pid, SIGTERM);
  run.readToEnd();
  close(run.err);
  waitpid(run.pid, status, 0);
  return refused;
}

// Every test: the program CTest names, a scratch folder with a small
// project, a file that is no scene and an empty settings folder.
class KinemastralProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    program = std::getenv("HALVOREN_KINEMASTRAL");
    ASSERT_NE(program, nullptr) << "run through CTest, which names the program";
    std::filesystem::create_directories(config);
    std::ofstream(project) << halvoren_test::kSmallScene;
    std::ofstream(notes) << "not a scene\n";
  }

  const char* program = nullptr;
  halvoren_test::ScratchFolder scratch;
  const std::string project = scratch / "small.qra", notes = scratch / "notes.txt", config = scratch / "config";
};

TEST_F(KinemastralProgram, OpensItsFilesRefusesOtherKindsAndQuitsCleanlyOnASignal) {
  Running run =
      start(program, {project, notes}, scratch / "stdout.txt", {"XDG_CONFIG_HOME=" + config, "HOME=" + scratch.path()});
  ASSERT_GT(run.pid, 0) << "cannot start " << program;
  // The refusal comes after the project in the same open-documents event,
  // before the main window runs; the signal may come at any time after.
  int status = 0;
  const bool refused = refusedThenSignalled(run, &status);

  EXPECT_TRUE(refused) << run.errText;
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << run.errText;
  EXPECT_EQ(WEXITSTATUS(status), 0) << run.errText;
  EXPECT_EQ(run.errText, std::string(kRefusal) + "\n");
  EXPECT_EQ(halvoren_test::readWholeFile(scratch / "stdout.txt"), "");
  // The preferences were written at the end, the project first among the
  // recent ones: it was loaded.
  const std::string prefs = halvoren_test::readWholeFile(config + "/Halvoren Kinemastral Prefs");
  EXPECT_NE(prefs.find("RecentProject \"" + project + "\""), std::string::npos) << prefs;
  EXPECT_EQ(prefs.find("notes.txt"), std::string::npos) << prefs;
}

// A new user's first start: the local folder in the documents folder is
// made from the master folders beside the program, so that every swatch
// bin starts with the library the build wrote there.
TEST_F(KinemastralProgram, AFirstStartCopiesTheSwatchLibraryFromBesideTheProgram) {
  namespace fs = std::filesystem;
  const fs::path masters = fs::path(program).parent_path() / "Halvoren Swatches";
  const std::string documents = scratch / "Documents";

  Running run = start(program, {project, notes}, scratch / "stdout.txt",
                      {"XDG_CONFIG_HOME=" + config, "HOME=" + scratch.path(), "XDG_DOCUMENTS_DIR=" + documents});
  ASSERT_GT(run.pid, 0) << "cannot start " << program;
  // The refusal comes once the program has started and read the project.
  int status = 0;
  const bool refused = refusedThenSignalled(run, &status);
  ASSERT_TRUE(refused) << run.errText;
  ASSERT_TRUE(WIFEXITED(status)) << run.errText;

  const fs::path local = fs::path(documents) / "Halvoren/Kinemastral/Halvoren Swatches";
  const struct {
    const char* folder;
    const char* index;
    const char* extension;
  } kinds[] = {{"Material Swatches", "_Material Swatches.idx", ".qrm"},
               {"Object Style Swatches", "_Object Style Swatches.idx", ".qrs"},
               {"Light Swatches", "_Light Swatches.idx", ".qrl"},
               {"Lighting Style Swatches", "_Lighting Style Swatches.idx", ".qri"}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.folder);
    const std::string index = halvoren_test::readWholeFile(masters / kind.folder / kind.index);
    EXPECT_FALSE(index.empty()) << "no master index beside the program";
    EXPECT_EQ(halvoren_test::readWholeFile(local / kind.folder / kind.index), index);
    std::istringstream names(index);
    for (std::string name; std::getline(names, name);) {
      const std::string file = name + kind.extension;
      const std::string master = halvoren_test::readWholeFile(masters / kind.folder / file);
      EXPECT_FALSE(master.empty()) << file;
      EXPECT_EQ(halvoren_test::readWholeFile(local / kind.folder / file), master) << file;
    }
  }
}

// Whether the program catches the signal (has its handler installed).
bool catches(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
  return false;
}

// Waits until the program catches SIGTERM (before, the default would end
// it); true when it ended meanwhile, its status in *status.
bool endedBeforeItCatchesSignals(const Running& run, int* status) {
  for (int i = 0; i < 2400 && !catches(run.pid, SIGTERM); ++i) {
    if (waitpid(run.pid, status, WNOHANG) == run.pid) return true;
    halvoren_test::pauseFor(50);
  }
  return false;
}

// Ends a program that has not ended by itself and reads what it wrote on
// its standard error.
void finish(Running& run, bool ended, int* status) {
  if (!ended) {
    kill(run.pid, SIGKILL);
    waitpid(run.pid, status, 0);
  }
  run.readToEnd();
  close(run.err);
}

// On a desktop screen (SDL's in-memory "dummy" video driver here) the
// program waits for its user without looking for signals: one comes as the
// screen's request to quit, and the program still quits cleanly.
TEST_F(KinemastralProgram, QuitsCleanlyOnASignalWithADesktopScreen) {
  Running run = start(
      program, {project}, scratch / "stdout.txt",
      {"XDG_CONFIG_HOME=" + config, "HOME=" + scratch.path(), "HALVOREN_SCREEN=desktop", "SDL_VIDEODRIVER=dummy"});
  ASSERT_GT(run.pid, 0) << "cannot start " << program;
  // Signalled once it notes signals (before, the default would end it);
  // sent again until it ends, as a quit taken before the main window runs
  // is spent on the way there. The bound is one only a program that
  // ignores the signal reaches.
  int status = 0;
  bool ended = endedBeforeItCatchesSignals(run, &status);
  for (int i = 0; i < 1200 && !ended; ++i) {
    kill(run.pid, SIGTERM);
    halvoren_test::pauseFor(100);
    ended = waitpid(run.pid, &status, WNOHANG) == run.pid;
  }
  finish(run, ended, &status);
  ASSERT_TRUE(ended) << "still running after the signals\n" << run.errText;
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << run.errText;
  EXPECT_EQ(WEXITSTATUS(status), 0) << run.errText;
  EXPECT_EQ(halvoren_test::readWholeFile(scratch / "stdout.txt"), "");
}

// On the desktop screen the refused file's alert waits for its user; one
// signal ends it (as its Cancel would, its only button here) and the
// program then quits cleanly, without a second signal.
TEST_F(KinemastralProgram, OneSignalEndsAnAlertAndThenTheProgram) {
  Running run = start(
      program, {project, notes}, scratch / "stdout.txt",
      {"XDG_CONFIG_HOME=" + config, "HOME=" + scratch.path(), "HALVOREN_SCREEN=desktop", "SDL_VIDEODRIVER=dummy"});
  ASSERT_GT(run.pid, 0) << "cannot start " << program;
  // One signal, once the program notes signals: however far it has got
  // (the splash, the alert), the quit carries through the alert to the end.
  // The bound is one only a program that waits for a second signal reaches.
  int status = 0;
  bool ended = endedBeforeItCatchesSignals(run, &status);
  if (!ended) kill(run.pid, SIGTERM);
  for (int i = 0; i < 1200 && !ended; ++i) {
    halvoren_test::pauseFor(100);
    ended = waitpid(run.pid, &status, WNOHANG) == run.pid;
  }
  finish(run, ended, &status);
  ASSERT_TRUE(ended) << "still running after one signal\n" << run.errText;
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << run.errText;
  EXPECT_EQ(WEXITSTATUS(status), 0) << run.errText;
  const std::string prefs = halvoren_test::readWholeFile(config + "/Halvoren Kinemastral Prefs");
  EXPECT_NE(prefs.find("RecentProject \"" + project + "\""), std::string::npos) << prefs;
}

}  // namespace
