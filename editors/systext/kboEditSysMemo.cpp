/*
 * Builds the text of a memo from one of three choices: a system variable, an aggregate or free
 * text. The callers set the text or the aggregate-only mode first, then run FormShow, the dialog
 * and FormHide in that order; FormHide changes FText only after OK. A change of data set resets
 * the field, and a change of field clears the expression and refreshes the sample; a band with its
 * own data set starts the same chain. FUpdating silences the signal handlers while code fills the
 * boxes, so methods that set it call the next step themselves.
 */
#include "editors/systext/kboEditSysMemo.h"

#include <utility>

#include "model/bases/kboCustomDesigner.h"
#include "model/data/kboDataSet.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"
#include "platform/ui/kboDialogs.h"

namespace {

constexpr TkboCaption SysMemoCaptions[] = {
    {"", "3300"},
    {"DataBandL", "3301"},
    {"DataSetL", "3302"},
    {"DataFieldL", "3303"},
    {"FunctionL", "3304"},
    {"ExpressionL", "3305"},
    {"AggregateRB", "3306"},
    {"SysVariableRB", "3307"},
    {"CountInvisibleCB", "3308"},
    {"TextRB", "3309"},
    {"RunningTotalCB", "3310"},
    {"OKB", "1"},
    {"CancelB", "2"},
};

constexpr const char* SysVariableKeys[] = {"vt1", "vt2", "vt3", "vt4", "vt5", "vt6"};

QStringList SysVariables() {
  QStringList names;
  for (const char* key : SysVariableKeys) names << kboResources().Get(QLatin1String(key));
  return names;
}

// The object's text ends with a line break, unless it was set without one.
QString WithoutFinalLineBreak(QString text) {
  // A CR LF pair counts as two characters and a lone LF as one. Only one break is taken, so a text
  // ending in two keeps the first.
  if (!text.endsWith(u'\n')) return text;
  text.chop(text.endsWith(QLatin1String("\r\n")) ? 2 : 1);
  return text;
}

}  // namespace

