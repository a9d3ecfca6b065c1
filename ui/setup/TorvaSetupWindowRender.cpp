// Rendering from the Set-Up window: a test frame into the preview, the
// current frame into a render window or a picture file, and a frame range
// into a movie or a numbered picture sequence, with motion blur and fields,
// progress in the render window, Stop, and the render time noted as the
// output's comment.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/TorvaApp.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "app/tracks/TorvaTrackManager.h"
#include "core/ScopeGuard.h"
#include "core/UserAlerts.h"
#include "materials/ImageMedia.h"
#include "platform/events/FinderComment.h"
#include "platform/files/FSSpec.h"
#include "platform/movies/MovieExport.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/EventManager.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/ProfileM.h"
#include "scene/VeskInterrupt.h"
#include "ui/panels/TorvaRenderWindow.h"
#include "ui/panels/TorvaViewerWindow.h"
#include "ui/setup/TorvaCompressionDialog.h"
#include "ui/setup/TorvaFrameComposer.h"
#include "ui/setup/TorvaRenderOutput.h"
#include "ui/setup/TorvaSceneViewer.h"
#include "ui/setup/TorvaSetupWindow.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrFileSpec.h"
#include "ui/toolkit/qrPaintDevice.h"
#include "ui/toolkit/qrPicture.h"

namespace {

// The strip the render window's scroll bars take beside the picture.
constexpr long kBarRoom = TorvaRenderWindow::kBarSpace;

void alert(const char* format, const std::string& text, int number = 0, bool withNumber = false) {
  char message[1024];
  if (withNumber)
    std::snprintf(message, sizeof message, format, number, text.c_str());
  else
    std::snprintf(message, sizeof message, format, text.c_str());
  UserAlerts::show(message);
}

TorvaRenderKind kindOf(qrFileSpec::eFileTypes type) {
  switch (type) {
    case qrFileSpec::ePICT: return TorvaRenderKind::kPICT;
    case qrFileSpec::eTarga: return TorvaRenderKind::kTarga;
    case qrFileSpec::eJPEG: return TorvaRenderKind::kJPEG;
    default: return TorvaRenderKind::kMovie;
  }
}

// At most this many events are handled between two frames: windows that
// keep making events for each other must not hold the render up for ever.
constexpr int kEventsBetweenFrames = 64;

// Takes and handles the waiting events, without sleeping, until none is
// left: the Stop click, window updates and commands arrive here between
// frames.
void handleWaitingEvents() {
  EventRecord event;
  for (int i = 0; i < kEventsBetweenFrames && WaitNextEvent(everyEvent, &event, 0, nullptr); ++i)
    qrEvent::HandleEvent(&event, true, false, nullptr, nullptr);
}

int saveByKind(TorvaRenderWindow& window, TorvaRenderKind kind, const std::string& path) {
  FSSpec record;
  std::string name;
  if (!FSSplitPath(path, &record.folder, &name)) return -1;
  FSSpecSetName(record, name.c_str());
  qrFileSpec spec(&record);
  switch (kind) {
    case TorvaRenderKind::kTarga: return window.SaveToTGAFile(spec);
    case TorvaRenderKind::kJPEG: return window.SaveToJPGFile(spec);
    case TorvaRenderKind::kPICT: return window.SaveToPICTFile(spec);
    default: return -1;
  }
}

// One render to a window or files: the output chosen, the frames, the
// render window and the writers.
class SceneRender {
 public:
  SceneRender(TorvaSetupWindow& setup, bool& rendering, TorvaRenderWindowKeeper& windows)
      : m_Setup(setup), m_Rendering(rendering), m_Windows(windows) {}

  void Run(bool singleFrame);

 private:
  bool chooseOutput(bool singleFrame);
  bool prepareMovie();
  bool keepGoing() const { return m_Rendering && !VeskIsInterrupted(0, 0); }
  qrPicture* renderAt(double time);
  // Shows the frame in the render window and writes it; false ends the render.
  bool showFrame(qrPicture* picture, int frame, int position, int count);
  bool writeFrame(int frame);
  void finishMovie();
  void noteRenderTime(double seconds);
  bool standalone() const {
    const TorvaApp* app = GetApp();
    return app && app->Deliverable() == eDeliverable::kStandalone;
  }

