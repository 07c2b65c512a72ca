// Dot-matrix reports: a page whose paper is a whole number of character
// cells, and text, line and printer-command objects that snap to those
// cells. On screen they draw in the fixed-pitch "Courier New" 12; of the
// printer's font styles only bold, italic and underline show there.
#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include "model/objects/kboLineView.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboPage.h"

KBO_ENUM(TkboDMPFontStyle, fsxBold, fsxItalic, fsxUnderline, fsxSuperScript, fsxSubScript, fsxCondensed,
         fsxWide, fsx12cpi, fsx15cpi)
// Written in files as the integer of its bits (fsxBold is bit 0).
using TkboDMPFontStyles = kbo::TSet<TkboDMPFontStyle>;

class TkboDMPPage : public TkboReportPage {
  KBO_CLASS(TkboDMPPage, TkboReportPage)
 public:
  using TkboReportPage::TkboReportPage;
  // The report page's set-up, then the screen font.
  void AfterConstruction() override;
  bool HasCharacterCells() const override { return true; }

  TkboDMPFontStyles FontStyle() const { return FFontStyle; }
  // Objects on the page that follow its font take the new set.
  void SetFontStyle(TkboDMPFontStyles value);
  // "Courier New" 12 with the screen styles of FontStyle.
  void ResetFont();

  // The paper snaps to whole cells (rounded) after the report page's rules;
  // the paper id stays.
  void SetPaperWidth(double value) override;
  void SetPaperHeight(double value) override;
  void SetPaperSize(int value) override;
  // Margins of one cell and the printer's paper cut down to whole cells.
  void SetDefaults() override;

 private:
  // Stores the paper snapped by Snap (Round or Trunc) to cells, keeping its id.
  void SnapPaper(bool width, bool height, int64_t (*snap)(double));

  TkboDMPFontStyles FFontStyle;
  // The paper read from a file before its PaperSize: a page set up by
  // SetDefaults holds the printer's paper cut down to cells, which the table
  // size rounded again would widen by a cell on every load.
  std::optional<double> FLoadedWidth, FLoadedHeight;
};

// A dot-matrix text: a memo always in "Courier New" 12, without gaps or
// spacing, placed and sized in whole cells.
class TkboDMPMemoView : public TkboCustomMemoView {
  KBO_CLASS(TkboDMPMemoView, TkboCustomMemoView)
 public:
  explicit TkboDMPMemoView(TComponent* owner);
  QString GetDescription() const override;

  TkboDMPFontStyles FontStyle() const { return FFontStyle; }
  // An own set: the text no longer follows its parent's font.
  void SetFontStyle(TkboDMPFontStyles value);
  bool IsFontStyleStored() const { return !ParentFont(); }
  // On a dot-matrix page, following the parent also takes the page's set.
  void SetParentFont(bool value) override;
  // "Courier New" 12 with the screen styles of FontStyle; no gaps or spacing.
  void ResetFont();
  // Carried for the printer.
  bool TruncOutboundText() const { return FTruncOutboundText; }
  void SetTruncOutboundText(bool value) { FTruncOutboundText = value; }

  // Snapped to cells; a right-aligned text's Left is cut down.
  void SetLeft(double value) override;
  void SetTop(double value) override;
  void SetWidth(double value) override;
  void SetHeight(double value) override;
  // The bounds as given, without the snapping.
  void SetBoundsUnsnapped(double left, double top, double width, double height);

  // The frame goes round the cells, half a cell outside the bounds.
  void DrawFrame() override;
  // The memo's measures rounded to whole cells.
  double CalcHeight() override;
  double CalcWidth() override;
  // The text for the printer: as many lines as rows fit, each cut to the
  // cells of a row and ended by CR LF.
  QString GetCellText() const;
  // ` FontStyle="n"`: the attribute of the set.
  QString FontStyleText() const;
  // The memo's difference text, with the printer's styles of an own set and
  // TruncOutboundText.
  QByteArray Diff(TkboComponent* reference) override;

 private:
  TkboDMPFontStyles FFontStyle;
  bool FTruncOutboundText = false;
};

// A dot-matrix line: it runs through the middle of its cells.
class TkboDMPLineView : public TkboCustomLineView {
  KBO_CLASS(TkboDMPLineView, TkboCustomLineView)
 public:
  using TkboCustomLineView::TkboCustomLineView;
  QString GetDescription() const override;

  TkboDMPFontStyles FontStyle() const { return FFontStyle; }
  // Stored for the printer; the screen drawing does not change.
  void SetFontStyle(TkboDMPFontStyles value);
  bool IsFontStyleStored() const { return !ParentFont(); }
  void SetParentFont(bool value) override;
  // The line's difference text, with the printer's styles of an own set.
  QByteArray Diff(TkboComponent* reference) override;

  void SetLeft(double value) override;
  void SetTop(double value) override;
  void SetWidth(double value) override;

 private:
  TkboDMPFontStyles FFontStyle;
};

// Raw control codes for the printer, placed in whole cells.
class TkboDMPCommand : public TkboView {
  KBO_CLASS(TkboDMPCommand, TkboView)
 public:
  using TkboView::TkboView;
  QString GetDescription() const override;

  // Decimal codes each after "#" ("#27#64"), or pairs of hex digits ("1B40").
  const QString& Command() const { return FCommand; }
  void SetCommand(const QString& value) { FCommand = value; }
  // The bytes of Command; a code that is not a number raises EConvertError.
  QByteArray GetCommandBytes() const;

  void SetLeft(double value) override;
  void SetTop(double value) override;

 private:
  QString FCommand;
};

namespace kbo {
// Registers the page for loading by class name and the objects with the
// object registry; Done undoes it.
void InitDMPClass();
void DoneDMPClass();
}  // namespace kbo
