// The font value of report objects: name, size in points, colour, style and
// character set, with a change notification, published so that files hold
// Font.Name, Font.Size, Font.Style and the rest.
#pragma once

#include <QFont>
#include <QString>
#include <functional>

#include "platform/graphics/kboGraphics.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboClasses.h"

// The style set's bits: bold 1, italic 2, strike-out 4, underline 8. Templates
// and source pages hold the set as this integer, as files of earlier versions
// do; the difference texts of page objects count underline 4 and strike-out 8
// instead (kbo::DiffFontStyle).
KBO_ENUM(TFontStyle, fsBold, fsItalic, fsStrikeOut, fsUnderline)
using TFontStyles = kbo::TSet<TFontStyle>;
KBO_ENUM(TFontPitch, fpDefault, fpVariable, fpFixed)

constexpr int DEFAULT_CHARSET = 1;

class TFont : public TPersistent {
  KBO_CLASS(TFont, TPersistent)
 public:
  TFont() = default;

  const QString& Name() const { return FName; }
  void SetName(const QString& value);
  // The size in points, computed from Height at PixelsPerInch.
  int Size() const;
  void SetSize(int value);
  // Height in pixels at PixelsPerInch: negative for the character height,
  // positive for the cell height. It is the value the font holds, so that a
  // height set in pixels is kept exactly (as the original runtime's font does).
  int Height() const { return FHeight; }
  void SetHeight(int value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles value);
  int Charset() const { return FCharset; }
  void SetCharset(int value);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch value);
  // The resolution that converts between Size and Height. Changing it keeps
  // Height (so Size changes), as the original runtime does; a font bound to
  // a device keeps the device's.
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int value) {
    if (FDevicePixelsPerInch == 0) FPixelsPerInch = value > 0 ? value : kboScreenPixelsPerInch;
  }
  // Binds the font to a device of Dpi pixels per inch (0 unbinds), as the
  // printer canvas does with its font: the resolution becomes Dpi, keeping the
  // point size, and stays so. A font assigned to it then keeps its point size,
  // while a height set on it afterwards is taken as device pixels.
  void BindToDevice(int dpi);
  // Angle of the text's baseline in tenths of a degree, counter-clockwise;
  // used by canvases, not published.
  int Orientation() const { return FOrientation; }
  void SetOrientation(int value);

  void Assign(TPersistent* source) override;
  // Takes the face, style and pixel size of a Qt font as it shows on the
  // screen (a widget's), so that a canvas draws text as the widget does;
  // colour, character set and resolution stay.
  void AssignQFont(const QFont& font);
  bool Equals(const TFont& other) const;
  // Holds change notifications until the matching EndUpdate, which sends one.
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();

  // A Qt font of this face and style with the given pixel size; the caller
  // computes the size, so that no device resolution is applied twice.
  QFont ToQFont(int pixelSize) const;
  // The font at its own size and PixelsPerInch.
  QFont ToQFont() const { return ToQFont(-Height()); }

  std::function<void(TObject*)> OnChange;

 protected:
  void Changed();

 private:
  // Equal in everything but the height and the resolution.
  bool SameFace(const TFont& other) const;

  QString FName = QStringLiteral("default");
  int FHeight = -13;  // 10 points at 96 pixels per inch
  TColor FColor = clDefault;
  TFontStyles FStyle;
  int FCharset = DEFAULT_CHARSET;
  TFontPitch FPitch = fpDefault;
  int FPixelsPerInch = kboScreenPixelsPerInch;
  int FDevicePixelsPerInch = 0;
  int FOrientation = 0;
  int FUpdateCount = 0;
  bool FChangedInUpdate = false;
};
