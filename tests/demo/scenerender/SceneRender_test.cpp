// The scene render program run as an unattended caller runs it: the exit
// code, the messages on standard error and the frames written, for a small
// project (tests/fixtures/projects/shadow-box.scene: a box over a ground
// plane under a spot light, 320 x 240, anti-aliasing level 3, shadows off,
// a texture on the box) and for every file that must not pass as one.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/core/ScratchFolder.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// The exit codes scene_render --help lists.
enum Exit { kSuccess = 0, kUsage = 2, kBadProject = 3, kRenderFailed = 4, kTexturesMissing = 5 };

// CTest hands the program's path over (tests/CMakeLists.txt).
std::string programPath() {
  const char* path = std::getenv("HALVOREN_SCENE_RENDER");
  return path ? path : "";
}

using Outcome = halvoren_test::ProgramOutcome;

std::string readFile(const std::string& path) { return halvoren_test::readWholeFile(path); }

void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Runs the program with the arguments, its output into files of the folder.
Outcome run(const halvoren_test::ScratchFolder& scratch, const std::vector<std::string>& args,
            const std::string& program = programPath()) {
  return halvoren_test::runProgramIn(scratch, program, args);
}

std::string describe(const Outcome& r) { return "exit " + std::to_string(r.exitCode) + ", stderr:\n" + r.err; }

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A frame as the program writes it: an uncompressed Targa file of 32-bit
// pixels, rows bottom up.
struct Frame {
  int width = 0, height = 0;
  std::vector<uint8_t> bgra;
  // The brightness (sum of the three channels) of pixel (x, y), y from the top.
  int brightness(int x, int y) const {
    const uint8_t* p = bgra.data() + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
    return p[0] + p[1] + p[2];
  }
};

Frame readFrame(const std::string& path) {
  const std::string bytes = readFile(path);
  Frame f;
  if (bytes.size() < 18 || bytes[2] != 2 || static_cast<uint8_t>(bytes[16]) != 32) {
    ADD_FAILURE() << path << " is not a 32-bit Targa file";
    return f;
  }
  f.width = static_cast<uint8_t>(bytes[12]) | static_cast<uint8_t>(bytes[13]) << 8;
  f.height = static_cast<uint8_t>(bytes[14]) | static_cast<uint8_t>(bytes[15]) << 8;
  const size_t size = static_cast<size_t>(f.width) * f.height * 4;
  if (bytes.size() < 18 + size) {
    ADD_FAILURE() << path << " is cut short";
    return Frame{};
  }
  f.bgra.assign(bytes.begin() + 18, bytes.begin() + 18 + static_cast<long>(size));
  return f;
}

// The files of the folder, by name; none when it does not exist.
std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, error)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::string fixtureText() { return readFile(std::string(HALVOREN_FIXTURES) + "/projects/shadow-box.scene"); }

// A 2 x 2 Targa texture of four colours.
void writeTexture(const std::string& path) {
  std::string tga(18, '\0');
  tga[2] = 2;
  tga[12] = 2;
  tga[14] = 2;
  tga[16] = 24;
  tga += std::string("\x00\x00\xff\x00\xff\x00\xff\x00\x00\xff\xff\xff", 12);
  writeFile(path, tga);
}

// The project written into the folder with the text changed where asked,
// and its texture beside it unless left out.
std::string project(const halvoren_test::ScratchFolder& scratch, const std::string& text, bool texture = true) {
  const std::string path = scratch / "shadow-box.scene";
  writeFile(path, text);
  if (texture) writeTexture(scratch / "shadow-box-texture.tga");
  return path;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class SceneRender : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(programPath().empty()) << "HALVOREN_SCENE_RENDER is not set"; }
  halvoren_test::ScratchFolder scratch;
};

