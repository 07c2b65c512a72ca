/*
 * Edits what a group header breaks on, together with its options. The order is Load, then the
 * modal dialog, then Apply with its result; until Apply the band itself is not written. Load shows
 * the condition as data set and field when the report can resolve it, else as an expression, and
 * Apply builds the condition from whichever side is chosen. The data set box drives the field
 * list, and the radio buttons decide which inputs are enabled.
 */
#include "editors/group/kboEditGroup.h"

#include "model/bases/kboCustomDesigner.h"
#include "model/data/kboDataSet.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboStringList.h"
#include "platform/ui/kboDialogs.h"

namespace {

constexpr TkboCaption GroupCaptions[] = {
    {"", "3200"},
    {"BreakOnL", "3201"},
    {"OptionsL", "3202"},
    {"DataFieldRB", "3203"},
    {"ExpressionRB", "3204"},
    {"KeepGroupTogetherCB", "3205"},
    {"StartNewPageCB", "3206"},
    {"OutlineCB", "3207"},
    {"DrillCB", "bvDrillDown"},
    {"ResetCB", "bvResetPageNo"},
    {"OKB", "1"},
    {"CancelB", "2"},
};

QStringList ToList(const TStrings& strings) {
  QStringList list;
  for (int i = 0; i < strings.Count(); ++i) list << strings[i];
  return list;
}

}  // namespace

TkboGroupEditorForm::TkboGroupEditorForm(TkboCustomDesigner* designer, QWidget* parent)
    : QDialog(parent), FDesigner(designer) {
  setupUi(this);
  kboSetupDialog(*this, GroupCaptions);
  // toggled fires when the button goes on and when it goes off, also through setChecked, so
  // choosing the expression button in the same group is covered as well.
  connect(DataFieldRB, &QRadioButton::toggled, this, [this] { DataFieldRBClick(); });
  connect(DataSetCB, &QComboBox::currentTextChanged, this, [this] { DataSetCBChange(); });
  ExpressionE->OnButtonClick = [this](QObject*) { ExpressionEButtonClick(); };
  connect(OKB, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(CancelB, &QPushButton::clicked, this, [this] { done(mrCancel); });
  DataFieldRBClick();
}

std::span<const TkboCaption> TkboGroupEditorForm::Captions() { return GroupCaptions; }

void TkboGroupEditorForm::Load(TkboGroupHeader* band) {
  // Stored before the boxes are filled: DataSetCBChange runs as soon as the data set text changes
  // and finds the report through FBand.
  FBand = band;
  TkboReport* report = band->Report();
  TStringList names;
  if (report) report->GetDatasetList(names);
  DataSetCB->clear();
  DataSetCB->addItems(ToList(names));

  // These stay null and empty without a report, so a condition that is not empty is then shown as
  // an expression.
  TkboDataSet* dataSet = nullptr;
  QString field;
  if (report) report->GetDatasetAndField(band->Condition, dataSet, field);
  if (band->Condition.isEmpty()) {
    DataSetCB->setCurrentIndex(0);
    // Called directly because index 0 may already be current after addItems, and setting it again
    // sends no signal.
    DataSetCBChange();
    DataFieldCB->setFocus();
  } else if (dataSet && !field.isEmpty()) {
    // A data set found here implies a report, so the pointer needs no second test. The alias is
    // shown because DataSetCBChange looks the data set up by this text.
    DataSetCB->setEditText(report->GetAlias(dataSet));
    DataSetCBChange();
    DataFieldCB->setEditText(field);
    DataFieldCB->setFocus();
  } else {
    ExpressionE->setEditText(band->Condition);
    // Has to precede setFocus: checking this button unchecks DataFieldRB, whose signal enables
    // ExpressionE, and a disabled widget cannot take the focus.
    ExpressionRB->setChecked(true);
    ExpressionE->setFocus();
  }
  KeepGroupTogetherCB->setChecked(band->KeepTogether);
  StartNewPageCB->setChecked(band->StartNewPage());
  FOutlineShown = !band->OutlineText().trimmed().isEmpty();
  OutlineCB->setChecked(FOutlineShown);
  DrillCB->setChecked(band->DrillDown);
  ResetCB->setChecked(band->ResetPageNumbers);
}

void TkboGroupEditorForm::DataSetCBChange() {
  TkboReport* report = FBand ? FBand->Report() : nullptr;
  TkboDataSet* dataSet = report ? report->GetDataset(DataSetCB->currentText()) : nullptr;
  // Clearing the list also empties the text, and adding items to the empty box would put the first
  // field there. The typed text is therefore saved and put back, even when the new data set has no
  // such field or is unknown.
  const QString typed = DataFieldCB->currentText();
  DataFieldCB->clear();
  if (dataSet) {
    TStringList fields;
    dataSet->GetFieldList(fields);
    DataFieldCB->addItems(ToList(fields));
  }
  DataFieldCB->setEditText(typed);
}

void TkboGroupEditorForm::DataFieldRBClick() {
  const bool byField = DataFieldRB->isChecked();
  DataSetCB->setEnabled(byField);
  DataFieldCB->setEnabled(byField);
  ExpressionE->setEnabled(!byField);
}

void TkboGroupEditorForm::ExpressionEButtonClick() {
  const QString expression = FDesigner ? FDesigner->InsertExpression(ExpressionE->currentText()) : QString();
  if (!expression.isEmpty()) ExpressionE->setEditText(expression);
}

void TkboGroupEditorForm::Apply(int modalResult) {
  if (modalResult != mrOk || !FBand) return;
  const QChar quote = QLatin1Char('"');
  // Data set Customers and field City give Customers."City". The condition is written before the
  // outline text below, which takes the new condition from the band.
  FBand->Condition = DataFieldRB->isChecked() ? DataSetCB->currentText() + QLatin1Char('.') + quote +
                                                    DataFieldCB->currentText() + quote
                                              : ExpressionE->currentText();
  FBand->KeepTogether = KeepGroupTogetherCB->isChecked();
  FBand->SetStartNewPage(StartNewPageCB->isChecked());
  // A custom outline text stays while the box is left as it was.
  if (OutlineCB->isChecked() != FOutlineShown)
    FBand->SetOutlineText(OutlineCB->isChecked() ? FBand->Condition : QString());
  FBand->DrillDown = DrillCB->isChecked();
  FBand->ResetPageNumbers = ResetCB->isChecked();
}

bool kboOpenGroupEditor(TkboCustomDesigner& designer, TObject* object) {
  auto* band = kbo::As<TkboGroupHeader>(object);
  if (!band) return false;
  TkboGroupEditorForm form(&designer, kboDialogParent(&designer));
  form.Load(band);
  const int result = kboShowDialog(form);
  // Called after Cancel too; Apply tests the result itself.
  form.Apply(result);
  return result == mrOk;
}
