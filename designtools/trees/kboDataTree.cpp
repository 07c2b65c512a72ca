/*
 * Runs a tabbed panel of four trees, for data sets with their fields, variables, functions and
 * classes, and turns the picked node into text to insert into an expression. The queries go
 * through the active page: it picks the tree, SelectedNode picks the node, and GetInsertText or
 * GetDataSet reads the node's kind, text and alias. UpdateItems fills the first two trees on
 * request, while SetPage fills the other two when their page is opened. The collapsed data sets
 * are kept in one static set that outlives the form and is common to its instances.
 */
#include "designtools/trees/kboDataTree.h"

#include <QMimeData>
#include <algorithm>

#include "designer/dialogs/kboDialogBase.h"
#include "designtools/trees/kboDataTreeNodes.h"
#include "model/data/kboDataSet.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"
#include "script/xml/zq_xml.h"

using namespace kbo::datatree;

namespace {

// The page order is data, variables, functions, classes. The tab captions, the array in PageTree,
// the cases of GetInsertText and the index tests in SetPage all depend on it, so a new or moved
// page changes them together.
constexpr int PageCount = 4;

constexpr TkboCaption DataTreeCaptions[] = {
    {"", "2100"},
    {"InsFieldCB", "2104"},
    {"InsCaptionCB", "2105"},
    {"SortCB", "6004"},
};

}  // namespace

TkboDataTreeForm::TkboDataTreeForm(QWidget* parent, bool keepsCollapsed)
    : QWidget(parent), FKeepsCollapsed(keepsCollapsed), FContents(kbo::MakeOwned<TzqXMLDocument>()) {
  setupUi(this);
  kboApplyCaptions(*this, DataTreeCaptions);
  kboMirrorForLanguage(*this);
  const int tabKeys[] = {2101, 2102, 2103, 2106};
  for (int i = 0; i < PageCount; ++i) TabControl->setTabText(i, kboGet(tabKeys[i]));
  QPalette hint = HintPanel->palette();
  hint.setColor(QPalette::Window, hint.color(QPalette::ToolTipBase));
  HintPanel->setPalette(hint);
  Splitter1->setStretchFactor(0, 1);
  NoDataPn->hide();
  CBPanel->hide();
  NoDataL->installEventFilter(this);

  for (TkboDataTreeView* tree : {DataTree, VariablesTree, FunctionsTree, ClassesTree}) {
    tree->MakeMimeData = [this] { return DragData(); };
    // The handler is looked up at the moment of the click, so it may be assigned after
    // construction or left empty.
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this] {
      kboGuarded([&] {
        if (OnDblClick) OnDblClick();
      });
    });
  }
  // The clicked signal comes from the user only; setting the box from code does not refill the
  // tree.
  connect(SortCB, &QCheckBox::clicked, this, [this] { kboGuarded([&] { FillDataTree(); }); });
  connect(FunctionsTree, &QTreeWidget::currentItemChanged, this, [this] { ShowFunction(); });
  connect(ClassesTree, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem* node) { kboGuarded([&] { ExpandClass(node); }); });
  connect(TabControl, &QTabWidget::currentChanged, this,
          [this](int index) { kboGuarded([&] { SetPage(index); }); });
  SetPage(0);
}

// The insert texts of the dragged items and the data set dragged whole.
QMimeData* TkboDataTreeForm::DragData() const {
  QStringList texts;
  // At least one pass is made even with nothing selected, because SelectedNode then falls back to
  // the current item.
  for (int i = 0, n = std::max(GetSelectionCount(), 1); i < n; ++i) {
    const QString text = GetInsertText(i);
    if (!text.isEmpty()) texts << text;
  }
  // A data set node gives no insert text, so it travels under its own type. With several nodes
  // selected, the current one decides whether a data set is dragged.
  const QString dataSet = GetSelectedDataSetName();
  if (texts.isEmpty() && dataSet.isEmpty()) return nullptr;
  auto* mime = new QMimeData;
  mime->setData(QString::fromLatin1(kboDataTreeMimeType), texts.join(u'\n').toUtf8());
  if (!dataSet.isEmpty()) mime->setData(QString::fromLatin1(kboDataSetMimeType), dataSet.toUtf8());
  if (!texts.isEmpty()) mime->setText(texts.join(u'\n'));
  return mime;
}

