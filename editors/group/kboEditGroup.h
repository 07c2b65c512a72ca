// The "Group" dialog of a group header: what the group breaks on (a data
// field as Alias."Field", or an expression) and its options.
#pragma once

#include <QDialog>
#include <span>

#include "designer/dialogs/kboDialogBase.h"
#include "ui_kboEditGroup.h"

class TObject;
class TkboCustomDesigner;
class TkboGroupHeader;

class TkboGroupEditorForm : public QDialog, public Ui::kboEditGroup {
 public:
  // Designer answers the expression button; null leaves it without effect.
  explicit TkboGroupEditorForm(TkboCustomDesigner* designer, QWidget* parent = nullptr);

  void Load(TkboGroupHeader* band);
  // On OK the condition is written as typed, nothing checked. The outline
  // text changes only when the box was switched: on takes the condition,
  // off empties it.
  void Apply(int modalResult);
  // The field list of the data set named in the box.
  void DataSetCBChange();
  void ExpressionEButtonClick();

  static std::span<const TkboCaption> Captions();

 private:
  void DataFieldRBClick();

  TkboCustomDesigner* FDesigner;
  TkboGroupHeader* FBand = nullptr;
  bool FOutlineShown = false;
};

bool kboOpenGroupEditor(TkboCustomDesigner& designer, TObject* object);
