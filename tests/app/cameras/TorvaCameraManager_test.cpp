// The camera manager: named views written and read, the views menu, the
// standard positions, lenses and fits with their undo steps, the holding
// scene, the aspect ratios of the standard cameras and the Set-Up window's
// part in all of them.
#include "app/cameras/TorvaCameraManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/TorvaOptionsWindow.h"
#include "app/undo/VeskUndo.h"
#include "core/Color.h"
#include "core/MemCmdIO.h"
#include "core/ScopeGuard.h"
#include "platform/memory/MemoryManager.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "scene/CameraX.h"
#include "scene/SceneText.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/PrimitiveTestSupport.h"
#include "ui/toolkit/qrAppString.h"
#include "ui/toolkit/qrMenu.h"
#include "ui/toolkit/qrStringTable.h"

using namespace apptest;

namespace {

// A Set-Up window that answers with a viewer camera and size of the test's
// choosing and logs what the manager asks of its camera tab.
class FakeSetUpWindow : public TorvaOptionsWindow {
 public:
  Camera* GetViewerCamera() const override { return camera; }
  // The size is filled in even when the answer is false. The "window without viewer" row of the
  // aspect test relies on this: 300 x 150 is handed over with a false result, and the manager has
  // to go by the result and ignore the numbers.
  bool GetViewerClientSize(long& w, long& h) const override {
    w = width;
    h = height;
    return hasViewer;
  }
  void CameraReset() override { log.push_back("reset"); }
  void SetLensMenu(const char* text) override { log.push_back(std::string("lens ") + text); }
  void SetBackgroundColor(double r, double g, double b) override {
    log.push_back("background " + std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b));
  }

  Camera* camera = nullptr;
  bool hasViewer = false;
  long width = 0, height = 0;
  // One list in call order, so a single comparison checks what was asked, how often and in which
  // sequence. std::to_string writes six decimals, so a red of 0.25 is logged as 0.250000.
  std::vector<std::string> log;
};

// What reading a view's block gave: the stream's status and message.
struct ReadResult {
  int status;
  std::string message;
};

// Gives each test a scene whose own camera is "dflt_cam" and a manager that works on it. Expected
// and actual camera states are compared as stored text, so a mismatch prints the differing fields.
class CameraManagerTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // No scene manager: the application's scene stays the fixture's, and
    // the camera manager is made.
    app.AdoptSceneManager(nullptr);
    // A fatal failure here leaves SetUp at once and googletest then skips the test body, so no
    // test runs with a null manager.
    ASSERT_NE(app.GetCameraManager(), nullptr);
    camera = new CameraX(&scene, "dflt_cam");
  }
  void TearDown() override {
    // The windows are locals of the test bodies and are already destroyed by now. The
    // application's pointers to them have to be cleared before the base class takes the
    // application down.
    app.optionsWindow = nullptr;
    app.currentViewer = nullptr;
    AppTest::TearDown();
  }

  TorvaCameraManager& cameras() { return *app.GetCameraManager(); }

  // Every field the camera stores, as it writes them.
  static std::string state(const Camera& c) { return stateText(c, false); }

  // A view's lines after its name: its lens type, placement and width.
  static std::string placement(const TorvaCameraView& view) {
    // Without the "begin" line the text starts with the name, so everything from the first newline
    // on is free of it and two views with different names can compare equal. A text with no
    // newline at all would make substr throw.
    const std::string text = stateText(view, false);
    return text.substr(text.find('\n'));
  }
  // Turns the camera into a temporary view first, so that a camera and a view, or two cameras, are
  // compared in the same text form. The empty name is cut off with the rest of its line.
  static std::string placement(Camera& c) { return placement(TorvaCameraView(&c, "")); }

  static std::string lensType(const Camera& c) {
    char text[Camera::kLensTypeSize];
    c.getLensType(text);
    return text;
  }

  // Counts the steps that can be undone. The call also reports the steps that can be redone, which
  // are dropped here.
  int undoSteps() {
    int u = 0, r = 0;
    VeskUndoState(&scene, &u, &r);
    return u;
  }

  // Reads the lines of a view's block (those after its "begin" line) into
  // a new view without a camera, as a project's reader does.
  static ReadResult readView(const std::string& lines, TorvaCameraView** made = nullptr) {
    // Not deleted here: the view enters the manager's list when its "Name" line is read, or by the
    // end of a nameless block, and that list owns it. Callers may keep using the pointer until the
    // views are cleared.
    auto* view = new TorvaCameraView(nullptr, nullptr);
    if (made) *made = view;
    // One byte more than the text, for a newline that ends the last line even if the caller left
    // it open.
    Handle h = NewHandle(lines.size() + 1);
    std::memcpy(*h, lines.data(), lines.size());
    (*h)[lines.size()] = '\n';
    // Declared before the stream, so it runs after the stream is destroyed and the memory being
    // read outlives its reader.
    ScopeExit dispose([&] { DisposeHandle(h); });
    MemCmdIO io(nullptr);
    io.openInput(h, 0);
    // Puts the view where a "begin" line would have put it, which is why the text must start after
    // that line.
    io.stackPush(view);
    // Braced initialisers are evaluated from left to right, so the message is fetched after the
    // commands have run. It is copied into a string before the stream goes away.
    ReadResult result{io.processCommands(), io.errorMsg};
    return result;
  }

  // The view's block without its "begin" line.
  static std::string blockLines(const TorvaCameraView& view) {
    // Only the first line is cut. The "end" line stays, because the reader needs it to close the
    // view that readView pushed.
    const std::string text = stateText(view, true);
    return text.substr(text.find('\n') + 1);
  }

  CameraX* camera = nullptr;
};