  TorvaSetupWindow& m_Setup;
  bool& m_Rendering;
  TorvaRenderWindowKeeper& m_Windows;
  TorvaApp* m_App = GetApp();
  TorvaRenderer* m_Renderer = nullptr;
  bool m_ToFile = false;
  bool m_Sequence = false;
  TorvaRenderKind m_Kind = TorvaRenderKind::kTarga;
  // The chosen location: its folder and its name after the kind's rule.
  std::string m_Folder, m_Name;
  std::unique_ptr<MovieExport> m_Movie;
  MovieWriter::Settings m_MovieSettings;
  TorvaRenderWindow* m_Window = nullptr;
  std::string m_Title;
  int m_Width = 0, m_Height = 0;
};

bool SceneRender::chooseOutput(bool singleFrame) {
  if (singleFrame && !m_ToFile) return true;
  qrFileSpec::eFileTypes single[] = {qrFileSpec::ePICT, qrFileSpec::eTarga, qrFileSpec::eJPEG};
  qrFileSpec::eFileTypes sequence[] = {qrFileSpec::eQuickTimeMovie, qrFileSpec::ePICT, qrFileSpec::eTarga};
  std::string name = singleFrame ? "picture" : TorvaSequenceDefaultName(m_Setup.GetWindowName());
  char defaultName[qrFileSpec::kTextSize];
  std::snprintf(defaultName, sizeof defaultName, "%s", name.c_str());
  char prompt[] = "Save Rendering to File";
  m_Setup.SetFocusWindow(&m_Setup);
  qrFileSpec chosen;
  qrFileSpec::eFileTypes kind = singleFrame ? single[0] : sequence[0];
  int index = 0;
  if (!chosen.ChooseFileSave(3, singleFrame ? single : sequence, prompt, defaultName, &kind, &index)) return false;
  m_Kind = kindOf(kind);
  const FSSpec& spec = *chosen.GetSystemFSpec();
  m_Folder = spec.folder;
  m_Name = spec.name;
  if (m_Kind == TorvaRenderKind::kPICT || m_Kind == TorvaRenderKind::kTarga) m_Name = TorvaCutImageExtension(m_Name);
  if (m_Kind == TorvaRenderKind::kMovie) m_Name = TorvaMovieName(m_Name);
  return !m_Name.empty();
}

bool SceneRender::prepareMovie() {
  m_MovieSettings.depth = m_Renderer->GetUseAlphaMask() ? 32 : 24;
  m_MovieSettings.frameRate = m_App->trackManager.GetFrameRate();
  if (!TorvaCompressionDialog::Run(m_MovieSettings)) return false;
  m_Movie = std::make_unique<MovieExport>(FSJoinPath(m_Folder, m_Name));
  if (m_Movie->begin(m_Width, m_Height, m_MovieSettings)) return true;
  if (m_Movie->failedStep() == MovieExport::Step::kDestination)
    alert("Unable to write to:\r  %s\r\rPlease try again.", m_Name);
  else
    alert("Unable to write to temporary file:\r  %s\r\rPlease try again.", m_Name + "@");
  m_Movie.reset();
  return false;
}

qrPicture* SceneRender::renderAt(double time) {
  m_App->trackManager.SetFrame(time);
  try {
    return m_Renderer->RenderToPicture(m_Width, m_Height, false, 0.0);
  } catch (...) {
    // A render that fails ends the render; the frames written stay.
    return nullptr;
  }
}

bool SceneRender::writeFrame(int frame) {
  if (m_Movie) {
    qrPicture* picture = m_Window->GetImage();
    picture->LockQrPixels();
    const bool added = m_Movie->addFrame(picture->GetPtrToDIBBits(0, 0), picture->GetRowBytes());
    picture->UnlockQrPixels();
    if (added) return true;
    alert("Unable to add a frame to the movie:\r  %s", m_Movie->error());
    m_Movie->abandon();
    m_Movie.reset();
    return false;
  }
  if (!m_Sequence) return true;
  const std::string path = FSJoinPath(m_Folder, TorvaNumberedName(m_Name, frame, m_Kind));
  if (saveByKind(*m_Window, m_Kind, path) == 0) return true;
  alert("Unable to write to:\r  %s\r\rPlease try again.", path);
  return false;
}

bool SceneRender::showFrame(qrPicture* picture, int frame, int position, int count) {
  const Color background = m_App->GetSceneManager()->GetBGMedia() ? Color(0, 0, 0, 0) : m_Renderer->GetBGColor();
  if (!m_Window) {
    qrRect rect(0, 0, m_Width + kBarRoom, m_Height + kBarRoom);
    char title[qrWindow::kNameSize];
    if (standalone())
      std::snprintf(title, sizeof title, "%s - Render %d", m_Title.c_str(), m_App->RenderWindowCount() + 1);
    else
      std::snprintf(title, sizeof title, "%s", m_Title.c_str());
    m_Window = m_Windows.Make(rect, title, picture, m_Renderer->GetUseAlphaMask(), background);
    if (m_ToFile && !m_Sequence) {
      const std::string path = FSJoinPath(m_Folder, m_Name);
      const bool saved = saveByKind(*m_Window, m_Kind, path) == 0;
      m_Windows.Delete(m_Window);
      m_Window = nullptr;
      if (!saved) alert("Unable to write to:\r  %s\r\rPlease try again.", path);
      return saved;
    }
    m_Window->AdjustPosSize();
    m_Window->ShowWindow();
    m_Window->UpdateTopWindow(true);
  } else {
    if (VeskIsInterrupted(0, 0)) {
      delete picture;
      return false;
    }
    m_Window->SetImage(picture);
    if (standalone()) {
      char title[qrWindow::kNameSize];
      std::snprintf(title, sizeof title, "%s - Frame %d of %d", m_Title.c_str(), position, count);
      // The Window menu keeps the first title.
      m_App->TorvaApp::RenameRenderWindow(m_Window, title);
    }
    handleWaitingEvents();
    // The user may have closed the window; the dispatcher deleted it then.
    if (!m_Windows.IsOpen(m_Window)) {
      m_Window = nullptr;
      return false;
    }
    if (!keepGoing()) return false;
  }
  if (qrEvent::IsHaltKeyDown()) return false;
  return writeFrame(frame);
}

void SceneRender::finishMovie() {
  if (!m_Movie) return;
  if (m_Movie->frameCount() == 0) {
    m_Movie->abandon();
    m_Movie.reset();
    return;
  }
  if (!m_Movie->finish()) {
    // A movie that could not replace the destination stays whole in the
    // temporary file; one that could not be ended is of no use.
    if (m_Movie->failedStep() == MovieExport::Step::kReplace) {
      alert("Unable to flatten temp file to movie file (%d).\rResulting movie probably exists in:\r  %s",
            m_Movie->temporaryPath(), m_Movie->errorNumber(), true);
    } else {
      alert("Unable to write to:\r  %s\r\rPlease try again.", m_Movie->destination());
      m_Movie->abandon();
    }
  }
  m_Movie.reset();
}

void SceneRender::noteRenderTime(double seconds) {
  SysBeep(1);
  Delay(20, nullptr);
  SysBeep(1);
  FSSpec spec;
  spec.folder = m_Folder;
  FSSpecSetName(spec, m_Name.c_str());
  // A numbered sequence has no file under its base name: nothing to note.
  MoreFESetComment(&spec, TorvaRenderTimeComment(seconds).c_str(), nullptr);
}

void SceneRender::Run(bool singleFrame) {
  TorvaSceneManager* manager = m_App ? m_App->GetSceneManager() : nullptr;
  m_Renderer = manager ? manager->GetRenderer() : nullptr;
  if (!m_Renderer) return;
  m_ToFile = m_Renderer->GetRenderParams().renderTo != 0;
  m_Sequence = !singleFrame;
  m_Title = m_Setup.GetWindowName();
  if (!chooseOutput(singleFrame)) return;
  // Wall time: the processor time of a render on several threads would
  // count each second once per thread.
  const auto started = std::chrono::steady_clock::now();
  double w = 0, h = 0;
  m_Renderer->GetRenderSize(w, h);
  m_Width = int(w);
  m_Height = int(h);
  if (m_Width < 1 || m_Height < 1) return;
  if (m_Sequence && m_Kind == TorvaRenderKind::kMovie && !prepareMovie()) return;

  TorvaTrackManager& tracks = m_App->trackManager;
  const int current = tracks.GetCurrFrame();
  const bool useAlpha = m_Renderer->GetUseAlphaMask();
  ScopeExit restore([&] {
    m_Renderer->SetUseAlphaMask(useAlpha);
    tracks.SetFrame(current);
  });
  if (m_Movie) m_Renderer->SetUseAlphaMask(m_MovieSettings.depth == 32);
  int first = tracks.GetFrameStart(), last = tracks.GetFrameEnd();
  if (singleFrame) {
    first = last = current;
  } else if (m_Renderer->GetRenderWhat() == 1) {
    first = tracks.GetWorkFrameStart();
    last = tracks.GetWorkFrameEnd();
  }
  VeskSetInterrupted(false, 0);
  TorvaFrameComposer::Timing timing;
  timing.passes = tracks.GetMotionBlurPasses();
  timing.shutter = tracks.GetMotionBlurShutter();
  timing.fields = m_Renderer->GetRenderFields();
  if (timing.fields != TorvaFrameComposer::kUpperFieldFirst && timing.fields != TorvaFrameComposer::kLowerFieldFirst)
    timing.fields = TorvaFrameComposer::kFullFrames;
  TorvaFrameComposer composer([this](double t) { return renderAt(t); }, [this] { return keepGoing(); }, timing);
  const double rate = tracks.GetFrameRate();
  for (int f = first; f <= last && m_Rendering; ++f) {
    tracks.SetFrame(f);
    if (!m_Rendering || qrEvent::IsHaltKeyDown()) break;
    ProfileM::setCurrentFrame(f - tracks.GetFrameStart());
    ImageMedia::m_CurrentTime = rate > 0 ? f / rate : 0.0;
    m_Renderer->GetRenderSize(w, h);
    // The movie keeps the size it began with.
    if (!m_Movie) {
      m_Width = int(w);
      m_Height = int(h);
    }
    qrPicture* picture = composer.Compose(f);
    if (!picture) break;
    if (!keepGoing()) {
      delete picture;
      break;
    }
    if (!showFrame(picture, f, f - first + 1, last - first + 1)) break;
  }
  m_Renderer->SetUseAlphaMask(useAlpha);
  finishMovie();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (m_Sequence) {
    noteRenderTime(seconds);
    // The sequence's window goes unless the user closed it.
    if (m_Window) m_Windows.Delete(m_Window);
    m_Window = nullptr;
  }
}

}  // namespace

