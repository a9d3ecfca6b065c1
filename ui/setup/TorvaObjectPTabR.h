// TorvaObjectPTabR: the right-hand tab the Set-Up window shows instead of
// the extruded-object tab when the primary selected object is a parametric
// primitive or an imported model. Under the common object panel and the
// primitive panel it holds the two flatness sliders, which act on every
// selected object, and one check box per face of the primitive, with which
// single faces are switched off.
#pragma once

#include <array>
#include <memory>

#include "core/qrArrayClass.h"
#include "ui/panels/TorvaTabBase.h"

class SceneMember;
class TorvaObjCommonPanel;
class TorvaPrimitivePanel;
class qrCaption;
class qrCheckbox;
class qrFill;
class qrSlider;

class TorvaObjectPTabR : public TorvaTabBase {
 public:
  enum eControl : long {
    kDraftID = 11116,
    kBestID = 11117,
    // Face k's box is kFirstFaceID + k.
    kFirstFaceID = 11123,
  };
  static constexpr int kFaceCount = 6;

  TorvaObjectPTabR(qrRect& rect, qrWindow* parent);
  ~TorvaObjectPTabR() override;

  bool OnCommand(qrEvent& event) override;
  // Re-reads the primary selection into the panels and controls, or hands
  // over to the extruded-object tab when the selection is no primitive.
  void SelectionChanged();

  // The current Set-Up window's primitive tab (null when there is none).
  static TorvaObjectPTabR* OfWindow();
  // The scene's selection with groups replaced by the objects under them.
  static qrArrayClass<SceneMember*> SelectedMembers();
  // The face names a kind's boxes show, in box order (none for kinds
  // without faces to switch).
  static int FaceNames(int kind, const char* const** names);

  TorvaObjCommonPanel* CommonPanel() const { return commonPanel.get(); }
  TorvaPrimitivePanel* PrimitivePanel() const { return primitivePanel.get(); }
  qrCaption* Title() const { return title; }
  qrCaption* FacetingCaption() const { return facetingCaption; }
  qrSlider* Slider(long id) const;
  qrCheckbox* FaceBox(int face) const { return faceBoxes.at(face).get(); }

 private:
  void showFaceting(bool on);
  void showFaces(int kind);
  void setFlatness(SceneMember* member, bool preview, long message);

  std::unique_ptr<TorvaObjCommonPanel> commonPanel;
  std::unique_ptr<TorvaPrimitivePanel> primitivePanel;
  std::unique_ptr<qrSlider> draft, best;
  std::array<std::unique_ptr<qrCheckbox>, kFaceCount> faceBoxes;
  // Owned by the tab base.
  qrCaption* title = nullptr;
  qrCaption* facetingCaption = nullptr;
  qrFill* facetingRule = nullptr;
  qrFill* facetingLine = nullptr;
};
