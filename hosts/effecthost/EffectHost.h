// EffectHost: plays the host application for the effect plug-in. It loads
// the plug-in with dlopen and sends it commands on the calling thread: the
// input record is filled for each call, each instance keeps its parameter
// values and its sequence data between calls, handles come from the host's
// own heap, and the suites are offered through a basic suite by name and
// version. A test can remove any callback or suite, or make it fail.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "hosts/effecthost/HostHeap.h"
#include "platform/hostapi/AEGP_CompositionSuites.h"

// A layer's pixels as the host keeps them: 8-bit ARGB rows of any stride
// (at least the width's 4 bytes a pixel), top row first.
struct HostLayer {
  std::vector<uint8_t> bytes;
  PF_LayerDef def{};

  // A width x height layer of the fill colour (0xAARRGGBB); rowBytes 0 packs the rows.
  void make(long width, long height, long rowBytes = 0, uint32_t fill = 0);
  uint8_t* at(long x, long y) { return bytes.data() + y * (def.rowbytes & ~3L) + x * 4; }
  const uint8_t* at(long x, long y) const { return bytes.data() + y * (def.rowbytes & ~3L) + x * 4; }
  uint32_t pixel(long x, long y) const;
  void setPixel(long x, long y, uint32_t argb);
};

// A camera or light layer of the host's composition.
struct CompLayer {
  AEGP_ObjectType type = AEGP_ObjectType_LIGHT;
  AEGP_LightType lightType = AEGP_LightType_POINT;
  A_Matrix4 world{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  bool active = true;
  double zoom = 0;         // a camera's
  double intensity = 100;  // percent
  AEGP_ColorVal color{1, 1, 1, 1};
  double coneAngle = 90, coneFeather = 0, shadowDarkness = 100, shadowDiffusion = 0, castsShadows = 0;
};

class EffectHost {
 public:
  // One effect instance of the host's project.
  struct Instance {
    PF_Handle sequence = nullptr;
    std::vector<PF_ParamDef> values;  // index 0 the input layer
    HostLayer input;                  // the pixels of the input layer's value
    std::map<int, HostLayer> layers;  // the other layer parameters' pixels, by index
  };

  explicit EffectHost(const std::string& pluginPath);
  // The plug-in's entry point linked into this program instead of loaded:
  // the plug-in then shares the program's screen, menus and OpenGL
  // contexts, so that a test can be the user of the editor it opens.
  explicit EffectHost(PF_EffectEntry linkedEntry);
  ~EffectHost();
  EffectHost(const EffectHost&) = delete;
  EffectHost& operator=(const EffectHost&) = delete;

  bool loaded() const { return entry != nullptr; }
  const std::string& loadError() const { return error; }

  // Sends a command for the instance (null for the global ones). After a
  // sequence command that succeeds the instance takes the output record's
  // sequence data; the parameter values go in as the array.
  PF_Err send(PF_Cmd cmd, Instance* instance = nullptr, void* extra = nullptr);
  // Global set-up and parameter set-up; then a new instance with the
  // definitions' defaults, set up.
  PF_Err start();
  PF_Err newInstance(Instance& instance);
  // A new instance whose sequence data is a scene's text as a flattened
  // record, re-set up: how the host opens a scene file as a one-instance
  // project.
  PF_Err openScene(Instance& instance, const std::string& text);
  // The instance's sequence data becomes a new handle of the bytes given,
  // re-set up with the parameter values the instance holds.
  PF_Err resetupFrom(Instance& instance, const std::vector<char>& bytes);
  // The instance's parameter values become the definitions' defaults.
  void defaultValues(Instance& instance);
  // Sets a check box's value on the instance.
  void setCheckBox(Instance& instance, int index, bool on);
  // The instance's input layer becomes the layer given (copied).
  void setInputLayer(Instance& instance, const HostLayer& layer);
  // A layer parameter of the instance chooses the layer given (copied); an
  // empty layer chooses none.
  void setLayerParam(Instance& instance, int index, const HostLayer& layer);
  // A slider's value (percent for the offsets): floating, or 16.16 fixed
  // point below version 12.10.
  void setSlider(Instance& instance, int index, double value);
  // Renders the instance at the host time into the output world.
  PF_Err render(Instance& instance, A_long time, HostLayer& output);

