/*
 * Drives the dialogs of qrFileSpec, the type list of CreateOpenHandle and qrFile against real
 * files in a temporary folder. The queued tests hand over a FileDialogAnswer and then call a
 * Choose method, which takes the answer in place of a user; the answer's look callback copies out
 * what the dialog shows. The long list and pop-up tests instead put keys and clicks on the
 * headless screen before the dialog opens. Answers and remembered folders live outside the
 * fixture, so they must be set up before the call that uses them.
 */
#include "ui/toolkit/qrFileSpec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/TrackAllocation.h"
#include "platform/files/FileDialog.h"
#include "platform/memory/MemoryManager.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/MenuBar.h"
#include "platform/toolbox/Windows.h"
#include "ui/toolkit/qrFileKinds.h"
#include "platform/resources/DeliverableResources.h"
#include "platform/toolbox/HeadlessScreen.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestPaths.h"

using platform::FileDialog;
using platform::FileDialogAnswer;

namespace {

const std::string kResources = std::string(HALVOREN_FIXTURES) + "/../../resources";

// A folder of files with the names the filters judge, on a fresh screen.
struct FileDialogTest : ::testing::Test {
  // Members are initialised before this body, so folder already has its path. Files of an earlier
  // run go first, since the tests compare whole listings. Seven files and sub remain, the eight
  // entries that the show-all test counts.
  FileDialogTest() {
    SetDeliverableResourceFolder(kResources);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/sub");
    // The extensions differ in case so that PHOTO.JPG must still count as eJPEG. The content is a
    // bare x, so only the name can tell the kind.
    for (const char* n : {"PHOTO.JPG", "scene.qra", "part.DXF", "model.lwo", "notes.txt", "wood.psd", "logo.ai"})
      std::ofstream(folder + "/" + n) << "x";
  }
  ~FileDialogTest() override {
    // An answer left behind by a failed test would otherwise be taken by the first dialog of the
    // next one.
    platform::clearFileDialogAnswers();
    SetDeliverableResourceFolder("");
  }
  std::string path(const char* name) const { return folder + "/" + name; }

  platform::HeadlessScreen screen{800, 600};
  const std::string folder = std::string(HALVOREN_TEST_TMP) + "/file-dialog";
};

char* c(const char* s) { return const_cast<char*>(s); }

// The values the export dialog takes and hands back.
struct ExportValues {
  // The export call reads its start values from these members and writes its results back into
  // them, so a test compares the same object before and after run.
  qrFileSpec::eExportTypes format = qrFileSpec::eExportQRO;
  qrFileSpec::eExportObjects objects = qrFileSpec::eExportSelected;
  qrFileSpec::eExportQuality quality = qrFileSpec::eQualityDraft;
  bool option = false;
  float scale = 1;

