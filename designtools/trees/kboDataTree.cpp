#include "designtools/trees/kboDataTree.h"

#include <QCheckBox>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

#include "designtools/trees/kboDataTreeNodes.h"
#include "model/data/kboDataSet.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"
#include "script/xml/zq_xml.h"

using namespace kbo::datatree;

namespace {

// A tree of the data tree: read-only, draggable, dragging what the window's
// insert texts say.
class TkboDataTreeView : public QTreeWidget {
 public:
  TkboDataTreeView(TkboDataTreeForm* form, QWidget* parent) : QTreeWidget(parent), FForm(form) {
    setHeaderHidden(true);
    setEditTriggers(NoEditTriggers);
    setDragEnabled(true);
    setDragDropMode(DragOnly);
    setFrameShape(QFrame::Box);
  }

 protected:
  QStringList mimeTypes() const override { return {QString::fromLatin1(kboDataTreeMimeType)}; }

  QMimeData* mimeData(const QList<QTreeWidgetItem*>&) const override {
    QStringList texts;
    for (int i = 0, n = std::max(FForm->GetSelectionCount(), 1); i < n; ++i) {
      const QString text = FForm->GetInsertText(i);
      if (!text.isEmpty()) texts << text;
    }
    const QString dataSet = FForm->GetSelectedDataSetName();
    if (texts.isEmpty() && dataSet.isEmpty()) return nullptr;
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kboDataTreeMimeType), texts.join(u'\n').toUtf8());
    if (!dataSet.isEmpty()) mime->setData(QString::fromLatin1(kboDataSetMimeType), dataSet.toUtf8());
    if (!texts.isEmpty()) mime->setText(texts.join(u'\n'));
    return mime;
  }

 private:
  TkboDataTreeForm* FForm;
};

constexpr int PageCount = 4;

}  // namespace

TkboDataTreeForm::TkboDataTreeForm(QWidget* parent, bool keepsCollapsed)
    : QWidget(parent), FKeepsCollapsed(keepsCollapsed), FContents(kbo::MakeOwned<TzqXMLDocument>()) {
  setObjectName(QStringLiteral("kboDataTreeForm"));
  setWindowTitle(kboGet(2100));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Tabs = new QTabBar(this);
  Tabs->setObjectName(QStringLiteral("TabControl"));
  for (int key : {2101, 2102, 2103, 2106}) Tabs->addTab(kboGet(key));
  Pages = new QStackedWidget(this);
  layout->addWidget(Tabs);
  layout->addWidget(Pages, 1);

  auto makeTree = [this](const char* name, QWidget* page) {
    auto* tree = new TkboDataTreeView(this, page);
    tree->setObjectName(QString::fromLatin1(name));
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this] {
      kboGuarded([&] {
        if (OnDblClick) OnDblClick();
      });
    });
    return tree;
  };

  DataPn = new QWidget(Pages);
  DataPn->setObjectName(QStringLiteral("DataPn"));
  auto* dataLayout = new QVBoxLayout(DataPn);
  dataLayout->setContentsMargins(0, 0, 0, 0);
  DataTree = makeTree("DataTree", DataPn);
  NoDataPn = new QWidget(DataPn);
  NoDataPn->setObjectName(QStringLiteral("NoDataPn"));
  auto* noDataLayout = new QVBoxLayout(NoDataPn);
  noDataLayout->setContentsMargins(10, 20, 10, 0);
  NoDataL = new QLabel(NoDataPn);
  NoDataL->setObjectName(QStringLiteral("NoDataL"));
  NoDataL->setWordWrap(true);
  NoDataL->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  noDataLayout->addWidget(NoDataL, 1);
  NoDataPn->hide();
  NoDataL->installEventFilter(this);
  CBPanel = new QWidget(DataPn);
  CBPanel->setObjectName(QStringLiteral("CBPanel"));
  auto* cbLayout = new QVBoxLayout(CBPanel);
  InsFieldCB = new QCheckBox(kboGet(2104), CBPanel);
  InsFieldCB->setObjectName(QStringLiteral("InsFieldCB"));
  InsFieldCB->setChecked(true);
  InsCaptionCB = new QCheckBox(kboGet(2105), CBPanel);
  InsCaptionCB->setObjectName(QStringLiteral("InsCaptionCB"));
  SortCB = new QCheckBox(kboGet(6004), CBPanel);
  SortCB->setObjectName(QStringLiteral("SortCB"));
  for (QCheckBox* box : {InsFieldCB, InsCaptionCB, SortCB}) cbLayout->addWidget(box);
  CBPanel->hide();
  dataLayout->addWidget(DataTree, 1);
  dataLayout->addWidget(NoDataPn, 1);
  dataLayout->addWidget(CBPanel);
  connect(SortCB, &QCheckBox::clicked, this, [this] { kboGuarded([&] { FillDataTree(); }); });

  auto* variablesPn = new QWidget(Pages);
  variablesPn->setObjectName(QStringLiteral("VariablesPn"));
  auto* variablesLayout = new QVBoxLayout(variablesPn);
  variablesLayout->setContentsMargins(0, 0, 0, 0);
  VariablesTree = makeTree("VariablesTree", variablesPn);
  variablesLayout->addWidget(VariablesTree);

  auto* functionsPn = new QWidget(Pages);
  functionsPn->setObjectName(QStringLiteral("FunctionsPn"));
  auto* functionsLayout = new QVBoxLayout(functionsPn);
  functionsLayout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Vertical, functionsPn);
  FunctionsTree = makeTree("FunctionsTree", splitter);
  FunctionHintPn = new QWidget(splitter);
  FunctionHintPn->setObjectName(QStringLiteral("HintPanel"));
  FunctionHintPn->setAutoFillBackground(true);
  QPalette hint = FunctionHintPn->palette();
  hint.setColor(QPalette::Window, hint.color(QPalette::ToolTipBase));
  FunctionHintPn->setPalette(hint);
  auto* hintLayout = new QVBoxLayout(FunctionHintPn);
  FunctionNameL = new QLabel(FunctionHintPn);
  FunctionNameL->setObjectName(QStringLiteral("FunctionNameL"));
  QFont bold = FunctionNameL->font();
  bold.setBold(true);
  FunctionNameL->setFont(bold);
  FunctionDescL = new QLabel(FunctionHintPn);
  FunctionDescL->setObjectName(QStringLiteral("FunctionDescL"));
  FunctionDescL->setWordWrap(true);
  hintLayout->addWidget(FunctionNameL);
  hintLayout->addWidget(FunctionDescL, 1);
  splitter->addWidget(FunctionsTree);
  splitter->addWidget(FunctionHintPn);
  splitter->setStretchFactor(0, 1);
  functionsLayout->addWidget(splitter);
  connect(FunctionsTree, &QTreeWidget::currentItemChanged, this, [this] { ShowFunction(); });

  auto* classesPn = new QWidget(Pages);
  classesPn->setObjectName(QStringLiteral("ClassesPn"));
  auto* classesLayout = new QVBoxLayout(classesPn);
  classesLayout->setContentsMargins(0, 0, 0, 0);
  ClassesTree = makeTree("ClassesTree", classesPn);
  classesLayout->addWidget(ClassesTree);
  connect(ClassesTree, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem* node) { kboGuarded([&] { ExpandClass(node); }); });

  for (QWidget* page : {DataPn, variablesPn, functionsPn, classesPn}) Pages->addWidget(page);
  connect(Tabs, &QTabBar::currentChanged, this, [this](int index) { kboGuarded([&] { SetPage(index); }); });
  SetPage(0);
}

