/*
 * Holds the settings and the module image of a two-dimensional symbol and paints both symbol and
 * text at four right angles. Reencode runs Encode, and a failure leaves an empty image and a
 * message. Draw then places the text and paints the modules, directly as rectangles or, below full
 * scale, through a bitmap that is stretched onto the canvas. The image keeps one bit per module,
 * row after row, and ClearImage, SetDark and IsDark must agree on that layout.
 */
#include "barcode/twod/kboBarcode2DBase.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "pages/printer/kboPrinter.h"
#include "platform/graphics/kboPicture.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/values/kboMath.h"

KBO_CLASS_INFO(TkboBarcode2DBase, c) {}

namespace {

// A module's area from two of its edges in either order.
TRect Between(int x1, int y1, int x2, int y2) { return TRect(x1, y1, x2, y2).Normalized(); }

}  // namespace

TkboBarcode2DBase::TkboBarcode2DBase() : FFont(kbo::MakeOwned<TFont>()) {
  FFont->SetName(QStringLiteral("Arial"));
  FFont->SetSize(9);
}

TkboBarcode2DBase::~TkboBarcode2DBase() = default;

// Only stores the text; the module image is not touched here.
void TkboBarcode2DBase::SetText(const QString& value) {
  if (value != FText) FText = value;
}

void TkboBarcode2DBase::SetZoom(double value) {
  // NaN is tested first because std::clamp would let it through: its comparisons with both limits
  // are false.
  FZoom = std::isnan(value) ? 1 : std::clamp(value, 0.0, kboMax2DZoom);
}

void TkboBarcode2DBase::SetPixelWidth(int value) { FPixelWidth = std::clamp(value, 0, kboMax2DModulePixels); }

void TkboBarcode2DBase::SetPixelHeight(int value) {
  FPixelHeight = std::clamp(value, 0, kboMax2DModulePixels);
}

void TkboBarcode2DBase::SetQuietZone(int value) { FQuietZone = std::clamp(value, 0, kboMax2DQuietZone); }

// Sizes are in unzoomed units, with a quiet zone on both sides: 20 columns of 2 with a zone of 4
// make 48. An empty image still has its quiet zone and text.
int TkboBarcode2DBase::GetWidth() const { return FColumnCount * FPixelWidth + 2 * FQuietZone; }

int TkboBarcode2DBase::GetHeight() const {
  return FRowCount * FPixelHeight + 2 * FQuietZone + (FShowText ? GetTextHeight() : 0);
}

int TkboBarcode2DBase::GetTextHeight() const {
  const int h = FFont->Height();
  // The font height is negative here, so this is the height plus a quarter for spacing: -12 gives
  // 12 + 3 = 15. DrawText uses the same formula.
  return -h - h / 4;
}

// Copies the settings and a typed error, but not the image, its row and column counts, or the
// encoding and drawing errors. The image therefore does not follow the copied text until the
// symbol is encoded again.
void TkboBarcode2DBase::Assign(TPersistent* source) {
  auto* s = kbo::As<TkboBarcode2DBase>(source);
  if (!s) return TPersistent::Assign(source);
  FShowText = s->FShowText;
  FRotation = s->FRotation;
  FText = s->FText;
  FZoom = s->FZoom;
  FPixelWidth = s->FPixelWidth;
  FPixelHeight = s->FPixelHeight;
  FFontScaled = s->FFontScaled;
  FFont->Assign(s->FFont.get());
  FColor = s->FColor;
  FColorBar = s->FColorBar;
  FErrorText = s->FErrorText;
  FQuietZone = s->FQuietZone;
}

// Positions outside the symbol read as light. Each row starts on a new byte with the leftmost
// module in the highest bit: 17 columns take 3 bytes a row, and column 10 is mask 0x20 of byte 1.
bool TkboBarcode2DBase::IsDark(int row, int column) const {
  if (row < 0 || row >= FRowCount || column < 0 || column >= FColumnCount) return false;
  const int stride = (FColumnCount + 7) / 8;
  return uint8_t(FModuleImage[row * stride + column / 8]) & (0x80 >> (column % 8));
}

void TkboBarcode2DBase::ClearImage(int rows, int columns) {
  FRowCount = rows;
  FColumnCount = columns;
  // The row count is widened before the multiplication, so the byte count is not computed in int.
  FModuleImage = QByteArray(qsizetype(rows) * ((columns + 7) / 8), '\0');
}

