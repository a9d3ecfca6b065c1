/*
 * Shows a rendered picture in a scrollable window and saves it to a file. The window owns
 * m_Picture, whose pixels are four bytes: coverage, then red, green and blue. Both painting and
 * saving read them under a PixelLock. OnPaint copies just the visible part into a temporary
 * picture, while the save methods convert the whole picture through MakeImage. The scroll bars
 * hold the position shown, so OnCommand moves a bar and repaints, and LayOutScrollbars has to run
 * again whenever the client area changes.
 */
#include "ui/panels/TorvaRenderWindow.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/TorvaApp.h"
#include "app/TorvaOptionsWindow.h"
#include "app/scenemanager/TorvaSceneManager.h"
#include "core/AFileSpec.h"
#include "core/Failure.h"
#include "materials/Image.h"
#include "platform/toolbox/MenuBar.h"
#include "platform/toolbox/WindowFrame.h"
#include "render/driver/TorvaRenderer.h"
#include "scene/VeskInterrupt.h"
#include "ui/toolkit/qrBrush.h"
#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrEvent.h"
#include "ui/toolkit/qrPaintDevice.h"
#include "ui/toolkit/qrPicture.h"
#include "ui/toolkit/qrScrollbar.h"

namespace {

// The kind the last save dialog ended on, offered first by the next one.
int lastSaveKind = 0;

// Slightly more than 1/255, which is 0.00392156863 when rounded.
constexpr double kByteScale = 0.003921569;

// Truncates and stops at 255: 0.5 gives 127 and 1.2 gives 255. There is no lower limit, so c must
// not be negative.
int channel255(float c) { return std::min(255, static_cast<int>(c * 255.0f)); }

// Channel v laid over background channel b with coverage c (a = c / 255),
// truncated. No coverage is the background and full coverage the pixel
// itself (a is a hair above 1 there, which would truncate 200 to 199).
uint8_t over(uint8_t v, uint8_t c, double a, int b) {
  if (c == 0) return static_cast<uint8_t>(b);
  if (c == 255) return v;
  // With v = 200, b = 100 and c = 128, a is about 0.502: 100.39 + 49.80 = 150.19, stored as 150.
  return static_cast<uint8_t>(v * a + b * (1.0 - a));
}

// Locks the picture's pixels for a scope; a picture that cannot be locked
// is an allocation failure.
class PixelLock {
 public:
  // A constructor that throws has no destructor call, so unlocking happens only after a lock that
  // succeeded. The picture must not be null and must outlive the lock.
  explicit PixelLock(qrPicture* p) : picture(p) {
    if (!picture->LockQrPixels()) throw Failure::allocation("render window picture pixels");
  }
  ~PixelLock() { picture->UnlockQrPixels(); }
  PixelLock(const PixelLock&) = delete;
  PixelLock& operator=(const PixelLock&) = delete;

 private:
  qrPicture* picture;
};

}  // namespace

TorvaRenderWindow::TorvaRenderWindow(qrRect& rect, const char* title, qrPicture* picture, bool composite,
                                     const Color& background)
    : qrWindow(rect, nullptr, title, false, false, true),
      m_Composite(composite),
      m_Background(background),
      m_Picture(picture) {
  DoWindowCreate();
  // A placeholder size; LayOutScrollbars gives both bars their real places and must come after
  // both are made.
  qrRect none(0, 0, qrScrollbar::kBarWidth, qrScrollbar::kBarWidth);
  m_HBar = std::make_unique<qrScrollbar>(none, this, kHorizontalID, false);
  m_VBar = std::make_unique<qrScrollbar>(none, this, kVerticalID, true);
  LayOutScrollbars();
}

TorvaRenderWindow::~TorvaRenderWindow() {
  // The bars are children of this window and go while it still exists.
  m_HBar.reset();
  m_VBar.reset();
  delete m_Picture;
  m_Picture = nullptr;
}

