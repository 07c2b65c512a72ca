/*
 * Moves a report page's settings into the dialog's fields and back, converting between the page's
 * millimetres and the designer's units through FromMm and ToMm. Load fills the fields while
 * FUpdating is set, because some of the signals wired in the constructor also fire when code
 * changes a widget. On OK, done runs CheckFields over all the numbers first and only then lets
 * ApplyTo write, to the page and then to the pages of its subreports. The paper and orientation
 * steps are handed to the shared paper functions, which work on the widgets through PaperFields.
 */
#include "editors/page/kboPageEditor.h"

#include <cmath>

#include "designer/seams/kboDesignerServices.h"
#include "editors/common/kboNumberField.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/report/kboPage.h"
#include "model/report/kboSubreport.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "model/util/kboUtils.h"
#include "pages/printer/kboPrinter.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"
#include "platform/values/kboMath.h"
#include "preview/dialogs/kboPaperFields.h"

namespace {

constexpr TkboCaption PageCaptions[] = {
    {"", "2700"},
    {"TabSheet1", "2701"},
    {"TabSheet3", "2716"},
    {"Label11", "2704"},
    {"Label1", "2702"},
    {"Label2", "2703"},
    {"Label12", "2705"},
    {"PortraitRB", "2714"},
    {"LandscapeRB", "2715"},
    {"Label13", "2710"},
    {"Label3", "2706"},
    {"Label4", "2707"},
    {"Label5", "2708"},
    {"Label6", "2709"},
    {"Label14", "2711"},
    {"Label9", "2712"},
    {"Label10", "2713"},
    {"Label7", "2717"},
    {"Label15", "2718"},
    {"Label16", "2719"},
    {"Label19", "2720"},
    {"Label17", "2721"},
    {"Label18", "2722"},
    {"PrintOnPrevCB", "2723"},
    {"MirrorMarginsCB", "2724"},
    {"LargeHeightCB", "2725"},
    {"EndlessWidthCB", "2726"},
    {"EndlessHeightCB", "2727"},
    {"OKB", "1"},
    {"CancelB", "2"},
};

// The largest paper side taken, in millimetres.
constexpr double kMaxPaperSide = 10000;

// Load lists this printer's papers and trays by name, and ApplyTo turns the chosen names back into
// numbers through it, so both must meet the same current printer.
TkboCustomPrinter& CurrentPrinter() { return *kboPrinters().Printer(); }

// The unit's value is the index into keys, so the keys must keep the order of TkboDesignerUnits. A
// value past duChars is named as centimetres instead of reading beyond the array.
QString UnitText(TkboDesignerUnits units) {
  static const char* const keys[] = {"uCm", "uInch", "uPix", "uChar"};
  return kboResources().Get(QLatin1String(keys[units <= duChars ? units : duCM]));
}

// The column positions' lines that hold something.
QStringList PositionLines(const QString& text) {
  // Only blank lines at the end are dropped; one between two positions stays and is checked like
  // the others. "0\n\n95\n" gives the three lines "0", "" and "95", and an empty text gives none.
  QStringList lines = text.split(QLatin1Char('\n'));
  while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace

TkboPageEditorForm::TkboPageEditorForm(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  kboSetupDialog(*this, PageCaptions);
  PortraitImg->setPixmap(kboSheetPicture(30, 40));
  LandscapeImg->setPixmap(kboSheetPicture(40, 30));
  // Load and ApplyTo use the row number as the TkboDuplexMode value, so these keys must stay in
  // the order of that enum.
  for (const char* key : {"dupDefault", "dupVert", "dupHorz", "dupSimpl"})
    DuplexCB->addItem(kboResources().Get(QLatin1String(key)));
  // activated fires only when the user picks a row, so the setCurrentIndex calls in Load and
  // WidthEChange don't start a size step.
  connect(SizeCB, &QComboBox::activated, this, [this] { SizeCBClick(); });
  // A turn toggles both buttons, one off and one on. Only the one switched on acts, so the step
  // runs once per turn.
  for (QRadioButton* button : {PortraitRB, LandscapeRB})
    connect(button, &QRadioButton::toggled, this, [this](bool on) {
      if (on) PortraitRBClick();
    });
  // textEdited fires for typing but not for setText, so a size filled in by code doesn't turn the
  // paper into a custom one.
  for (QLineEdit* edit : {WidthE, HeightE})
    connect(edit, &QLineEdit::textEdited, this, [this] { WidthEChange(); });
  // valueChanged fires for setValue as well, which is why UpDown1Click has to look at FUpdating.
  connect(UpDown1, &QSpinBox::valueChanged, this, [this] { UpDown1Click(); });
  connect(OKB, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(CancelB, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

std::span<const TkboCaption> TkboPageEditorForm::Captions() { return PageCaptions; }

QString TkboPageEditorForm::FromMm(double value, bool horizontal) const {
  return kboFloatToStr(kboMmToUnits(FUnits, value, horizontal));
}

// The value is written only on success; on failure the caller's variable keeps what it held. The
// horizontal flag picks the axis for the conversion and must match the one FromMm was given for
// the same field.
bool TkboPageEditorForm::ToMm(const QString& text, bool horizontal, double& value) const {
  if (!kboIsValidFloat(text)) return false;
  const double millimetres = kboUnitsTomm(FUnits, kboStrToFloat(text), horizontal);
  // Infinity would pass a test such as "not below 0", and NaN makes every ordered comparison
  // false, so the range checks in CheckFields rely on neither getting through here.
  if (!std::isfinite(millimetres)) return false;
  value = millimetres;
  return true;
}

void TkboPageEditorForm::Load(TkboReportPage* page, TkboDesignerUnits units) {
  FPage = page;
  FUnits = units;
  FUpdating = true;
  // The guard clears the flag however Load ends, also by an exception; left set, it would keep
  // WidthEChange and UpDown1Click from ever acting again.
  const kbo::ScopeGuard done([this] { FUpdating = false; });
  const QString unit = UnitText(units);
  for (QLabel* label : {UnitL1, UnitL2, UnitL3, UnitL4, UnitL5, UnitL6, UnitL7}) label->setText(unit);

  const TkboCustomPrinter& printer = CurrentPrinter();
  SizeCB->clear();
  for (int i = 0; i < printer.Papers.Count(); ++i) SizeCB->addItem(printer.Papers.Get(i));
  // A paper this printer doesn't list is shown as the custom one, and as the first row if that is
  // missing too. An index of -1 would leave the box without a text, and ApplyTo finds the paper
  // number by that text.
  int index = printer.PaperIndex(page->PaperSize());
  if (index < 0) index = printer.PaperIndex(kboCustomPaper);
  SizeCB->setCurrentIndex(std::max(index, 0));
  WidthE->setText(FromMm(page->PaperWidth(), true));
  HeightE->setText(FromMm(page->PaperHeight(), false));
  const bool landscape = page->Orientation() == poLandscape;
  LandscapeRB->setChecked(landscape);
  PortraitRB->setChecked(!landscape);

  MarginLeftE->setText(FromMm(page->LeftMargin, true));
  MarginRightE->setText(FromMm(page->RightMargin, true));
  MarginTopE->setText(FromMm(page->TopMargin, false));
  MarginBottomE->setText(FromMm(page->BottomMargin, false));

  for (QComboBox* tray : {Tray1CB, Tray2CB}) {
    tray->clear();
    for (int i = 0; i < printer.Bins.Count(); ++i) tray->addItem(printer.Bins.Get(i));
  }
  // A tray the printer doesn't have falls back to the automatic one, then to the first row.
  const auto currentBin = [&printer](int bin) {
    const int found = printer.BinIndex(bin);
    return found >= 0 ? found : std::max(printer.BinIndex(kboAutoBin), 0);
  };
  Tray1CB->setCurrentIndex(currentBin(page->Bin));
  Tray2CB->setCurrentIndex(currentBin(page->BinOtherPages));

  UpDown1->setValue(page->Columns());
  ColumnWidthE->setText(FromMm(page->ColumnWidth, true));
  QStringList positions;
  const TStrings* stored = page->ColumnPositions();
  for (int i = 0; i < stored->Count(); ++i) {
    // Numbers are stored in millimetres and shown in the dialog's units. An entry that is no
    // number is shown as it stands, and OK then refuses it, since ToMm starts with the same test.
    const QString entry = stored->Get(i);
    positions << (kboIsValidFloat(entry) ? FromMm(kboStrToFloat(entry), true) : entry);
  }
  ColumnPositionsM->setPlainText(positions.join(QLatin1Char('\n')));

  PrintOnPrevCB->setChecked(page->PrintOnPreviousPage);
  MirrorMarginsCB->setChecked(page->MirrorMargins);
  EndlessHeightCB->setChecked(page->EndlessHeight);
  EndlessWidthCB->setChecked(page->EndlessWidth);
  LargeHeightCB->setChecked(page->LargeDesignHeight);
  DuplexCB->setCurrentIndex(int(page->Duplex));
  // toggled fires only when a button changes state, so a page whose orientation the buttons
  // already showed would miss this step. FUpdating is still set here, and the step can see it
  // through PaperFields.
  PortraitRBClick();
}

// The functions capture this form and the last member points at FUpdating, so the result must not
// outlive the form. It is built anew for each call.
TkboPaperFields TkboPageEditorForm::PaperFields() {
  return {
      SizeCB,
      WidthE,
      HeightE,
      PortraitRB,
      PortraitImg,
      LandscapeImg,
      [this](const QString& text, bool horizontal, double& value) { return ToMm(text, horizontal, value); },
      [this](double value, bool horizontal) { return FromMm(value, horizontal); },
      &FUpdating};
}

void TkboPageEditorForm::PortraitRBClick() { kboPaperOrientationClick(PaperFields()); }

void TkboPageEditorForm::SizeCBClick(bool turned) { kboPaperSizeStep(PaperFields(), turned); }

void TkboPageEditorForm::WidthEChange() {
  // The first row is taken as the custom paper. Selecting it here leaves the typed width and
  // height alone, as SizeCBClick isn't triggered.
  if (!FUpdating) SizeCB->setCurrentIndex(0);
}

void TkboPageEditorForm::UpDown1Click() {
  if (FUpdating) return;
  // At least one column, so the division below never meets a zero.
  const int count = std::max(UpDown1->value(), 1);
  double width = 0, left = 0, right = 0;
  if (!ToMm(WidthE->text(), true, width) || !ToMm(MarginLeftE->text(), true, left) ||
      !ToMm(MarginRightE->text(), true, right))
    return;
  // A 210 mm sheet with margins of 10 mm each and two columns gives (210 - 10 - 10) / 2 = 95 mm,
  // with positions 0 and 95. When the width or a margin can't be read, the method has already
  // returned and both column fields keep their text.
  const double columnWidth = (width - left - right) / count;
  ColumnWidthE->setText(FromMm(columnWidth, true));
  QStringList positions;
  for (int k = 0; k < count; ++k) positions << FromMm(k * columnWidth, true);
  ColumnPositionsM->setPlainText(positions.join(QLatin1Char('\n')));
}

// Each reason names the range the field takes, in the dialog's units.
TkboPageEditorForm::TBadField TkboPageEditorForm::CheckFields() const {
  const QString unit = UnitText(FUnits);
  double width = 0, height = 0;
  // The sides are checked first: the loop fills width and height through the Value pointers, and
  // the margin checks and their messages need both.
  const struct {
    QLineEdit* Field;
    bool Horizontal;
    double* Value;
    const char* Name;
  } sides[] = {{WidthE, true, &width, "width"}, {HeightE, false, &height, "height"}};
  for (const auto& side : sides)
    if (!ToMm(side.Field->text(), side.Horizontal, *side.Value) || *side.Value <= 0 ||
        *side.Value > kMaxPaperSide) {
      // Cut to the two decimals a field shows: the largest value named is
      // one the field takes.
      const double most = std::floor(kboMmToUnits(FUnits, kMaxPaperSide, side.Horizontal) * 100) / 100;
      // In inches, 10000 mm is 393.7007..., so the message names 393.7.
      return {side.Field, QStringLiteral("The paper %1 must be a number above 0 and at most %2 %3.")
                              .arg(QLatin1String(side.Name), kboFloatToStr(most), unit)};
    }
  double left = 0, top = 0, right = 0, bottom = 0;
  // The sum checks below take rows 2 and 3 for the right and the bottom margin, so the order of
  // the rows matters.
  const struct {
    QLineEdit* Field;
    bool Horizontal;
    double* Value;
    const char* Name;
  } margins[] = {{MarginLeftE, true, &left, "left"},
                 {MarginTopE, false, &top, "top"},
                 {MarginRightE, true, &right, "right"},
                 {MarginBottomE, false, &bottom, "bottom"}};
  // Usable only once the sides have passed, as it quotes width or height. The unit fills both
  // places marked %2.
  const auto marginReason = [&](const auto& margin) {
    const bool across = margin.Horizontal;
    return QStringLiteral(
               "The %1 margin must be a number from 0 %2 up, and the %3 margins together less than "
               "the paper %4 of %5 %2.")
        .arg(QLatin1String(margin.Name), unit, QLatin1String(across ? "left and right" : "top and bottom"),
             QLatin1String(across ? "width" : "height"), FromMm(across ? width : height, across));
  };
  for (const auto& margin : margins)
    if (!ToMm(margin.Field->text(), margin.Horizontal, *margin.Value) || *margin.Value < 0)
      return {margin.Field, marginReason(margin)};
  // The margins leave something to print on.
  if (left + right >= width) return {MarginRightE, marginReason(margins[2])};
  // A sum equal to the side is refused too: 150 mm above and 147 mm below leave nothing of a 297
  // mm sheet. The second margin of the pair is the one marked, whichever of them is too large.
  if (top + bottom >= height) return {MarginBottomE, marginReason(margins[3])};
  double column = 0;
  if (!ToMm(ColumnWidthE->text(), true, column) || column < 0)
    return {ColumnWidthE, QStringLiteral("The column width must be a number from 0 %1 up.").arg(unit)};
  double position = 0;
  for (const QString& line : PositionLines(ColumnPositionsM->toPlainText()))
    if (!ToMm(line, true, position))
      return {ColumnPositionsM, QStringLiteral("Each column position must be a number, in %1.").arg(unit)};
  return {};
}

QWidget* TkboPageEditorForm::BadField() const { return CheckFields().Field; }

void TkboPageEditorForm::done(int result) {
  // Cancelling, or a form without a loaded page, closes with no check and no write.
  if (result == mrOk && FPage) {
    if (const TBadField bad = CheckFields(); bad.Field) {
      // Every checked field is passed, not just the bad one, so a mark left by an earlier try goes
      // away once that field is right.
      for (QWidget* field : {static_cast<QWidget*>(WidthE), static_cast<QWidget*>(HeightE),
                             static_cast<QWidget*>(MarginLeftE), static_cast<QWidget*>(MarginTopE),
                             static_cast<QWidget*>(MarginRightE), static_cast<QWidget*>(MarginBottomE),
                             static_cast<QWidget*>(ColumnWidthE), static_cast<QWidget*>(ColumnPositionsM)})
        kboMarkNumberField(*field, field == bad.Field);
      // The field's tab is brought to the front first, since a field on a hidden tab can't show
      // its mark or take the focus.
      PageControl1->setCurrentWidget(bad.Field == ColumnWidthE || bad.Field == ColumnPositionsM ? TabSheet3
                                                                                                : TabSheet1);
      kboErrorMsg(bad.Reason);
      // The focus is set after the message has closed, as the message box takes it while open.
      bad.Field->setFocus();
      return;
    }
    ApplyTo(FPage);
    // The subreports' pages get the same values in full, so their own paper, margins, trays and
    // columns are replaced.
    for (TkboComponent* object : FPage->AllObjects())
      if (auto* subreport = kbo::As<TkboSubreport>(object))
        if (auto* page = kbo::As<TkboReportPage>(subreport->Page())) ApplyTo(page);
  }
  QDialog::done(result);
}

// Every field was checked: nothing here fails half-way.
void TkboPageEditorForm::ApplyTo(TkboReportPage* page) const {
  const TkboCustomPrinter& printer = CurrentPrinter();
  // The orientation goes before the dimensions: the fields already hold the width and height of
  // the turned sheet, and these must be what is written last.
  page->SetOrientation(PortraitRB->isChecked() ? poPortrait : poLandscape);
  double width = 0, height = 0;
  ToMm(WidthE->text(), true, width);
  ToMm(HeightE->text(), false, height);
  page->SetSizeAndDimensions(printer.PaperNameToNumber(SizeCB->currentText()), width, height);
  ToMm(MarginLeftE->text(), true, page->LeftMargin);
  ToMm(MarginRightE->text(), true, page->RightMargin);
  ToMm(MarginTopE->text(), false, page->TopMargin);
  ToMm(MarginBottomE->text(), false, page->BottomMargin);
  page->Bin = printer.BinNameToNumber(Tray1CB->currentText());
  page->BinOtherPages = printer.BinNameToNumber(Tray2CB->currentText());
  // The count is set before the width and the positions, so the values in the fields are written
  // over anything set along with the count.
  page->SetColumns(UpDown1->value());
  ToMm(ColumnWidthE->text(), true, page->ColumnWidth);
  // Positions go into the file: the fixed number format, whatever the locale.
  TStrings* positions = page->ColumnPositions();
  positions->Clear();
  double position = 0;
  for (const QString& line : PositionLines(ColumnPositionsM->toPlainText()))
    if (ToMm(line, true, position)) positions->Add(FloatToStr(position));
  page->PrintOnPreviousPage = PrintOnPrevCB->isChecked();
  page->MirrorMargins = MirrorMarginsCB->isChecked();
  page->EndlessWidth = EndlessWidthCB->isChecked();
  page->EndlessHeight = EndlessHeightCB->isChecked();
  page->LargeDesignHeight = LargeHeightCB->isChecked();
  // A box with no row chosen reports -1, which the clamp turns into 0, the first mode, before the
  // cast.
  page->Duplex = TkboDuplexMode(std::clamp(DuplexCB->currentIndex(), 0, int(dmSimplex)));
}

// Edits the object itself if it is a report page, else the designer's current page, and answers
// false without a dialog when neither is one. Without designer services the lengths are in
// centimetres. True means OK was taken and the page written.
bool kboOpenPageEditor(TkboCustomDesigner& designer, TObject* object) {
  auto* page = kbo::As<TkboReportPage>(object);
  if (!page) page = kbo::As<TkboReportPage>(designer.Page());
  if (!page) return false;
  const TkboDesignerServices* services = kboDesignerServices(&designer);
  TkboPageEditorForm dialog(kboDialogParent(&designer));
  dialog.Load(page, services ? services->DesignerUnits() : duCM);
  return kboShowDialog(dialog) == mrOk;
}
