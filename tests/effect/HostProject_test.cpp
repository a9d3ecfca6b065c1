// The effect host's project file: a project saved here opens in another run
// of the host program to the same flattened text and the same frames, and
// a file that is no project (or lies about its sizes) is refused clearly.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hosts/effecthost/HostHeap.h"
#include "hosts/effecthost/HostProject.h"
#include "platform/quickdraw/PngCodec.h"
#include "tests/effect/EffectRenderSupport.h"

namespace effecttest {
namespace {

// The flattened text of each instance in a project file, read plainly.
std::vector<std::string> sequenceTexts(const std::string& file) {
  std::vector<std::string> texts;
  for (size_t at = file.find("\nsequence "); at != std::string::npos; at = file.find("\nsequence ", at + 1)) {
    const size_t start = file.find('\n', at + 1) + 1;
    const size_t size = std::stoul(file.substr(at + 10, start - at - 11));
    // The scene's text runs from behind the record's header up to its terminator.
    if (size < 8 || start + size > file.size()) return texts;
    texts.push_back(std::string(file.data() + start + 8, strnlen(file.data() + start + 8, size - 8)));
  }
  return texts;
}

class HostProjectFile : public EffectRender {
 protected:
  void TearDown() override {
    CloseHostProject(host, project);
    std::filesystem::current_path(startFolder);
    EffectRender::TearDown();
  }
  // The project holds one instance: a new one, or the scene's text opened.
  EffectHost::Instance& add(const std::string* sceneText) {
    auto& instance = project.instances.emplace_back(std::make_unique<EffectHost::Instance>());
    instance->input.make(kWidth, kHeight);
    EXPECT_EQ(sceneText ? host.openScene(*instance, *sceneText) : host.newInstance(*instance), PF_Err_NONE)
        << host.out.return_msg;
    return *instance;
  }
  std::string save(const std::string& name) {
    project.composition = HostComposition{kWidth, kHeight, 30.0, 1};
    const std::string path = scratch / name;
    std::string error;
    EXPECT_TRUE(SaveHostProject(host, project, path, &error)) << error;
    return path;
  }

  halvoren_test::ScratchFolder scratch;
  HostProject project;
  // The box's texture is found beside the working folder, as the host
  // program finds it beside the project.
  const std::filesystem::path startFolder = std::filesystem::current_path();
};

TEST_F(HostProjectFile, AProjectOpenedInAnotherRunSavesTheSameTextAndRendersTheSameFrame) {
  // A box with a texture beside it, and a new instance's own scene.
  writeBoxTexture(scratch);
  std::filesystem::current_path(scratch.path());
  const std::string box = readFile(std::string(HALVOREN_FIXTURES) + "/projects/shadow-box.scene");
  host.totalTime = kFrame;  // the project's one-frame composition
  EffectHost::Instance& boxInstance = add(&box);
  add(nullptr);
  const HostLayer frame = render(boxInstance, 0);
  ASSERT_GT(drawnPixels(frame), kWidth * kHeight / 20);
  const std::string saved = save("first.project");
  const std::vector<std::string> texts = sequenceTexts(readFile(saved));
  ASSERT_EQ(texts.size(), 2u);
  ASSERT_NE(texts[0].find("begin SceneX"), std::string::npos);

  const halvoren_test::ProgramOutcome resave = runHost(scratch, {"--save-project", saved, scratch / "second.project"});
  ASSERT_EQ(resave.exitCode, 0) << resave.err;
  const std::vector<std::string> again = sequenceTexts(readFile(scratch / "second.project"));
  ASSERT_EQ(again.size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(again[i] == texts[i]) << "instance " << i << " changed on reopening";

  const halvoren_test::ProgramOutcome rendered = runHost(scratch, {"--render", saved, scratch / "frames"});
  ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
  platform::PixelBuffer png;
  std::string error;
  ASSERT_TRUE(platform::readPngFile(scratch / "frames/frame_0000.png", png, &error)) << error;
  ASSERT_EQ(png.width(), kWidth);
  ASSERT_EQ(png.height(), kHeight);
  long differing = 0;
  for (long y = 0; y < kHeight; ++y)
    for (long x = 0; x < kWidth; ++x) differing += png.rgb(int32_t(x), int32_t(y)) != (frame.pixel(x, y) & 0xFFFFFF);
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(std::ifstream(scratch / "frames/instance2_frame_0000.png").good());
}

TEST_F(HostProjectFile, AFileThatIsNoProjectOrLiesAboutItsSizesIsRefused) {
  add(nullptr);
  const std::string good = readFile(save("good.project"));
  const size_t sequence = good.find("\nsequence ");
  ASSERT_NE(sequence, std::string::npos);
  auto edited = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  const std::string sizeLine = good.substr(sequence + 1, good.find('\n', sequence + 1) - sequence - 1);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"a scene", "begin SceneX\n"},
      {"another magic", edited("HalvorenEffectHostProject 1", "HalvorenEffectHostProject 2")},
      {"no composition", edited("composition ", "compositions ")},
      {"a huge composition", edited("composition 96 72", "composition 96000 72")},
      {"too many instances", edited("instances 1", "instances 999999")},
      {"more instances than stored", edited("instances 1", "instances 2")},
      {"too many values", edited("values ", "values 9")},
      {"a sequence longer than the file", edited(sizeLine, "sequence 99999999")},
      {"a sequence shorter than stored", edited(sizeLine, "sequence 100")},
      {"a value of another kind", edited("\n2 4 ", "\n2 10 ")},
      {"a value of no parameter", edited("\n2 4 ", "\n99 4 ")},
      {"cut short", good.substr(0, good.size() / 2)},
      {"bytes after the end", good + "x"},
      {"a text that does not load", edited("begin SceneX", "bogus SceneX")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = scratch / "bad.project";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    HostProject opened;
    std::string error;
    EXPECT_FALSE(OpenHostProject(host, path, opened, &error));
    EXPECT_NE(error.find("bad.project"), std::string::npos) << error;
    EXPECT_TRUE(opened.instances.empty());
  }
  // The program says so and renders nothing.
  const halvoren_test::ProgramOutcome run = runHost(scratch, {"--render", scratch / "bad.project", scratch / "frames"});
  EXPECT_EQ(run.exitCode, 3) << run.err;
  EXPECT_FALSE(std::ifstream(scratch / "frames/frame_0000.png").good());
}

// The plug-in stays loaded when a host object goes and keeps what it cached
// in the host's handles; a later host knows them, their bytes intact, and
// takes them back without complaint.
TEST(HostHeapLife, HandlesOutliveTheHostObjectThatMadeThem) {
  Handle kept = nullptr;
  {
    HostHeap first;
    kept = first.makeFrom({'k', 'e', 'p', 't'});
    ASSERT_NE(kept, nullptr);
  }
  HostHeap second;
  ASSERT_TRUE(second.owns(kept));
  const std::vector<char> bytes = second.bytes(kept);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "kept");
  EXPECT_NE(second.lock(kept), nullptr);
  second.unlock(kept);
  second.dispose(kept);
  EXPECT_EQ(second.unknownHandles, 0);
  EXPECT_EQ(second.unbalancedUnlocks, 0);
  EXPECT_FALSE(second.owns(kept));
}

}  // namespace
}  // namespace effecttest
