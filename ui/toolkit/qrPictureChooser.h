// qrPictureChooser: a picture well. It shows the image chosen for one slot,
// opens a file dialog when clicked, takes an image dragged from another well
// and tells its parent (sender 9000, code its own command id) when the image
// changed. A locked well explains why its image cannot change here.
#pragma once

#include <memory>
#include <string>

#include "ui/toolkit/qrDragCtl.h"

class AFileSpec;
class qrPicture;

class qrPictureChooser : public qrDragCtl {
 public:
  static constexpr long kChangedSender = 9000;
  // The picture a well shows for a location named "|...".
  static constexpr long kLayerPicture = 20851;

  qrPictureChooser(qrRect& rect, qrWindow* parent, long commandID, bool allowMovies, const char* prompt);
  ~qrPictureChooser() override;

  bool DragTargetEnter(qrDragCtl* drag, const qrEvent& event) override;
  bool DragTargetLeave(qrDragCtl* drag, const qrEvent& event) override;
  bool DropTargetHit(qrDragCtl* drag, const qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  void Initialize() override;
  bool IsOkToDrag() override { return m_Picture != nullptr; }

  // Ignored (turning on) while no picture is shown.
  virtual void SetSelected(bool on);
  virtual bool IsSelected() { return m_Selected; }
  virtual qrPicture* GetPicture() { return m_Picture; }
  // Takes a copy of the location (none when null); shows a copy of picture,
  // or without one a picture made from the location.
  virtual void SetFileSpec(const AFileSpec* location, qrPicture* picture);
  virtual AFileSpec* GetFileSpec() { return m_Location.get(); }
  virtual bool GetIsLocked() { return m_Locked; }
  virtual void SetIsLocked(bool on) { m_Locked = on; }

 private:
  bool Accepts(qrDragCtl* drag) const { return drag && drag->GetDragKind() == GetDragKind(); }
  void ReportChange();

  bool m_AllowMovies;
  std::unique_ptr<AFileSpec> m_Location;
  qrPicture* m_Picture = nullptr;
  bool m_Selected = false;
  bool m_Locked = false;
  std::string m_Prompt;
};