TkboDataTreeForm::~TkboDataTreeForm() {
  // A form that was never filled has no state worth keeping and would overwrite the names saved by
  // an earlier one.
  if (FKeepsCollapsed && !FFirstFill) CollapsedDataSets() = ExpandedLessDataSets();
}

QSet<QString>& TkboDataTreeForm::CollapsedDataSets() {
  static QSet<QString> names;
  return names;
}

// A label has no double-click signal, so the filter gives it the same handler as the trees. The
// event still goes on to the base class.
bool TkboDataTreeForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == NoDataL && event->type() == QEvent::MouseButtonDblClick)
    kboGuarded([&] {
      if (OnDblClick) OnDblClick();
    });
  return QWidget::eventFilter(watched, event);
}

void TkboDataTreeForm::UpdateItems() {
  FillDataTree();
  FillVariablesTree();
  // Cleared last, so that both fills above still run as the first one.
  FFirstFill = false;
}

void TkboDataTreeForm::UpdateMultiSelect() {
  DataTree->setSelectionMode(IsDataPage() && MultiSelectAllowed ? QAbstractItemView::ExtendedSelection
                                                                : QAbstractItemView::SingleSelection);
}

// Selects the node of the one data set selected in the designer. The old selection is dropped
// first, so several objects, or one that is no data set, leave nothing selected.
void TkboDataTreeForm::UpdateSelection(const QList<TkboComponent*>& selectedObjects) {
  if (!IsDataPage()) return;
  DataTree->clearSelection();
  auto* dataSet = selectedObjects.size() == 1 ? kbo::As<TkboDataSet>(selectedObjects.first()) : nullptr;
  if (!dataSet || !FReport) return;
  const QString alias = FReport->GetAlias(dataSet);
  for (QTreeWidgetItem* node : AllNodes(*DataTree))
    if (KindOf(node) == nkDataSet && node->data(0, AliasRole).toString() == alias) {
      DataTree->setCurrentItem(node);
      return;
    }
}

void TkboDataTreeForm::SetColor(TColor color) {
  for (QTreeWidget* tree : {DataTree, VariablesTree, FunctionsTree, ClassesTree}) {
    QPalette palette = tree->palette();
    palette.setColor(QPalette::Base, ToQColor(color));
    tree->setPalette(palette);
  }
}

int TkboDataTreeForm::GetActivePage() const { return TabControl->currentIndex(); }

void TkboDataTreeForm::SetPage(int index) {
  if (index < 0 || index >= PageCount) return;
  {
    // Without the blocker, changing the tab would call this method again through currentChanged.
    const QSignalBlocker blocker(TabControl);
    TabControl->setCurrentIndex(index);
  }
  UpdateMultiSelect();
  if (index < 2) return;
  BuildContents();
  // An empty tree means the page was not filled yet; later visits keep its nodes and their
  // expanded state.
  if (index == 2 && FunctionsTree->topLevelItemCount() == 0) FillFunctionsTree();
  if (index == 3 && ClassesTree->topLevelItemCount() == 0) FillClassesTree();
}

QTreeWidget* TkboDataTreeForm::PageTree(int page) const {
  const QTreeWidget* trees[] = {DataTree, VariablesTree, FunctionsTree, ClassesTree};
  return const_cast<QTreeWidget*>(trees[std::clamp(page, 0, PageCount - 1)]);
}

int TkboDataTreeForm::GetSelectionCount() const {
  if (IsDataPage()) return int(DataTree->selectedItems().size());
  return PageTree(GetActivePage())->currentItem() ? 1 : 0;
}