TEST_F(CameraManagerTest, AViewIsWrittenInItsFormatAndReadsBackByteForByte) {
  // The fractions used here are exact in binary and have at most three decimals, so six-decimal
  // text loses nothing and the comparison after reading can be byte for byte.
  camera->setEye(Vector3(1.5, -2.25, 300));
  camera->setTarget(Vector3(0.125, 4, -5));
  camera->setDistance(301.75);
  camera->setTumbleLeftRight(-30.5);
  camera->setTumbleUpDown(12.25);
  camera->setRoll(7);
  camera->setOrthoWidth(123.5);
  camera->setLensType("#50");
  TorvaCameraView* current = cameras().GetCurrentView();
  // The name holds quotes and ends in a backslash. Each of them is written with a backslash in
  // front; otherwise the last one would swallow the closing quote and the name would run on into
  // the next line.
  TorvaCameraView* named = cameras().CreateView("say \"cheese\" \\");
  const std::string text = stateText(*named, true);
  // One space of indentation for the stream's root, one more inside.
  EXPECT_EQ(text,
            " begin TorvaCameraView\n\n"
            "  Name \"say \\\"cheese\\\" \\\\\"\n\n"
            "  Lens-type \"#50\"\n\n"
            "  Eye 1.500000 -2.250000 300.000000\n\n"
            "  Target 0.125000 4.000000 -5.000000\n\n"
            "  Distance 301.750000\n\n"
            "  Tumble-left-right -30.500000\n\n"
            "  Tumble-up-down 12.250000\n\n"
            "  Roll 7.000000\n\n"
            "  OrthoWidth 123.500000\n\n"
            " end TorvaCameraView\n\n");

  TorvaCameraView* read = nullptr;
  const ReadResult result = readView(blockLines(*named), &read);
  EXPECT_EQ(result.status, 0) << result.message;
  // Its "Name" line appended it after the views already there.
  ASSERT_EQ(cameras().GetViewCount(), 3);
  EXPECT_EQ(cameras().GetView(0), current);
  EXPECT_EQ(cameras().GetView(1), named);
  EXPECT_EQ(cameras().GetView(2), read);
  EXPECT_STREQ(read->name, "say \"cheese\" \\");
  EXPECT_EQ(stateText(*read, true), text);
  // The lens value is taken from a camera, never stored.
  EXPECT_EQ(named->lens, 50.0);
  EXPECT_EQ(read->lens, 0.0);
}