TkboDataTreeForm::~TkboDataTreeForm() {
  if (FKeepsCollapsed && !FFirstFill) CollapsedDataSets() = ExpandedLessDataSets();
}

QSet<QString>& TkboDataTreeForm::CollapsedDataSets() {
  static QSet<QString> names;
  return names;
}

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
  FFirstFill = false;
}

void TkboDataTreeForm::UpdateMultiSelect() {
  DataTree->setSelectionMode(IsDataPage() && MultiSelectAllowed ? QAbstractItemView::ExtendedSelection
                                                                : QAbstractItemView::SingleSelection);
}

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

int TkboDataTreeForm::GetActivePage() const { return Tabs->currentIndex(); }

void TkboDataTreeForm::SetPage(int index) {
  if (index < 0 || index >= PageCount) return;
  {
    const QSignalBlocker blocker(Tabs);
    Tabs->setCurrentIndex(index);
  }
  Pages->setCurrentIndex(index);
  UpdateMultiSelect();
  if (index < 2) return;
  BuildContents();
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
      return u'<' + node->data(0, AliasRole).toString() + QStringLiteral(".\"") + node->text(0) +
             QStringLiteral("\">");
    case 1:
      return node->childCount() == 0 ? u'<' + node->text(0) + u'>' : QString();
    case 2:
      return KindOf(node) == nkFunction ? kboFunctionInsertText(node->text(0)) : QString();
    default:
      return {};
  }
}

QPoint TkboDataTreeForm::GetLastPosition() const {
  const QTreeWidget* tree = PageTree(GetActivePage());
  const QTreeWidgetItem* top = tree->itemAt(0, 0);
  return QPoint(GetActivePage(), top ? int(AllNodes(*tree).indexOf(const_cast<QTreeWidgetItem*>(top))) : 0);
}

void TkboDataTreeForm::SetLastPosition(QPoint position) {
  if (position.x() < 0 || position.x() >= PageCount) return;
  SetPage(position.x());
  QTreeWidget* tree = PageTree(position.x());
  const QList<QTreeWidgetItem*> nodes = AllNodes(*tree);
  if (nodes.isEmpty()) return;
  QTreeWidgetItem* top = nodes[std::clamp(position.y(), 0, int(nodes.size()) - 1)];
  for (QTreeWidgetItem* p = top->parent(); p; p = p->parent()) p->setExpanded(true);
  tree->scrollToItem(top, QAbstractItemView::PositionAtTop);
}

QString kboFunctionInsertText(const QString& declaration) {
  const int n =
      (declaration.contains(u'(') ? 1 : 0) + int(declaration.count(u',')) + int(declaration.count(u';'));
  if (n == 0) {
    const qsizetype colon = declaration.indexOf(u':');
    return colon < 0 ? declaration : declaration.left(colon);
  }
  return declaration.left(declaration.indexOf(u'(') + 1) + QString(n - 1, u',') + u')';
}
