// The report wizard's dialog: data set, fields, groups, layout and style,
// page by page. Finish asks to save the designer's report, then replaces it
// with the report built from the choices; until then the report is left
// alone, so Cancel loses nothing.
#pragma once

#include <QDialog>
#include <vector>

#include "editors/wizard/kboStdWizardReport.h"
#include "editors/wizard/kboWizardStyles.h"
#include "model/report/kboStyleSheet.h"
#include "platform/kernel/kboClasses.h"
#include "ui_kboStdWizard.h"

class QListWidget;
class TkboCustomDesigner;
class TkboReport;

class TkboStdWizardForm : public QDialog, public Ui::kboStdWizard {
 public:
  // StyleFile: the wizard's style file, read when it exists.
  TkboStdWizardForm(TkboCustomDesigner& designer, bool dotMatrix,
                    const QString& styleFile = kboWizardStyleFile(), QWidget* parent = nullptr);
  ~TkboStdWizardForm() override;

  // Fills the lists and the previews; a style file that could not be used
  // is reported here.
  void FormShow();
  void DatasetsCBClick();
  void AddFieldBClick();
  void AddAllFieldsBClick();
  void RemoveFieldBClick();
  void RemoveAllFieldsBClick();
  void FieldUpBClick();
  void FieldDownBClick();
  void GroupsTabShow();
  void AddGroupBClick();
  void RemoveGroupBClick();
  void GroupUpBClick();
  void GroupDownBClick();
  void PortraitRBClick();
  void TabularRBClick();
  void StyleLBClick();
  void NextBClick();
  void BackBClick();
  void PagesChange();
  // Builds the report and closes with OK; stays open when the user keeps
  // the report at the save question.
  void FinishBClick();

  // The choices as they stand.
  TkboWizardChoices Choices() const;
  const TkboStyleSheet& StyleSheet() const { return FStyleSheet; }
  TkboReport* StyleSample() const { return FStyleSample.get(); }
  TkboReport* LayoutSample() const { return FLayoutSample.get(); }

 private:
  TkboDataSet* CurrentDataSet() const;
  void ResetFields();
  void ResetGroups();

  TkboCustomDesigner& FDesigner;
  bool FDotMatrix;
  TkboStyleSheet FStyleSheet;
  QString FStyleProblem;
  kbo::Owned<TkboReport> FStyleSample, FLayoutSample;
  std::vector<TkboDataSet*> FDataSets;  // in the order of DatasetsCB
};
