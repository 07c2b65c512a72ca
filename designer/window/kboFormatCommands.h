// The formatting tool bars' changes as plain functions: each control has a
// tag naming the change it makes, and one change is applied to one object
// at a time. The window reads the value from its controls (and dialogs)
// once, then applies it to every selected object it may modify. Also here:
// the checks of the typed box texts, the zoom box's fitting entries and the
// guard of the colour drop-downs.
#pragma once

#include <QSize>
#include <QString>
#include <optional>

#include "model/kernel/kboTextAlign.h"
#include "model/objects/kboFrame.h"
#include "platform/graphics/kboGraphics.h"

class TFont;
class TkboComponent;
class TkboCustomFill;

namespace kboFormatTag {
enum : int {
  FontName = 0,
  FontSize = 1,
  Bold = 2,
  Italic = 3,
  Underline = 4,
  FontColor = 5,
  Highlight = 6,
  TextAlignLeft = 7,
  TextAlignCenter = 8,
  TextAlignRight = 9,
  TextAlignBlock = 10,
  TextAlignTop = 11,
  TextAlignMiddle = 12,
  TextAlignBottom = 13,
  FrameTop = 20,
  FrameBottom = 21,
  FrameLeft = 22,
  FrameRight = 23,
  FrameAll = 24,
  FrameNo = 25,
  FillColor = 26,
  FrameColor = 27,
  FrameStyle = 28,
  FrameWidth = 29,
  Rotation = 30,
  FitToGrid = 31,
  FrameEdit = 32,
  Style = 33,
  DmpStyleFirst = 34,
  DmpStyleLast = 42,
  FontDialog = 43,
  FillEdit = 44,
};
}

// What a click gives: each tag reads the fields it needs.
struct TkboFormatValue {
  QString Text;                // font name; style name
  int FontSize = 0;            // checked already
  double FrameWidth = 0;       // checked already
  bool Down = false;           // the button's down state; a dot-matrix item's check
  TkboHAlign HAlign = haLeft;  // of the horizontal group
  TkboVAlign VAlign = vaTop;   // of the vertical group
  TColor Color = 0;            // font, fill or frame colour
  TkboFrameStyle LineStyle = fsSolid;
  int Rotation = 0;
  bool NoStyle = false;         // the style box's first entry
  double GridX = 1, GridY = 1;  // fit to grid
  // The dialogs' results; null when the dialog was not confirmed.
  TFont* Font = nullptr;
  TkboFrame* Frame = nullptr;
  TkboCustomFill* Fill = nullptr;
};

// Applies the change of Tag to Object; kinds the tag does not concern are
// left alone (a band has no frame, a picture no alignment).
void kboApplyFormat(int tag, const TkboFormatValue& value, TkboComponent& object);
// A manual change of this kind detaches a text object from its style.
bool kboFormatDetachesStyle(int tag);
// The frame the frame tags change: a view's, or a report page's page frame.
TkboFrame* kboFormatFrameOf(TkboComponent* object);

// The font sizes the size box takes, in points.
constexpr int kboMinFontSize = 1, kboMaxFontSize = 1638;
// The size box's text as a size; nothing for text that is no whole number
// in that range.
std::optional<int> kboFontSizeOfText(const QString& text);
// The frame-width box's text ("," or "." as separator); nothing for text
// that is no number.
std::optional<double> kboFrameWidthOfText(const QString& text);

// The zoom box's entries that fit the page into the scroll box.
enum class TkboZoomFit { zfPageWidth, zfWholePage };
// The percentage (rounded half to even) that fits a page of PaperWidth by
// PaperHeight millimetres into a scroll box of Box pixels; 0 when nothing fits.
int kboZoomPercent(TkboZoomFit fit, double paperWidth, double paperHeight, QSize box);
// A typed zoom text without its "%" and blanks; empty when nothing is left.
QString kboZoomNumberText(QString text);

// The colour drop-downs ignore the click that merely closed a popup: one
// that closed up to this many milliseconds ago.
constexpr int kboColorReopenGuardMs = 50;
