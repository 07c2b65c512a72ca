// The formatting tool bars, the grid buttons beside the zoom box and the
// alignment palette: made once, each control named and carrying the tag of
// its change; a click reads the controls (and the dialogs) once and applies
// the change to every selected object that may be modified.
#pragma once

#include "model/objects/kboFrame.h"
#include "platform/graphics/kboGraphics.h"

class QAction;
class QComboBox;
class QMenu;
class QObject;
class QString;
class QWidget;
class TkboColorSelector;
class TkboDesignerCore;
class TkboDesignerViews;
class TkboFontComboBox;
class TkboLineSelector;
struct TkboFormatValue;
enum class TkboAlignCommand;

class TkboFormatBars {
 public:
  TkboFormatBars(TkboDesignerCore& core, TkboDesignerViews& views);
  TkboFormatBars(const TkboFormatBars&) = delete;
  TkboFormatBars& operator=(const TkboFormatBars&) = delete;

  // Once, when the window is made.
  void CreateFormatBars();
  // The colour buttons start without a colour.
  void ResetColors();
  // Image ImageIndex of the designer's images with a bar of Color under it:
  // the glyphs 23, 38 and 39 of the font, fill and frame colour buttons.
  void UpdateColorGlyph(int imageIndex, TColor color);
  // The colour selector under a colour button, preset from the first
  // selected view; the caller takes the chosen colour from its OnChanged.
  TkboColorSelector* ShowColorSelector(QWidget* button);
  // The formatting controls' one handler: the change of Sender's tag on
  // every selected object that may be modified.
  void ToolButtonClick(QObject* sender);
  // A colour button repeats its last colour.
  void ColorButtonClick(QWidget* button);
  // A colour button's drop-down: the selector, or null when a popup has
  // just closed (the click that closed it).
  TkboColorSelector* ColorPopupMenuPopup(QWidget* button);
  TkboLineSelector* FrameStyleBClick();
  void HighlightBClick();
  // A zoom chosen or typed in the zoom box.
  void ScaleCBClick(const QString& text);
  void ShowGridBClick();
  void AlignToGridBClick();
  void AlignClick(TkboAlignCommand command);
  // The font name box.
  TkboFontComboBox* FontNameBox() const;
  // The dot-matrix font menu's item of style Bit (bold, italic ...).
  QAction* DmpStyleItem(int bit) const;
  // The font button's menu on a dot-matrix report.
  QMenu* DmpPopup() const { return FDmpPopup; }
  // The zoom box's entries from here on fit the page.
  static constexpr int ScaleFitIndex = 6;
  TkboFrameStyle LastFrameStyle = fsSolid;
  TColor FontColor = 0, FillColor = 0, FrameColor = 0;

 private:
  bool ReadFormatValue(QObject* sender, int tag, TkboFormatValue& value);
  void ColorChosen(TkboColorSelector* selector);
  void RefreshColorGlyphs();
  // The controls made here, by their tags.
  QObject* Control(int tag) const;
  bool Down(int tag) const;
  QComboBox* FormatBox(int tag) const;

  TkboDesignerCore& FCore;
  TkboDesignerViews& FViews;
  // The colour of the running colour command.
  TColor FCommandColor = 0;
  QMenu* FDmpPopup = nullptr;
  QAction* FShowGridB = nullptr;
  QAction* FAlignToGridB = nullptr;
};