void TorvaRenderWindow::GetWinTypeName(char* buf) { std::strcpy(buf, "TorvaRenderWindow"); }

// Without a picture both sizes are 0, so the scroll ranges are empty and SaveRendering refuses.
long TorvaRenderWindow::GetImageWidth() const { return m_Picture ? m_Picture->GetWidth() : 0; }
long TorvaRenderWindow::GetImageHeight() const { return m_Picture ? m_Picture->GetHeight() : 0; }

void TorvaRenderWindow::LayOutScrollbars() {
  qrRect client;
  GetClientRect(client);
  const long w = client.Width(), h = client.Height();
  // The bar starts one pixel outside the client area: with w = 300 it runs from -1 to 286. The
  // vertical bar does the same at the top.
  qrRect r(-1, h - kBarSpace, -1 + w - 13, h - kBarSpace + qrScrollbar::kBarWidth);
  m_HBar->SetWindowRect(r);
  r = qrRect(w - kBarSpace, -1, w - kBarSpace + qrScrollbar::kBarWidth, -1 + h - 13);
  m_VBar->SetWindowRect(r);
  // The ranges end where the view (not the bar, 2 pixels longer) reaches
  // the picture's far edges, so that its last columns and rows can be seen.
  const long across = w - kBarSpace, down = h - kBarSpace;
  m_HBar->SetPageSize(across);
  // A picture 800 wide in a view 285 wide scrolls from 0 to 515. One narrower than the view gets 0
  // to 0 and not a negative end.
  m_HBar->SetMinMax(0, std::max(0L, GetImageWidth() - across));
  m_VBar->SetPageSize(down);
  m_VBar->SetMinMax(0, std::max(0L, GetImageHeight() - down));
  m_HBar->ResizeScrollbar();
  m_VBar->ResizeScrollbar();
}

void TorvaRenderWindow::RefreshWindow() { InvalidateWindowRect(); }

// Takes ownership of the new picture and deletes the old one. Passing the current picture again
// only redraws it, where deleting it would leave a dangling pointer.
void TorvaRenderWindow::SetImage(qrPicture* picture) {
  if (picture != m_Picture) delete m_Picture;
  m_Picture = picture;
  ForceWindowUpdate();
}

void TorvaRenderWindow::Activate(bool) {
  m_HBar->ShowWindow();
  m_VBar->ShowWindow();
  InvalidateWindowRect();
}

void TorvaRenderWindow::Deactivate() {
  m_HBar->HideWindow();
  m_VBar->HideWindow();
  InvalidateWindowRect();
}

void TorvaRenderWindow::OnMenuSelect(long item) {
  TorvaApp* app = GetApp();
  // Menu choices are passed on to the Set-Up window. The cast gives null when there is no
  // application or window, and the choice is then ignored.
  if (auto* setup = dynamic_cast<qrWindow*>(app ? app->optionsWindow : nullptr)) setup->OnMenuSelect(item);
}

bool TorvaRenderWindow::OnCommand(qrEvent& event) {
  qrScrollbar* bar = event.m_SenderID == kHorizontalID ? m_HBar.get()
                     : event.m_SenderID == kVerticalID ? m_VBar.get()
                                                       : nullptr;
  // A command from any other sender counts as handled and causes no repaint.
  if (!bar) return true;
  switch (static_cast<long>(event.GetEventType())) {
    case qrScrollbar::eScrollLineToMax: bar->IncrementPos(1); break;
    case qrScrollbar::eScrollLineToMin: bar->IncrementPos(-1); break;
    case qrScrollbar::eScrollPageToMax: bar->IncrementPage(1); break;
    case qrScrollbar::eScrollPageToMin: bar->IncrementPage(-1); break;
    // Here the message carries the new position itself, not a direction.
    case qrScrollbar::eScrollOther: bar->SetPos(event.m_Message); break;
    default: break;
  }
  ForceWindowUpdate();
  return true;
}