TEST_F(CameraManagerTest, NamesAndLensTypesOfEveryShapeReadBackWhole) {
  struct Row {
    std::string name, lensType;
  };
  // The third row fills the fields: 31 characters and the terminating zero are all the lens type
  // has room for. The last row is made only of characters that need escaping.
  const Row rows[] = {
      {"", ""},
      {"back\\slashes\\", "a \"quoted\" lens"},
      {std::string(255, 'n'), std::string(31, 't')},
      {"\"\\\"", "\\"},
  };
  for (const Row& row : rows) {
    TorvaCameraView* view = cameras().CreateView(row.name.c_str());
    // strcpy checks no bounds, so a row's lens type must not be longer than 31 characters.
    std::strcpy(view->lensType, row.lensType.c_str());
    TorvaCameraView* read = nullptr;
    const ReadResult result = readView(blockLines(*view), &read);
    EXPECT_EQ(result.status, 0) << result.message;
    EXPECT_EQ(read->name, row.name);
    EXPECT_EQ(read->lensType, row.lensType);
    EXPECT_EQ(stateText(*read, true), stateText(*view, true));
  }
}

TEST_F(CameraManagerTest, ABlockReadsIntoTheManagersListOnceWithOrWithoutAName) {
  TorvaCameraView* twice = nullptr;
  // The first "Name" line lists the view and the second only renames it. If each line added it,
  // the list would hold the same pointer twice and delete it twice.
  EXPECT_EQ(readView("Name \"a\"\nName \"b\"\nend TorvaCameraView\n", &twice).status, 0);
  TorvaCameraView* unnamed = nullptr;
  EXPECT_EQ(readView("Distance 5\nend TorvaCameraView\n", &unnamed).status, 0);
  // Listed once each (the list owns and deletes them), the nameless one as
  // made.
  ASSERT_EQ(cameras().GetViewCount(), 2);
  EXPECT_EQ(cameras().GetView(0), twice);
  EXPECT_STREQ(twice->name, "b");
  EXPECT_EQ(cameras().GetView(1), unnamed);
  EXPECT_STREQ(unnamed->name, "tempname");
  EXPECT_EQ(unnamed->distance, 5.0);
}

TEST_F(CameraManagerTest, BadLinesInAViewFailTheRead) {
  // C's own number parsing accepts "nan" and "inf", so these two need a refusal of their own,
  // unlike "x" or a missing number, which fail to parse. Each block starts with a name so that its
  // view has an owner before the bad line comes.
  const char* const cases[] = {
      "Name \"v\"\nend SceneX\n",    // another class's end
      "Name \"v\"\nEye 1 2\n",       // a vector cut short
      "Name \"v\"\nDistance nan\n",  // no place to put a camera
      "Name \"v\"\nRoll inf\n",      //
      "Name \"v\"\nTarget 1 x 3\n",  //
      "Name \"v\"\nOrthoWidth\n",    // the number missing at the end
  };
  for (const char* lines : cases) {
    const ReadResult result = readView(lines);
    EXPECT_NE(result.status, 0) << lines;
  }
  // Each view was listed by its name, so nothing was lost to a failure.
  EXPECT_EQ(cameras().GetViewCount(), static_cast<int>(std::size(cases)));
}

TEST_F(CameraManagerTest, ALensTypeLongerThanTheFieldKeepsItsFirst31Characters) {
  const std::string longType(40, 'L');
  TorvaCameraView* view = nullptr;
  const ReadResult result =
      readView("Name \"v\"\nLens-type \"" + longType + "\"\nDistance 8\nend TorvaCameraView\n", &view);
  EXPECT_EQ(result.status, 0) << result.message;
  // Building a string from the field stops at its terminator, so this also shows that the cut text
  // was closed after character 31: of 40 letters, nine are dropped.
  EXPECT_EQ(std::string(view->lensType), longType.substr(0, 31));
  // The whole token was read: the next line is read as its own.
  EXPECT_EQ(view->distance, 8.0);
}