// The project's settings hold: every frame at its 320 x 240, its level 3
// (the frame --antialias 3 gives, not that of level 6, which the program
// used to force) and without shadows (the ground where the box's shadow
// falls is as bright as the lit ground; with shadows on it is dark). The
// command line's size and level hold over the project's.
TEST_F(SceneRender, TheProjectsSettingsHoldUnlessTheCommandLineSaysOtherwise) {
  const std::string scene = project(scratch, fixtureText());
  const Outcome r = run(scratch, {scene, scratch / "own", "--frames", "0-2"});
  ASSERT_EQ(r.exitCode, kSuccess) << describe(r);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(contains(r.out, "Wrote frame 2 of")) << r.out;
  EXPECT_EQ(filesIn(scratch / "own"),
            (std::vector<std::string>{"shadow-box_0000.tga", "shadow-box_0001.tga", "shadow-box_0002.tga"}));
  for (const std::string& name : filesIn(scratch / "own")) {
    const Frame f = readFrame(scratch / ("own/" + name));
    EXPECT_EQ(f.width, 320) << name;
    EXPECT_EQ(f.height, 240) << name;
  }
  const std::string own = scratch / "own/shadow-box_0000.tga";

  // Anti-aliasing.
  for (const char* level : {"3", "6"}) {
    const Outcome given = run(scratch, {"--antialias", level, scene, scratch / level});
    ASSERT_EQ(given.exitCode, kSuccess) << describe(given);
  }
  EXPECT_EQ(readFile(own), readFile(scratch / "3/shadow-box_0000.tga"));
  EXPECT_NE(readFile(own), readFile(scratch / "6/shadow-box_0000.tga"));

  // Size.
  const Outcome small = run(scratch, {"--size", "160x120", scene, scratch / "small"});
  ASSERT_EQ(small.exitCode, kSuccess) << describe(small);
  const Frame smallFrame = readFrame(scratch / "small/shadow-box_0000.tga");
  EXPECT_EQ(smallFrame.width, 160);
  EXPECT_EQ(smallFrame.height, 120);

  // Shadows: the shadowed spot on the ground, and a lit spot of the ground
  // away from it.
  const std::string on = scratch / "on.scene";
  writeFile(on, replaced(fixtureText(), "RenderShadows \"0\"", "RenderShadows \"1\""));
  const Outcome shadowed = run(scratch, {on, scratch / "on"});
  ASSERT_EQ(shadowed.exitCode, kSuccess) << describe(shadowed);
  const Frame withoutShadows = readFrame(own);
  const Frame withShadows = readFrame(scratch / "on/on_0000.tga");
  ASSERT_EQ(withShadows.width, 320);
  const int shadowX = 105, shadowY = 118, litX = 60, litY = 200;
  EXPECT_LT(withShadows.brightness(shadowX, shadowY), withoutShadows.brightness(shadowX, shadowY) / 2);
  EXPECT_GT(withoutShadows.brightness(shadowX, shadowY), withoutShadows.brightness(litX, litY) * 3 / 4);
  EXPECT_EQ(withShadows.brightness(litX, litY), withoutShadows.brightness(litX, litY));

  // The thread count changes no byte of a frame, shadows included.
  for (const char* threads : {"1", "3"}) {
    const Outcome given = run(scratch, {"--threads", threads, on, scratch / threads});
    ASSERT_EQ(given.exitCode, kSuccess) << describe(given);
    EXPECT_EQ(readFile(scratch / (std::string(threads) + "/on_0000.tga")), readFile(scratch / "on/on_0000.tga"))
        << threads;
  }
}