void TorvaRenderWindow::GetMinSize(qrPoint& p) { p.SetPoint(20, 20); }

void TorvaRenderWindow::GetMaxSize(qrPoint& p) { p.SetPoint(GetImageWidth() + 16, GetImageHeight() + 16); }

bool TorvaRenderWindow::OnPaint(qrEvent&) {
  qrPaintDevice device(this);
  qrRect client;
  GetClientRect(client);
  // Kept at 0 or more for a window smaller than the space the bars take.
  const long viewW = std::max(0L, client.Width() - kBarSpace), viewH = std::max(0L, client.Height() - kBarSpace);
  const qrColor white(qrColor::eUIWindowBackground);
  qrBrush plain(&white);
  qrRect corner(viewW, viewH, client.Width(), client.Height());
  // The corner between the two bars is filled on every path, with or without a picture.
  device.FillRect(corner, plain);
  if (!m_Picture || !m_Picture->HasBuffer() || viewW == 0 || viewH == 0) {
    qrRect view(0, 0, viewW, viewH);
    device.FillRect(view, plain);
    return false;
  }
  // The part shown starts at the scroll positions; past the picture's far
  // edges it moves back, and the bars with it.
  const long picW = GetImageWidth(), picH = GetImageHeight();
  long h = std::max(0L, m_HBar->GetPos()), v = std::max(0L, m_VBar->GetPos());
  // With a picture 800 wide, a view 285 wide and h = 600, 885 is past the edge and h becomes 515.
  // At h = 0 there is nothing to move back, even if the picture is smaller than the view.
  if (h + viewW > picW && h > 0) {
    h = std::max(0L, picW - viewW);
    m_HBar->SetPos(h);
  }
  if (v + viewH > picH && v > 0) {
    v = std::max(0L, picH - viewH);
    m_VBar->SetPos(v);
  }
  // The smaller of the view and what is left of the picture from h and v on, so that the copy
  // never reads past its edges.
  const long w = std::min(viewW, picW - h), ht = std::min(viewH, picH - v);
  // Only the part shown is copied (and composited), however large the picture.
  qrPicture shown(w, ht, 0);
  {
    // The block ends both locks before the temporary picture is drawn to the device.
    PixelLock from(m_Picture);
    PixelLock to(&shown);
    const int r = channel255(m_Background.r), g = channel255(m_Background.g), b = channel255(m_Background.b);
    for (long y = 0; y < ht; ++y) {
      // The address is asked for anew on each row, so the code does not depend on the distance
      // between rows.
      const unsigned char* s = m_Picture->GetPtrToDIBBits(h, v + y);
      unsigned char* d = shown.GetPtrToDIBBits(0, y);
      if (!s || !d) continue;
      if (!m_Composite) {
        std::memcpy(d, s, static_cast<size_t>(w) * 4);
        continue;
      }
      for (long x = 0; x < w; ++x, s += 4, d += 4) {
        const uint8_t c = s[0];
        const double a = c * kByteScale;
        // The coverage byte is carried over unchanged, although the colours beside it are already
        // laid over the background.
        d[0] = c;
        d[1] = over(s[1], c, a, r);
        d[2] = over(s[2], c, a, g);
        d[3] = over(s[3], c, a, b);
      }
    }
  }
  qrRect source(0, 0, w, ht), destination(0, 0, w, ht);
  shown.DrawToDevice(&device, source, destination);
  // A picture smaller than the view leaves the rest in the background.
  if (w < viewW) {
    // This strip takes the full height of the view and the one below only the picture's width, so
    // they do not overlap.
    qrRect right(w, 0, viewW, viewH);
    device.FillRect(right, plain);
  }
  if (ht < viewH) {
    qrRect below(0, ht, w, viewH);
    device.FillRect(below, plain);
  }
  return false;
}

bool TorvaRenderWindow::OnDestroy(qrEvent&) {
  VeskSetInterrupted(true, kClosedInterrupt);
  // The dispatcher deletes the window next: no list may keep it.
  if (TorvaApp* app = GetApp()) app->RemoveListWindow(this);
  return true;
}