TEST_F(CameraManagerTest, TheDefaultPixelAspectOfCommonFrameSizes) {
  struct Row {
    int width, height;
    double aspect, answer;
  };
  // A size is looked up only when the aspect passed in is exactly 1.0; any other value comes back
  // unchanged, so 1440 x 1080 gives 1.33 at 1.0 but 1.0001 at 1.0001. Sizes must match exactly:
  // 720 x 487 and the turned 480 x 720 stay at 1.0.
  const Row rows[] = {
      {720, 480, 1.0, 0.9},    {720, 486, 1.0, 0.9},         {720, 534, 1.0, 0.9},   {720, 576, 1.0, 1.07},
      {1440, 1080, 1.0, 1.33}, {960, 720, 1.0, 1.33},        {1280, 1080, 1.0, 1.5}, {1440, 1024, 1.0, 1.9},
      {720, 487, 1.0, 1.0},    {480, 720, 1.0, 1.0},         {1920, 1080, 1.0, 1.0}, {720, 486, 1.2, 1.2},
      {640, 480, 0.5, 0.5},    {1440, 1080, 1.0001, 1.0001},
  };
  for (const Row& r : rows)
    EXPECT_EQ(TorvaCameraManager::GetDefaultPixelAspectFromSize(r.width, r.height, r.aspect), r.answer)
        << r.width << " x " << r.height << " at " << r.aspect;
}

TEST_F(CameraManagerTest, CameraMovesRecordTheirUndoStepsAndUpdateTheCurrentView) {
  struct Row {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing;
    // whatever a move needs comes in through the two parameters.
    void (*move)(TorvaCameraManager&, TorvaCameraView* named);
    int steps;
    bool moves;
  };
  // From 9 on, a position stands for the view at index position - 9, so 10 is the named view at
  // index 1 and 11 is past the end. Applying a named view records a step by itself and the undo
  // flag adds another: two steps with it, one without. The flag's step is recorded even where
  // nothing moves, as for positions 9 and 11 and lens 7.
  const Row rows[] = {
      {"position 4 without undo", [](TorvaCameraManager& m, TorvaCameraView*) { m.SetCameraPos(4, false); }, 0, true},
      {"position 4 with undo", [](TorvaCameraManager& m, TorvaCameraView*) { m.SetCameraPos(4, true); }, 1, true},
      // View 0 is the current view, not a named one.
      {"position 9", [](TorvaCameraManager& m, TorvaCameraView*) { m.SetCameraPos(9, true); }, 1, false},
      {"position 10", [](TorvaCameraManager& m, TorvaCameraView*) { m.SetCameraPos(10, true); }, 2, true},
      {"position 10 without undo", [](TorvaCameraManager& m, TorvaCameraView*) { m.SetCameraPos(10, false); }, 1, true},
      {"position 11, past the views", [](TorvaCameraManager& m, TorvaCameraView*) { m.SetCameraPos(11, true); }, 1,
       false},
      {"position -1", [](TorvaCameraManager& m, TorvaCameraView*) { m.SetCameraPos(-1, false); }, 0, false},
      {"lens 5", [](TorvaCameraManager& m, TorvaCameraView*) { m.SetCameraLens(5, true); }, 1, true},
      {"lens 7", [](TorvaCameraManager& m, TorvaCameraView*) { m.SetCameraLens(7, true); }, 1, false},
      {"lens 35 mm", [](TorvaCameraManager& m, TorvaCameraView*) { m.SetCameraLensMM(35, false); }, 0, true},
      {"fit all", [](TorvaCameraManager& m, TorvaCameraView*) { m.SetCameraFitAll(true); }, 1, true},
      {"fit selected", [](TorvaCameraManager& m, TorvaCameraView*) { m.SetCameraFitSelected(); }, 1, true},
      {"state", [](TorvaCameraManager& m, TorvaCameraView* v) { m.SetCameraState(v, false); }, 1, true},
  };
  // Away from the origin and selected, so that both kinds of fit have something to frame and
  // really move the camera.
  builtPrimitive(scene, "ball", ObjectP::kSphere, 40)->localTransform().setTranslation(Vector3(200, 50, 0));
  scene.select(scene.object("ball"));
  for (const Row& row : rows) {
    // Removing the views of the row before puts this row's named view at index 1 again, where
    // position 10 looks for it. The undo list is emptied last, so the count covers the move alone.
    cameras().ClearScene();
    camera->reset();
    camera->setCameraMode(Camera::ORBIT);
    VeskUndoClear(&scene);
    // A named view somewhere else, with another lens.
    TorvaCameraView* named = cameras().CreateView("elsewhere");
    named->eye = Vector3(1, 2, 3);
    named->target = Vector3(4, 5, 6);
    std::strcpy(named->lensType, "#24");
    const std::string before = state(*camera);
    row.move(cameras(), named);
    EXPECT_EQ(undoSteps(), row.steps) << row.what;
    EXPECT_EQ(state(*camera) != before, row.moves) << row.what;
    // The current view follows the camera.
    EXPECT_EQ(placement(*cameras().GetCurrentView()), placement(*camera)) << row.what;
  }
}

