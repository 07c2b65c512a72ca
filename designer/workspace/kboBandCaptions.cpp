/*
 * Draws a band's outline, caption strip and texts on a canvas that holds only the exposed part of
 * the workspace. Draw settles the band's place, then takes the vertical or the horizontal path;
 * both work in client pixels, and the area's corner is subtracted only at the moment of drawing.
 * The steps share the canvas's pen, brush and font and leave their settings behind. Texts are
 * measured in the font set last, so SetFont has to come before the TextWidth and TextOut that rely
 * on it.
 */
#include "designer/workspace/kboBandCaptions.h"

#include <QPainter>
#include <cmath>

#include "designer/workspace/kboWorkspaceModel.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/values/kboMath.h"

namespace {
constexpr TColor OutlineColor = 0x808080;
constexpr TColor DataStripColor = 0x30A7E0, VerticalDataStripColor = 0xEEBB00;
constexpr int DataImage = 53;
}  // namespace

TkboBandCaptions::TkboBandCaptions(TkboWorkspaceModel& model, TCanvas& canvas, const QRect& area)
    : FModel(model),
      FCanvas(canvas),
      FArea(area),
      FScale(model.Scale()),
      FCaptionHeight(model.BandCaptionHeight()) {}

int TkboBandCaptions::Px(double value) const { return FModel.ToPixel(value); }

void TkboBandCaptions::Draw(TkboBand* band) {
  // Comes before any coordinate is read: outline and strip are placed from the band's own position
  // and size.
  kboHoldBandInPlace(band);
  if (band->Vertical())
    DrawVertical(band);
  else
    DrawHorizontal(band);
}

// Sets the pen in full because a data band drawn earlier may have left it black. The clear brush
// keeps the rectangle from covering what the band drew. With the area's left edge at 100, a left
// of 120 lands at 20 on the canvas.
void TkboBandCaptions::Outline(int left, int top, int right, int bottom) {
  TPen* pen = FCanvas.Pen();
  pen->SetMode(pmCopy);
  pen->SetStyle(psSolid);
  pen->SetWidth(1);
  pen->SetColor(OutlineColor);
  FCanvas.Brush()->SetStyle(bsClear);
  FCanvas.Rectangle(left - FArea.left(), top - FArea.top(), right - FArea.left(), bottom - FArea.top());
}

// With captions off only the fill is skipped; outline, kind and name are still drawn. Callers
// start one pixel inside the outline's left and top so that the fill does not cover it.
void TkboBandCaptions::FillStrip(TkboBand* band, TColor dataColor, int left, int top, int right, int bottom) {
  if (!FModel.ShowBandCaptions()) return;
  FCanvas.Brush()->SetStyle(bsSolid);
  FCanvas.Brush()->SetColor(kbo::As<TkboDataBand>(band) ? dataColor : clBtnFace);
  FCanvas.FillRect(left - FArea.left(), top - FArea.top(), right - FArea.left(), bottom - FArea.top());
}

// "Tahoma" is not installed on this platform: fontconfig gives its
// substitute (DejaVu Sans on a plain system).
void TkboBandCaptions::SetFont(bool bold, int orientation) {
  TFont* font = FCanvas.Font();
  font->SetName(QStringLiteral("Tahoma"));
  font->SetSize(int(Round(8 * FScale)));
  font->SetColor(clBlack);
  font->SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
  font->SetOrientation(orientation);
  // FillStrip may have left a solid brush, which would put a box behind the text.
  FCanvas.Brush()->SetStyle(bsClear);
}

void TkboBandCaptions::TextOut(int x, int y, const QString& text) {
  FCanvas.TextOut(x - FArea.left(), y - FArea.top(), text);
}

