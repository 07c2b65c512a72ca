/*
 * Fills the page settings dialog from a report page when it is shown, and writes the fields back
 * when it closes with OK. Lengths are held in millimetres and shown in the unit ReadUnits finds,
 * so that runs before any field is filled. Changes of paper or orientation go through the shared
 * paper step, which reads FUpdating to stay idle while ShowPage fills the fields. The texts
 * remembered at the end of ShowPage decide in done whether the page is written, and BadField must
 * find nothing before Apply runs.
 */
#include "preview/dialogs/kboPreviewPageSettings.h"

#include <cmath>

#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "model/util/kboUtils.h"
#include "pages/printer/kboPrinter.h"
#include "platform/graphics/kboUnits.h"
#include "platform/io/kboIniFile.h"
#include "platform/kernel/kboScopeGuard.h"
#include "preview/dialogs/kboPaperFields.h"

namespace {

// The largest paper side taken, in millimetres.
constexpr double kMaxPaperSide = 10000;

TkboCustomPrinter& CurrentPrinter() { return *kboPrinters().Printer(); }

}  // namespace

TkboPageSettingsForm::TkboPageSettingsForm(QWidget* parent) : TkboHelpDialog(parent) {
  setupUi(this);
  PortraitImg->setPixmap(kboSheetPicture(30, 40));
  LandscapeImg->setPixmap(kboSheetPicture(40, 30));
  // Only the user's choice of a paper asks the printer; the dialog's own
  // filling of the box does not.
  connect(SizeCB, &QComboBox::activated, this, [this] { SizeBoxClick(false); });
  // A switch toggles both buttons, one off and one on; acting only on the one turned on runs the
  // step once.
  for (QRadioButton* button : {PortraitRB, LandscapeRB})
    connect(button, &QRadioButton::toggled, this, [this](bool on) {
      if (on) OrientationClick();
    });
  for (QLineEdit* edit : {WidthE, HeightE})
    connect(edit, &QLineEdit::textChanged, this, [this] { WidthHeightChange(); });
}

// A printer or settings file that fails is reported; the dialog stays usable.
void TkboPageSettingsForm::showEvent(QShowEvent* event) {
  TkboHelpDialog::showEvent(event);
  if (const TkboReportPage* page = Page.get()) kboGuarded([this, page] { ShowPage(*page); });
}

void TkboPageSettingsForm::ShowPage(const TkboReportPage& page) {
  FUpdating = true;
  // Cleared on every way out, an exception included, or later typing and turns would go on being
  // ignored.
  const kbo::ScopeGuard done([this] { FUpdating = false; });
  setWindowTitle(kboGet(400));
  OKB->setText(kboGet(1));
  CancelB->setText(kboGet(2));
  const std::pair<QWidget*, int> captions[] = {
      {SizeL, 403},       {WidthL, 401},   {HeightL, 402},      {OrientationL, 404}, {PortraitRB, 410},
      {LandscapeRB, 411}, {MarginsL, 409}, {LeftL, 405},        {TopL, 406},         {RightL, 407},
      {BottomL, 408},     {OtherL, 412},   {ApplyToCurRB, 413}, {ApplyToAllRB, 414}};
  for (const auto& [control, key] : captions)
    control->setProperty(qobject_cast<QGroupBox*>(control) ? "title" : "text", kboGet(key));

  ReadUnits();
  const QString unit =
      kboResources().Get(FUnits == duInches ? QStringLiteral("uInch") : QStringLiteral("uCm"));
  for (QLabel* label : {UnitL1, UnitL2, UnitL3, UnitL4, UnitL5, UnitL6}) label->setText(unit);

  const TkboCustomPrinter& printer = CurrentPrinter();
  SizeCB->clear();
  for (int i = 0; i < printer.Papers.Count(); ++i) SizeCB->addItem(printer.Papers.Get(i));
  // A paper the printer doesn't list is shown as the custom one, or as the first entry if that
  // isn't listed either.
  int index = printer.PaperIndex(page.PaperSize());
  if (index < 0) index = printer.PaperIndex(kboCustomPaper);
  SizeCB->setCurrentIndex(std::max(index, 0));

  WidthE->setText(FromMillimetres(page.PaperWidth()));
  HeightE->setText(FromMillimetres(page.PaperHeight()));
  MarginLeftE->setText(FromMillimetres(page.LeftMargin));
  MarginTopE->setText(FromMillimetres(page.TopMargin));
  MarginRightE->setText(FromMillimetres(page.RightMargin));
  MarginBottomE->setText(FromMillimetres(page.BottomMargin));

  // The reverse orientations check the button of their kind.
  const bool landscape = kboLandscapeLike(page.Orientation());
  LandscapeRB->setChecked(landscape);
  PortraitRB->setChecked(!landscape);
  // Called directly because setChecked emits nothing for a button already in that state, and the
  // picture must still match. FUpdating is still set, so the size step leaves the page's own width
  // and height in the fields.
  OrientationClick();
  FShownFields = FieldTexts();
}

QStringList TkboPageSettingsForm::FieldTexts() const {
  QStringList texts{SizeCB->currentText(),
                    LandscapeRB->isChecked() ? QStringLiteral("L") : QStringLiteral("P")};
  for (const QLineEdit* field : {WidthE, HeightE, MarginLeftE, MarginTopE, MarginRightE, MarginBottomE})
    texts << field->text();
  return texts;
}