TEST_F(CameraManagerTest, ANamedViewAppliedIsUndoneToWhereTheCameraWas) {
  camera->setLensType("2");
  camera->setEye(Vector3(10, 20, 30));
  const std::string before = state(*camera);
  // Makes the current view at index 0, so the named view below gets index 1 and answers to
  // position 10.
  cameras().GetCurrentView();
  TorvaCameraView* named = cameras().CreateView("close");
  named->eye = Vector3(-7, 8, 9);
  named->distance = 12;
  std::strcpy(named->lensType, "#70");
  cameras().SetCameraPos(10, true);
  EXPECT_EQ(camera->getEye(), Vector3(-7, 8, 9));
  EXPECT_EQ(camera->getLens(), 70.0);
  EXPECT_EQ(lensType(*camera), "#70");
  // Position 10 with the undo flag records two steps, yet undoing one of them has to bring the
  // camera back already.
  EXPECT_NE(VeskUndo(&scene), kVeskUndoNothing);
  // The camera's assignment, which undo uses, leaves the lens type alone.
  auto withoutLensType = [](std::string text) {
    return text.erase(text.find(" lens-type"), text.find(" projection") - text.find(" lens-type"));
  };
  EXPECT_EQ(withoutLensType(state(*camera)), withoutLensType(before));
}

TEST_F(CameraManagerTest, LensesInMillimetresAreWrittenWithAHash) {
  cameras().SetCameraLensMM(50, false);
  EXPECT_EQ(lensType(*camera), "#50");
  EXPECT_EQ(cameras().GetCameraLensMM(), 50.0);
  EXPECT_STREQ(cameras().GetCurrentView()->lensType, "#50");
  // Numbers from the lens menu are stored as a bare digit and stand for fixed lengths, here 12 mm
  // for lens 1. The hash keeps a lens of 1 mm apart from menu entry 1.
  cameras().SetCameraLens(1, false);
  EXPECT_EQ(lensType(*camera), "1");
  EXPECT_EQ(cameras().GetCameraLensMM(), 12.0);
}

TEST_F(CameraManagerTest, FitsFrameAllOrTheSelectedObjectsWithATenthMore) {
  builtPrimitive(scene, "left", ObjectP::kSphere, 20)->localTransform().setTranslation(Vector3(-300, 0, 0));
  builtPrimitive(scene, "right", ObjectP::kSphere, 20)->localTransform().setTranslation(Vector3(300, 100, 0));
  scene.select(scene.object("right"));
  camera->setCameraMode(Camera::ORBIT);
  // A twin camera that is not viewed, fitted directly.
  auto* twin = new CameraX(&scene, "twin");
  twin->setCameraMode(Camera::ORBIT);
  cameras().SetCameraFitAll(false);
  twin->fitAll(0.1);
  EXPECT_EQ(placement(*camera), placement(*twin));
  cameras().SetCameraFitSelected();
  twin->fitSelected(0.1);
  EXPECT_EQ(placement(*camera), placement(*twin));
  // Shows that only the selection was framed: the two spheres lie at -300 and 300, so a fit of
  // both would centre on x = 0.
  EXPECT_NEAR(camera->getTarget().x, 300.0, 1e-6);
}