// The strip lies left of the band and the caption reads upwards: kind,
// colon, name from the bottom.
void TkboBandCaptions::DrawVertical(TkboBand* band) {
  const int stripLeft = Px(band->Left() - FCaptionHeight), height = Px(band->Height());
  Outline(stripLeft, 0, Px(band->Left() + band->Width()) + 1, height);
  FillStrip(band, VerticalDataStripColor, stripLeft + 1, 1, Px(band->Left()), height);
  const QString kind = kboResources().Get(band->GetBandName()) + QStringLiteral(": ");
  SetFont(false, 900);
  // Text turned upwards starts at its lower end, so each y is a bottom. A name 40 pixels long
  // starts at 44 and ends at 4; a kind of 30 starts at 74 and ends where the name begins. Each is
  // measured in its own font, plain or bold.
  const int nameBottom = FCanvas.TextWidth(band->Name()) + 4;
  TextOut(stripLeft + 2, nameBottom, band->Name());
  SetFont(true, 900);
  TextOut(stripLeft + 2, nameBottom + FCanvas.TextWidth(kind), kind);
}

void TkboBandCaptions::DrawHorizontal(TkboBand* band) {
  const int stripTop = Px(band->Top() - FCaptionHeight), right = Px(band->Width());
  Outline(0, stripTop, right + 1, Px(band->Top() + band->Height()) + 1);
  FillStrip(band, DataStripColor, 1, stripTop + 1, right, Px(band->Top()));
  const QString kind = kboResources().Get(band->GetBandName());
  SetFont(true, 0);
  TextOut(6, stripTop + 2, kind);
  // Measured while the bold font that drew the kind is still set.
  const int nameLeft = 6 + FCanvas.TextWidth(kind);
  SetFont(false, 0);
  TextOut(nameLeft, stripTop + 2, QStringLiteral(": ") + band->Name());
  if (!FModel.ShowBandCaptions()) return;
  if (auto* data = kbo::As<TkboDataBand>(band))
    DrawDataBand(data, stripTop);
  else if (auto* group = kbo::As<TkboGroupHeader>(band); group && !group->Condition.isEmpty())
    DrawRightText(band, group->Condition, stripTop);
}

int TkboBandCaptions::DrawRightText(TkboBand* band, const QString& text, int stripTop) {
  // At scale 1, a text of 50 pixels on a band 200 wide starts at 147. An empty text answers 0,
  // which lets the data image move up to the right end.
  const int w = text.isEmpty() ? 0 : FCanvas.TextWidth(text);
  if (w > 0) TextOut(int(Round(band->Width() * FScale - w - 3)), stripTop + 3, text);
  return w;
}

void TkboBandCaptions::DrawDataBand(TkboDataBand* band, int stripTop) {
  QString source;
  // The alias comes from the report, so a band without one falls back to its row count, as does a
  // band without a data set; a count of 0 shows nothing.
  if (band->DataSet() && band->Report())
    source = band->Report()->GetAlias(band->DataSet());
  else if (band->RowCount() != 0)
    source = QString::number(band->RowCount());
  const int w = DrawRightText(band, source, stripTop);
  // The image is not scaled with the zoom, so small scales go without it. For a band 200 wide at
  // scale 1 and a text of 50 it starts at 126, 21 pixels before the text.
  if (FScale > 0.7) {
    const QImage image = kboResources().DesignButtonImages().Image(DataImage);
    if (!image.isNull())
      FCanvas.Handle()->drawImage(int(Round(band->Width() * FScale - w - 24)) - FArea.left(),
                                  int(Round(stripTop + 2 * FScale)) - FArea.top(), image);
  }
  if (band->Columns < 2) return;
  TPen* pen = FCanvas.Pen();
  pen->SetColor(clBlack);
  pen->SetStyle(psDot);
  FCanvas.Brush()->SetStyle(bsClear);
  // Columns 100 wide with a gap of 10 start at 0, 110 and 220. A step of zero or less would never
  // carry the loop past the right edge, so it then ends after the first box.
  const double step = band->ColumnGap + band->ColumnWidth;
  const int top = Px(band->Top()), bottom = Px(band->Top() + band->Height());
  for (int i = 0; i < band->Columns; ++i) {
    const int left = Px(i * step);
    // Columns past the exposed area show nothing; a file may ask for millions.
    if (left > FArea.right() || (i > 0 && !(step > 0))) break;
    FCanvas.Rectangle(left - FArea.left(), top - FArea.top(), Px(i * step + band->ColumnWidth) - FArea.left(),
                      bottom - FArea.top());
  }
  // The canvas is shared, so the dotted style must not reach what is drawn next.
  pen->SetStyle(psSolid);
}