  // The custom control's events: a click at (h, v) from the control's
  // frame's top-left corner, and a draw into the panel. The event record
  // sent is kept in `event`.
  PF_Err click(Instance& instance, int h, int v);
  PF_Err draw(Instance& instance);
  // The host's options command, which opens the editor.
  PF_Err doDialog(Instance& instance);

  // What the host says about itself.
  A_long applId = PF_FourCC("FXTC");
  PF_SpecVersion version{13, 0};
  bool renderEngine = true;
  A_long width = 320, height = 240;
  std::string exePath = "/opt/host/Plug-ins/Orbixandrel.so";
  // The composition's time: frames of timeStep units, timeScale units a second.
  A_long quality = 1;  // 0 low (draft on 'FXTC'), 1 high
  A_long timeStep = 1, totalTime = 30, localTimeStep = 1;
  A_u_long timeScale = 30;
  PF_Fixed shutterAngle = 0, shutterPhase = 0;  // 16.16, 1.0 a whole frame
  A_long currentTime = 0;                       // of the next call
  PF_RationalScale pixelAspect;
  // The composition's camera and light layers (the effect's own layer is
  // not among them), the active camera's index (-1 none) and its image plane.
  std::vector<CompLayer> compLayers;
  int compCamera = -1;
  A_short imagePlaneWidth = 0, imagePlaneHeight = 0;
  // The effect's own layer in layer time.
  A_Time layerInPoint{0, 1}, layerDuration{1, 1};
  // The effect-controls panel: its background colour (16 bits a channel),
  // its pixels and the custom control's frame in it.
  PF_App_Color panelColor{0x8080, 0x8080, 0x8080};
  HostLayer panel;
  PF_Rect16 controlFrame{20, 10, 70, 185};
  PF_EventExtra event{};

  // Callbacks ("host_new_handle", "add_param", ...) and suites ("AEGP
  // Utility Suite") left out, and those that answer with an error
  // ("checkout_param 7" refuses that one parameter).
  std::set<std::string> removed;
  std::set<std::string> failing;

  // What the plug-in did.
  HostHeap heap;
  PF_OutData out;
  PF_InData in;
  std::vector<PF_ParamDef> definitions;
  std::vector<std::string> labels;  // check boxes' labels, kept past the call
  PF_CustomUIInfo customUI{};
  int customUIRegistered = 0;
  int checkouts = 0, checkins = 0;
  int suitesAcquired = 0, suitesReleased = 0;
  std::map<std::string, int> acquiredByName, releasedByName;
  std::vector<A_long> compTimeQueries;  // the effect times converted to composition times
  int registrations = 0;
  int paramUIUpdates = 0;
  AEGP_PluginID pluginID = 42;
  int progressCalls = 0;
  A_long abortCode = 0;  // what the abort callback answers

  // Runs inside add_param, before the definition is taken: a test sends a
  // call from inside a call with it. The inner call's output record is kept
  // in nestedOut; the outer call's records are left as they were.
  std::function<void()> onAddParam;
  PF_OutData nestedOut;
  // Runs inside checkout_param with the value being handed out and the time
  // asked for: a test changes a layer over time with it.
  std::function<void(PF_ParamIndex index, A_long time, PF_ParamDef& value)> onCheckout;
  std::vector<A_long> checkoutTimes;  // of every checkout that answered

  // The host of the callback in progress (callbacks carry no context).
  static EffectHost* current;
  Instance* calling = nullptr;
  bool fails(const char* name) const { return failing.count(name) != 0; }

 private:
  void fillInput(Instance* instance);
  PF_Err sendEvent(Instance& instance, A_long type, PF_Point16 where);

  int depth = 0;
  void* library = nullptr;
  PF_EffectEntry entry = nullptr;
  std::string error;
  PF_UtilCallbacks utils{};
  PF_InteractCallbacks inter{};
  SPBasicSuite basic{};
  std::vector<PF_ParamDef*> pointers;
  PF_LayerDef* outputWorld = nullptr;  // of the render in progress
  HostLayer compositionOutput;
};