TEST_F(CameraManagerTest, TheViewsMenuListsNamedViewsBetweenDividers) {
  platform::HeadlessScreen screen{320, 240};
  qrStringTable table;
  // Entry i has string number 71 + i. The blank entry only keeps the later ones in place, since
  // number 80 is not added to the table.
  const char* const texts[] = {"Front", "High Right", "High Left", "Low Right", "Low Left",    "Right",
                               "Left",  "Top",        "Fit All",   "",          "Save View..."};
  // Number 80 is left out of the table: its item has no text.
  for (long id = 71; id <= 81; ++id)
    if (id != 80) table.AddStringToTable(id, const_cast<char*>(texts[id - 71]));
  SetAppStringTable(&table);
  // The table is a local installed for the whole application. Being declared after it, this guard
  // runs first on every way out and no pointer to a dead table remains.
  ScopeExit uninstall([] { SetAppStringTable(nullptr); });
  qrRect none(0, 0, 0, 0);
  qrMenu menu(none, nullptr, 0, false, false, true);
  // Flattens the menu into one string: "text=id" for an item, "-" for a divider and "|" after
  // each, so order, ids and dividers are checked together.
  auto items = [&menu] {
    std::string out;
    for (long i = 0; i < menu.ItemCount(); ++i) {
      char text[qrMenu::kItemTextSize];
      menu.GetItemTextByIndex(i, text);
      const long id = menu.GetMenuInfoByIndex(i)->id;
      out += id == qrMenu::kDividerID ? std::string("-") : std::string(text) + "=" + std::to_string(id);
      out += "|";
    }
    return out;
  };
  // Each id is the string number plus 10441: 71 gives 10512 and 81 gives 10522. Named views follow
  // at 10523 plus their index, so "Wide" at index 1 is 10524.
  const std::string positions =
      "Front=10512|High Right=10513|High Left=10514|Low Right=10515|Low Left=10516|Right=10517|Left=10518|"
      "Top=10519|";
  const std::string commands = "-|Fit All=10520|=10521|Save View...=10522|";
  // Loading must empty the menu first, or this item would show up in front of "Front".
  menu.AddMenuItem("stale", 1);
  cameras().LoadViewMenu(&menu);
  EXPECT_EQ(items(), positions + commands);
  // The current view alone must not open a section of named views: no item for it and no second
  // divider.
  cameras().GetCurrentView();
  cameras().LoadViewMenu(&menu);
  EXPECT_EQ(items(), positions + commands);
  cameras().CreateView("Wide");
  cameras().CreateView("Close up");
  cameras().LoadViewMenu(&menu);
  EXPECT_EQ(items(), positions + "-|Wide=10524|Close up=10525|" + commands);
}

TEST_F(CameraManagerTest, NamedViewsAreFoundAndDeletedButTheCurrentViewStays) {
  // A named view made first finds the current view already at index 0.
  TorvaCameraView* a = cameras().CreateView("a");
  ASSERT_EQ(cameras().GetViewCount(), 2);
  EXPECT_STREQ(cameras().GetView(0)->name, TorvaCameraManager::kCurrentViewName);
  EXPECT_EQ(cameras().GetView(1), a);
  TorvaCameraView* b = cameras().CreateView("b");
  // Names need not be unique. Finding and deleting both take the first match, so after one
  // deletion the second "a" is still there.
  TorvaCameraView* a2 = cameras().CreateView("a");
  EXPECT_EQ(cameras().GetNamedView("a"), a);
  EXPECT_EQ(cameras().GetNamedView(TorvaCameraManager::kCurrentViewName), cameras().GetView(0));
  EXPECT_EQ(cameras().GetNamedView("zzz"), nullptr);
  cameras().DeleteNamedView("a");
  cameras().DeleteNamedView("zzz");
  cameras().DeleteNamedView(TorvaCameraManager::kCurrentViewName);
  ASSERT_EQ(cameras().GetViewCount(), 3);
  EXPECT_EQ(cameras().GetView(1), b);
  EXPECT_EQ(cameras().GetView(2), a2);
  // Clearing the scene deletes every view; the next current view is new.
  cameras().ClearScene();
  EXPECT_EQ(cameras().GetViewCount(), 0);
  EXPECT_STREQ(cameras().GetCurrentView()->name, TorvaCameraManager::kCurrentViewName);
  EXPECT_EQ(cameras().GetViewCount(), 1);
}

