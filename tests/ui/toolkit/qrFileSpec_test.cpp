#include "ui/toolkit/qrFileSpec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/FileDialog.h"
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
  FileDialogTest() {
    SetDeliverableResourceFolder(kResources);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/sub");
    for (const char* n : {"PHOTO.JPG", "scene.qra", "part.DXF", "model.lwo", "notes.txt", "wood.psd", "logo.ai"})
      std::ofstream(folder + "/" + n) << "x";
  }
  ~FileDialogTest() override {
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
  EXPECT_EQ(listed, (std::vector<std::string>{"sub/", "PHOTO.JPG", "scene.qra"}));
  EXPECT_STREQ(spec.GetFileNameOnly(), "PHOTO.JPG");
  EXPECT_STREQ(spec.GetFullPath(), "PHOTO.JPG");
  EXPECT_EQ(spec.GetPath(), path("PHOTO.JPG"));
  EXPECT_EQ(platform::fileDialogFolder(2), folder);
  EXPECT_EQ(platform::fileDialogFolder(3), "") << "each dialog keeps its own folder";
}

TEST_F(FileDialogTest, ShowAllListsEveryFileAndCancelAnswersFalse) {
  std::vector<std::string> listed;
  FileDialogAnswer a;
  a.cancel = true;
  a.path = path("x");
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
  bool composite = true;
  ASSERT_TRUE(spec.ChooseFileOpenWithComposite(1, kinds, c(""), nullptr, nullptr, &composite));
  EXPECT_FALSE(composite);
}

TEST_F(FileDialogTest, SaveWithSeveralKindsReturnsTheChosenKindAndIndex) {
  std::string first;
  FileDialogAnswer a;
  a.path = path("render.pict");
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

  platform::queueFileDialogAnswer(FileDialogAnswer{false, path("lib"), -1, {}, {}, {}, nullptr});
  qrFileSpec::eFileTypes single[] = {qrFileSpec::eMaterialLibrary};
  ASSERT_TRUE(spec.ChooseFileSave(1, single, c(""), c("Metals"), &chosen, nullptr));
  EXPECT_EQ(chosen, qrFileSpec::eMaterialLibrary);
}

TEST_F(FileDialogTest, ExportShowsOptionsByFormatAndReadsTheScale) {
  std::vector<bool> visibleAtStart, visibleAfter;
  std::string scaleText;
  FileDialogAnswer a;
  a.path = path("out.c4d");
  a.format = 5;  // the menu order 0, 3, 6, 5, 1, 2, 4: Cinema 4D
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
  EXPECT_EQ(format, qrFileSpec::eExportDXF);

  // A file no format claims: the alert (answered with Return) and a second run.
  FileDialogAnswer unknown;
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
  EXPECT_EQ(platform::pendingFileDialogAnswers(), 0u);
  EXPECT_EQ(spec.GetPath(), path("model.lwo"));
}

TEST_F(FileDialogTest, ArtworkOptionsTieTheSecondToTheFirst) {
  FileDialogAnswer a;
  a.path = path("logo.ai");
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
  EXPECT_FALSE(spec.LocateFileOpen(0, nullptr, c("Please locate image: wood"), stop));
  EXPECT_TRUE(stop);
  EXPECT_EQ(listed, (std::vector<std::string>{"sub/", "PHOTO.JPG", "wood.psd"}));
}

TEST_F(FileDialogTest, AChoiceThatIsNotThereFails) {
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
    matched = halvoren_test::matchesReferenceImage("toolkit", "file-dialog-export", screen.screen());
  };
  platform::queueFileDialogAnswer(a);
  qrFileSpec spec;
  ExportValues().run(spec, "Export the selected objects");
  EXPECT_TRUE(matched);
}

TEST(qrFile, CreatesWritesAndReadsRawBytes) {
  const std::string p = std::string(HALVOREN_TEST_TMP) + "/qrfile.bin";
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
  EXPECT_EQ(f.ReadData(back, 16), 5);
  EXPECT_STREQ(back, "bytes");
}

}  // namespace
