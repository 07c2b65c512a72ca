/*
 * Lets the user tick which data sets a report uses and writes the choice back on OK.
 * kboOpenReportDataForm drives one dialog: FormShow must run before it is shown, to restore the
 * size and fill the list, and FormHide after it closes, with its result. GetCandidates picks the
 * data sets on offer, and each list item carries its data set's pointer, which is how FormHide
 * gets from a ticked line back to the object. In connection mode the list isn't filled and the
 * report's data sets are left alone.
 */
#include "editors/reportdata/kboReportDataForm.h"

#include "designer/options/kboDesigner.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/controls/kboForms.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/report/kboReport.h"
#include "model/report/kboReportOptions.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboStringList.h"
#include "platform/ui/kboDialogs.h"

namespace {

constexpr TkboCaption ReportDataCaptions[] = {{"", "2800"}, {"OKB", "1"}, {"CancelB", "2"}};

// The data sets on offer: those the application enabled, or else the
// active list, sorted by name.
void GetCandidates(const TkboReport& report, TStringList& list) {
  list.SetSorted(true);
  const TkboReportDataSets* enabled = report.EnabledDataSets();
  // The number of entries decides, not how many have a data set: when the enabled list has entries
  // but none yields a data set, the list stays empty and the active one isn't used.
  if (enabled->Count() == 0) {
    TStringList active;
    report.GetActiveDatasetList(active);
    list.Assign(&active);
    list.Sort();
    return;
  }
  for (int i = 0; i < enabled->Count(); ++i)
    if (TkboDataSet* dataSet = enabled->GetItem(i)->DataSet()) list.AddObject(dataSet->UserName(), dataSet);
}

}  // namespace

TkboReportDataForm::TkboReportDataForm(TkboReport* report, bool connectionMode, QWidget* parent)
    : QDialog(parent), FReport(report), FConnectionMode(connectionMode) {
  setupUi(this);
  kboSetupDialog(*this, ReportDataCaptions);
  if (connectionMode) setWindowTitle(kboGet(5800));
  connect(DatasetsLB, &QListWidget::itemChanged, this,
          [this](QListWidgetItem* item) { DatasetsLBClickCheck(item); });
  connect(OKB, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(CancelB, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

std::span<const TkboCaption> TkboReportDataForm::Captions() { return ReportDataCaptions; }

QSize& TkboReportDataForm::RememberedSize() {
  static QSize size;
  return size;
}

void TkboReportDataForm::FormShow() {
  // A default QSize is invalid, so the first dialog of the process keeps its designed size.
  if (RememberedSize().isValid()) resize(RememberedSize());
  // Connections are not listed in this system: the list stays empty.
  if (!FConnectionMode) FillList();
}

void TkboReportDataForm::FillList() {
  TStringList candidates;
  GetCandidates(*FReport, candidates);
  const QSignalBlocker quiet(DatasetsLB);
  DatasetsLB->clear();
  for (int i = 0; i < candidates.Count(); ++i) {
    auto* dataSet = kbo::As<TkboDataSet>(candidates.GetObject(i));
    if (!dataSet) continue;
    TComponent* owner = dataSet->Owner();
    QString text;
    // While designing, a data set on a form or data module shows where it lives: user name
    // Customers, owner MainForm and name Table1 give "Customers  (MainForm.Table1)".
    if (FReport->IsDesigning() && (kbo::As<TForm>(owner) || kbo::As<TDataModule>(owner)))
      text = dataSet->UserName() + QStringLiteral("  (") + owner->Name() + QLatin1Char('.') +
             dataSet->Name() + QLatin1Char(')');
    else if (!kbo::As<TkboReport>(owner) || owner == FReport)
      text = dataSet->UserName();
    else
      continue;  // another report's own data set
    auto* item = new QListWidgetItem(text, DatasetsLB);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // FormHide casts this void pointer straight back to TkboDataSet*, so exactly that type must go
    // in.
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(dataSet)));
    item->setCheckState(FReport->DataSets()->Find(dataSet) ? Qt::Checked : Qt::Unchecked);
  }
}

void TkboReportDataForm::DatasetsLBClickCheck(QListWidgetItem* item) {
  if (!FConnectionMode || item->checkState() != Qt::Checked) return;
  const QSignalBlocker quiet(DatasetsLB);
  for (int i = 0; i < DatasetsLB->count(); ++i)
    if (DatasetsLB->item(i) != item) DatasetsLB->item(i)->setCheckState(Qt::Unchecked);
}

void TkboReportDataForm::FormHide(int modalResult) {
  // The size is kept after Cancel too, so this comes before the result is looked at.
  RememberedSize() = size();
  if (modalResult != mrOk) return;
  if (FConnectionMode) {
    // The connection changes only when one was chosen.
    for (int i = 0; i < DatasetsLB->count(); ++i)
      if (DatasetsLB->item(i)->checkState() == Qt::Checked)
        FReport->ReportOptions()->ConnectionName = DatasetsLB->item(i)->text();
    return;
  }
  TkboReportDataSets* dataSets = FReport->DataSets();
  // The list is rebuilt from the ticks, so a data set the report had that wasn't on offer is
  // dropped by OK.
  dataSets->Clear();
  for (int i = 0; i < DatasetsLB->count(); ++i) {
    const QListWidgetItem* item = DatasetsLB->item(i);
    if (item->checkState() == Qt::Checked)
      dataSets->Add(static_cast<TkboDataSet*>(item->data(Qt::UserRole).value<void*>()));
  }
}

bool kboOpenReportDataForm(TkboCustomDesigner& designer, TObject*) {
  const TkboDesigner* options = kboDesignerOptions();
  TkboReportDataForm form(designer.Report(), options && options->Standalone, kboDialogParent(&designer));
  form.FormShow();
  const int result = kboShowDialog(form);
  form.FormHide(result);
  return result == mrOk;
}
