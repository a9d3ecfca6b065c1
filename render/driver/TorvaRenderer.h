// TorvaRenderer: the render driver of one scene.
//
// It owns the software-render parameters and the OpenGL viewer parameters,
// remembers the last image the software renderer produced, and chooses
// between the software renderer and the high-quality OpenGL render. The
// setters only store: nothing is redrawn or re-rendered.
#pragma once

#include <functional>
#include <memory>

#include "core/Color.h"
#include "platform/quickdraw/QDRefs.h"
#include "render/driver/ViewerParams.h"
#include "render/software/RenderParams.h"

class Camera;
class CameraX;
class Image;
class ImageMap;
class Light;
class SceneX;
class TorvaGLRenderWindow;
class WaitCursor;
class qrColor;
class qrPicture;
class qrWindow;
struct ProfileManipView;
struct Rect;
namespace platform {
class Window;
}
typedef struct AGLContextRecord* AGLContext;
typedef struct AGLPixelFormatRecord* AGLPixelFormat;

class TorvaRenderer {
 public:
  enum eRenderSceneTypes {
    kScene = 0,
    kMaterialSwatchScene = 1,
    kLightSwatchScene = 2,
    kProfileScene = 3,
    kDirectionSwatchScene = 4,
    kObjectStyleSwatchScene = 5,
  };
  // Units of the render size.
  enum eUnits { kPixels = 0, kPoints = 1, kInches = 2, kMillimetres = 3 };
  static constexpr unsigned char kSoftwareMethod = 1;
  static constexpr unsigned char kHiQGLMethod = 2;
  static constexpr int kPixelAspectCount = 10;
  static constexpr int kAntialiasLevelCount = 17;

  // The camera the editor views, which the crop area follows; the
  // application fills the hook, and without it the scene's first camera serves.
  using SceneCameraHook = Camera* (*)(SceneX* scene);
  static void setSceneCameraHook(SceneCameraHook hook) { sceneCameraHook = hook; }
  // The Set-Up window's cancel-render button, handed to the yield functions;
  // none until the application fills the hook.
  using CancelButtonHook = qrWindow* (*)();
  static void setCancelButtonHook(CancelButtonHook hook) { cancelButtonHook = hook; }
  // The scene's background image map that renders composite over; none
  // until the application fills the hook.
  using BackgroundMediaHook = ImageMap* (*)(SceneX* scene);
  static void setBackgroundMediaHook(BackgroundMediaHook hook) { backgroundMediaHook = hook; }
  // The standalone application never lets Caps Lock interrupt a frame and
  // always spins the busy cursor; the plug-ins do otherwise (the default).
  static void setStandaloneApplication(bool on) { standaloneApplication = on; }

  // The software renders the driver calls: the frame render and the four
  // swatch renders. Tests put fakes in; defaultSoftwareRenders() holds the
  // real ones.
  struct SoftwareRenders {
    std::function<Image*(SceneX*, RenderParams*, bool spin, bool swatch)> frame;
    std::function<Image*(SceneX*)> materialSwatch, lightSwatch, directionSwatch, objectStyleSwatch;
  };
  static SoftwareRenders defaultSoftwareRenders();
  static void setSoftwareRenders(SoftwareRenders renders) { softwareRenders() = std::move(renders); }

  // The OpenGL frames the driver's draws call and the context maker its
  // high-quality render uses. Tests put fakes in; defaultGLDrawCalls()
  // holds the real ones.
  struct GLDrawCalls {
    std::function<int(SceneX*, ViewerParams*, WaitCursor*, unsigned int*, double, bool)> sceneViewer;
    std::function<int(SceneX*, CameraX*, ProfileManipView*, ViewerParams*)> profileViewer;
    std::function<int(SceneX*, CameraX*, ViewerParams*, Light*)> lightingViewer;
    std::function<void(ViewerParams*)> cropArea, gridOverlays;
    std::function<int()> displayOpen;
    std::function<AGLContext(AGLPixelFormat)> createContext;
  };
  static GLDrawCalls defaultGLDrawCalls();
  static void setGLDrawCalls(GLDrawCalls calls) { glDrawCalls() = std::move(calls); }
  // Whether the unsupported-material warning of the high-quality render is
  // off for the rest of the process ("Don't show again").
  static bool GetHiQGLWarned() { return hiQGLWarned; }
  static void SetHiQGLWarned(bool on) { hiQGLWarned = on; }