// A texture that is not there: named on standard error for every frame,
// every frame still written, and an exit code of its own.
TEST_F(SceneRender, AMissingTextureIsNamedForEveryFrame) {
  const std::string scene = project(scratch, fixtureText(), false);
  const Outcome r = run(scratch, {scene, scratch / "out", "--frames", "0-1"});
  EXPECT_EQ(r.exitCode, kTexturesMissing) << describe(r);
  for (const char* frame : {"frame 0 of", "frame 1 of"}) {
    EXPECT_TRUE(contains(r.err, std::string(frame) + " " + scene + ": texture ")) << r.err;
  }
  EXPECT_TRUE(contains(r.err, "shadow-box-texture.tga is missing or unreadable")) << r.err;
  EXPECT_EQ(filesIn(scratch / "out").size(), 2u);

  // With the texture the frame differs: the warning was not idle.
  writeTexture(scratch / "shadow-box-texture.tga");
  ASSERT_EQ(run(scratch, {scene, scratch / "textured", "--frames", "0-0"}).exitCode, kSuccess);
  EXPECT_NE(readFile(scratch / "out/shadow-box_0000.tga"), readFile(scratch / "textured/shadow-box_0000.tga"));
}

// Files that are no project, or one that cannot be rendered: refused with
// the reason on standard error, and no frame written.
TEST_F(SceneRender, WhatIsNoProjectIsRefusedAndWritesNoFrame) {
  const std::string good = fixtureText();
  struct Case {
    const char* what;
    std::string text;  // none written for the missing file
    std::vector<const char*> messages;
  };
  const Case cases[] = {
      {"missing file", "", {"cannot open"}},
      {"empty file", "", {"the file is empty", "is not a scene this program can render"}},
      {"bytes of no kind", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20), {"is not a scene this program"}},
      {"settings without a scene", good.substr(0, good.find(" begin SceneX")), {"holds no scene; it is not a project"}},
      {"a render size of nothing",
       replaced(good, "RenderSize 320.000000 240.000000", "RenderSize 0 0"),
       {"render size 0 x 0 is outside 1 to 16384"}},
      {"a primitive size that is no number", replaced(good, "primVal1 60.000000", "primVal1 nan"), {"<<primVal1>>"}},
  };
  for (const Case& c : cases) {
    const std::string scene = scratch / "case.scene";
    fs::remove(scene);
    if (std::string(c.what) != "missing file") writeFile(scene, c.text);
    const std::string out = scratch / "out";
    fs::remove_all(out);
    const Outcome r = run(scratch, {scene, out});
    EXPECT_EQ(r.exitCode, kBadProject) << c.what << ": " << describe(r);
    for (const char* m : c.messages) EXPECT_TRUE(contains(r.err, m)) << c.what << ": " << r.err;
    EXPECT_TRUE(filesIn(out).empty()) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
  }
}

TEST_F(SceneRender, AnOutputFolderThatCannotBeMadeIsARenderFailure) {
  const std::string scene = project(scratch, fixtureText());
  const Outcome r = run(scratch, {scene, scene + "/frames"});  // under a file
  EXPECT_EQ(r.exitCode, kRenderFailed) << describe(r);
  EXPECT_TRUE(contains(r.err, "cannot make")) << r.err;
}

// A frame that cannot be written ends the render there, whichever frame it
// is: the frames before it are written and named, none after it.
TEST_F(SceneRender, AFrameThatCannotBeWrittenEndsTheRenderThere) {
  const std::string scene = project(scratch, fixtureText());
  for (int blocked : {0, 1}) {
    const std::string out = scratch / ("out" + std::to_string(blocked));
    auto frameFile = [&out](int frame) { return out + "/shadow-box_000" + std::to_string(frame) + ".tga"; };
    fs::create_directories(frameFile(blocked));  // a folder where the frame goes
    const Outcome r = run(scratch, {scene, out, "--frames", "0-2"});
    EXPECT_EQ(r.exitCode, kRenderFailed) << describe(r);
    EXPECT_TRUE(contains(r.err, "cannot write " + frameFile(blocked))) << r.err;
    for (int frame = 0; frame <= 2; ++frame) {
      const bool written = frame < blocked;
      EXPECT_EQ(contains(r.out, "Wrote frame " + std::to_string(frame) + " of"), written) << blocked << ": " << r.out;
      EXPECT_EQ(fs::is_regular_file(frameFile(frame)), written) << blocked << ", frame " << frame;
    }
  }
}

