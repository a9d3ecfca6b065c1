// qrColorOpacityPicker: a compound control for the colour or the opacity of
// one key: a hue band on top, a saturation and brightness field below it, an
// opacity strip beside the field, numeric fields with small arrows and an
// eyedropper. It works in HSV. Giving it a colour makes the colour part the
// active one and greys the opacity part; giving it an opacity does the
// reverse. The arrows change nothing themselves: they record a channel and
// a step and tell the parent under the spin message id.
#pragma once

#include "ui/toolkit/qrColor.h"
#include "ui/toolkit/qrControl.h"
#include "ui/toolkit/qrRect.h"

class qrCaption;
class qrColorControl;
class qrDevice;
class qrDropper;
class qrEditField;
class qrPicture;
class qrPictureButton;

class qrColorOpacityPicker : public qrControl {
 public:
  enum eSpinChannel : long {
    eSpinNone = 0,
    eSpinRed = 1,
    eSpinGreen = 2,
    eSpinBlue = 3,
    eSpinHue = 4,
    eSpinSaturation = 5,
    eSpinValue = 6,
    eSpinAlpha = 7,
  };
  enum eDragPart : long { eDragNone = 0, eDragSpectrum = 1, eDragField = 2, eDragOpacity = 3 };
  // Messages to the parent besides 0.
  static constexpr long kMsgPress = 1;
  static constexpr long kMsgDrag = 2;
  static constexpr short kFieldCursor = 301;

  // The rectangle passed in loses 23 pixels at the bottom (the row of
  // numeric fields lies below it).
  qrColorOpacityPicker(qrRect& rect, qrWindow* parent, long commandId, long spinMessageId);
  ~qrColorOpacityPicker() override;

  bool OnCommand(qrEvent& event) override;
  bool OnPaint(qrEvent& event) override;
  bool OnMouseDown(qrEvent& event) override;
  bool OnMouseUp(qrEvent& event) override;
  bool OnMouseMove(qrEvent& event) override;
  void Initialize() override;

  void SetColor(qrColor colour, bool setHue, bool setSaturationValue);
  qrColor GetColor() const;
  void SetOpacity(double a);
  double GetOpacity() const { return 1.0 - m_Transparency; }
  // 0 red, green and blue in the fields, 1 hue, saturation and value.
  void SetType(int t);
  int GetType() const { return m_Type; }
  void UpdateAllRenderings(bool colourActive, bool opacityActive);
  void UpdateColorFieldRendering();
  void RecreateSpectrumRendering(int w, int h);
  void RecreateColorFieldRendering(int w, int h);
  void RecreateOpacityRendering(int w, int h);
  void PaintTopArrow(qrDevice& device, int x, int y, bool pressed);
  void PaintSideArrow(qrDevice& device, int x, int y, bool pressed);

  // The channel and step of the last arrow click, for the parent to apply.
  eSpinChannel GetSpinChannel() const { return m_SpinChannel; }
  double GetSpinStep() const { return m_SpinStep; }
  bool IsColorActive() const { return m_ColorActive; }
  bool IsOpacityActive() const { return m_OpacityActive; }
  eDragPart GetDragPart() const { return m_DragPart; }
  const qrRect& SpectrumRect() const { return m_SpectrumRect; }
  const qrRect& FieldRect() const { return m_FieldRect; }
  const qrRect& OpacityRect() const { return m_OpacityRect; }
  // Channel 0 to 2 the colour fields, 3 the alpha field.
  qrEditField* Field(int channel) const { return m_Channels[channel].field; }
  qrPictureButton* UpArrow(int channel) const { return m_Channels[channel].up; }
  qrPictureButton* DownArrow(int channel) const { return m_Channels[channel].down; }
  qrDropper* Dropper() const { return m_Dropper; }
  qrColorControl* Swatch() const { return m_Swatch; }

 private:
  struct Channel {
    qrEditField* field = nullptr;
    qrPictureButton* up = nullptr;
    qrPictureButton* down = nullptr;
  };
  // Type 0, all numbers 0, both parts inactive, no renderings or children.
  void ResetFields();
  void Layout(long width, long height);
  void CreateChildren();
  void DeleteRenderings();
  void WriteColorFields(const qrColor& colour);
  void ReadFields();
  void Spin(long channelIndex, double step, bool shift);
  void TellParentOfSpin();

  long m_Type;
  long m_SpinMessageID;
  eSpinChannel m_SpinChannel;
  double m_SpinStep;
  qrPicture* m_SpectrumRendering;
  qrPicture* m_FieldRendering;
  qrPicture* m_OpacityRendering;
  qrCaption* m_Captions[4];
  qrColorControl* m_Swatch;
  qrDropper* m_Dropper;
  Channel m_Channels[4];
  qrRect m_SpectrumRect, m_SpectrumHitRect, m_FieldRect, m_FieldHitRect, m_OpacityRect, m_OpacityHitRect;
  eDragPart m_DragPart;
  bool m_ColorActive;
  bool m_OpacityActive;
  double m_Hue;
  double m_Transparency;
  double m_Saturation;
  double m_Darkness;
};