void TorvaSetupWindow::DoRenderScene(int what, bool frameOnly) {
  log("render scene " + std::to_string(what) + (frameOnly ? " frame" : ""));
  // Whoever called, a render runs from here until the ending clears it.
  rendering = true;
  ScopeExit ending([&] {
    InitCursor();
    rendering = false;
    showRenderTitles(false);
    if (what != 0) UpdateTopWindow(true);
  });
  TorvaApp* app = GetApp();
  TorvaSceneManager* manager = app ? app->GetSceneManager() : nullptr;
  TorvaRenderer* renderer = manager ? manager->GetRenderer() : nullptr;
  if (what != 0) {
    SceneRender(*this, rendering, renderWindows).Run(frameOnly);
    return;
  }
  // A test frame drawn straight into the preview, where it stays until the
  // preview next repaints.
  TorvaViewerWindow* view = ViewerWindow();
  if (!renderer || !view) return;
  qrRect client;
  view->GetClientRect(client);
  const unsigned char aspect = renderer->GetPixelAspect();
  const double ratio = renderer->GetRenderPixelAspectRatio();
  std::unique_ptr<qrPicture> picture;
  try {
    picture.reset(
        renderer->RenderToPicture(int(client.right - client.left), int(client.bottom - client.top), true, ratio));
  } catch (...) {
    picture.reset();
  }
  renderer->SetPixelAspect(aspect);
  if (!picture) return;
  qrPaintDevice device(view);
  picture->DrawToDevice(&device, 0, 0);
}
