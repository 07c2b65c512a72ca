// The expression editor: an expression written by hand or picked from the
// embedded data tree (data fields, variables, functions, classes). The
// designer's insert-expression operation runs it; the tree's page and top
// node stay from one opening to the next while the program runs.
#pragma once

#include <QDialog>
#include <QPoint>
#include <span>

#include "designer/dialogs/kboDialogBase.h"
#include "ui_kboExprEditor.h"

class TkboCustomDesigner;
class TkboDataTreeForm;
class TkboReport;

class TkboExprEditorForm : public QDialog, public Ui::kboExprEditor {
 public:
  explicit TkboExprEditorForm(TkboReport* report, QWidget* parent = nullptr);

  TkboDataTreeForm& DataTree() const { return *FDataTree; }
  // The tree's insert text for its selection replaces the memo's selection.
  void InsertFromTree();

  static std::span<const TkboCaption> Captions();
  // The data tree's page and top node, kept between openings.
  static QPoint& LastPosition();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  TkboDataTreeForm* FDataTree;
};

// Shows the editor on Expr: the text written on OK, empty on Cancel.
QString kboEditExpression(TkboCustomDesigner& designer, const QString& expr);