  // Allocation failures throw an allocation Failure.
  TorvaRenderer();
  virtual ~TorvaRenderer();
  TorvaRenderer(const TorvaRenderer&) = delete;
  TorvaRenderer& operator=(const TorvaRenderer&) = delete;

  // Stores both and drops the last image.
  void SetScene(SceneX* scene, eRenderSceneTypes kind);
  SceneX* GetScene() const { return scene; }
  eRenderSceneTypes GetSceneType() const { return sceneKind; }
  void FreeRenderedImage();
  void FailedRender() { FreeRenderedImage(); }
  Image* GetRenderedImage() const { return lastImage.get(); }
  // Takes an image as the last one (the software path's result).
  void AdoptRenderedImage(Image* image);
  // The four 8-bit channels (red, green, blue, alpha) of pixel (x, y) of the
  // last image, row 0 at the bottom. False outside the render size (the
  // outputs untouched) or without an image (the outputs 0).
  virtual bool GetPixel(long x, long y, unsigned char& c0, unsigned char& c1, unsigned char& c2, unsigned char& c3);

  unsigned char GetRenderMethod() const { return renderMethod; }
  void SetRenderMethod(unsigned char method) { renderMethod = method; }
  bool GetRenderShadows() const { return renderShadows; }
  // The shadows setting and the shadows bit of the render parameters together.
  void SetRenderShadows(bool on);
  bool GetCompositeBackgroundMedia() const { return compositeBackgroundMedia; }
  // The preview shows the same background plate the renders composite over.
  void SetCompositeBackgroundMedia(bool on) {
    compositeBackgroundMedia = on;
    viewerParams->compositeBackgroundMedia = on;
  }

  RenderParams& GetRenderParams() { return *renderParams; }
  ViewerParams& GetViewerParams() { return *viewerParams; }

  void SetRenderSize(double w, double h);
  void GetRenderSize(double& w, double& h) const;
  void SetRenderResolution(int units) { renderParams->units = units; }
  int GetRenderResolution() const { return renderParams->units; }
  void SetRenderDPI(double dpi) { renderParams->dpi = dpi; }
  double GetRenderDPI() const { return renderParams->dpi; }
  // The threads the software renderer's tiles run on; 0 (the default) one
  // per core. Not stored in scene files: it belongs to the machine.
  void SetRenderThreads(int threads) { renderParams->threads = threads > 0 ? threads : 0; }
  int GetRenderThreads() const { return renderParams->threads; }
  void SetRenderWhat(unsigned char what) { renderParams->renderWhat = what; }
  unsigned char GetRenderWhat() const { return static_cast<unsigned char>(renderParams->renderWhat); }
  void SetRenderFields(unsigned char fields) { renderParams->renderFields = fields; }
  unsigned char GetRenderFields() const { return static_cast<unsigned char>(renderParams->renderFields); }
  void SetUseAlphaMask(bool on) { renderParams->channels = on ? 4 : 3; }
  bool GetUseAlphaMask() const { return renderParams->channels == 4; }
  // Levels 1 to 17 of the anti-alias menu; any other level means level 1.
  void SetAntialiasLevel(unsigned char level);
  // The level the parameters match; 1 when none does.
  unsigned char GetAntialiasLevel() const;
  // Indexes 1 to 10 of the pixel-aspect menu; any other index changes nothing.
  void SetPixelAspect(unsigned char index);
  // The first index within 0.01 of the render ratio; 1 when none is.
  unsigned char GetPixelAspect() const;
  static float PixelAspectRatio(int index);
  void SetRenderPixelAspectRatio(float ratio);
  float GetRenderPixelAspectRatio() const { return renderParams->pixelAspect; }
  void SetViewerPixelAspectRatio(float ratio) { viewerParams->pixelAspect = ratio; }
  float GetViewerPixelAspectRatio() const { return viewerParams->pixelAspect; }
  void SetViewerSize(int w, int h);
  // The crop area of a viewer of that size: the part the rendered frame fills.
  void SetCrop(int w, int h);
  void SetBGColor(const Color& c) { viewerParams->bgColor = c; }
  const Color& GetBGColor() const { return viewerParams->bgColor; }
  void SetBGQrColor(const qrColor& c);
  void GetBGQrColor(qrColor& c) const;
  void SetGLTextures(bool on);
  void SetAdvancedGLLighting(bool on);
  void SetAlphaCheckersOn(bool on) { viewerParams->alphaCheckers = on; }
  bool GetAlphaCheckersOn() const { return viewerParams->alphaCheckers; }
  void SetRenderActionSafe(bool on) { viewerParams->actionSafe = on; }
  bool GetRenderActionSafe() const { return viewerParams->actionSafe; }
  void SetRenderTitleSafe(bool on) { viewerParams->titleSafe = on; }
  bool GetRenderTitleSafe() const { return viewerParams->titleSafe; }
  void SetRenderLowerThird(bool on) { viewerParams->lowerThird = on; }
  bool GetRenderLowerThird() const { return viewerParams->lowerThird; }
  void SetRenderUpperThird(bool on) { viewerParams->upperThird = on; }
  bool GetRenderUpperThird() const { return viewerParams->upperThird; }
  void SetRender12FieldGrid(bool on) { viewerParams->grid12Field = on; }
  bool GetRender12FieldGrid() const { return viewerParams->grid12Field; }
  void SetRender4x3Inside16x9(bool on) { viewerParams->show4x3In16x9 = on; }
  bool GetRender4x3Inside16x9() const { return viewerParams->show4x3In16x9; }
  void SetShowPaths(bool on) { viewerParams->showPaths = on; }
  bool GetShowPaths() const { return viewerParams->showPaths; }
  void SetPathDisplayType(int type) { viewerParams->pathDisplayType = type; }
  int GetPathDisplayType() const { return viewerParams->pathDisplayType; }