// Unlike IsDark this does not check the range: row and column must lie within the counts last
// given to ClearImage.
void TkboBarcode2DBase::SetDark(int row, int column) {
  const int stride = (FColumnCount + 7) / 8;
  FModuleImage[row * stride + column / 8] =
      char(uint8_t(FModuleImage[row * stride + column / 8]) | (0x80 >> (column % 8)));
}

const QString& TkboBarcode2DBase::ErrorText() const {
  // A typed message hides an encoding error, which in turn hides a drawing error.
  return !FErrorText.isEmpty() ? FErrorText : !FEncodeError.isEmpty() ? FEncodeError : FDrawError;
}

// On failure the old symbol is dropped, so it can't be drawn for a text it does not encode, and
// the exception goes on to the caller. The message is cleared only after a successful run.
void TkboBarcode2DBase::Reencode() {
  try {
    Encode();
  } catch (const Exception& e) {
    ClearImage(0, 0);
    FEncodeError = e.Message();
    throw;
  }
  FEncodeError.clear();
}

// ---- Drawing ----------------------------------------------------------------

void TkboBarcode2DBase::FailDrawing() { FDrawError = QStringLiteral("The symbol is too big to draw."); }

// Draws the text beside the symbol and returns the thickness of its strip, which the caller needs
// to place the modules. W and h are the scaled symbol without quiet zone; qx and qy shift the
// result past that zone.
int TkboBarcode2DBase::DrawText(TCanvas* canvas, double scaleY, int x, int y, int w, int h, int qx, int qy) {
  TFont saved;
  saved.Assign(canvas->Font());
  TFont* font = canvas->Font();
  font->Assign(FFont.get());
  font->SetOrientation(FRotation * 10);
  // The printer canvas draws in device pixels; the others take the scale.
  const double f = kbo::As<TkboPrinterCanvas>(canvas) ? 1 : scaleY;
  // Converts points to pixels: size 9 at 96 pixels per inch gives 12.
  const double points = MulDiv(FFont->Size(), canvas->PixelsPerInchY(), 72);
  font->SetHeight(-RoundPx(points * (FFontScaled ? FZoom : 1) * f));
  canvas->Brush()->SetColor(FColor);
  canvas->SetBkMode(TRANSPARENT);
  // Measured only after the final font height is set, since the width depends on it.
  const int half = canvas->TextWidth(FText) / 2;
  const int fh = font->Height();
  const int th = -fh / 4 - fh;
  // Centres the text; one wider than the symbol starts at the symbol's edge instead of before it.
  const int off = std::max(w / 2 - half, 0);
  TRect r;
  TPoint at;
  // The strip turns with the symbol: below it at 0, to its right at 90, above it at 180 and to its
  // left at 270. In the last two cases the modules must move over by th.
  switch (FRotation) {
    case 0:
      r = TRect(x, y + h, x + w, y + h + th);
      at = TPoint(x + off, y + h);
      break;
    case 90:
      r = TRect(x + h, y, x + h + th, y + w);
      at = TPoint(x + h, y + w - off);
      break;
    case 180:
      r = TRect(x, y, x + w, y + th);
      at = TPoint(x + w - off, y + th);
      break;
    case 270:
      r = TRect(x, y, x + th, y + w);
      at = TPoint(x + th, y + off);
      break;
    default:
      break;
  }
  r = TRect(r.Left + qx, r.Top + qy, r.Right + qx, r.Bottom + qy);
  canvas->TextRect(r, at.X + qx, at.Y + qy, FText, TTextStyle());
  canvas->Font()->Assign(&saved);
  return th;
}

