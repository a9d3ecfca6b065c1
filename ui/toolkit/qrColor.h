// qrColor: the toolkit's colour, 16 bits per channel, held as RGB and HSV.
//
// Whichever form was set last is current; the other is computed the first
// time it is read (hue 65535 is a full turn). The predefined interface
// colours are numbered 0 to 18.
#pragma once

#include <iosfwd>

class qrColor {
 public:
  enum eColorModel : long { eRGB = 0, eHSV = 1 };

  enum eUIColor : long {
    eUIControlFace = 0,
    eUIWindowBackground = 1,  // every window's default background
    eUIHighlight = 2,
    eUIShadow = 3,
    eUIDarkFace = 4,
    eUIPressedFace = 5,
    eUIBlack = 6,
    eUIDisabledText = 7,
    eUIPanelBackground = 8,
    eUIWhite = 9,
    eUIText = 10,
    eUISelectionFrame = 11,
    eUILightShadow = 12,
    eUISelection = 13,
    eUIRed = 14,
    eUIBlue = 15,
    eUIGreen = 16,
    eUIDivider = 17,
    eUIDarkShadow = 18,
  };
  static constexpr int kUIColorCount = 19;

  qrColor() = default;
  explicit qrColor(eUIColor c) { Initialize(c); }
  qrColor(unsigned short a, unsigned short b, unsigned short c, eColorModel m);
  qrColor(const qrColor& other) { *this = other; }
  virtual ~qrColor() = default;

  virtual void SetRGB(unsigned short r, unsigned short g, unsigned short b);
  virtual void SetRGB(eUIColor c) { Initialize(c); }
  virtual void SetHSV(unsigned short h, unsigned short s, unsigned short v);
  virtual void Initialize(eUIColor c);

  unsigned short R() const;
  unsigned short G() const;
  unsigned short B() const;
  unsigned short H() const;
  unsigned short S() const;
  unsigned short V() const;
  unsigned short R_NoConvert() const { return m_Red; }
  unsigned short G_NoConvert() const { return m_Green; }
  unsigned short B_NoConvert() const { return m_Blue; }
  unsigned short H_NoConvert() const { return m_Hue; }
  unsigned short S_NoConvert() const { return m_Saturation; }
  unsigned short V_NoConvert() const { return m_Value; }

  eColorModel Model() const { return m_Model; }
  bool IsRGBCurrent() const { return m_RGBCurrent; }
  bool IsHSVCurrent() const { return m_HSVCurrent; }

  qrColor& operator=(const qrColor& other);
  // Compares this colour's current form (the one it was set in) with the
  // other's stored fields of that form; nothing is converted.
  bool operator==(const qrColor& other) const;
  bool operator!=(const qrColor& other) const { return !(*this == other); }

 private:
  void ConvertHSVToRGB() const;
  void ConvertRGBToHSV() const;

  eColorModel m_Model = eRGB;
  mutable bool m_RGBCurrent = false;
  mutable bool m_HSVCurrent = false;
  mutable unsigned short m_Red = 0, m_Green = 0, m_Blue = 0;
  mutable unsigned short m_Hue = 0, m_Saturation = 0, m_Value = 0;
};

// Readable in a failing test: the current form and its three channels.
void PrintTo(const qrColor& c, std::ostream* os);