bool TorvaRenderWindow::OnResize(qrEvent&) {
  LayOutScrollbars();
  ForceWindowUpdate();
  return true;
}

void TorvaRenderWindow::AdjustPosSize() {
  WindowRef window = GetPlatformWindow();
  if (!window) return;
  const long menuBar = platform::MenuBar::kHeight;
  const long usableLeft = 2, usableTop = 2;
  const long usableW = GetScreenWidth() - 4, usableH = GetScreenHeight() - menuBar - 4;
  // The part of the window above its content. The frame sizes here are for the content alone, so
  // this is added wherever the whole window has to fit.
  const long titleBar = window->content.top - platform::structureRect(*window).top;
  qrRect frame;
  GetWindowRectGlobal(&frame);
  long width = frame.Width(), height = frame.Height();
  long left = 0, top = 0;
  if (height + titleBar > usableH) {
    height = usableH - titleBar;
    top = usableTop + menuBar + titleBar;
  } else {
    // With usableH = 700, a title bar of 20 and a height of 500, 180 is free, so 90 goes above the
    // title bar. The result is the top of the content, hence titleBar at the end.
    top = usableTop + (usableH - height - titleBar) / 2 + menuBar + titleBar;
  }
  if (width > usableW) {
    width = usableW;
    left = usableLeft;
  } else {
    left = usableLeft + (usableW - width) / 2;
  }
  ResizeWindow(static_cast<int>(width), static_cast<int>(height));
  PlaceAt(static_cast<int>(left), static_cast<int>(top));
  qrEvent resize(this, nullptr, Point{0, 0}, 0, eEventPlatform);
  // OnResize does not look at its event, so an empty one will do. The call fits the bars to the
  // new size.
  OnResize(resize);
}

void TorvaRenderWindow::GetDefaultSaveName(char* out, size_t size) {
  if (!out || size == 0) return;
  const char* title = GetWindowName();
  size_t n = std::strlen(title);
  // Drops a dot and three letters: "Frame.tga" gives "Frame". "a.jpeg", "a.mp3" and a bare ".tga"
  // stay whole. The casts are needed because isalpha is undefined for negative char values.
  if (n > 4 && title[n - 4] == '.' && std::isalpha(static_cast<unsigned char>(title[n - 3])) &&
      std::isalpha(static_cast<unsigned char>(title[n - 2])) && std::isalpha(static_cast<unsigned char>(title[n - 1])))
    n -= 4;
  // Cuts a long name so that the terminating zero still fits.
  n = std::min(n, size - 1);
  std::memcpy(out, title, n);
  out[n] = 0;
}

int TorvaRenderWindow::SaveRendering(int count, qrFileSpec::eFileTypes* kinds) {
  if (!m_Picture || GetImageWidth() == 0 || GetImageHeight() == 0) return kSaveFailed;
  char name[qrFileSpec::kTextSize];
  GetDefaultSaveName(name, sizeof name);
  char prompt[] = "Save Rendering to File";
  qrFileSpec spec;
  qrFileSpec::eFileTypes chosen = qrFileSpec::ePICT;
  // Goes in as the kind to offer and comes back as the one picked. It is remembered even if
  // writing fails later, but not after a cancel.
  int index = lastSaveKind;
  if (!spec.ChooseFileSave(count, kinds, prompt, name, &chosen, &index)) return kSaveCancelled;
  lastSaveKind = index;
  int written = -1;
  switch (chosen) {
    case qrFileSpec::ePICT: written = SaveToPICTFile(spec); break;
    case qrFileSpec::eTarga: written = SaveToTGAFile(spec); break;
    case qrFileSpec::eJPEG: written = SaveToJPGFile(spec); break;
    // A kind without a writer fails before a file is written.
    default: return kSaveFailed;
  }
  if (written != 0) return kSaveFailed;
  // The window goes by the file's name from now on.
  if (TorvaApp* app = GetApp()) app->RenameRenderWindow(this, spec.GetFileNameOnly());
  return kSaved;
}

