// The data tree: four pages, chosen by a tab bar, of what a report text can
// refer to (data sets with their fields, variables, script functions and
// classes), and the text to insert for the item selected. One widget, which
// the designer docks and the expression editor embeds as it stands.
#pragma once

#include <QPoint>
#include <QSet>
#include <QWidget>
#include <functional>

#include "designer/seams/kboToolWindows.h"
#include "designtools/trees/kboDataTreeView.h"
#include "platform/graphics/kboGraphics.h"
#include "platform/kernel/kboClasses.h"
#include "ui_kboDataTree.h"

class QMimeData;
class TkboComponent;
class TkboDataSet;
class TkboReport;
class TzqXMLDocument;
class TzqXMLItem;

// A drag carries kboDataTreeMimeType and kboDataSetMimeType (the
// designer's tool windows); the insert text also goes as plain text.

// The text a function declaration (without its keyword) inserts: the bare
// name without parameters, else the name and an empty argument list.
QString kboFunctionInsertText(const QString& declaration);

class TkboDataTreeForm : public QWidget, public Ui::kboDataTree {
 public:
  // KeepsCollapsed: the window is the designer's, whose collapsed data sets
  // the program remembers for the next one.
  explicit TkboDataTreeForm(QWidget* parent = nullptr, bool keepsCollapsed = false);
  ~TkboDataTreeForm() override;

  TkboReport* Report() const { return FReport; }
  void SetReport(TkboReport* value) { FReport = value; }

  // Refills the data and variables trees.
  void UpdateItems();
  // Multiple selection exactly while the data page shows and it is allowed.
  void UpdateMultiSelect();
  // Selects the node of a data set that is the designer's only selection.
  void UpdateSelection(const QList<TkboComponent*>& selectedObjects);
  void SetColor(TColor color);

  // 0 data, 1 variables, 2 functions, 3 classes.
  int GetActivePage() const;
  bool IsDataPage() const { return GetActivePage() == 0; }
  // Shows the page; an index outside the tabs is ignored.
  void SetPage(int index);

  int GetSelectionCount() const;
  // The data set of the Index-th selected node on the data page.
  TkboDataSet* GetDataSet(int index) const;
  // The alias of the data set whose own node is selected; else empty.
  QString GetSelectedDataSetName() const;
  QString GetInsertText(int index) const;
  // X the page, Y the absolute index of its tree's top visible node.
  QPoint GetLastPosition() const;
  // A node index past the tree's end (the report shrank) takes its last node.
  void SetLastPosition(QPoint position);

  // The data set names collapsed in the designer's last data tree.
  static QSet<QString>& CollapsedDataSets();

  bool MultiSelectAllowed = false;
  // A double click on a node or on the no-data message.
  std::function<void()> OnDblClick;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTreeWidget* PageTree(int page) const;
  QMimeData* DragData() const;
  // The Index-th selected node, or the current one outside the selection.
  QTreeWidgetItem* SelectedNode(int index) const;
  QSet<QString> ExpandedLessDataSets() const;
  void FillDataTree();
  void FillVariablesTree();
  void FillFunctionsTree();
  void FillClassesTree();
  void BuildContents();
  void ExpandClass(QTreeWidgetItem* node);
  void ShowFunction();

  TkboReport* FReport = nullptr;
  bool FKeepsCollapsed;
  bool FFirstFill = true;
  bool FContentsBuilt = false;
  kbo::Owned<TzqXMLDocument> FContents;
};
