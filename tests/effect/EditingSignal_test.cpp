// The host program's editor on a desktop screen that SDL keeps in memory
// (its "dummy" video driver), ended by a termination signal: the editor
// closes as Cancel closes it, nothing is saved, and the program ends with
// 128 plus the signal's number. CTest hands over the program's path.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/core/ScratchFolder.h"
#include "tests/support/ProgramRun.h"

namespace {

TEST(EffectHostProgram, ATerminationSignalClosesTheEditorAndSavesNothing) {
  const char* program = std::getenv("HALVOREN_EFFECT_HOST");
  ASSERT_NE(program, nullptr) << "run through CTest, which names the program";
  halvoren_test::ScratchFolder scratch;
  const std::string scene = scratch / "small.scene", target = scratch / "edited.project";
  const std::string err = scratch / "stderr.txt";
  std::ofstream(scene) << halvoren_test::kSmallScene;
  const pid_t pid = halvoren_test::startProgram(program, {"--edit", scene, target}, scratch / "stdout.txt", err,
                                                {"HALVOREN_SCREEN=desktop", "SDL_VIDEODRIVER=dummy"})
                        .pid;
  ASSERT_GT(pid, 0) << "cannot start " << program;

  // The signal comes once the editor is about to run (a signal before that
  // ends the program the same way, without opening it); it is sent again
  // until the program ends, within a generous bound that only a program
  // that ignores it reaches.
  int status = 0;
  bool ended = false;
  for (int i = 0; i < 2400 && !ended; ++i) {
    if (halvoren_test::readWholeFile(err).find("editing") != std::string::npos) break;
    ended = waitpid(pid, &status, WNOHANG) == pid;
    halvoren_test::pauseFor(50);
  }
  for (int i = 0; i < 1200 && !ended; ++i) {
    kill(pid, SIGTERM);
    halvoren_test::pauseFor(100);
    ended = waitpid(pid, &status, WNOHANG) == pid;
  }
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  const std::string errText = halvoren_test::readWholeFile(err);
  ASSERT_TRUE(ended) << "still running after the signals\n" << errText;
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << errText;
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << errText;
  EXPECT_NE(errText.find("editing " + scene), std::string::npos) << errText;
  EXPECT_NE(errText.find("stopped by signal 15"), std::string::npos) << errText;
  EXPECT_FALSE(std::ifstream(target).good());
}

}  // namespace
