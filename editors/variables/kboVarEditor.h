// The "Edit Variables" dialog: the report's variables dictionary as a tree
// of categories and variables, the expression of the selected variable in
// a memo, the data tree beside it to insert fields and functions from, the
// names as text in the lines editor, and dictionary files ("kbw"). Every
// command changes a working copy; OK puts it into the report.
#pragma once

#include <QDialog>
#include <QPoint>
#include <span>

#include "designer/dialogs/kboDialogBase.h"
#include "model/data/kboVariables.h"
#include "platform/kernel/kboClasses.h"
#include "ui_kboVarEditor.h"

class TObject;
class TkboCustomDesigner;
class TkboDataTreeForm;
class TkboReport;

class TkboVarEditorForm : public QDialog, public Ui::kboVarEditor {
 public:
  explicit TkboVarEditorForm(TkboReport* report, QWidget* parent = nullptr);
  ~TkboVarEditorForm() override;

  TkboVariables& Variables() const { return *FVariables; }
  TkboDataTreeForm& DataTree() const { return *FDataTree; }
  QTreeWidgetItem* Root() const { return VarTree->topLevelItem(0); }

  void FillTree();
  void NewCategoryBClick();
  void NewVarBClick();
  // Starts label editing of the selected node, never of the root.
  void EditBClick();
  void DeleteBClick();
  void EditListBClick();
  void LoadBClick();
  void SaveBClick();
  void OkBClick();
  // A dictionary file into the working copy; a file that can't be read or
  // isn't a dictionary raises, and the copy and the tree stay as they were.
  void LoadFile(const QString& fileName);

  static std::span<const TkboCaption> Captions();
  // The data tree's page and top node, kept between openings.
  static QPoint& LastPosition();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  enum TNodeKind { nkRoot, nkCategory, nkVariable };
  static TNodeKind KindOf(const QTreeWidgetItem* node);
  // The node's entry name in the dictionary: a category's with its space.
  static QString EntryName(const QTreeWidgetItem* node);
  QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, TNodeKind kind);
  void SetRootText();
  QString UniqueName(const QString& base) const;
  // Where a new variable goes: the selected category or the selected
  // variable's, else the last category, else the root's own variables;
  // null for an empty root.
  QTreeWidgetItem* NewVarTarget() const;
  void SelectRoot();
  void VarTreeChange(QTreeWidgetItem* current);
  void VarTreeEdited(QTreeWidgetItem* node);
  bool VarTreeKeyDown(int virtualKey);
  // The memo's text back into the variable it shows, when it was edited.
  void WriteExpression();
  void UpdateButtons(QTreeWidgetItem* node);
  bool ReportInherited() const;

  TkboReport* FReport;
  kbo::Owned<TkboVariables> FVariables;
  TkboDataTreeForm* FDataTree;
  // The entry the memo shows; empty while it shows none.
  QString FMemoVariable;
  bool FUpdating = false;
};

// The designer's variables dialog on its report; true after OK, when the
// report holds the edited dictionary.
bool kboOpenVarEditor(TkboCustomDesigner& designer, TObject* object);
