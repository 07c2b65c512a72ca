// The "Hyperlink Editor": the kind of an object's hyperlink, its value or
// the expression that yields it, and for links to another report or to
// another page of this one, the target and the variable that receives the
// value. Only the fields of the chosen kind are written, and only on OK.
#pragma once

#include <QDialog>
#include <span>
#include <vector>

#include "designer/dialogs/kboDialogBase.h"
#include "model/objects/kboHyperlink.h"
#include "ui_kboEditHyperlink.h"

class QLineEdit;
class QRadioButton;
class TObject;
class TkboComboEdit;
class TkboCustomDesigner;
class TkboView;

class TkboHyperlinkEditorForm : public QDialog, public Ui::kboEditHyperlink {
 public:
  // Designer gives the report whose variables and pages are offered, and
  // answers the expression buttons.
  explicit TkboHyperlinkEditorForm(TkboCustomDesigner* designer, QWidget* parent = nullptr);

  TkboView* View() const { return FView; }
  void SetView(TkboView* value) { FView = value; }

  // Lists the report's variables and its pages but the one being designed,
  // and loads the fields of the link's kind.
  void FormShow();
  // With OK, writes the checked kind's fields (the report-page kind also
  // hides the named page) and, when asked, gives the object a link's look.
  void FormHide(int modalResult);

  // Shows the panel and the description of the checked kind.
  void KindClick();
  // The file dialog of ReportNameE; a chosen file goes to ChooseReportFile.
  void ReportNameEButtonClick();
  // Names FileName relative to the report's folder when it lies inside it,
  // and lists the variables of that report.
  void ChooseReportFile(const QString& fileName);
  // The expression editor on the text of Edit.
  void ExprButtonClick(TkboComboEdit* edit);

  static std::span<const TkboCaption> Captions();

 private:
  // The controls of one kind.
  struct KindRow {
    QRadioButton* RB;
    QWidget* Panel;
    TkboHyperlinkKind Kind;
    QLineEdit* ValueE;
    TkboComboEdit* ExprE;
    const char* HintKey;
  };
  const KindRow& CheckedRow() const;
  QString ReportFileName() const;
  // Lists the variables of the report in the file Name stands for; empty
  // when it cannot be loaded.
  void FillVariablesFromFile(const QString& name);
  // Warns while the report name is one the preview refuses.
  void UpdateReportWarning();

  TkboCustomDesigner* FDesigner;
  TkboView* FView = nullptr;
  std::vector<KindRow> FRows;
};

// The designer's hyperlink dialog on a view; anything else opens nothing.
bool kboOpenHyperlinkEditor(TkboCustomDesigner& designer, TObject* object);
