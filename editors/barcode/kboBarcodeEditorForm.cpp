/*
 * Edits a barcode object through a dialog whose fields are a working copy. FormShow loads the
 * object into the fields, changes to the type, check boxes or rotation redraw the sample, and done
 * checks the code and then the zoom before Apply writes anything back. SetBarcode must come before
 * FormShow, and FormShow before the dialog is shown. The sample is drawn by a separate temporary
 * barcode, so trying out settings leaves the edited object alone.
 */
#include "editors/barcode/kboBarcodeEditorForm.h"

#include "barcode/linear/kboBarcod.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/objects/kboBarcode.h"
#include "model/report/kboExpressionCache.h"
#include "model/report/kboReport.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "model/util/kboUtils.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/kernel/kboException.h"
#include "platform/ui/kboDialogs.h"
#include "platform/values/kboMath.h"

namespace {

constexpr TkboCaption BarcodeCaptions[] = {
    {"", "3500"},
    {"CodeLbl", "3501"},
    {"TypeLbl", "3502"},
    {"ZoomLbl", "3503"},
    {"OptionsLbl", "3504"},
    {"RotationLbl", "3505"},
    {"CalcCheckSumCB", "3506"},
    {"ViewTextCB", "3507"},
    {"Rotation0RB", "3508"},
    {"Rotation90RB", "3509"},
    {"Rotation180RB", "3510"},
    {"Rotation270RB", "3511"},
    {"OkB", "1"},
    {"CancelB", "2"},
};

// The sample always shows this text, whatever the object's code.
const QString SampleText = QStringLiteral("12345678");

}  // namespace

// Drawing treats a zoom below 0.0001 as 1; the dialog refuses those.
const TkboNumberRange TkboBarcodeEditorForm::ZoomRange{0.0001, kboMaxAttrNumber};