// Paints each run of equal modules in a row as one rectangle, light runs included. Edges are
// rounded from the start of the symbol, not added up from rounded widths: at 1.2 pixels a module
// they fall on 0, 1, 2 and 4, without gaps or drift.
void TkboBarcode2DBase::DrawModules(TCanvas* canvas, double kx, double ky, int x, int y, int w, int h,
                                    int th) const {
  const double pw = FPixelWidth, ph = FPixelHeight;
  // The area of the run of modules from column C0 up to C1 (exclusive) of
  // row R; the rectangles of single modules that meet share their edges.
  auto area = [&](int r, int c0, int c1) -> std::optional<TRect> {
    switch (FRotation) {
      case 0:
        return Between(RoundPx(x + c0 * pw * kx), RoundPx(y + r * ph * ky), RoundPx(x + c1 * pw * kx),
                       RoundPx(y + r * ph * ky + ph * ky));
      case 90:
        return Between(RoundPx(x + r * ph * kx), RoundPx(y + w - c0 * pw * ky),
                       RoundPx(x + r * ph * kx + ph * kx), RoundPx(y + w - c1 * pw * ky));
      case 180:
        return Between(RoundPx(x + w - c0 * pw * kx), RoundPx(y + th + h - r * ph * ky),
                       RoundPx(x + w - c1 * pw * kx), RoundPx(y + th + h - r * ph * ky - ph * ky));
      case 270:
        return Between(RoundPx(x + th + h - r * ph * kx), RoundPx(y + c0 * pw * ky),
                       RoundPx(x + th + h - r * ph * kx - ph * kx), RoundPx(y + c1 * pw * ky));
      // Any other angle has no layout, and the caller stops without painting.
      default:
        return std::nullopt;
    }
  };
  for (int r = 0; r < FRowCount; ++r) {
    int c0 = 0;
    while (c0 < FColumnCount) {
      const bool dark = IsDark(r, c0);
      int c1 = c0 + 1;
      while (c1 < FColumnCount && IsDark(r, c1) == dark) ++c1;
      const std::optional<TRect> a = area(r, c0, c1);
      if (!a) return;
      canvas->Brush()->SetColor(dark ? clBlack : clWhite);
      canvas->FillRect(*a);
      c0 = c1;
    }
  }
}

// Below full scale two edges can round to the same pixel: at 0.4 pixels a module, the first would
// run from 0 to 0 and vanish. So the symbol is painted at full size and shrunk as a whole. Returns
// false if the bitmap would be too large or could not be created.
bool TkboBarcode2DBase::DrawThroughBitmap(TCanvas* canvas, double kx, double ky, int x, int y, int th) {
  const int w = FColumnCount * FPixelWidth, h = FRowCount * FPixelHeight;
  const bool upright = FRotation == 90 || FRotation == 270;
  if (qint64(w) * h > kboMax2DBitmapPixels) return false;
  TBitmap bitmap;
  if (upright)
    bitmap.SetSize(h, w);
  else
    bitmap.SetSize(w, h);
  if (w > 0 && h > 0 && bitmap.Image().isNull()) return false;
  // The text offset is 0 here because it is applied to the target rectangle below.
  DrawModules(bitmap.Canvas(), 1, 1, 0, 0, w, h, 0);
  int sw = RoundPx(w * kx), sh = RoundPx(h * ky);
  if (upright) std::swap(sw, sh);
  const int ox = FRotation == 270 ? th : 0, oy = FRotation == 180 ? th : 0;
  const int qx = RoundPx(FQuietZone * kx), qy = RoundPx(FQuietZone * ky);
  canvas->StretchDraw(TRect(x + ox + qx, y + oy + qy, x + ox + qx + sw, y + oy + qy + sh), &bitmap);
  return true;
}

void TkboBarcode2DBase::Draw(TCanvas* canvas, double scaleX, double scaleY, int x, int y) {
  const double kx = scaleX * FZoom, ky = scaleY * FZoom;
  const int h = RoundPx(FRowCount * FPixelHeight * ky), w = RoundPx(FColumnCount * FPixelWidth * kx);
  const int qx = RoundPx(FQuietZone * kx), qy = RoundPx(FQuietZone * ky);
  const bool throughBitmap = kx < 1 || ky < 1;
  // Checked before the text is drawn, so that a symbol that is too big leaves nothing on the
  // canvas.
  if (throughBitmap && qint64(FColumnCount) * FPixelWidth * FRowCount * FPixelHeight > kboMax2DBitmapPixels) {
    FailDrawing();
    return;
  }
  int th = 0;
  // The text comes first because its strip thickness shifts the modules at 180 and 270 degrees;
  // without text it stays 0.
  if (FShowText) th = DrawText(canvas, scaleY, x, y, w, h, qx, qy);
  if (throughBitmap) {
    if (!DrawThroughBitmap(canvas, kx, ky, x, y, th)) FailDrawing();
    return;
  }
  // The quiet zone is added to the origin here, whereas DrawThroughBitmap takes the plain origin
  // and adds it itself.
  DrawModules(canvas, kx, ky, x + qx, y + qy, w, h, th);
}