// A bad command line names the argument and what it should be; --help
// lists every option, the anti-aliasing levels and the exit codes.
TEST_F(SceneRender, TheCommandLine) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "expected SCENE and OUTPUT_FOLDER, 0 arguments given"},
      {{"--size", "0x10", "a", "b"}, "--size \"0x10\": expected WxH"},
      {{"--size"}, "--size needs a value"},
      {{"--antialias", "18", "a", "b"}, "--antialias \"18\": expected a level from 1 to 17"},
      {{"--frames", "5-2", "a", "b"}, "--frames \"5-2\": expected FIRST-LAST"},
      {{"--threads", "0", "a", "b"}, "--threads \"0\": expected a thread count from 1 to 1024"},
      {{"--threads", "many", "a", "b"}, "--threads \"many\": expected a thread count from 1 to 1024"},
      {{"--write-title", "t.scene", "--threads", "2"}, "--threads goes with a render, not with --write-title"},
      {{"--fast", "a", "b"}, "unknown option \"--fast\""},
  };
  for (const auto& c : cases) {
    const Outcome r = run(scratch, c.args);
    EXPECT_EQ(r.exitCode, kUsage) << c.message << ": " << describe(r);
    EXPECT_TRUE(contains(r.err, c.message)) << r.err;
    EXPECT_TRUE(contains(r.err, "usage: scene_render")) << r.err;
  }

  const Outcome help = run(scratch, {"--help"});
  ASSERT_EQ(help.exitCode, kSuccess) << describe(help);
  for (const char* part : {"--size WxH", "1 to 16384", "--antialias LEVEL", "1 to 17", "--frames FIRST-LAST", "999999",
                           "--jpeg", "--threads N", "--write-title SCENE", "--line TEXT", "RenderShadows", "default",
                           "    1   1 x 1   none", "   17   5 x 5   blur 1.5 pixel", "Exit codes:"})
    EXPECT_TRUE(contains(help.out, part)) << part << "\n" << help.out;
  for (int code = 0; code <= 5; ++code)
    EXPECT_TRUE(contains(help.out, "\n  " + std::to_string(code) + "  ")) << code << "\n" << help.out;
}

// The program in a folder of its own with the deliverable resources beside
// it, as installed: an alert there would find its dialog.
std::string installedProgram(const halvoren_test::ScratchFolder& scratch) {
  const std::string folder = scratch / "bin";
  fs::create_directories(folder);
  const std::string program = folder + "/scene_render";
  std::error_code error;
  fs::create_hard_link(programPath(), program, error);
  if (error) fs::copy_file(programPath(), program, fs::copy_options::overwrite_existing);
  fs::create_directory_symlink(fs::absolute(std::string(HALVOREN_FIXTURES) + "/../../resources"),
                               folder + "/resources");
  return program;
}

// A project written by a later version: a clear refusal, never an abort
// on an alert nobody can answer.
TEST_F(SceneRender, ANewerAnimationVersionIsRefusedWithoutAbort) {
  const std::string program = installedProgram(scratch);
  const std::string title = scratch / "title.scene";
  ASSERT_EQ(run(scratch, {"--write-title", title}, program).exitCode, kSuccess);
  std::string text = readFile(title);
  ASSERT_TRUE(contains(text, "animVersion \"4.0\""));
  for (size_t at = text.find("animVersion \"4.0\""); at != std::string::npos; at = text.find("animVersion \"4.0\""))
    text.replace(at, 17, "animVersion \"5.0\"");
  writeFile(title, text);

  const Outcome r = run(scratch, {title, scratch / "out"}, program);
  EXPECT_EQ(r.signal, 0) << describe(r);
  EXPECT_EQ(r.exitCode, kBadProject) << describe(r);
  EXPECT_TRUE(contains(r.err, "incompatible with this version")) << r.err;
  EXPECT_TRUE(filesIn(scratch / "out").empty());
}

}  // namespace
