/*
 * Turns one formatting change, given as a tag and a value record, into setter calls on one object.
 * kboApplyFormat settles the tags that need no frame or text object first, then the dot-matrix
 * styles, then the frame, and leaves what remains to the text settings, so an earlier match hides
 * the later ones. The other functions hold no state either: they convert typed box texts, work out
 * the fitting zoom and tell which tags detach a style.
 */
#include "designer/window/kboFormatCommands.h"

#include <algorithm>
#include <cmath>

#include "designer/window/kboAlignCommands.h"
#include "model/data/kboDialogComponent.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboPage.h"
#include "model/util/kboUtils.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/graphics/kboFont.h"
#include "platform/graphics/kboUnits.h"

namespace {

using namespace kboFormatTag;

// The room the scroll box keeps around the page.
constexpr int PageWidthMargin = 40, WholePageMargin = 20;

// Style() is read into a set, changed and written back whole, so the font's other styles stay as
// they are.
void SetFontStyle(TFont* font, TFontStyle style, bool on) {
  TFontStyles styles = font->Style();
  on ? styles.Include(style) : styles.Exclude(style);
  font->SetStyle(styles);
}

void ApplyToFrame(int tag, const TkboFormatValue& value, TkboFrame* frame) {
  // Indexed by the tag's distance from FrameTop, so the order must follow the tags: FrameRight is
  // 23, 23 - 20 = 3, which gives ftRight.
  static const TkboFrameType sides[] = {ftTop, ftBottom, ftLeft, ftRight};
  TkboFrameTypes typ = frame->Typ();
  switch (tag) {
    case FrameTop:
    case FrameBottom:
    case FrameLeft:
    case FrameRight:
      value.Down ? typ.Include(sides[tag - FrameTop]) : typ.Exclude(sides[tag - FrameTop]);
      frame->SetTyp(typ);
      break;
    case FrameAll:
      frame->SetTyp(TkboFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
      break;
    case FrameNo:
      frame->SetTyp(TkboFrameTypes{});
      break;
    case FrameColor:
      frame->SetColor(value.Color);
      break;
    case FrameStyle:
      frame->SetStyle(value.LineStyle);
      break;
    case FrameWidth:
      frame->SetWidth(value.FrameWidth);
      break;
    case FrameEdit:
      if (value.Frame) frame->Assign(value.Frame);
      break;
    default:
      break;
  }
}

void ApplyToText(int tag, const TkboFormatValue& value, TkboCustomMemoView* memo) {
  if (tag >= TextAlignLeft && tag <= TextAlignBlock) memo->SetHAlign(value.HAlign);
  if (tag >= TextAlignTop && tag <= TextAlignBottom) memo->SetVAlign(value.VAlign);
  if (tag == Rotation) memo->SetRotation(value.Rotation);
  if (tag == Style) memo->SetStyle(value.NoStyle ? QString() : value.Text);
}

// A checked item takes its style away from every object, also from those
// that never had it.
template <class T>
bool ToggleDmpStyle(TkboComponent& object, const TkboFormatValue& value, int tag) {
  // The result tells whether the object is a T, not whether a style changed; the caller's chain
  // relies on it.
  auto* target = kbo::As<T>(&object);
  if (!target) return false;
  TkboDMPFontStyles styles = target->FontStyle();
  // The styles follow the tags from DmpStyleFirst on: tag 36 gives style 36 - 34 = 2.
  const auto style = TkboDMPFontStyle(tag - DmpStyleFirst);
  value.Down ? styles.Exclude(style) : styles.Include(style);
  target->SetFontStyle(styles);
  return true;
}

void ApplyFillColor(const TkboFormatValue& value, TkboComponent& object) {
  if (auto* view = kbo::As<TkboView>(&object)) {
    // A view is switched to a brush fill whatever fill it had; pages and dialog controls just take
    // the colour.
    view->SetFillType(ftBrush);
    view->SetColor(value.Color);
  } else if (auto* page = kbo::As<TkboReportPage>(&object)) {
    page->SetColor(value.Color);
  } else if (auto* dialog = kbo::As<TkboDialogPage>(&object)) {
    dialog->SetColor(value.Color);
  } else if (auto* control = kbo::As<TkboDialogControl>(&object)) {
    control->SetColor(value.Color);
  }
}

}  // namespace

TkboFrame* kboFormatFrameOf(TkboComponent* object) {
  if (auto* view = kbo::As<TkboView>(object)) return view->Frame();
  if (auto* page = kbo::As<TkboReportPage>(object)) return page->Frame();
  return nullptr;
}

void kboApplyFormat(int tag, const TkboFormatValue& value, TkboComponent& object) {
  TFont* font = object.Font();
  switch (tag) {
    case FontName:
      font->SetName(value.Text);
      return;
    case FontSize:
      font->SetSize(value.FontSize);
      return;
    case Bold:
      SetFontStyle(font, fsBold, value.Down);
      return;
    case Italic:
      SetFontStyle(font, fsItalic, value.Down);
      return;
    case Underline:
      SetFontStyle(font, fsUnderline, value.Down);
      return;
    case FontColor:
      font->SetColor(value.Color);
      return;
    case FillColor:
      ApplyFillColor(value, object);
      return;
    case FitToGrid:
      kboFitToGrid(object, value.GridX, value.GridY);
      return;
    case FontDialog:
      if (value.Font) object.SetFont(value.Font);
      return;
    case FillEdit:
      if (auto* view = kbo::As<TkboView>(&object); view && value.Fill) view->SetFill(value.Fill);
      return;
    default:
      break;
  }
  if (tag >= DmpStyleFirst && tag <= DmpStyleLast) {
    // The || chain stops at the first class that matches; an object of none of the three stays
    // unchanged.
    ToggleDmpStyle<TkboDMPMemoView>(object, value, tag) ||
        ToggleDmpStyle<TkboDMPLineView>(object, value, tag) ||
        ToggleDmpStyle<TkboDMPPage>(object, value, tag);
    return;
  }
  // The range 20 to 29 also spans FillColor (26), but that tag has returned above. FrameEdit (32)
  // lies outside it, behind Rotation and FitToGrid.
  const bool frameTag = (tag >= FrameTop && tag <= FrameWidth) || tag == FrameEdit;
  if (TkboFrame* frame = kboFormatFrameOf(&object); frame && frameTag) {
    ApplyToFrame(tag, value, frame);
    return;
  }
  if (auto* memo = kbo::As<TkboCustomMemoView>(&object)) ApplyToText(tag, value, memo);
}

bool kboFormatDetachesStyle(int tag) {
  // Here the range from FrameTop to FrameWidth does take in FillColor, so a new fill colour
  // detaches the style too.
  return (tag >= FontName && tag <= FontColor) || (tag >= FrameTop && tag <= FrameWidth) ||
         tag == FrameEdit || tag == FillEdit;
}

std::optional<int> kboFontSizeOfText(const QString& text) {
  bool ok = false;
  // Blanks around the number are accepted: " 12 " gives 12, while "12.5", "0" and "1639" give
  // nothing.
  const int size = text.trimmed().toInt(&ok);
  if (!ok || size < kboMinFontSize || size > kboMaxFontSize) return std::nullopt;
  return size;
}

std::optional<double> kboFrameWidthOfText(const QString& text) {
  if (!kboIsValidFloat(text)) return std::nullopt;
  const double width = kboStrToFloat(text);
  if (!std::isfinite(width)) return std::nullopt;
  return width;
}

int kboZoomPercent(TkboZoomFit fit, double paperWidth, double paperHeight, QSize box) {
  // A page without sides (a damaged file) fits nothing.
  const auto round = [](double value) {
    // Zero, negative, infinite and NaN values become 0, and the cap at a million keeps the
    // conversion to int in range.
    return std::isfinite(value) && value > 0 ? int(std::nearbyint(std::min(value, 1e6))) : 0;
  };
  if (fit == TkboZoomFit::zfPageWidth) {
    const double pageWidth = kb1in * paperWidth / kboMmPerInch;
    // With a page 800 pixels wide, a box of 1040 gives (1040 - 40) / 800 * 100 = 125. A paper
    // width of 0 or a box narrower than the margin ends as 0 in round.
    return round((box.width() - PageWidthMargin) / pageWidth * 100);
  }
  // The sides are rounded to whole pixels here, unlike the page-width case, so a side that rounds
  // to 0 must be caught before the divisions.
  const int pw = round(kb1in * paperWidth / kboMmPerInch);
  const int ph = round(kb1in * paperHeight / kboMmPerInch);
  if (pw <= 0 || ph <= 0) return 0;
  const double byWidth = double(box.width() - WholePageMargin) / pw;
  const double byHeight = double(box.height() - WholePageMargin) / ph;
  // The smaller ratio wins so that both sides fit: a page of 800 by 1000 in a box of 820 by 520
  // gives 1.0 and 0.5, hence 50.
  return round((byHeight > byWidth ? byWidth : byHeight) * 100);
}

QString kboZoomNumberText(QString text) {
  // The sign becomes a blank and the next line removes every blank, inner ones too: "1 50 %" gives
  // "150". Whether a number is left is not checked here.
  text.replace(u'%', u' ');
  text.remove(u' ');
  return text;
}