// With no colour given, the colours and the coverage are passed on as they are. With one, each
// pixel is laid over it and becomes opaque. m_Picture must not be null, which the save methods
// test first.
std::unique_ptr<Image> TorvaRenderWindow::MakeImage(const Color* under) {
  const int w = static_cast<int>(GetImageWidth()), h = static_cast<int>(GetImageHeight());
  auto image = std::make_unique<Image>(w, h, Image::kRGBA8Bit, nullptr, 0);
  auto* storage = image->storageAs<RGBA8Bit>();
  const int r = under ? channel255(under->r) : 0, g = under ? channel255(under->g) : 0,
            b = under ? channel255(under->b) : 0;
  std::vector<RGBA8Bit> row(static_cast<size_t>(w));
  PixelLock lock(m_Picture);
  for (int y = 0; y < h; ++y) {
    const unsigned char* s = m_Picture->GetPtrToDIBBits(0, y);
    // OnPaint skips a row it cannot reach; here that would put a wrong row into the file, so the
    // save is given up.
    if (!s) throw Failure::allocation("render window picture row");
    for (int x = 0; x < w; ++x, s += 4) {
      // Without coverage the first byte means nothing: the pixel is opaque.
      const uint8_t c = m_Composite ? s[0] : 255;
      RGBA8Bit& p = row[static_cast<size_t>(x)];
      if (under) {
        const double a = c * kByteScale;
        p = {over(s[1], c, a, r), over(s[2], c, a, g), over(s[3], c, a, b), 255};
      } else {
        p = {s[1], s[2], s[3], c};
      }
    }
    // Images keep their bottom row first.
    storage->setScan(h - 1 - y, row.data());
  }
  return image;
}

int TorvaRenderWindow::SaveToPICTFile(qrFileSpec& spec) {
  if (!m_Picture) return -1;
  std::unique_ptr<Image> image = MakeImage(nullptr);
  // Without coverage the picture records three components.
  if (!m_Composite) {
    // Both images keep their rows in the same order, so row y is copied to row y without another
    // flip.
    auto rgb = std::make_unique<Image>(image->width, image->height, Image::kRGB8Bit, nullptr, 0);
    std::vector<RGBA8Bit> in(static_cast<size_t>(image->width));
    std::vector<RGB8Bit> out(in.size());
    for (int y = 0; y < image->height; ++y) {
      image->storageAs<RGBA8Bit>()->getScan(y, in.data());
      for (size_t x = 0; x < in.size(); ++x) out[x] = {in[x].r, in[x].g, in[x].b};
      rgb->storageAs<RGB8Bit>()->setScan(y, out.data());
    }
    image = std::move(rgb);
  }
  return image->writePICT(AFileSpec(spec.GetSystemFSpec())) == 0 ? 0 : -1;
}

int TorvaRenderWindow::SaveToTGAFile(qrFileSpec& spec) {
  if (!m_Picture) return -1;
  return MakeImage(nullptr)->writeTGA(AFileSpec(spec.GetSystemFSpec()), 1.0) == 0 ? 0 : -1;
}

// JPEG has no alpha channel, so the colours must be laid over a background first. Without
// compositing the coverage counts as 255 and the background has no effect.
int TorvaRenderWindow::SaveToJPGFile(qrFileSpec& spec) {
  if (!m_Picture) return -1;
  // The renders' own background, which the window's may differ from.
  Color under = m_Background;
  const TorvaApp* app = GetApp();
  // Without a renderer the window's own background is used.
  if (TorvaRenderer* renderer = app ? app->GetRenderer() : nullptr) under = renderer->GetBGColor();
  return MakeImage(&under)->writeJPG(AFileSpec(spec.GetSystemFSpec()), 100) == 0 ? 0 : -1;
}
