// qrDrawingItem: a drawing attribute (pen, brush or font) applied to a
// device for a while.
//
// Selecting an item into a device saves the port's setting it replaces;
// deselecting it (or destroying the item) puts that setting back, so items
// made on the stack restore the port when they go out of scope. An item is
// applied to one device at a time.
#pragma once

#include "platform/quickdraw/QDTypes.h"

class qrColor;
class qrDevice;

class qrDrawingItem {
 public:
  enum eKind : long { eNone = 0, eFont = 1, eBrush = 2, ePen = 3 };

  qrDrawingItem() { Initialize(); }
  qrDrawingItem(const qrDrawingItem&) = delete;
  qrDrawingItem& operator=(const qrDrawingItem&) = delete;
  virtual ~qrDrawingItem() { DeselectObjectFromDevice(); }

  virtual void SelectIntoDevice(qrDevice* device);
  virtual void DeselectObjectFromDevice();
  virtual void Initialize();

  RGBColor GetRGBColor() const { return RGBColor{m_Red, m_Green, m_Blue}; }
  long GetKind() const { return m_Kind; }
  bool IsApplied() const { return m_AppliedKind != eNone; }

 protected:
  void SetColorFrom(const qrColor* colour);

  long m_Kind;
  unsigned short m_Red, m_Green, m_Blue;
  short m_Size;
  short m_FontFamily;
  short m_Face;

 private:
  long m_AppliedKind;
  unsigned short m_SavedRed, m_SavedGreen, m_SavedBlue;
  short m_SavedSize;
  short m_SavedFont, m_SavedFace;
  qrDevice* m_Device;
};
