// The "Select DataSet" dialog of a data band: its data set, or a number of
// records when it has none, and its filter expression. The band changes
// only on OK.
#pragma once

#include <QDialog>
#include <span>

#include "designer/dialogs/kboDialogBase.h"
#include "ui_kboEditDataBand.h"

class TObject;
class TkboCustomDesigner;
class TkboDataBand;
class TkboDataSet;

class TkboDataBandEditorForm : public QDialog, public Ui::kboEditDataBand {
 public:
  // Designer answers the filter button; null leaves it without effect.
  explicit TkboDataBandEditorForm(TkboCustomDesigner* designer, QWidget* parent = nullptr);

  void Load(TkboDataBand* band);
  void Apply(int modalResult);
  // The data set of the current entry; null for "[not assigned]".
  TkboDataSet* CurrentDataSet() const;
  void FilterEButtonClick();

  static std::span<const TkboCaption> Captions();

 private:
  TkboCustomDesigner* FDesigner;
  TkboDataBand* FBand = nullptr;
};

bool kboOpenDataBandEditor(TkboCustomDesigner& designer, TObject* object);