TEST_F(CameraManagerTest, PushAndPopCarryTheCameraThroughAHoldingScene) {
  camera->setLensType("#135");
  camera->setLens(135);
  camera->setEye(Vector3(3, 4, 5));
  camera->setRoll(15);
  const std::string before = state(*camera);
  SceneX holding("holding");
  EXPECT_TRUE(cameras().PushState(&holding));
  auto* held = dynamic_cast<Camera*>(holding.camera("dflt_cam"));
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(state(*held), before);
  // The host's camera takes over, then the scene's own comes back whole.
  cameras().SetCameraLens(6, false);
  cameras().SetCameraPos(2, false);
  // Makes sure that the two calls above changed the camera; otherwise the restore below would pass
  // without doing anything.
  ASSERT_NE(state(*camera), before);
  EXPECT_TRUE(cameras().PopState(&holding));
  EXPECT_EQ(state(*camera), before);
  // A second push reuses the holding camera.
  EXPECT_TRUE(cameras().PushState(&holding));
  EXPECT_EQ(holding.cameraCount(), 1);

  // Without a holding scene there is nothing to do; a holding scene without
  // the camera gives nothing back.
  EXPECT_TRUE(cameras().PushState(nullptr));
  EXPECT_TRUE(cameras().PopState(nullptr));
  SceneX empty("empty");
  cameras().SetCameraPos(3, false);
  const std::string moved = state(*camera);
  EXPECT_FALSE(cameras().PopState(&empty));
  EXPECT_EQ(state(*camera), moved);
  // Nor does a holding scene whose member of that name is no camera.
  object("dflt_cam", &empty);
  EXPECT_FALSE(cameras().PushState(&empty));
  EXPECT_FALSE(cameras().PopState(&empty));
  EXPECT_EQ(empty.cameraCount(), 0);
  EXPECT_EQ(state(*camera), moved);
}

TEST_F(CameraManagerTest, WithoutACameraNothingMoves) {
  scene.deleteMember(camera);
  camera = nullptr;
  TorvaCameraManager& m = cameras();
  EXPECT_EQ(m.GetSceneCamera(), nullptr);
  SceneX holding("holding");
  EXPECT_FALSE(m.PushState(&holding));
  EXPECT_FALSE(m.PopState(&holding));
  // With a camera in the scene the same call answers true, so the missing camera is noticed before
  // the missing holding scene.
  EXPECT_FALSE(m.PushState(nullptr));
  EXPECT_FALSE(m.GetCameraState(m.GetCurrentView()));
  EXPECT_EQ(m.GetCameraLensMM(), 0.0);
  // Views can be made without a camera. This one sits at index 1, so position 10 below does find a
  // view and it is the missing camera that stops the move, before an undo step is recorded.
  TorvaCameraView* named = m.CreateView("n");
  m.SetCameraPos(10, true);
  m.SetCameraPos(0, true);
  m.SetCameraLens(2, true);
  m.SetCameraLensMM(50, true);
  m.SetCameraFitAll(true);
  m.SetCameraFitSelected();
  m.SetCameraState(named, true);
  EXPECT_EQ(undoSteps(), 0);
  EXPECT_EQ(holding.cameraCount(), 0);
}

TEST_F(CameraManagerTest, TheViewedCameraIsTheSetUpWindowsWhenItHasOne) {
  auto* other = new CameraX(&scene, "other");
  EXPECT_EQ(cameras().GetSceneCamera(), camera);
  FakeSetUpWindow window;
  app.optionsWindow = &window;
  // A window that answers null does not hide the scene's camera; the manager falls back to it.
  EXPECT_EQ(cameras().GetSceneCamera(), camera);
  window.camera = other;
  EXPECT_EQ(cameras().GetSceneCamera(), other);
  const std::string untouched = state(*camera);
  cameras().SetCameraLensMM(85, false);
  EXPECT_EQ(lensType(*other), "#85");
  EXPECT_EQ(state(*camera), untouched);
}