// The index counts only in the data tree. An index of -1 or one past the selection asks for the
// current item, then for the first selected one; the result is null when there is neither.
QTreeWidgetItem* TkboDataTreeForm::SelectedNode(int index) const {
  QTreeWidget* tree = PageTree(GetActivePage());
  const QList<QTreeWidgetItem*> selected = tree->selectedItems();
  if (tree == DataTree && index >= 0 && index < selected.size()) return selected[index];
  if (tree->currentItem()) return tree->currentItem();
  return selected.isEmpty() ? nullptr : selected.first();
}

TkboDataSet* TkboDataTreeForm::GetDataSet(int index) const {
  if (!IsDataPage() || !FReport) return nullptr;
  const QTreeWidgetItem* node = SelectedNode(index);
  if (KindOf(node) != nkDataSet && KindOf(node) != nkField) return nullptr;
  return FReport->GetDataset(node->data(0, AliasRole).toString());
}

QString TkboDataTreeForm::GetSelectedDataSetName() const {
  if (!IsDataPage()) return {};
  const QTreeWidgetItem* node = SelectedNode(-1);
  return KindOf(node) == nkDataSet ? node->data(0, AliasRole).toString() : QString();
}

QString TkboDataTreeForm::GetInsertText(int index) const {
  const QTreeWidgetItem* node = SelectedNode(index);
  if (!node) return {};
  switch (GetActivePage()) {
    case 0:
      if (KindOf(node) != nkField) return {};
      // Field Name under the alias Customers gives <Customers."Name">.
      return u'<' + node->data(0, AliasRole).toString() + QStringLiteral(".\"") + node->text(0) +
             QStringLiteral("\">");
    case 1:
      // Only a node without children is inserted; a parent node gives an empty text.
      return node->childCount() == 0 ? u'<' + node->text(0) + u'>' : QString();
    case 2:
      return KindOf(node) == nkFunction ? kboFunctionInsertText(node->text(0)) : QString();
    default:
      return {};
  }
}

// Packs the page into x and the place of the topmost visible node in the AllNodes order into y, 0
// for an empty tree. SetLastPosition reads the same pair back.
QPoint TkboDataTreeForm::GetLastPosition() const {
  const QTreeWidget* tree = PageTree(GetActivePage());
  const QTreeWidgetItem* top = tree->itemAt(0, 0);
  return QPoint(GetActivePage(), top ? int(AllNodes(*tree).indexOf(const_cast<QTreeWidgetItem*>(top))) : 0);
}

void TkboDataTreeForm::SetLastPosition(QPoint position) {
  if (position.x() < 0 || position.x() >= PageCount) return;
  // The page is opened first, since that may be what fills its tree.
  SetPage(position.x());
  QTreeWidget* tree = PageTree(position.x());
  const QList<QTreeWidgetItem*> nodes = AllNodes(*tree);
  if (nodes.isEmpty()) return;
  // The tree may have fewer nodes than when the position was taken, so the place is limited to the
  // last one.
  QTreeWidgetItem* top = nodes[std::clamp(position.y(), 0, int(nodes.size()) - 1)];
  // A node inside a collapsed parent cannot be scrolled to, so its parents are opened first.
  for (QTreeWidgetItem* p = top->parent(); p; p = p->parent()) p->setExpanded(true);
  tree->scrollToItem(top, QAbstractItemView::PositionAtTop);
}

QString kboFunctionInsertText(const QString& declaration) {
  // Counts the parameters: one for the bracket and one more for each separator. "Pos(A, B: String;
  // C: Integer): Integer" gives 3 and becomes "Pos(,,)", with the commas ready for the arguments;
  // "Date: TDateTime" gives 0 and is cut at the colon to "Date".
  const int n =
      (declaration.contains(u'(') ? 1 : 0) + int(declaration.count(u',')) + int(declaration.count(u';'));
  if (n == 0) {
    const qsizetype colon = declaration.indexOf(u':');
    return colon < 0 ? declaration : declaration.left(colon);
  }
  return declaration.left(declaration.indexOf(u'(') + 1) + QString(n - 1, u',') + u')';
}