TkboSysMemoEditorForm::TkboSysMemoEditorForm(TkboCustomDesigner* designer, QWidget* parent)
    : QDialog(parent), FDesigner(designer) {
  setupUi(this);
  kboSetupDialog(*this, SysMemoCaptions);
  SysVariableCB->addItems(SysVariables());
  SampleL->setBackgroundRole(QPalette::ToolTipBase);
  SampleL->setForegroundRole(QPalette::ToolTipText);
  // FUpdating is read when the signal comes, not when it is connected. The inner lambda takes no
  // arguments, so one wrapper fits signals with different ones.
  const auto guarded = [this](void (TkboSysMemoEditorForm::*handler)()) {
    return [this, handler] {
      if (!FUpdating) (this->*handler)();
    };
  };
  connect(DataBandCB, &QComboBox::currentIndexChanged, this,
          guarded(&TkboSysMemoEditorForm::DataBandCBChange));
  connect(DataSetCB, &QComboBox::currentIndexChanged, this, guarded(&TkboSysMemoEditorForm::DataSetCBChange));
  connect(DataFieldCB, &QComboBox::currentIndexChanged, this,
          guarded(&TkboSysMemoEditorForm::DataFieldCBChange));
  connect(FunctionCB, &QComboBox::currentIndexChanged, this, guarded(&TkboSysMemoEditorForm::UpdateSample));
  // textEdited doesn't come for setText or clear, so code that changes the expression calls
  // UpdateSample itself.
  connect(ExpressionE, &QLineEdit::textEdited, this, guarded(&TkboSysMemoEditorForm::UpdateSample));
  connect(ExpressionB, &QToolButton::clicked, this, [this] { ExpressionEButtonClick(); });
  for (QAbstractButton* button :
       std::initializer_list<QAbstractButton*>{CountInvisibleCB, RunningTotalCB, AggregateRB})
    connect(button, &QAbstractButton::toggled, this, guarded(&TkboSysMemoEditorForm::UpdateSample));
  connect(OKB, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(CancelB, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

std::span<const TkboCaption> TkboSysMemoEditorForm::Captions() { return SysMemoCaptions; }

void TkboSysMemoEditorForm::FormShow() {
  const bool updating = std::exchange(FUpdating, true);
  DataBandCB->clear();
  DataSetCB->clear();
  if (FDesigner) {
    for (TkboComponent* c : FDesigner->Objects())
      if (kbo::As<TkboDataBand>(c)) DataBandCB->addItem(c->Name());
    if (TkboReport* report = FDesigner->Report()) {
      TStringList names;
      report->GetDatasetList(names);
      for (int i = 0; i < names.Count(); ++i) DataSetCB->addItem(names[i]);
    }
  }
  // A combo box makes its first added item current, so the choice is cleared again after filling.
  for (QComboBox* box : {DataBandCB, DataSetCB, DataFieldCB}) box->setCurrentIndex(-1);

  const QString s = WithoutFinalLineBreak(FText);
  if (FAggregateOnly) {
    setWindowTitle(kboResources().Get(QStringLiteral("agAggregate")));
    AggregateRB->setChecked(true);
    for (QWidget* w :
         std::initializer_list<QWidget*>{SysVariableRB, AggregateRB, TextRB, GroupBox1, GroupBox2})
      w->hide();
  } else if (!s.isEmpty() && !SysVariables().contains(s)) {
    // An aggregate written earlier isn't taken apart again: a text such as [SUM(...)] isn't a
    // system variable and opens as free text.
    TextRB->setChecked(true);
    TextE->setText(s);
    TextE->setFocus();
  } else {
    SysVariableRB->setChecked(true);
    // An empty text isn't found, which gives -1 and leaves no variable chosen.
    SysVariableCB->setCurrentIndex(SysVariableCB->findText(s));
  }
  FUpdating = updating;
  UpdateSample();
}

void TkboSysMemoEditorForm::FormHide(int modalResult) {
  if (modalResult != mrOk) return;
  // The square brackets are added here and not in AggregateText, so the sample shows the aggregate
  // without them.
  if (SysVariableRB->isChecked())
    FText = SysVariableCB->currentText();
  else if (AggregateRB->isChecked())
    FText = QLatin1Char('[') + AggregateText() + QLatin1Char(']');
  else
    FText = TextE->text();
}

QString TkboSysMemoEditorForm::AggregateText() const {
  const QString f = FunctionCB->currentText();
  // Counting invisible bands adds 1 and a running total 2, so both boxes give 3, as in
  // COUNT(Band1,3).
  const int flags = (CountInvisibleCB->isChecked() ? 1 : 0) + (RunningTotalCB->isChecked() ? 2 : 0);
  const QString band = DataBandCB->currentText();
  QString t;
  if (f == QLatin1String("COUNT")) {
    t = QStringLiteral("COUNT(") + band;
    if (flags != 0) t += QLatin1Char(',') + QString::number(flags);
  } else {
    // With no expression typed, data set Orders, field Total, band Band1 and flags 1 give
    // SUM(<Orders."Total">,Band1,1); a typed expression takes the field's place.
    t = f + QLatin1Char('(');
    t += !ExpressionE->text().isEmpty()
             ? ExpressionE->text()
             : QStringLiteral("<%1.\"%2\">").arg(DataSetCB->currentText(), DataFieldCB->currentText());
    // Without a band the flags have nothing to count over.
    if (!band.isEmpty()) {
      t += QLatin1Char(',') + band;
      if (flags != 0) t += QLatin1Char(',') + QString::number(flags);
    }
  }
  return t + QLatin1Char(')');
}

void TkboSysMemoEditorForm::DataBandCBChange() {
  if (!FDesigner || !FDesigner->Report()) return;
  const QString name = DataBandCB->currentText();
  for (TkboComponent* c : FDesigner->Objects()) {
    auto* band = kbo::As<TkboDataBand>(c);
    if (!band || band->Name() != name) continue;
    // A band over a user data set leaves the choice of data set to the user.
    if (band->DataSet() && !kbo::As<TkboUserDataSet>(band->DataSet())) {
      DataSetCB->setCurrentText(FDesigner->Report()->GetAlias(band->DataSet()));
      // setCurrentText signals only when the choice changes; the direct call resets the fields
      // also when the band's data set was already chosen.
      DataSetCBChange();
    }
    return;
  }
}

void TkboSysMemoEditorForm::DataSetCBChange() {
  const bool updating = std::exchange(FUpdating, true);
  DataFieldCB->clear();
  TkboReport* report = FDesigner ? FDesigner->Report() : nullptr;
  if (TkboDataSet* dataSet = report ? report->GetDataset(DataSetCB->currentText()) : nullptr) {
    TStringList fields;
    dataSet->GetFieldList(fields);
    for (int i = 0; i < fields.Count(); ++i) DataFieldCB->addItem(fields[i]);
  }
  DataFieldCB->setCurrentIndex(-1);
  FUpdating = updating;
  DataFieldCBChange();
}

void TkboSysMemoEditorForm::DataFieldCBChange() {
  // AggregateText prefers a typed expression to the field, so the old one must go for the new
  // field to count.
  ExpressionE->clear();
  UpdateSample();
}

void TkboSysMemoEditorForm::ExpressionEButtonClick() {
  const QString expression = FDesigner ? FDesigner->InsertExpression(ExpressionE->text()) : QString();
  // An empty answer, as when there is no designer, keeps the old expression.
  if (!expression.isEmpty()) ExpressionE->setText(expression);
  UpdateSample();
}

void TkboSysMemoEditorForm::UpdateSample() {
  SampleL->setText(AggregateRB->isChecked() ? AggregateText() : QString());
}

QString kboInsertAggregate(TkboCustomDesigner* designer, QWidget* parent) {
  TkboSysMemoEditorForm form(designer, parent);
  // FormShow reads this flag, so it must be set first. The answer carries its square brackets;
  // Cancel gives an empty string.
  form.SetAggregateOnly(true);
  form.FormShow();
  const int result = kboShowDialog(form);
  form.FormHide(result);
  return result == mrOk ? form.Text() : QString();
}

bool kboOpenSysMemoEditor(TkboCustomDesigner& designer, TObject* object) {
  auto* memo = kbo::As<TkboCustomMemoView>(object);
  if (!memo) return false;
  TkboSysMemoEditorForm form(&designer, kboDialogParent(&designer));
  // Must precede FormShow, which picks the choice and fills its control from this text.
  form.SetText(memo->GetText());
  form.FormShow();
  const int result = kboShowDialog(form);
  form.FormHide(result);
  if (result == mrOk) memo->SetText(form.Text());
  return result == mrOk;
}