TEST_F(CameraManagerTest, TheSetUpWindowsCameraTabIsKeptInStep) {
  FakeSetUpWindow window;
  app.optionsWindow = &window;
  cameras().SceneInit();
  TorvaCameraView* named = cameras().CreateView("n");
  std::strcpy(named->lensType, "#28");
  cameras().SetCameraState(named, false);
  Color colour(0.25f, 0.5f, 1.0f);
  cameras().SetBackgroundColor(colour);
  cameras().CreateView("m");
  cameras().ClearScene();
  // Four entries for six calls: making the views "n" and "m" tells the window nothing.
  EXPECT_EQ(window.log,
            (std::vector<std::string>{"reset", "lens #28", "background 0.250000 0.500000 1.000000", "reset"}));
  app.optionsWindow = nullptr;
  cameras().SetBackgroundColor(colour);  // no window: nothing to tell
}

TEST_F(CameraManagerTest, StandardCamerasTakeTheAspectOfTheRenderSizeOrTheViewer) {
  auto* profile = new CameraX(&scene, "profile_cam");
  auto* lighting = new CameraX(&scene, "lighting_cam");
  auto* other = new CameraX(&scene, "other_cam");
  lighting->setAspectRatio(3.0);
  other->setAspectRatio(3.0);
  FakeSetUpWindow window;
  struct Row {
    const char* what;
    bool withWindow, inUse, hasViewer;
    long viewerWidth, viewerHeight;
    int width, height;
    double aspect;
  };
  // The viewer's size counts first, but only if the window is the viewer in use, reports a size
  // and has an area: 300 / 150 gives 2.0. Otherwise the render size decides, 720 / 486, and when
  // either of its sides is zero the aspect is 1.0.
  const Row rows[] = {
      {"render size", false, false, false, 0, 0, 640, 480, 640.0 / 480.0},
      {"no size", false, false, false, 0, 0, 0, 0, 1.0},
      {"no height", false, false, false, 0, 0, 640, 0, 1.0},
      {"viewer", true, true, true, 300, 150, 640, 480, 2.0},
      {"viewer without render size", true, true, true, 300, 400, 0, 0, 0.75},
      {"window without viewer", true, true, false, 300, 150, 720, 486, 720.0 / 486.0},
      {"viewer without an area", true, true, true, 300, 0, 720, 486, 720.0 / 486.0},
      // The plug-in's window between editing runs is no viewer in use.
      {"window out of use", true, false, true, 300, 150, 720, 486, 720.0 / 486.0},
  };
  for (const Row& row : rows) {
    app.optionsWindow = row.withWindow ? &window : nullptr;
    app.currentViewer = row.inUse ? &window : nullptr;
    window.hasViewer = row.hasViewer;
    window.width = row.viewerWidth;
    window.height = row.viewerHeight;
    // Values that no row expects, and a displaced lighting camera, so each row has to write its
    // results itself and cannot pass on those of the row before.
    camera->setAspectRatio(5.0);
    profile->setAspectRatio(5.0);
    lighting->setEye(Vector3(1, 1, 1));
    cameras().SetAspectRatio(row.width, row.height);
    EXPECT_DOUBLE_EQ(camera->getAspectRatio(), row.aspect) << row.what;
    EXPECT_DOUBLE_EQ(profile->getAspectRatio(), row.aspect) << row.what;
    // The lighting camera is placed instead.
    EXPECT_EQ(lighting->getAspectRatio(), 3.0) << row.what;
    EXPECT_EQ(lighting->getEye(), Vector3(0, 0, 9)) << row.what;
    EXPECT_EQ(lensType(*lighting), "4") << row.what;
    EXPECT_EQ(lighting->getLens(), 85.0) << row.what;
    EXPECT_EQ(other->getAspectRatio(), 3.0) << row.what;
  }
}

}  // namespace
