/*
 * Converts lengths between millimetres, design pixels and the units a page shows, and formats
 * positions, sizes, scale and selection for display. The functions hold no state; units, grid
 * sizes and rectangles come in as arguments. Character units differ from the rest: their cell is
 * measured separately across and down, and their values are rounded to whole cells.
 */
#include "designer/core/kboDesignerUnits.h"

#include <QWidget>
#include <cmath>

#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboReport.h"
#include "platform/graphics/kboUnits.h"

namespace {

double CharSide(bool isHorizontal) { return isHorizontal ? kb1CharX : kb1CharY; }

// Half to even, kept a double: a damaged page's sizes may be anything.
double Nearest(double value) { return std::nearbyint(value); }

// The sheet lies at (10, 10) and the workspace is one pixel wider than it;
// this keeps the scaled page inside what a widget may measure.
constexpr int WidgetRoom = QWIDGETSIZE_MAX - 2 * 10 - 1;
// The size that still fits after the largest zoom: 16777215 - 20 - 1 = 16777194, which at a scale
// of 20 leaves about 838859 design pixels.
constexpr double MaxDesignPixels = WidgetRoom / kboMaxScale;

}  // namespace

// Used as a divisor by kboPositionTexts, so pixels and any unexpected value give 1, never 0.
double kboPixelsPerUnit(TkboDesignerUnits units, bool isHorizontal) {
  switch (units) {
    case duCM:
      return kb1cm;
    case duInches:
      return kb1in;
    case duChars:
      return CharSide(isHorizontal);
    case duPixels:
      break;
  }
  return 1;
}

// 25.4 mm is 2.54 cm or 1 inch. Characters are rounded to whole cells, so converting there and
// back may not return the same length.
double kboMmToUnits(TkboDesignerUnits units, double value, bool isHorizontal) {
  switch (units) {
    case duCM:
      return value / 10;
    case duInches:
      return value / kboMmPerInch;
    case duPixels:
      return value * kboScreenPixelsPerInch / kboMmPerInch;
    case duChars:
      return Nearest(value * kboMillimetre / CharSide(isHorizontal));
  }
  return 0;
}

double kboUnitsTomm(TkboDesignerUnits units, double value, bool isHorizontal) {
  switch (units) {
    case duCM:
      return value * 10;
    case duInches:
      return value * kboMmPerInch;
    case duPixels:
      return value / kboScreenPixelsPerInch * kboMmPerInch;
    case duChars:
      // Rounded before multiplying: 2.4 characters measure as 2 cells.
      return Nearest(value) * CharSide(isHorizontal) / kboMillimetre;
  }
  return 0;
}

// Inches and centimetres scale the user's step by the unit's pixels, pixels take it as it is, and
// characters ignore it, their step being the cell itself. Centimetres also serve an unexpected
// value.
TkboUnitGrid kboUnitGrid(TkboDesignerUnits units, const TkboGridSizes& sizes) {
  switch (units) {
    case duInches:
      return {QStringLiteral("dsInch"), gt1in, kb1in * sizes.Inch, kb1in * sizes.Inch};
    case duPixels:
      return {QStringLiteral("dsPix"), gt1pt, sizes.Pixel, sizes.Pixel};
    case duChars:
      return {QStringLiteral("dsChars"), gtChar, kb1CharX, kb1CharY};
    case duCM:
      break;
  }
  return {QStringLiteral("dsCm"), gt1cm, kb1cm * sizes.Cm, kb1cm * sizes.Cm};
}

// NaN is caught first, since std::clamp would hand it back unchanged. 0 must be tested before
// clamping, or it would become the smallest scale instead of 1; -3 does become the smallest.
double kboClampScale(double value) {
  if (std::isnan(value)) return kboMinScale;
  if (value == 0) return 1;
  return std::clamp(value, kboMinScale, kboMaxScale);
}

