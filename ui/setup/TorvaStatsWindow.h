// TorvaStatsWindow: the modal "Object Stats" window of the primary selected
// object: its position (world pivot), rotation and scale, for extruded
// objects their draft and best meshing, and the hard-shading angle. "Apply"
// writes the fields to the selection and stays open, "OK" writes them and
// closes, "Cancel" puts back what the window found if anything was applied.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Vector2.h"
#include "scene/Transform.h"
#include "ui/toolkit/qrTabbedWindow.h"

class qrButton;
class qrCheckbox;
class qrEditField;

class TorvaStatsWindow : public qrTabbedWindow {
 public:
  enum eControl : long {
    kOKID = 1,
    kCancelID = 2,
    kApplyID = 3,
    kPositionXID = 10,  // 10 to 12
    kRotationXID = 13,  // 13 to 15
    kScaleXID = 16,     // 16 to 18
    kResetPositionID = 19,
    kResetRotationID = 20,
    kResetScaleID = 21,
    kDraftXID = 22,  // tile resolution x, y, then edge meshing
    kBestXID = 25,
    kMeshingID = 28,
    kAngleID = 29,
  };
  // What a non-extruded object's window leaves out.
  static constexpr long kMeshingColumnsWidth = 104;

  // Reads the selection's values and lays the window out (the rectangle
  // gives its size); it is centred across, a third of the way down.
  TorvaStatsWindow(qrRect& rect, const char* title);
  ~TorvaStatsWindow() override;

  void GetWinTypeName(char* buf) override;
  bool OnCommand(qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;
  // Return and Enter: commit the field being edited, or, with nothing
  // being edited, act as OK.
  bool OnKeyDown(qrEvent& event) override;

  // Writes the fields to the selection; the transform it applied.
  Transform ApplyTransformChanges();
  // Puts back the values found when the window opened.
  void ResetSaveValues();
  // Shows the window with the focus in the first field and runs it until
  // OK or Cancel.
  void RunModal();

  qrEditField* Field(long id) const;
  qrCheckbox* MeshingBox() const { return meshingBox.get(); }
  qrButton* Button(long id) const;
  bool IsExtruded() const { return extruded; }
  bool WasApplied() const { return applied; }

 private:
  struct Meshing {
    Vector2 tiles;
    double edges = 0;
  };
  void readSavedValues();
  void layOut(long width);
  // Shows a transform value in its narrow field in a form that fits whole
  // (see the .cpp); the exact value is kept for as long as the field shows
  // that text, so that OK on untouched fields changes nothing.
  void showValue(long id, double value);
  double fieldValue(long id) const;
  qrEditField* makeField(long id, long left, long top, long width, long height);

  bool extruded = false;
  bool applied = false;
  Transform saved{"trs", "xyz"};
  Meshing savedDraft, savedBest;
  bool savedMeshingOn = false;
  double savedAngle = 0;
  bool parametric = false;

  std::array<std::unique_ptr<qrEditField>, kAngleID + 1> fields;
  std::array<std::string, kAngleID + 1> shownText;
  std::array<double, kAngleID + 1> shownValue{};
  std::unique_ptr<qrCheckbox> meshingBox;
  std::vector<std::unique_ptr<qrButton>> buttons;
  std::vector<std::unique_ptr<qrWindow>> captions;
};