  // Renders the scene by its kind and answers the new last image (owned by
  // the renderer; null without a scene or when the render gave none). Every
  // setting changed for the render and the installed yield function are put
  // back on every way out.
  Image* RenderScene(bool freshTextures, bool draft, bool processEvents, bool installYield, bool withDepth);
  // A new width x height picture (the caller owns it) holding the frame:
  // the whole picture, or with fit the frame fitted and centred in it at
  // the pixel aspect given. Throws an allocation Failure when the picture
  // cannot be made.
  qrPicture* RenderToPicture(int width, int height, bool fit, double pixelAspect);
  // The software path of RenderToPicture into an existing picture; a render
  // that gives no image leaves the picture as it was. No last image remains.
  void DoTorvaRender(qrPicture* picture, bool fit, double pixelAspect);

  // The high-quality OpenGL render: N x N jittered passes of the scene
  // viewer averaged into the picture, then blurred and composited as the
  // settings say. With fit the frame is fitted and centred into the
  // picture; bottomRowFirst turns the rows bottom to top. 0 when rendered,
  // -1 when the picture cannot be used, no render window or context could
  // be made on the window path, or a viewer draw failed. An interrupt or a
  // cancelled warning throws a cancelled Failure (an interrupt's code its
  // number), every other failure an allocation Failure, after everything
  // changed for the render was put back.
  int DoHiQGLRender(qrPicture* picture, bool fit, bool bottomRowFirst, double pixelAspect);