TkboBarcodeEditorForm::TkboBarcodeEditorForm(TkboCustomDesigner* designer, QWidget* parent)
    : QDialog(parent), FDesigner(designer) {
  setupUi(this);
  kboSetupDialog(*this, BarcodeCaptions);
  CodeE->OnButtonClick = [this](QObject*) { CodeEButtonClick(); };
  const auto redraw = [this] { ExamplePBPaint(); };
  connect(TypeCB, &QComboBox::currentIndexChanged, this, redraw);
  for (QCheckBox* box : {CalcCheckSumCB, ViewTextCB}) connect(box, &QCheckBox::toggled, this, redraw);
  for (QRadioButton* button : {Rotation0RB, Rotation90RB, Rotation180RB, Rotation270RB})
    connect(button, &QRadioButton::toggled, this, redraw);
  // The up-down writes the zoom text and the zoom text moves the up-down; ZoomEChange blocks the
  // signal on its side so that the two don't chase each other.
  connect(UpDown1, &QScrollBar::valueChanged, this, [this] { UpDown1Click(); });
  connect(ZoomE, &QLineEdit::textChanged, this, [this] { ZoomEChange(); });
  connect(OkB, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(CancelB, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

std::span<const TkboCaption> TkboBarcodeEditorForm::Captions() { return BarcodeCaptions; }

void TkboBarcodeEditorForm::FormShow() {
  {
    // Adding the first entry to an empty combo box makes it current and emits currentIndexChanged,
    // which would draw a needless sample halfway through loading.
    const QSignalBlocker quiet(TypeCB);
    TypeCB->clear();
    // The list index is cast to TkboBarcodeType and back, so the entries must follow the
    // enumeration's order without gaps or sorting.
    for (int typ = bcCode_2_5_interleaved; typ <= bcCodeEAN128C; ++typ)
      TypeCB->addItem(kboResources().Get(QString::fromLatin1(kboBarcodeTypeInfo(TkboBarcodeType(typ)).Name)));
  }
  if (FBarcode) {
    CodeE->setEditText(FBarcode->Expression());
    TypeCB->setCurrentIndex(int(FBarcode->BarType()));
    CalcCheckSumCB->setChecked(FBarcode->CalcCheckSum());
    ViewTextCB->setChecked(FBarcode->ShowText());
    ZoomE->setText(FloatToStr(FBarcode->Zoom()));
    switch (FBarcode->Rotation()) {
      case 90:
        Rotation90RB->setChecked(true);
        break;
      case 180:
        Rotation180RB->setChecked(true);
        break;
      case 270:
        Rotation270RB->setChecked(true);
        break;
      // Any angle other than 90, 180 or 270 is shown as 0, and OK then writes 0.
      default:
        Rotation0RB->setChecked(true);
    }
  }
  // The setters above redraw only when they change a value, so this call makes sure there is a
  // sample even if none did, or if no object is set.
  ExamplePBPaint();
}

int TkboBarcodeEditorForm::Rotation() const {
  if (Rotation0RB->isChecked()) return 0;
  if (Rotation90RB->isChecked()) return 90;
  if (Rotation180RB->isChecked()) return 180;
  return 270;
}

bool TkboBarcodeEditorForm::Apply() {
  // The zoom is the one field that can be refused here, so it is read before the first setter; a
  // refusal then leaves the object wholly unchanged. FBarcode must be set, which done checks
  // before calling.
  const std::optional<double> zoom = kboReadNumberField(*ZoomE, ZoomE->text(), ZoomRange);
  if (!zoom) return false;
  FBarcode->SetExpression(CodeE->currentText());
  // currentIndex is -1 when nothing is selected; max turns that into 0, the first type.
  FBarcode->SetBarType(TkboBarcodeType(std::max(TypeCB->currentIndex(), 0)));
  FBarcode->SetCalcCheckSum(CalcCheckSumCB->isChecked());
  FBarcode->SetShowText(ViewTextCB->isChecked());
  FBarcode->SetZoom(*zoom);
  FBarcode->SetRotation(Rotation());
  return true;
}

// Returns an empty string when the expression is acceptable. Names the report can resolve skip the
// parser, since they need not be valid script. Without a report, the syntax is checked as
// PascalScript.
QString kboBarcodeExpressionProblem(const TkboReport* report, const QString& expression) {
  // An empty code prints the data field, if any.
  if (expression.isEmpty() || (report && report->NamesAValue(expression))) return {};
  QString problem = TkboExpressionCache::SyntaxError(
      report ? report->ScriptLanguage() : QStringLiteral("PascalScript"), expression);
  // A text object's bracketed form is the likely slip: say what to write.
  const QString code = expression.trimmed();
  // The hint is added only after a syntax error, so an expression that parses is left alone even
  // if it starts and ends with brackets. For [Total], 7 characters long, mid(1, 5) yields Total,
  // which the message then quotes.
  if (!problem.isEmpty() && code.startsWith(u'[') && code.endsWith(u']'))
    problem +=
        QStringLiteral("\n\nThe code is an expression and takes no square brackets around it: write %1")
            .arg(kboQuotedExpression(code.mid(1, code.size() - 2).trimmed()));
  return problem;
}

// Each early return skips QDialog::done, and that is what keeps the dialog open. Results other
// than mrOk close it unchecked, and so does mrOk when no object is set.
void TkboBarcodeEditorForm::done(int result) {
  if (result == mrOk && FBarcode) {
    if (const QString problem = kboBarcodeExpressionProblem(FBarcode->Report(), CodeE->currentText());
        !problem.isEmpty()) {
      kboErrorMsg(problem);
      CodeE->setFocus();
      return;
    }
  }
  if (result == mrOk && FBarcode && !Apply()) {
    ZoomE->setFocus();
    ZoomE->selectAll();
    return;
  }
  QDialog::done(result);
}

void TkboBarcodeEditorForm::CodeEButtonClick() {
  // An empty answer, or no designer to ask, leaves the typed code as it was.
  const QString expression = FDesigner ? FDesigner->InsertExpression(CodeE->currentText()) : QString();
  if (!expression.isEmpty()) CodeE->setEditText(expression);
}

// Reads the type, rotation and check boxes, but not the code or the zoom; that is why editing
// those two doesn't trigger a redraw.
QImage TkboBarcodeEditorForm::SampleImage() const {
  // FormShow draws before the dialog is shown, when the layout may not have sized the box yet; the
  // minimum size doesn't depend on that.
  QImage image(ExamplePB->minimumSize(), QImage::Format_RGB32);
  image.fill(Qt::white);
  kbo::Owned<TkboBarcode> barcode(kbo::Create<TkboBarcode>(nullptr));
  barcode->SetTyp(TkboBarcodeType(std::max(TypeCB->currentIndex(), 0)));
  barcode->SetText(SampleText);
  barcode->SetAngle(Rotation());
  barcode->SetChecksum(CalcCheckSumCB->isChecked());
  TCanvas canvas(&image);
  // Leaves 40 pixels free at the left and right: an image 300 wide gives the symbol the span from
  // 40 to 260.
  const TRect rect(40, 20, image.width() - 40, 200);
  try {
    barcode->DrawBarcode(&canvas, rect, ViewTextCB->isChecked());
  } catch (const Exception& e) {
    // A symbology that cannot encode the sample shows why.
    kboDrawBarcodeError(&canvas, e.Message(), rect, 1);
  }
  return image;
}

void TkboBarcodeEditorForm::ExamplePBPaint() { ExamplePB->setPixmap(QPixmap::fromImage(SampleImage())); }

void TkboBarcodeEditorForm::UpDown1Click() { ZoomE->setText(QString::number(UpDown1->value())); }

// The up-down follows a whole zoom typed into the edit, as its buddy.
void TkboBarcodeEditorForm::ZoomEChange() {
  // A text such as 1.5 is no whole number, so the up-down keeps its last position while the edit
  // keeps the typed zoom. Whole numbers outside the up-down's limits are left alone in the same
  // way.
  bool whole = false;
  const int value = ZoomE->text().trimmed().toInt(&whole);
  if (!whole || value < UpDown1->minimum() || value > UpDown1->maximum()) return;
  // Without the blocker, typing 05 would set the up-down to 5, and its signal would rewrite the
  // text to 5 under the user's hands.
  const QSignalBlocker quiet(UpDown1);
  UpDown1->setValue(value);
}

bool kboOpenBarcodeEditor(TkboCustomDesigner& designer, TObject* object) {
  auto* barcode = kbo::As<TkboBarCodeView>(object);
  // An object that is no barcode view opens nothing and counts as not confirmed.
  if (!barcode) return false;
  TkboBarcodeEditorForm form(&designer, kboDialogParent(&designer));
  form.SetBarcode(barcode);
  form.FormShow();
  return kboShowDialog(form) == mrOk;
}
