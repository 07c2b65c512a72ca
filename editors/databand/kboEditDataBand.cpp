/*
 * Fills a dialog from a data band and writes the choices back when it closes with mrOk.
 * kboOpenDataBandEditor sets the order: Load reads the band and remembers it, the dialog runs,
 * then Apply stores data set, row count and filter. In between, the widgets alone hold the edited
 * state, and each data set's list entry carries it as a raw pointer for CurrentDataSet to read
 * back.
 */
#include "editors/databand/kboEditDataBand.h"

#include <QIcon>

#include "model/bases/kboCustomDesigner.h"
#include "model/data/kboDataSet.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboStringList.h"
#include "platform/ui/kboDialogs.h"

namespace {

constexpr TkboCaption DataBandCaptions[] = {
    {"", "3100"},         {"DatasetGB", "3102"}, {"RecordsL", "3101"},
    {"FilterGB", "3103"}, {"OkB", "1"},          {"CancelB", "2"},
};

constexpr int DataSetImage = 53;
constexpr int ItemHeight = 18;

}  // namespace

TkboDataBandEditorForm::TkboDataBandEditorForm(TkboCustomDesigner* designer, QWidget* parent)
    : QDialog(parent), FDesigner(designer) {
  setupUi(this);
  kboSetupDialog(*this, DataBandCaptions);
  // Picking a real data set, row 1 or below, zeroes the record count, which serves a band without
  // one. Row 0 leaves the number as typed.
  connect(DatasetsLB, &QListWidget::itemClicked, this, [this] {
    if (DatasetsLB->currentRow() > 0) RecordsE->setValue(0);
  });
  connect(DatasetsLB, &QListWidget::itemDoubleClicked, this, [this] { done(mrOk); });
  FilterE->OnButtonClick = [this](QObject*) { FilterEButtonClick(); };
  connect(OkB, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(CancelB, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

std::span<const TkboCaption> TkboDataBandEditorForm::Captions() { return DataBandCaptions; }

void TkboDataBandEditorForm::Load(TkboDataBand* band) {
  FBand = band;
  TStringList names;
  if (TkboReport* report = band->Report()) report->GetDatasetList(names);
  names.Sort();
  DatasetsLB->clear();
  // This entry gets no user data, so CurrentDataSet reads a null pointer from it and Apply hands
  // null to SetDataSet.
  auto* none = new QListWidgetItem(kboResources().Get(QStringLiteral("dbNotAssigned")), DatasetsLB);
  none->setSizeHint(QSize(0, ItemHeight));
  const QIcon icon(kboResources().DesignButtonImages().Pixmap(DataSetImage));
  int current = 0;
  for (int i = 0; i < names.Count(); ++i) {
    auto* dataSet = kbo::As<TkboDataSet>(names.GetObject(i));
    auto* entry = new QListWidgetItem(icon, names[i], DatasetsLB);
    entry->setSizeHint(QSize(0, ItemHeight));
    entry->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(dataSet)));
    // Row 0 is taken by the unassigned entry, so a match at i = 2 selects row 3; with no match,
    // current stays 0.
    if (dataSet && dataSet == band->DataSet()) current = i + 1;
  }
  DatasetsLB->setCurrentRow(current);
  RecordsE->setValue(band->RowCount());
  FilterE->setEditText(band->Filter);
}

TkboDataSet* TkboDataBandEditorForm::CurrentDataSet() const {
  const QListWidgetItem* entry = DatasetsLB->currentItem();
  return entry ? static_cast<TkboDataSet*>(entry->data(Qt::UserRole).value<void*>()) : nullptr;
}

void TkboDataBandEditorForm::FilterEButtonClick() {
  const QString expression = FDesigner ? FDesigner->InsertExpression(FilterE->currentText()) : QString();
  // An empty answer keeps the field as it is, so cancelling the expression editor does not erase
  // the filter.
  if (!expression.isEmpty()) FilterE->setEditText(expression);
}

void TkboDataBandEditorForm::Apply(int modalResult) {
  if (modalResult != mrOk || !FBand) return;
  FBand->SetDataSet(CurrentDataSet());
  FBand->SetRowCount(RecordsE->value());
  FBand->Filter = FilterE->currentText();
}

bool kboOpenDataBandEditor(TkboCustomDesigner& designer, TObject* object) {
  auto* band = kbo::As<TkboDataBand>(object);
  if (!band) return false;
  TkboDataBandEditorForm form(&designer, kboDialogParent(&designer));
  form.Load(band);
  const int result = kboShowDialog(form);
  form.Apply(result);
  return result == mrOk;
}