  // Draws the scene of the kind into the view. With prepare the viewer
  // context is (re)built when needed, bound to the view's place in its
  // window and the viewport set; without it the current OpenGL state is used.
  void RenderGLScene(qrWindow* view, eRenderSceneTypes kind, Light* light, bool prepare);
  // Draws the scene into the renderer's offscreen graphics world of the
  // rectangle (made or replaced as needed); *alpha receives false when no
  // format with alpha exists. Throws an allocation Failure on a context
  // failure, a member-missing one without the scene's "dflt_cam", an
  // OS-error one when the world cannot be made.
  void RenderGLScene(Rect& rect, short depth, bool* alpha, unsigned int overlayFlags, bool newContext);
  GWorldPtr GetOffscreenWorld() const { return offscreenWorld; }
  // Draws the scene into the renderer's offscreen view picture (owned by
  // the renderer), made at the first rectangle's size and made anew only for
  // a larger rectangle.
  qrPicture* RenderGLOffViewer(Rect& rect, short depth, unsigned int overlayFlags);
  // Replaces the context in the field by a new one of the target's format,
  // with alpha when *alpha asks and a format offers 8 alpha bits (else
  // *alpha becomes false). Throws an allocation Failure when none can be made.
  void InitGLContext(AGLContext* context, bool* alpha, bool offscreen);
  // Attaches the context to the port and makes it current; throws an
  // allocation Failure when either fails.
  void SetGLCurrent(AGLContext context, GrafPtr port);
  // Sets the context's buffer rectangle to the view's place in its
  // top-level window (x, y of the lower-left corner, width, height); 0.
  long FixSwapRect(AGLContext context, qrWindow* view, long rect[4]);
  // The draw shared by the offscreen operations, into the world with the
  // context; the overlay flags hold for the draw. Every change is put back
  // on every way out.
  void RenderToOffscreen(GrafPtr world, AGLContext context, bool* alpha, unsigned int overlayFlags);
  void MakeOffscreenContextCurrent();
  // Drops the viewer parameters' texture and the viewer context.
  void ClearGL();
  // Gives the viewer context an empty buffer rectangle.
  void HideGL();

  AGLContext GetViewerContext() const { return viewerContext; }
  AGLContext GetOffscreenSceneContext() const { return offscreenSceneContext; }
  AGLContext GetOffscreenViewContext() const { return offscreenViewContext; }
  AGLContext GetHiQGLContext() const { return hiQContext; }
  TorvaGLRenderWindow* GetRenderWindow() const { return renderWindow.get(); }
  bool GetTryRenderWindow() const { return tryRenderWindow; }
  // Whether the high-quality OpenGL render may draw in a visible window;
  // a host that hides render windows turns it off for its renders.
  void SetTryRenderWindow(bool on) { tryRenderWindow = on; }
  void SetRebuildViewerContext(bool on) { rebuildViewerContext = on; }

  // Converts a size between units at the resolution; the pixel outputs
  // always receive the size in pixels. Sizes in the target unit are at least 1.
  static void ConvertUnits(int from, int to, double resolution, double* w, double* h, double* pixelW, double* pixelH);

 private:
  static inline SceneCameraHook sceneCameraHook = nullptr;
  static inline CancelButtonHook cancelButtonHook = nullptr;
  static inline BackgroundMediaHook backgroundMediaHook = nullptr;
  static inline bool standaloneApplication = false;
  static SoftwareRenders& softwareRenders();
  static GLDrawCalls& glDrawCalls();
  static inline bool hiQGLWarned = false;

  // The camera the editor views: the hook's, else the scene's first.
  Camera* sceneCamera() const;
  // Copies the last image into the picture, composited as the settings say.
  void copyImageToPicture(qrPicture* picture, bool fit, ImageMap* media);
  // Drops the context's texture cache and destroys it; the field becomes null.
  static void destroyContext(AGLContext& context);
  // The two steps of the high-quality render after the passes: the frame
  // placed at (xo, yo) in the picture and composited over the background.
  void placeHiQFrame(qrPicture* picture, long frameWidth, long frameHeight, long xo, long yo, const Color& bg,
                     ImageMap* media, WaitCursor& busy);

  SceneX* scene = nullptr;  // not owned
  unsigned char renderMethod = kSoftwareMethod;
  eRenderSceneTypes sceneKind = kScene;
  std::unique_ptr<Image> lastImage;
  std::unique_ptr<RenderParams> renderParams;
  std::unique_ptr<ViewerParams> viewerParams;
  platform::Window* viewerWindow = nullptr;  // not owned
  bool rebuildViewerContext = true;
  AGLContext viewerContext = nullptr;
  AGLContext offscreenSceneContext = nullptr;
  std::unique_ptr<qrPicture> offscreenViewPicture;
  AGLContext offscreenViewContext = nullptr;
  AGLContext hiQContext = nullptr;
  std::unique_ptr<TorvaGLRenderWindow> renderWindow;
  bool tryRenderWindow = true;
  bool renderShadows = true;
  bool compositeBackgroundMedia = false;
  GWorldPtr offscreenWorld = nullptr;  // owned
};
