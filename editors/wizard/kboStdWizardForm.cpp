/*
 * Runs the pages of the report wizard and turns what the user picked into a new report. The
 * constructor prepares widgets, styles and previews, and FormShow must follow it to fill the
 * lists. Fields flow from FieldsLB to SelectedFieldsLB, are copied to AvailableFieldsLB, and move
 * from there to GroupsLB. A change to the selected fields starts the last two afresh, so together
 * these hold exactly the selected fields. FinishBClick gathers the state with Choices and rebuilds
 * the designer's report from it.
 */
#include "editors/wizard/kboStdWizardForm.h"

#include <QPainter>

#include "designer/dialogs/kboDialogBase.h"
#include "designer/seams/kboDesignerServices.h"
#include "editors/wizard/kboNewReport.h"
#include "model/data/kboDataSet.h"
#include "model/report/kboReport.h"
#include "model/report/kboStyles.h"
#include "model/util/kboMessages.h"
#include "platform/kernel/kboStringList.h"
#include "platform/ui/kboDialogs.h"

namespace {

constexpr TkboCaption WizardCaptions[] = {
    {"", "5600"},
    {"DataTab", "5601"},
    {"FieldsTab", "5602"},
    {"GroupsTab", "5603"},
    {"LayoutTab", "5604"},
    {"StyleTab", "5605"},
    {"Step1L", "5606"},
    {"Step2L", "5607"},
    {"Step3L", "5608"},
    {"Step4L", "5609"},
    {"Step5L", "5610"},
    {"AddFieldB", "5611"},
    {"AddAllFieldsB", "5612"},
    {"RemoveFieldB", "5613"},
    {"RemoveAllFieldsB", "5614"},
    {"AddGroupB", "5615"},
    {"RemoveGroupB", "5616"},
    {"SelectedFieldsL", "5617"},
    {"AvailableFieldsL1", "5618"},
    {"AvailableFieldsL", "5618"},
    {"GroupsL", "5619"},
    {"OrientationL", "5620"},
    {"LayoutL", "5621"},
    {"PortraitRB", "5622"},
    {"LandscapeRB", "5623"},
    {"TabularRB", "5624"},
    {"ColumnarRB", "5625"},
    {"FitWidthCB", "5626"},
    {"BackB", "5627"},
    {"NextB", "5628"},
    {"FinishB", "5629"},
    {"NewTableB", "5630"},
    {"NewQueryB", "5631"},
};

// A sheet of paper, upright or lying.
QPixmap PagePicture(bool portrait) {
  const QSize size = portrait ? QSize(24, 32) : QSize(32, 24);
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
  for (int y = 6; y < size.height() - 4; y += 4) painter.drawLine(4, y, size.width() - 5, y);
  return pixmap;
}

QStringList Texts(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

// Selects just this row, also in a list that allows several. A row past the end becomes the last
// one: with row 4 of five entries removed, 4 turns into 3. The empty list returns first because
// std::clamp needs a lower bound no greater than the upper, and here it would get 0 and -1.
void MakeCurrent(QListWidget* list, int row) {
  if (list->count() == 0) return;
  row = std::clamp(row, 0, list->count() - 1);
  list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

// The selected entries of From, from the top, go to the end of To; the
// first moved place stays current.
void MoveSelected(QListWidget* from, QListWidget* to) {
  if (!from->currentItem()) return;
  int first = -1;
  // An entry taken out pulls the next one into place i, so i advances only past entries that stay.
  // With B and D selected in A, B, C, D, B leaves from 1, C is passed at 1, D leaves from 2, and C
  // becomes current.
  for (int i = 0; i < from->count();) {
    if (!from->item(i)->isSelected()) {
      ++i;
      continue;
    }
    if (first < 0) first = i;
    to->addItem(from->item(i)->text());
    delete from->takeItem(i);
  }
  if (first >= 0) MakeCurrent(from, first);
}

// The current entry of From goes to the end of To; the same place stays
// current in From.
void MoveCurrent(QListWidget* from, QListWidget* to) {
  const int row = from->currentRow();
  if (row < 0) return;
  to->addItem(from->item(row)->text());
  delete from->takeItem(row);
  MakeCurrent(from, row);
}

// The current entry changes place with its neighbour and stays current;
// false when there is none to change with.
bool Exchange(QListWidget* list, int step) {
  const int row = list->currentRow();
  const int other = row + step;
  if (row < 0 || other < 0 || other >= list->count()) return false;
  // The item is taken out before it is put in, so other counts in the shortened list: moving row 1
  // down inserts at 2, which is behind the former neighbour.
  list->insertItem(other, list->takeItem(row));
  MakeCurrent(list, other);
  return true;
}

// A data set the report owns goes with the report when Finish clears it.
bool OwnedBy(const TkboDataSet* dataSet, const TkboReport* report) {
  // Walks up the whole owner chain, because a data set may sit on a page and belong to the report
  // only indirectly.
  for (const TComponent* owner = dataSet->Owner(); owner; owner = owner->Owner())
    if (owner == report) return true;
  return false;
}

}  // namespace

TkboStdWizardForm::TkboStdWizardForm(TkboCustomDesigner& designer, bool dotMatrix, const QString& styleFile,
                                     QWidget* parent)
    : QDialog(parent ? parent : kboDialogParent(&designer)),
      FDesigner(designer),
      FDotMatrix(dotMatrix),
      FStyleSample(kbo::MakeOwned<TkboReport>(nullptr)),
      FLayoutSample(kbo::MakeOwned<TkboReport>(nullptr)) {
  setupUi(this);
  kboSetupDialog(*this, WizardCaptions);
  // No database wizards exist to make tables or queries with.
  NewTableB->hide();
  NewQueryB->hide();
  PortraitImg->setPixmap(PagePicture(true));
  LandscapeImg->setPixmap(PagePicture(false));
  LandscapeImg->hide();
  FStyleProblem = kboLoadWizardStyles(FStyleSheet, styleFile);
  kboLoadStyleSample(*FStyleSample);
  StylePB->SetReport(FStyleSample.get());
  LayoutPB->SetReport(FLayoutSample.get());

  // Buttons are connected through clicked, which the user's clicks raise but setChecked does not,
  // so FormShow has to load the first layout preview itself.
  const auto on = [this](QAbstractButton* button, void (TkboStdWizardForm::*handler)()) {
    connect(button, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  on(AddFieldB, &TkboStdWizardForm::AddFieldBClick);
  on(AddAllFieldsB, &TkboStdWizardForm::AddAllFieldsBClick);
  on(RemoveFieldB, &TkboStdWizardForm::RemoveFieldBClick);
  on(RemoveAllFieldsB, &TkboStdWizardForm::RemoveAllFieldsBClick);
  on(FieldUpB, &TkboStdWizardForm::FieldUpBClick);
  on(FieldDownB, &TkboStdWizardForm::FieldDownBClick);
  on(AddGroupB, &TkboStdWizardForm::AddGroupBClick);
  on(RemoveGroupB, &TkboStdWizardForm::RemoveGroupBClick);
  on(GroupUpB, &TkboStdWizardForm::GroupUpBClick);
  on(GroupDownB, &TkboStdWizardForm::GroupDownBClick);
  on(PortraitRB, &TkboStdWizardForm::PortraitRBClick);
  on(LandscapeRB, &TkboStdWizardForm::PortraitRBClick);
  on(TabularRB, &TkboStdWizardForm::TabularRBClick);
  on(ColumnarRB, &TkboStdWizardForm::TabularRBClick);
  on(NextB, &TkboStdWizardForm::NextBClick);
  on(BackB, &TkboStdWizardForm::BackBClick);
  on(FinishB, &TkboStdWizardForm::FinishBClick);
  connect(DatasetsCB, &QComboBox::activated, this, [this] { DatasetsCBClick(); });
  connect(StyleLB, &QListWidget::currentRowChanged, this, [this] { StyleLBClick(); });
  connect(Pages, &QTabWidget::currentChanged, this, [this] { PagesChange(); });
}

TkboStdWizardForm::~TkboStdWizardForm() = default;

void TkboStdWizardForm::FormShow() {
  TkboReport* report = FDesigner.Report();
  // Every data set a run may open, by name; those inside the report go
  // when Finish replaces it.
  TStringList list;
  list.SetSorted(true);
  report->GetActiveDatasetList(list);
  DatasetsCB->clear();
  FDataSets.clear();
  for (int i = 0; i < list.Count(); ++i) {
    auto* dataSet = kbo::As<TkboDataSet>(list.GetObject(i));
    // DatasetsCB and FDataSets grow in the same step, because CurrentDataSet uses the combo box
    // index as index into the vector. What is skipped here must be missing from both.
    if (!dataSet || OwnedBy(dataSet, report)) continue;
    DatasetsCB->addItem(dataSet->UserName());
    FDataSets.push_back(dataSet);
  }
  DatasetsCB->setCurrentIndex(DatasetsCB->count() > 0 ? 0 : -1);
  ResetFields();
  TStringList styles;
  FStyleSheet.GetList(styles);
  StyleLB->clear();
  for (int i = 0; i < styles.Count(); ++i) StyleLB->addItem(styles[i]);
  StyleLB->setCurrentRow(0);
  StyleLBClick();
  TabularRBClick();
  // A dot-matrix report takes no styles.
  if (FDotMatrix) {
    // removeTab takes the page out of the tabs without deleting it, so it is hidden as well and
    // StyleLB stays usable.
    Pages->removeTab(Pages->indexOf(StyleTab));
    StyleTab->hide();
  }
  // Comes after the tab is gone, since Next is enabled by the number of tabs.
  PagesChange();
  // The exchange empties the text, so a second FormShow does not report the same problem again.
  if (!FStyleProblem.isEmpty()) kboErrorMsg(std::exchange(FStyleProblem, QString()));
}

TkboDataSet* TkboStdWizardForm::CurrentDataSet() const {
  const int index = DatasetsCB->currentIndex();
  return index >= 0 && size_t(index) < FDataSets.size() ? FDataSets[size_t(index)] : nullptr;
}

// Puts all the fields back as unselected, in the data set's own order, and drops the groups.
// Without a data set all four lists end up empty.
void TkboStdWizardForm::ResetFields() {
  FieldsLB->clear();
  SelectedFieldsLB->clear();
  ResetGroups();
  TkboDataSet* dataSet = CurrentDataSet();
  if (!dataSet) return;
  TStringList fields;
  dataSet->GetFieldList(fields);
  for (int i = 0; i < fields.Count(); ++i) FieldsLB->addItem(fields[i]);
  MakeCurrent(FieldsLB, 0);
}

// Each handler that changes SelectedFieldsLB ends here or in ResetFields, at the price of the
// groups already chosen.
void TkboStdWizardForm::ResetGroups() {
  AvailableFieldsLB->clear();
  AvailableFieldsLB->addItems(Texts(SelectedFieldsLB));
  GroupsLB->clear();
}

void TkboStdWizardForm::DatasetsCBClick() { ResetFields(); }

void TkboStdWizardForm::AddFieldBClick() {
  MoveSelected(FieldsLB, SelectedFieldsLB);
  ResetGroups();
}

void TkboStdWizardForm::AddAllFieldsBClick() {
  // With nothing left to add, the order and the groups the user made are kept.
  if (FieldsLB->count() == 0) return;
  // Restoring the full list first gives the data set's order: with C already selected out of A, B,
  // C, the result is A, B, C and not C, A, B.
  ResetFields();
  SelectedFieldsLB->addItems(Texts(FieldsLB));
  FieldsLB->clear();
  ResetGroups();
}

void TkboStdWizardForm::RemoveFieldBClick() {
  MoveSelected(SelectedFieldsLB, FieldsLB);
  ResetGroups();
}

void TkboStdWizardForm::RemoveAllFieldsBClick() { ResetFields(); }

void TkboStdWizardForm::FieldUpBClick() {
  if (Exchange(SelectedFieldsLB, -1)) ResetGroups();
}

void TkboStdWizardForm::FieldDownBClick() {
  if (Exchange(SelectedFieldsLB, 1)) ResetGroups();
}

void TkboStdWizardForm::GroupsTabShow() { MakeCurrent(AvailableFieldsLB, 0); }

void TkboStdWizardForm::AddGroupBClick() { MoveCurrent(AvailableFieldsLB, GroupsLB); }

// The field goes to the end of AvailableFieldsLB, so it comes back as the last column and not at
// its former place.
void TkboStdWizardForm::RemoveGroupBClick() { MoveCurrent(GroupsLB, AvailableFieldsLB); }

void TkboStdWizardForm::GroupUpBClick() { Exchange(GroupsLB, -1); }

void TkboStdWizardForm::GroupDownBClick() { Exchange(GroupsLB, 1); }

void TkboStdWizardForm::PortraitRBClick() {
  PortraitImg->setVisible(PortraitRB->isChecked());
  LandscapeImg->setVisible(LandscapeRB->isChecked());
}

void TkboStdWizardForm::TabularRBClick() {
  kboLoadLayoutSample(*FLayoutSample, TabularRB->isChecked());
  FLayoutSample->SetStyles(FStyleSheet.Count() > 0 ? FStyleSheet.GetItems(0) : nullptr);
  LayoutPB->update();
}

void TkboStdWizardForm::StyleLBClick() {
  const QListWidgetItem* item = StyleLB->currentItem();
  FStyleSample->SetStyles(item ? FStyleSheet.Find(item->text()) : nullptr);
  StylePB->update();
}

void TkboStdWizardForm::NextBClick() { Pages->setCurrentIndex(Pages->currentIndex() + 1); }

void TkboStdWizardForm::BackBClick() { Pages->setCurrentIndex(Pages->currentIndex() - 1); }

void TkboStdWizardForm::PagesChange() {
  BackB->setEnabled(Pages->currentIndex() > 0);
  NextB->setEnabled(Pages->currentIndex() < Pages->count() - 1);
  if (Pages->currentWidget() == GroupsTab) GroupsTabShow();
}

TkboWizardChoices TkboStdWizardForm::Choices() const {
  TkboWizardChoices choices;
  choices.DataSet = CurrentDataSet();
  // The columns are what is left after grouping, so a group field is not repeated in the data
  // rows.
  choices.Fields = Texts(AvailableFieldsLB);
  choices.Groups = Texts(GroupsLB);
  choices.Portrait = PortraitRB->isChecked();
  choices.Tabular = TabularRB->isChecked();
  choices.FitWidth = FitWidthCB->isChecked();
  // StyleLB keeps its current row in a dot-matrix wizard too, so the flag decides and not the
  // list.
  const QListWidgetItem* style = FDotMatrix ? nullptr : StyleLB->currentItem();
  choices.Style = style ? FStyleSheet.Find(style->text()) : nullptr;
  choices.DotMatrix = FDotMatrix;
  return choices;
}

void TkboStdWizardForm::FinishBClick() {
  if (!kboMayReplaceReport(FDesigner)) return;
  // Read before the report is cleared. DataSet outlives the clearing because FormShow left out the
  // report's own data sets, and Style points into FStyleSheet, which lives as long as the dialog.
  const TkboWizardChoices choices = Choices();
  TkboReport& report = *FDesigner.Report();
  kboRebuildReport(FDesigner, [&] {
    kboMakeEmptyReport(report, FDotMatrix);
    if (TkboDesignerServices* services = kboDesignerServices(&FDesigner)) services->SetReportDefaults();
    kboBuildWizardReport(report, choices);
  });
  done(mrOk);
}