QString kboScaleText(double scale) { return QString::number(Nearest(100 * scale)) + QStringLiteral("%"); }

int kboDesignPixels(double mm, bool& clamped) {
  const double pixels = Nearest(mm * kboScreenPixelsPerInch / kboMmPerInch);
  // Negated so that NaN counts as clamped as well. The test precedes the cast because converting a
  // double beyond int's range is undefined. A negative size becomes 0 without setting clamped.
  clamped = !(pixels <= MaxDesignPixels);
  if (clamped) return std::isnan(pixels) || pixels > 0 ? int(MaxDesignPixels) : 0;
  return pixels < 0 ? 0 : int(pixels);
}

TkboPositionTexts kboPositionTexts(const TkboPositionInput& input) {
  // Divided as the inspector divides, to the last digit.
  const double px = kboPixelsPerUnit(input.Units, true), py = kboPixelsPerUnit(input.Units, false);
  using enum TkboDesignMode1;
  const bool scaling = input.MouseMode == dmScale;
  double left = input.Rect.Left / px, top = input.Rect.Top / py;
  double width = input.Rect.Right, height = input.Rect.Bottom;
  // While a scale drag runs, Right and Bottom carry factors, not lengths, so they are not divided:
  // 1.5 is shown as %150.00.
  if (!(input.Dragging && scaling)) {
    width /= px;
    height /= py;
  }
  if (input.Units == duChars) {
    left = Nearest(left);
    top = Nearest(top);
    width = Nearest(width);
    height = Nearest(height);
  }
  // Two decimals and a point, whatever the locale.
  const auto pair = [](double x, double y) { return QString::asprintf("%.2f; %.2f", x, y); };
  TkboPositionTexts texts;
  // Filled in every mode, also where the switch below leaves the texts empty.
  texts.Left = left;
  texts.Top = top;
  if (!input.Dragging) {
    texts.Position = pair(left, top);
    if (!input.OnlyPageSelected) texts.Size = pair(width, height);
    return texts;
  }
  switch (input.MouseMode) {
    case dmMove:
    case dmSize:
    case dmSizeBand:
    case dmInsertObject:
    case dmInsertLine:
      texts.Position = pair(left, top);
      texts.Size = pair(width, height);
      break;
    case dmScale:
      texts.Position = pair(left, top);
      texts.Scale = QString::asprintf("%%%.2f; %%%.2f", 100 * width, 100 * height);
      break;
    default:
      break;
  }
  return texts;
}

QString kboCaretText(int line, int column) { return QString::asprintf("%d; %d", line, column); }

QString kboSelectionDescription(const TkboReport& report, TkboComponent* first, int count) {
  if (count != 1 || !first) return QString();
  QString text = first->Name();
  const auto* view = kbo::As<TkboView>(first);
  // A field view reads like Memo1: Customers."Name"; a memo that is no data field shows its own
  // text instead.
  if (view && view->IsDataField()) {
    text += QStringLiteral(": ") + report.GetAlias(view->DataSet()) + QStringLiteral(".\"") +
            view->DataField() + QStringLiteral("\"");
  } else if (const auto* memo = kbo::As<TkboCustomMemoView>(first)) {
    // One line in the status bar: the text's last line break goes, the
    // others become blanks.
    QString shown = memo->GetText().left(128);
    while (shown.endsWith(u'\n') || shown.endsWith(u'\r')) shown.chop(1);
    // CR LF pairs go first; replacing LF alone would leave the CR behind.
    text += QStringLiteral(": ") +
            shown.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ');
  }
  // Stands outside the chain above, so a data band's data set is appended whatever that chain
  // added.
  if (const auto* band = kbo::As<TkboDataBand>(first); band && band->DataSet())
    text += QStringLiteral(": ") + report.GetAlias(band->DataSet());
  if (const auto* group = kbo::As<TkboGroupHeader>(first)) text += QStringLiteral(": ") + group->Condition;
  return text;
}