  bool run(qrFileSpec& spec, const char* prompt, bool otherLayout = false) {
    return spec.ChooseExportFileSave(c(prompt), format, objects, quality, option, scale, otherLayout);
  }
};

TEST_F(FileDialogTest, OpenListsByKindAndReturnsTheRecordAndRemembersTheFolder) {
  std::vector<std::string> listed;
  FileDialogAnswer a;
  a.path = path("PHOTO.JPG");
  a.look = [&](FileDialog& d) { listed = d.listed(); };
  platform::queueFileDialogAnswer(a);
  qrFileSpec spec;
  qrFileSpec::eFileTypes kinds[] = {qrFileSpec::eJPEG, qrFileSpec::eProject};
  ASSERT_TRUE(spec.ChooseFileOpen(2, kinds, c("Open a picture"), nullptr, nullptr));
  // Folders are listed whatever the kinds are. Of the seven files only the two that match eJPEG or
  // eProject remain.
  EXPECT_EQ(listed, (std::vector<std::string>{"sub/", "PHOTO.JPG", "scene.qra"}));
  EXPECT_STREQ(spec.GetFileNameOnly(), "PHOTO.JPG");
  EXPECT_STREQ(spec.GetFullPath(), "PHOTO.JPG");
  EXPECT_EQ(spec.GetPath(), path("PHOTO.JPG"));
  // Folders are remembered under a dialog number. In these tests 2 is the open dialog, 3 the save
  // dialog, 4 the export dialog and 6 the locate dialog.
  EXPECT_EQ(platform::fileDialogFolder(2), folder);
  EXPECT_EQ(platform::fileDialogFolder(3), "") << "each dialog keeps its own folder";
}

TEST_F(FileDialogTest, ShowAllListsEveryFileAndCancelAnswersFalse) {
  std::vector<std::string> listed;
  FileDialogAnswer a;
  a.cancel = true;
  a.path = path("x");
  // The click on item 1 lifts the kind filter: seven files and sub/ are listed although only eJPEG
  // was asked for.
  a.customClicks = {1};
  a.look = [&](FileDialog& d) { listed = d.listed(); };
  platform::queueFileDialogAnswer(a);
  qrFileSpec spec;
  qrFileSpec::eFileTypes kinds[] = {qrFileSpec::eJPEG};
  EXPECT_FALSE(spec.ChooseFileOpen(1, kinds, c(""), nullptr, nullptr));
  EXPECT_EQ(listed.size(), 8u);
  EXPECT_STREQ(spec.GetFileNameOnly(), "");
}

TEST_F(FileDialogTest, CompositeBoxStartsFromTheCallerAndComesBack) {
  FileDialogAnswer a;
  a.path = path("scene.qra");
  a.customClicks = {1};
  platform::queueFileDialogAnswer(a);
  qrFileSpec spec;
  qrFileSpec::eFileTypes kinds[] = {qrFileSpec::eProject};
  // Starting from true makes the click decisive: it turns the box to false. A dialog that ignored
  // the caller's value and began with false would bring back true.
  bool composite = true;
  ASSERT_TRUE(spec.ChooseFileOpenWithComposite(1, kinds, c(""), nullptr, nullptr, &composite));
  EXPECT_FALSE(composite);
}

TEST_F(FileDialogTest, SaveWithSeveralKindsReturnsTheChosenKindAndIndex) {
  std::string first;
  FileDialogAnswer a;
  a.path = path("render.pict");
  // The format is a place in the kinds array, counted from 0, so 1 means ePICT.
  a.format = 1;
  a.look = [&](FileDialog& d) { first = d.name(); };
  platform::queueFileDialogAnswer(a);
  qrFileSpec spec;
  qrFileSpec::eFileTypes kinds[] = {qrFileSpec::eQuickTimeMovie, qrFileSpec::ePICT, qrFileSpec::eTarga};
  qrFileSpec::eFileTypes chosen = qrFileSpec::eOtherFile;
  int index = 0;
  ASSERT_TRUE(spec.ChooseFileSave(3, kinds, c("Save the animation"), c("Untitled"), &chosen, &index));
  EXPECT_EQ(chosen, qrFileSpec::ePICT);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(first, "render.pict");
  EXPECT_EQ(spec.GetPath(), path("render.pict"));

  // With a single kind no format has to be picked: the answer says -1 and the kind still comes
  // back, replacing the ePICT of the first call. The index pointer may be null.
  platform::queueFileDialogAnswer(FileDialogAnswer{false, path("lib"), -1, {}, {}, {}, nullptr});
  qrFileSpec::eFileTypes single[] = {qrFileSpec::eMaterialLibrary};
  ASSERT_TRUE(spec.ChooseFileSave(1, single, c(""), c("Metals"), &chosen, nullptr));
  EXPECT_EQ(chosen, qrFileSpec::eMaterialLibrary);
}

// Every file dialog says in its title bar what it is for: the caller's
// title, else its kind's own.
TEST_F(FileDialogTest, EachDialogHasATitle) {
  std::vector<std::string> titles;
  auto titleOf = [&](FileDialog& d) {
    Str255 t;
    GetWTitle(GetDialogWindow(d.dialog()), t);
    // A Str255 keeps its length in byte 0 and its text from byte 1 on, with no closing zero to
    // rely on.
    titles.emplace_back(reinterpret_cast<const char*>(t) + 1, t[0]);
  };
  for (int i = 0; i < 4; ++i) {
    FileDialogAnswer a;
    a.cancel = true;
    a.look = titleOf;
    platform::queueFileDialogAnswer(a);
  }
  qrFileSpec spec;
  qrFileSpec::eFileTypes project[] = {qrFileSpec::eProject};
  qrFileSpec::eFileTypes movie[] = {qrFileSpec::eQuickTimeMovie, qrFileSpec::ePICT, qrFileSpec::eTarga};
  qrFileSpec::eFileTypes kind = qrFileSpec::eProject;
  EXPECT_FALSE(spec.ChooseFileSave(1, project, c("Save the project"), c("Untitled"), &kind, nullptr));
  EXPECT_FALSE(spec.ChooseFileSave(3, movie, c("Save the animation"), c("Untitled"), &kind, nullptr));
  EXPECT_FALSE(spec.ChooseFileOpen(1, project, c("Open a project"), nullptr, nullptr));
  ExportValues values;
  EXPECT_FALSE(values.run(spec, "Export"));
  EXPECT_EQ(titles, (std::vector<std::string>{"Save", "Save", "Open File", "Export Object(s)"}));
}

TEST_F(FileDialogTest, ExportShowsOptionsByFormatAndReadsTheScale) {
  std::vector<bool> visibleAtStart, visibleAfter;
  std::string scaleText;
  FileDialogAnswer a;
  a.path = path("out.c4d");
  a.format = 5;  // the menu order 0, 3, 6, 5, 1, 2, 4: Cinema 4D
  // The clicks lead away from the start values: selected becomes all, draft becomes full and the
  // option goes on. A lost click would leave the old value and fail below.
  a.customClicks = {3, 5, 7};
  a.customTexts = {{6, "75"}};
  a.look = [&](FileDialog& d) {
    for (int16_t i = 4; i <= 7; ++i) visibleAfter.push_back(d.visible(i));
  };
  platform::queueFileDialogAnswer(a);
  qrFileSpec spec;
  ExportValues v;
  v.scale = 1.5f;
  ASSERT_TRUE(v.run(spec, "Export"));
  EXPECT_EQ(visibleAfter, (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(v.format, qrFileSpec::eExportC4D);
  EXPECT_EQ(v.objects, qrFileSpec::eExportAll);
  EXPECT_EQ(v.quality, qrFileSpec::eQualityFull);
  EXPECT_TRUE(v.option);
  EXPECT_FLOAT_EQ(v.scale, 0.75f);

  // The own format hides quality, scale and option; the scale shows as a percentage.
  FileDialogAnswer b;
  b.cancel = true;
  b.look = [&](FileDialog& d) {
    for (int16_t i = 4; i <= 7; ++i) visibleAtStart.push_back(d.visible(i));
    // The hidden scale field is filled all the same, from the caller's value: 1.5 * 100, written
    // with two decimals.
    scaleText = d.text(6);
  };
  platform::queueFileDialogAnswer(b);
  ExportValues own;
  own.scale = 1.5f;
  EXPECT_FALSE(own.run(spec, "Export", true));
  EXPECT_EQ(visibleAtStart, (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(scaleText, "150.00");
}

TEST_F(FileDialogTest, ImportJudgesTheSelectedFileAndAsksAgainWhenNoFormatIsKnown) {
  int16_t entry = 0;
  FileDialogAnswer a;
  a.path = path("part.DXF");
  a.format = 1;  // All files
  a.look = [&](FileDialog& d) { entry = d.value(1); };
  platform::queueFileDialogAnswer(a);
  qrFileSpec spec;
  qrFileSpec::eExportTypes format = qrFileSpec::eExportQRO;
  float scale = 1;
  bool option = false;
  ASSERT_TRUE(spec.ChooseImportFileOpen(c("Import"), format, scale, option));
  EXPECT_EQ(entry, 8);
  // The format began as eExportQRO and the pop-up stood on All files, so eExportDXF comes from the
  // selected file's name.
  EXPECT_EQ(format, qrFileSpec::eExportDXF);

  // A file no format claims: the alert (answered with Return) and a second run.
  FileDialogAnswer unknown;
  // Both answers and the key must be in place before the call, because one call uses them all: the
  // first answer, Return for the alert, then the second answer. Without the key the alert would
  // wait for input.
  unknown.path = path("notes.txt");
  unknown.format = 0;
  platform::queueFileDialogAnswer(unknown);
  FileDialogAnswer second;
  second.path = path("model.lwo");
  second.format = 0;
  platform::queueFileDialogAnswer(second);
  screen.typeKey(platform::HostKey::Return);
  format = qrFileSpec::eExportAllAcceptable;
  ASSERT_TRUE(spec.ChooseImportFileOpen(c("Import"), format, scale, option));
  EXPECT_EQ(format, qrFileSpec::eExportLWO);
  // An empty queue shows that the dialog ran twice; a single run would leave the second answer
  // behind.
  EXPECT_EQ(platform::pendingFileDialogAnswers(), 0u);
  EXPECT_EQ(spec.GetPath(), path("model.lwo"));
}

TEST_F(FileDialogTest, ArtworkOptionsTieTheSecondToTheFirst) {
  FileDialogAnswer a;
  a.path = path("logo.ai");
  // This is the only click, yet the first option comes back on as well: turning on the second
  // brings the first with it.
  a.customClicks = {2};
  platform::queueFileDialogAnswer(a);
  qrFileSpec spec;
  bool o1 = false, o2 = false, o3 = false, o4 = false, o5 = false;
  ASSERT_TRUE(spec.ChooseAIFileOpen(c(""), false, true, &o1, &o2, &o3, &o4, &o5, false, nullptr));
  EXPECT_TRUE(o1);
  EXPECT_TRUE(o2);
  EXPECT_TRUE(o5);
}

TEST_F(FileDialogTest, LocateHandsBackTheBoxAlsoOnCancel) {
  std::vector<std::string> listed;
  FileDialogAnswer a;
  a.cancel = true;
  a.customClicks = {1};
  a.look = [&](FileDialog& d) { listed = d.listed(); };
  platform::setFileDialogFolder(6, folder);
  platform::queueFileDialogAnswer(a);
  qrFileSpec spec;
  bool stop = false;
  // With no kinds passed, the locate dialog lists PHOTO.JPG and wood.psd but not logo.ai or
  // scene.qra. The box is written to stop even though the call returns false.
  EXPECT_FALSE(spec.LocateFileOpen(0, nullptr, c("Please locate image: wood"), stop));
  EXPECT_TRUE(stop);
  EXPECT_EQ(listed, (std::vector<std::string>{"sub/", "PHOTO.JPG", "wood.psd"}));
}

TEST_F(FileDialogTest, AChoiceThatIsNotThereFails) {
  // The answer is accepted, not cancelled, so the false comes from the absent file. A save does
  // take a new name, as render.pict shows above.
  platform::queueFileDialogAnswer(FileDialogAnswer{false, path("missing.jpg"), -1, {}, {}, {}, nullptr});
  qrFileSpec spec;
  qrFileSpec::eFileTypes kinds[] = {qrFileSpec::eJPEG};
  EXPECT_FALSE(spec.ChooseFileOpen(1, kinds, c(""), nullptr, nullptr));
}

TEST_F(FileDialogTest, ScreenshotOfTheExportDialog) {
  bool matched = false;
  FileDialogAnswer a;
  a.cancel = true;
  a.path = path("x");
  a.format = 5;
  platform::setFileDialogFolder(4, folder);
  a.look = [&](FileDialog& d) {
    // The folder's path differs from one checkout to the next.
    SetDialogItemText(d.dialog(), 4, "/home/someone/Documents/file-dialog");
    DrawDialog(d.dialog());
    // The comparison has to happen here, while the dialog is on the screen. matched starts as
    // false, so a callback that is not reached fails the test.
    matched = halvoren_test::matchesReferenceImage("toolkit", "file-dialog-export", screen.screen());
  };
  platform::queueFileDialogAnswer(a);
  qrFileSpec spec;
  ExportValues().run(spec, "Export the selected objects");
  EXPECT_TRUE(matched);
}

TEST_F(FileDialogTest, FilesWithoutATypeAreJudgedByTheirContent) {
  const unsigned char jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10};
  // Binary mode keeps the bytes as they are. The temporary stream closes the file at the end of
  // the statement, before the dialog looks at it.
  std::ofstream(path("photo"), std::ios::binary).write(reinterpret_cast<const char*>(jpeg), sizeof jpeg);
  std::ofstream(path("drawing")) << "%PDF-1.4\n";
  std::vector<std::string> listed;
  FileDialogAnswer a;
  a.path = path("photo");
  a.look = [&](FileDialog& d) { listed = d.listed(); };
  platform::queueFileDialogAnswer(a);
  qrFileSpec spec;
  qrFileSpec::eFileTypes kinds[] = {qrFileSpec::eJPEG};
  ASSERT_TRUE(spec.ChooseFileOpen(1, kinds, c(""), nullptr, nullptr));
  EXPECT_EQ(listed, (std::vector<std::string>{"sub/", "PHOTO.JPG", "photo"}));

  FileDialogAnswer art;
  art.cancel = true;
  art.look = [&](FileDialog& d) { listed = d.listed(); };
  platform::queueFileDialogAnswer(art);
  bool o1 = false, o2 = false, o3 = false, o4 = false, o5 = false;
  spec.ChooseAIFileOpen(c(""), false, false, &o1, &o2, &o3, &o4, &o5, false, nullptr);
  // The PDF header makes drawing count as artwork, while photo, which has no extension either,
  // stays out.
  EXPECT_EQ(listed, (std::vector<std::string>{"sub/", "drawing", "logo.ai"}));
}

TEST(CreateOpenHandle, HoldsTheCreatorCountAndTypeCodes) {
  qrFileSpec::eFileTypes kinds[] = {qrFileSpec::eJPEG, qrFileSpec::eTarga, qrFileSpec::eProject};
  EXPECT_EQ(CreateOpenHandle(qrFileKinds::code("HVN "), 0, kinds), nullptr);
  EXPECT_EQ(CreateOpenHandle(qrFileKinds::code("HVN "), -1, kinds), nullptr);
  Handle list = CreateOpenHandle(qrFileKinds::code("HVN "), 3, kinds);
  ASSERT_NE(list, nullptr);
  // Three codes of 4 bytes and a fixed 12 make 24. The codes start at byte 8 and end at 20, so 4
  // bytes lie behind them.
  EXPECT_EQ(GetHandleSize(list), 3 * 4 + 12);
  OSType creator = 0, types[3] = {};
  int16_t count = 0;
  // The creator sits at byte 0, the count at 6 and the codes at 8. Copying with memcpy asks for no
  // particular alignment of the block.
  std::memcpy(&creator, *list, 4);
  std::memcpy(&count, *list + 6, 2);
  std::memcpy(types, *list + 8, 12);
  EXPECT_EQ(creator, qrFileKinds::code("HVN "));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(types[0], qrFileKinds::code("JPEG"));
  EXPECT_EQ(types[1], qrFileKinds::code("TPIC"));
  EXPECT_EQ(types[2], qrFileKinds::code("QRKM"));
  TrackDisposeHandle(list);
}

// Where a dialog's window and items lie on the screen, taken from a run of
// the same dialog with a queued answer.
struct DialogPlaces {
  int left = 0, top = 0;
  Rect list = {}, format = {};
  // Item boxes are relative to the window's content, so its corner is added. Point takes the
  // vertical value first: for a window at left 100, top 80 and a box at left 20, top 50, dh = 40
  // and dv = 10 give v = 140, h = 160.
  Point at(const Rect& box, int dh, int dv) const {
    return Point{int16_t(top + box.top + dv), int16_t(left + box.left + dh)};
  }
};

DialogPlaces placesOf(const std::function<void()>& runDialog) {
  // runDialog has to open one dialog, which uses up the cancelled answer queued below. The places
  // are good for a later run only if its window opens at the same spot.
  DialogPlaces places;
  FileDialogAnswer a;
  a.cancel = true;
  a.look = [&](FileDialog& d) {
    WindowRef w = GetDialogWindow(d.dialog());
    places.left = w->content.left, places.top = w->content.top;
    GetDialogItemBox(d.dialog(), 5, &places.list);
    GetDialogItemBox(d.dialog(), 9, &places.format);
  };
  platform::queueFileDialogAnswer(a);
  runDialog();
  return places;
}

// Forty files in a folder of their own, the open dialog's folder.
struct LongListTest : FileDialogTest {
  LongListTest() {
    std::filesystem::create_directories(many);
    for (int i = 0; i < 40; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "f%02d.jpg", i);
      std::ofstream(many + "/" + name) << "x";
    }
    platform::setFileDialogFolder(2, many);
  }
  // The name of the file the interactive open dialog chooses, "" on cancel.
  std::string chosen() {
    qrFileSpec spec;
    qrFileSpec::eFileTypes kinds[] = {qrFileSpec::eJPEG};
    const bool chose = spec.ChooseFileOpen(1, kinds, c(""), nullptr, nullptr);
    // Return ends the dialog before the Escape of chooseAndEnd is read. Left waiting, that Escape
    // would cancel the next dialog.
    screen.runUntilIdle([](EventRecord&) {});  // the input the dialog left
    return chose ? spec.GetFileNameOnly() : "";
  }
  void click(Point p) { screen.click(p.h, p.v); }
  // Return chooses; Escape after it ends a dialog that did not end (the test then fails, never hangs).
  void chooseAndEnd() {
    screen.typeKey(platform::HostKey::Return);
    screen.typeKey(platform::HostKey::Escape);
  }
  const std::string many = folder + "/many";
};

TEST_F(LongListTest, ArrowKeysMoveTheSelectionAndKeepItInView) {
  // The first Down, from no selection, picks f00. Two more reach f02 and Up goes back to f01.
  for (platform::HostKey k :
       {platform::HostKey::Down, platform::HostKey::Down, platform::HostKey::Down, platform::HostKey::Up})
    screen.typeKey(k);
  chooseAndEnd();
  EXPECT_EQ(chosen(), "f01.jpg");
  screen.typeKey(platform::HostKey::End);
  chooseAndEnd();
  EXPECT_EQ(chosen(), "f39.jpg");
  screen.typeKey(platform::HostKey::PageDown);  // from no selection: a page below the first row
  // Home returns to f00 from wherever the page key led, so the result does not depend on the page
  // height.
  screen.typeKey(platform::HostKey::Home);
  screen.typeKey(platform::HostKey::Down);
  chooseAndEnd();
  EXPECT_EQ(chosen(), "f01.jpg");
}

TEST_F(LongListTest, TheScrollStripMovesTheRowsInView) {
  const DialogPlaces p = placesOf([&] { chosen(); });
  const int right = p.list.right - p.list.left - 8;  // within the strip
  // Three rows down by the lower arrow, then a page (the rows in view less one) by the track.
  for (int i = 0; i < 3; ++i) click(p.at(p.list, right, p.list.bottom - p.list.top - 8));
  click(p.at(p.list, right, p.list.bottom - p.list.top - 24));
  // Three rows bring f03 to the top and the page adds ten, so this click hits f13. A page of ten
  // means eleven rows in view.
  click(p.at(p.list, 40, 10));  // the first row in view
  chooseAndEnd();
  EXPECT_EQ(chosen(), "f13.jpg");
  // The upper arrow never scrolls above the first row.
  for (int i = 0; i < 2; ++i) click(p.at(p.list, right, 8));
  // A new dialog starts at the top again. Rows are 16 pixels high, so this is the second row, f01,
  // provided the arrow clicks moved nothing.
  click(p.at(p.list, 40, 10 + 16));
  chooseAndEnd();
  EXPECT_EQ(chosen(), "f01.jpg");
}

TEST_F(FileDialogTest, TheFormatPopUpIsAMenuFollowedToTheReleasedEntry) {
  platform::setFileDialogFolder(3, folder);
  qrFileSpec::eFileTypes kinds[] = {qrFileSpec::eQuickTimeMovie, qrFileSpec::ePICT, qrFileSpec::eTarga};
  qrFileSpec::eFileTypes chosen = qrFileSpec::eOtherFile;
  int index = 0;
  qrFileSpec spec;
  auto save = [&] { return spec.ChooseFileSave(3, kinds, c("Save the animation"), c(""), &chosen, &index); };
  const DialogPlaces p = placesOf([&] { save(); });
  // The current entry opens under the mouse; one entry lower is the next.
  const Point down = p.at(p.format, 20, 6);
  // The pop-up follows the mouse until the button goes up, so press, move and release are separate
  // inputs. One item height below entry 0 lies entry 1, ePICT.
  screen.mouseDown(down.h, down.v);
  screen.mouseMove(down.h, down.v + platform::MenuBar::kItemHeight);
  screen.mouseUp(down.h, down.v + platform::MenuBar::kItemHeight);
  screen.typeText("clip");
  screen.typeKey(platform::HostKey::Return);
  screen.typeKey(platform::HostKey::Escape);
  index = 0;
  ASSERT_TRUE(save());
  EXPECT_EQ(chosen, qrFileSpec::ePICT);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(spec.GetPath(), path("clip"));
}

TEST(qrFile, CreatesWritesAndReadsRawBytes) {
  const std::string p = std::string(HALVOREN_TEST_TMP) + "/qrfile.bin";
  // eCreate refuses a file that exists, so one from an earlier run has to go.
  std::filesystem::remove(p);
  qrFileSpec spec(p.c_str());
  std::string name;
  FSSplitPath(p, &spec.GetSystemFSpec()->folder, &name);
  FSSpecSetName(*spec.GetSystemFSpec(), "qrfile.bin");
  {
    qrFile f(&spec);
    ASSERT_EQ(f.OpenFile(qrFile::eCreate, true), 0);
    char data[] = "bytes";
    EXPECT_EQ(f.WriteData(data, 5), 0);
  }
  {
    qrFile again(&spec);
    EXPECT_EQ(again.OpenFile(qrFile::eCreate, true), 1) << "creating fails when the file exists";
  }
  qrFile f(&spec);
  ASSERT_EQ(f.OpenFile(qrFile::eOpenExisting, false), 0);
  char back[16] = {};
  // ReadData answers the number of bytes read, 5 of the 16 asked for, while WriteData answers 0
  // for success. The zeroed buffer ends the string after them.
  EXPECT_EQ(f.ReadData(back, 16), 5);
  EXPECT_STREQ(back, "bytes");
}

}  // namespace
