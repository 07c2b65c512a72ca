// Unit kboBarcode2DBase: what the two-dimensional generators share. A
// generator turns Text and its settings into the module image; the base holds
// the image and draws it with the human-readable text on any canvas.
//
// The module image has RowCount rows of (ColumnCount + 7) / 8 bytes, row 0 at
// the top; module (row y, column x) is bit 0x80 >> (x % 8) of byte
// y * stride + x / 8, a set bit being a dark module. It holds no quiet zone
// of the base.
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/graphics/kboCanvas.h"
#include "platform/graphics/kboFont.h"
#include "platform/kernel/kboClasses.h"

// The limits of the sizes read from files: larger values would make the
// drawing allocate without bound.
constexpr int kboMax2DModulePixels = 100;
constexpr int kboMax2DQuietZone = 1000;
constexpr double kboMax2DZoom = 100;
// The most pixels the symbol's off-screen bitmap may have.
constexpr qint64 kboMax2DBitmapPixels = 16 * 1024 * 1024;

class TkboBarcode2DBase : public TPersistent {
  KBO_CLASS(TkboBarcode2DBase, TPersistent)
 public:
  TkboBarcode2DBase();
  ~TkboBarcode2DBase() override;

  virtual void SetShowText(bool value) { FShowText = value; }
  virtual void SetRotation(int value) { FRotation = value; }
  // Stores the text when it differs; generators override it to re-encode.
  virtual void SetText(const QString& value);
  // Not a number counts as 1; held within 0 .. kboMax2DZoom.
  virtual void SetZoom(double value);
  virtual void SetFontScaled(bool value) { FFontScaled = value; }
  virtual void SetFont(TFont* value) { FFont->Assign(value); }
  virtual void SetColor(TColor value) { FColor = value; }
  virtual void SetColorBar(TColor value) { FColorBar = value; }
  virtual void SetErrorText(const QString& value) { FErrorText = value; }
  // The unrotated size at scale 1 in pixels, with the quiet zone; the height
  // holds the text when ShowText. Zoom does not apply.
  virtual int GetWidth() const;
  virtual int GetHeight() const;
  // Copies the shared settings, Text without re-encoding; the image stays.
  // Generators copy their own settings after it and re-encode.
  void Assign(TPersistent* source) override;
  // Pixels of the human-readable text: -h - h / 4 for the font height h.
  virtual int GetTextHeight() const;
  // Draws the text, then the modules, with the top-left at (X, Y), turned by
  // Rotation (0, 90, 180 or 270; any other draws nothing of the symbol).
  // Below scale 1 the modules are drawn at full size into a bitmap that is
  // stretched; a bitmap that can't be made leaves its reason in ErrorText
  // (nothing is drawn then) until TakeBackDrawError.
  virtual void Draw(TCanvas* canvas, double scaleX, double scaleY, int x, int y);
  // Takes the reason of a failed drawing out of ErrorText.
  void TakeBackDrawError() { FDrawError.clear(); }

  const QByteArray& ModuleImage() const { return FModuleImage; }
  int RowCount() const { return FRowCount; }
  int ColumnCount() const { return FColumnCount; }
  bool IsDark(int row, int column) const;
  // Pixels of one module, held within 0 .. kboMax2DModulePixels.
  int PixelWidth() const { return FPixelWidth; }
  void SetPixelWidth(int value);
  int PixelHeight() const { return FPixelHeight; }
  void SetPixelHeight(int value);
  bool ShowText() const { return FShowText; }
  int Rotation() const { return FRotation; }
  const QString& Text() const { return FText; }
  double Zoom() const { return FZoom; }
  bool FontScaled() const { return FFontScaled; }
  TFont* Font() const { return FFont.get(); }
  TColor Color() const { return FColor; }
  TColor ColorBar() const { return FColorBar; }
  // When not empty the view shows it in place of the symbol: the text typed
  // into ErrorText, else why the last encoding or drawing failed.
  const QString& ErrorText() const;
  // The typed text alone: a failure's message is no setting of the object
  // and comes back with the failure, so it is never stored.
  bool HasTypedErrorText() const { return !FErrorText.isEmpty(); }
  // Margin around the symbol in pixels, held within 0 .. kboMax2DQuietZone.
  int QuietZone() const { return FQuietZone; }
  void SetQuietZone(int value);

 protected:
  // Turns Text and the settings into the module image; raises for what the
  // symbology can't encode.
  virtual void Encode() = 0;
  // Runs Encode. A failure clears the image and shows its message as
  // ErrorText before it passes on, so that no stale symbol is drawn; the
  // next success takes that message back.
  void Reencode();
  // An empty image of Rows x Columns light modules.
  void ClearImage(int rows, int columns);
  void SetDark(int row, int column);
  void SetTextField(const QString& value) { FText = value; }

 private:
  // Module placement of the drawing, for the rotations it knows.
  void DrawModules(TCanvas* canvas, double kx, double ky, int x, int y, int w, int h, int th) const;
  // The symbol through an off-screen bitmap; false when it can't be made.
  bool DrawThroughBitmap(TCanvas* canvas, double kx, double ky, int x, int y, int th);
  void FailDrawing();
  // Draws the human-readable text; answers its height.
  int DrawText(TCanvas* canvas, double scaleY, int x, int y, int w, int h, int qx, int qy);

  QByteArray FModuleImage;
  int FRowCount = 0;
  int FColumnCount = 0;
  int FPixelWidth = 2;
  int FPixelHeight = 2;
  bool FShowText = true;
  int FRotation = 0;
  QString FText = QStringLiteral("12345678");
  double FZoom = 1;
  bool FFontScaled = true;
  kbo::Owned<TFont> FFont;
  TColor FColor = clWhite;
  TColor FColorBar = clBlack;
  QString FErrorText;    // typed
  QString FEncodeError;  // why the last encoding failed
  QString FDrawError;    // why the last drawing failed
  int FQuietZone = 0;
};