// A value outside the four units (after its low byte) counts as centimetres.
void TkboPageSettingsForm::ReadUnits() {
  FUnits = duCM;
  const TkboReport* report = Report.get();
  if (!report) return;
  // Only the low byte counts: 257 gives 1, inches, while 260 gives 4, which is past duChars and
  // leaves centimetres.
  const int units = report->GetIniFile()->ReadInteger(QStringLiteral("Form5.TkboDesignerForm"),
                                                      QStringLiteral("Units"), 0) &
                    0xFF;
  if (units <= duChars) FUnits = TkboDesignerUnits(units);
}

QString TkboPageSettingsForm::FromMillimetres(double value) const {
  return kboFloatToStr(value / (FUnits == duInches ? kboMmPerInch : 10));
}

bool TkboPageSettingsForm::ToMillimetres(const QString& text, double& value) const {
  if (!kboIsValidFloat(text)) return false;
  const double millimetres = kboStrToFloat(text) * (FUnits == duInches ? kboMmPerInch : 10);
  // A huge number can overflow in the conversion: 1e308 times 10 is infinite. The caller's value
  // is left untouched on either failure.
  if (!std::isfinite(millimetres)) return false;
  value = millimetres;
  return true;
}

TkboPaperFields TkboPageSettingsForm::PaperFields() {
  // One unit serves both directions, so the horizontal flag is ignored. The functions and the
  // FUpdating pointer refer to this dialog, so the result must not outlive it.
  return {SizeCB,
          WidthE,
          HeightE,
          PortraitRB,
          PortraitImg,
          LandscapeImg,
          [this](const QString& text, bool, double& value) { return ToMillimetres(text, value); },
          [this](double value, bool) { return FromMillimetres(value); },
          &FUpdating};
}

void TkboPageSettingsForm::OrientationClick() { kboPaperOrientationClick(PaperFields()); }

void TkboPageSettingsForm::SizeBoxClick(bool turned) { kboPaperSizeStep(PaperFields(), turned); }

void TkboPageSettingsForm::WidthHeightChange() {
  // A typed size selects the first entry in place of the paper chosen. Setting the index from code
  // doesn't emit activated, so the printer isn't asked and the typed text stays.
  if (!FUpdating) SizeCB->setCurrentIndex(0);
}

QLineEdit* TkboPageSettingsForm::BadField() const {
  double width = 0, height = 0, left = 0, top = 0, right = 0, bottom = 0;
  const std::pair<QLineEdit*, double*> fields[] = {{WidthE, &width},       {HeightE, &height},
                                                   {MarginLeftE, &left},   {MarginTopE, &top},
                                                   {MarginRightE, &right}, {MarginBottomE, &bottom}};
  // All six are parsed before any range is checked, since the margin sums need the sides as well;
  // a field without a number is therefore reported first.
  for (const auto& [field, value] : fields)
    if (!ToMillimetres(field->text(), *value)) return field;
  if (width <= 0 || width > kMaxPaperSide) return WidthE;
  if (height <= 0 || height > kMaxPaperSide) return HeightE;
  for (const auto& [field, value] : fields)
    if (*value < 0) return field;
  // The margins leave something to print on.
  if (left + right >= width) return MarginRightE;
  // Equality is refused too: on a height of 297 mm, margins of 150 and 147 leave nothing, and the
  // bottom one is named.
  if (top + bottom >= height) return MarginBottomE;
  return nullptr;
}

void TkboPageSettingsForm::done(int result) {
  // Read back, unchanged fields could still round a size or turn an unlisted
  // paper into a custom one.
  TkboReportPage* page = Page.get();
  // Cancel skips the check. With apply to all, even unchanged fields must pass, though the page
  // itself is then not written.
  if (result == Accepted && page && (FieldsChanged() || GetApplyToAll())) {
    if (QLineEdit* bad = BadField()) {
      kboErrorMsg(kboGet(415));
      bad->setFocus();
      bad->selectAll();
      return;
    }
    if (FieldsChanged()) Apply(*page);
  }
  TkboHelpDialog::done(result);
}

// Every field was checked: nothing here fails half-way.
void TkboPageSettingsForm::Apply(TkboReportPage& page) {
  // The page keeps a reverse orientation unless the user chose the other kind.
  const bool landscape = LandscapeRB->isChecked();
  if (landscape != kboLandscapeLike(page.Orientation()))
    page.SetOrientation(landscape ? poLandscape : poPortrait);
  double value = 0;
  if (ToMillimetres(WidthE->text(), value)) page.SetPaperWidth(value);
  if (ToMillimetres(HeightE->text(), value)) page.SetPaperHeight(value);
  page.SetPaperSize(CurrentPrinter().PaperNameToNumber(SizeCB->currentText()));
  const std::pair<QLineEdit*, double*> margins[] = {{MarginLeftE, &page.LeftMargin},
                                                    {MarginTopE, &page.TopMargin},
                                                    {MarginRightE, &page.RightMargin},
                                                    {MarginBottomE, &page.BottomMargin}};
  // Writes straight into the page's margins; BadField has already parsed these texts, so the
  // results need no test.
  for (const auto& [field, margin] : margins) ToMillimetres(field->text(), *margin);
  page.AlignChildren();
}
