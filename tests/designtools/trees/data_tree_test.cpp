// The data tree against a report made here: its shape, the texts it inserts,
// the data sets it keeps collapsed, sorting, the kept position and a data
// set that cannot list its fields.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMimeData>

#include "designtools/trees/kboDataTree.h"
#include "designtools/trees/kboToolDocks.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/data/kboVariables.h"
#include "script/core/zq_iinterpreter.h"
#include "tests/designer/test_designer.h"

namespace {

// Stands for a data set whose source fails when asked for its fields. The inherited constructors
// let AddDataSet create it like any other.
class TBrokenDataSet : public TkboUserDataSet {
 public:
  using TkboUserDataSet::TkboUserDataSet;
  void GetFieldList(TStrings&) override { throw Exception(QStringLiteral("no connection")); }
};

// The tree's nodes as "text" lines indented two blanks a level, collapsed
// nodes marked "+".
QStringList Shape(const QTreeWidget& tree) {
  QStringList lines;
  // The walk is held in a std::function because the lambda has to call itself by name, which it
  // does through the captured reference.
  std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* node, int level) {
    for (int i = 0; i < node->childCount(); ++i) {
      QTreeWidgetItem* child = node->child(i);
      // Only a node with children can get the mark, so a leaf never looks collapsed. A closed
      // Orders node one level down reads "  Orders +".
      lines << QString(level * 2, u' ') + child->text(0) +
                   (child->childCount() && !child->isExpanded() ? QStringLiteral(" +") : QString());
      walk(child, level + 1);
    }
  };
  // Starting at the invisible root puts the top-level nodes at level 0, without indent.
  walk(tree.invisibleRootItem(), 0);
  return lines;
}

// Searches all levels for the whole text, so "Orders" does not find "MyOrders". The first match
// wins, and the result is null when there is none.
QTreeWidgetItem* Find(const QTreeWidget& tree, const QString& text) {
  const QList<QTreeWidgetItem*> found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.first();
}

struct DataTreeTest : ::testing::Test {
  DataTreeTest() {
    AddDataSet<TkboUserDataSet>(QStringLiteral("Orders"),
                                {QStringLiteral("Customer"), QStringLiteral("Amount")});
    AddDataSet<TkboUserDataSet>(QStringLiteral("MyOrders"), {QStringLiteral("Id")});
    AddDataSet<TkboUserDataSet>(QStringLiteral("Order Lines"), {QStringLiteral("Qty")});
    // A leading blank makes a name a category, shown without the blank, and the variables added
    // after it go below it. Net therefore belongs to Totals, while Empty stays without children.
    TkboVariables& variables = *Designer.Report()->Variables();
    variables.SetVariable(QStringLiteral(" Totals"), Variant());
    variables.SetVariable(QStringLiteral("Net"), Variant(1));
    variables.SetVariable(QStringLiteral(" Empty"), Variant());
  }
  // The fixture owns the data set and the report is handed a plain pointer. That pointer is taken
  // before the move, which leaves the local owner empty.
  template <class T>
  T* AddDataSet(const QString& alias, QStringList fieldNames) {
    auto owned = kbo::MakeOwned<T>(nullptr);
    T* dataSet = owned.get();
    DataSets.push_back(std::move(owned));
    dataSet->SetUserName(alias);
    TStringList fields;
    fields.AddStrings(fieldNames);
    dataSet->SetFields(&fields);
    Designer.Report()->DataSets()->Add(dataSet);
    return dataSet;
  }
  // A new tree on the report, filled; the designer's own when Docked.
  std::unique_ptr<TkboDataTreeForm> NewTree(bool docked = false) {
    auto tree = std::make_unique<TkboDataTreeForm>(nullptr, docked);
    tree->SetReport(Designer.Report());
    tree->resize(300, 400);
    tree->show();
    tree->UpdateItems();
    return tree;
  }
  // Trees one node high, so that any node can be the top one.
  static void Shorten(TkboDataTreeForm& tree) {
    // The low height only takes effect once the pending layout events have run. Without them a
    // position set right afterwards would meet the old scroll range.
    for (QTreeWidget* view : {tree.DataTree, tree.VariablesTree}) view->setFixedHeight(24);
    QApplication::processEvents();
  }
  // Pages 0, 1 and 2 are data, variables and functions. The page is switched as well as the node
  // because GetInsertText is not told a page. The ASSERT leaves only this helper, so the calling
  // test runs on after a failure.
  void Select(TkboDataTreeForm& tree, int page, const QString& text) {
    tree.SetPage(page);
    QTreeWidget* view = page == 0 ? tree.DataTree : page == 1 ? tree.VariablesTree : tree.FunctionsTree;
    QTreeWidgetItem* node = Find(*view, text);
    ASSERT_NE(node, nullptr) << text.toStdString();
    view->setCurrentItem(node);
  }

  // Declared before Designer so that it is destroyed after it: the report's pointers stay valid
  // until the designer is gone.
  std::vector<kbo::Owned<TkboUserDataSet>> DataSets;
  TestDesigner Designer;
};

TEST_F(DataTreeTest, ShapeOfDataAndVariables) {
  auto tree = NewTree();
  // Data sets and fields come in the order they were added, not sorted, and no line ends in "+",
  // so a new tree starts fully open.
  EXPECT_EQ(Shape(*tree->DataTree), QStringList({"Data", "  Orders", "    Customer", "    Amount",
                                                 "  MyOrders", "    Id", "  Order Lines", "    Qty"}));
  EXPECT_TRUE(tree->NoDataPn->isHidden());
  EXPECT_EQ(tree->TabControl->tabText(3), QStringLiteral("Classes"));
  EXPECT_EQ(tree->SortCB->text(), QStringLiteral("Sort by Name"));
  EXPECT_EQ(Shape(*tree->VariablesTree),
            QStringList({"Variables", "  Totals", "    Net", "  Empty", "  System variables", "    Date",
                         "    Time", "    Page", "    Page#", "    TotalPages", "    TotalPages#", "    Line",
                         "    Line#", "    CopyName#"}));
}

TEST_F(DataTreeTest, VariablesWithoutCategoriesHangFromTheRoot) {
  Designer.Report()->Variables()->Clear();
  Designer.Report()->Variables()->SetVariable(QStringLiteral("Net"), Variant(1));
  auto tree = NewTree();
  // Only the first three lines matter here: Net sits directly below the root, ahead of the system
  // variables.
  EXPECT_EQ(Shape(*tree->VariablesTree).mid(0, 3), QStringList({"Variables", "  Net", "  System variables"}));
}

TEST_F(DataTreeTest, WithoutDataSetsOnlyTheMessageShows) {
  Designer.Report()->DataSets()->Clear();
  auto tree = NewTree();
  // Not even the Data root is made. The variables tree is filled all the same, and asking for an
  // insert text with no node selected gives an empty string.
  EXPECT_EQ(tree->DataTree->topLevelItemCount(), 0);
  EXPECT_FALSE(tree->NoDataPn->isHidden());
  EXPECT_TRUE(tree->NoDataL->text().startsWith(QStringLiteral("No data available.\n\n")));
  EXPECT_NE(Find(*tree->VariablesTree, QStringLiteral("CopyName#")), nullptr);
  EXPECT_EQ(tree->GetInsertText(0), QString());
}

TEST_F(DataTreeTest, InsertTexts) {
  auto& script = *Designer.Report()->Script();
  // The tests look only at how a method is listed, so one handler that returns an empty Variant
  // serves all of them.
  const auto none = [](TObject*, const kbo::ClassInfo*, const QString&, TzqMethodHelper*) {
    return Variant();
  };
  for (const char* syntax : {"function NoArgs: Integer", "procedure Bare", "function One(a: Integer): String",
                             "function Three(a, b: Integer; c: String): Integer"})
    script.AddMethod(QString::fromLatin1(syntax), none, QStringLiteral("Test functions"));
  // The category "hidden" keeps a method out of the functions tree, which the search for Secret
  // confirms further down.
  script.AddMethod(QStringLiteral("procedure Secret"), none, QStringLiteral("hidden"));
  auto tree = NewTree();
  struct Case {
    int page;
    const char* node;
    const char* text;
  } cases[] = {
      {0, "Customer", "<Orders.\"Customer\">"},
      {0, "Qty", "<Order Lines.\"Qty\">"},
      {0, "Orders", ""},
      {0, "Data", ""},
      {1, "Empty", "<Empty>"},
      {1, "Net", "<Net>"},
      {1, "Totals", ""},
      {1, "Page#", "<Page#>"},
      {2, "NoArgs: Integer", "NoArgs"},
      {2, "Bare", "Bare"},
      {2, "One(a: Integer): String", "One()"},
      {2, "Three(a, b: Integer; c: String): Integer", "Three(,,)"},
      {2, "Test functions", ""},
  };
  // Functions get one comma fewer than they have parameters: Three declares a, b and c and gives
  // "Three(,,)", One gives "One()", and a method without parameters gets no brackets. Nodes with
  // children give nothing, but the childless category Empty gives "<Empty>" just as a variable
  // would.
  for (const Case& c : cases) {
    Select(*tree, c.page, QString::fromUtf8(c.node));
    EXPECT_EQ(tree->GetInsertText(0), QString::fromUtf8(c.text)) << c.node;
  }
  EXPECT_EQ(Find(*tree->FunctionsTree, QStringLiteral("Secret")), nullptr);
  Select(*tree, 2, QStringLiteral("One(a: Integer): String"));
  // The node's text leaves out the leading keyword; the label shows the full declaration.
  EXPECT_EQ(tree->FunctionNameL->text(), QStringLiteral("function One(a: Integer): String"));
}

TEST_F(DataTreeTest, DataSetNodeAndSelectedDataSet) {
  auto tree = NewTree();
  Select(*tree, 0, QStringLiteral("Order Lines"));
  EXPECT_EQ(tree->GetSelectedDataSetName(), QStringLiteral("Order Lines"));
  EXPECT_EQ(tree->GetDataSet(0), DataSets[2].get());
  Select(*tree, 0, QStringLiteral("Qty"));
  // The name is given only while the data set's own node is current, whereas GetDataSet also
  // answers for a field, with the data set the field belongs to.
  EXPECT_EQ(tree->GetSelectedDataSetName(), QString());
  EXPECT_EQ(tree->GetDataSet(0), DataSets[2].get());
  tree->UpdateSelection({DataSets[1].get()});
  EXPECT_EQ(tree->DataTree->currentItem()->text(0), QStringLiteral("MyOrders"));
}

TEST_F(DataTreeTest, DragCarriesTheInsertTextsAndTheDataSet) {
  auto tree = NewTree();
  // The flag and the update come before the nodes are selected, as the test needs two of them
  // selected at once.
  tree->MultiSelectAllowed = true;
  tree->UpdateMultiSelect();
  Find(*tree->DataTree, QStringLiteral("Customer"))->setSelected(true);
  Find(*tree->DataTree, QStringLiteral("Id"))->setSelected(true);
  EXPECT_EQ(tree->GetSelectionCount(), 2);
  QAbstractItemModel* model = tree->DataTree->model();
  // Asking the model directly gives the data a drag would carry without starting one, which would
  // wait for mouse input. The caller owns the returned object.
  std::unique_ptr<QMimeData> mime(model->mimeData(tree->DataTree->selectionModel()->selectedIndexes()));
  ASSERT_NE(mime, nullptr);
  EXPECT_EQ(QString::fromUtf8(mime->data(QString::fromLatin1(kboDataTreeMimeType))),
            QStringLiteral("<Orders.\"Customer\">\n<MyOrders.\"Id\">"));
  EXPECT_EQ(mime->text(), QStringLiteral("<Orders.\"Customer\">\n<MyOrders.\"Id\">"));
}

// A collapsed data set is remembered by its exact name: "Orders" and
// "MyOrders" each stay as they were whichever of the two was collapsed.
TEST_F(DataTreeTest, CollapsedDataSetsStayCollapsedByExactName) {
  // One name is the tail of the other, so a search for part of a name would take Orders for
  // collapsed when only MyOrders is. Both directions are tried.
  const std::pair<QString, QString> cases[] = {{QStringLiteral("MyOrders"), QStringLiteral("Orders")},
                                               {QStringLiteral("Orders"), QStringLiteral("MyOrders")}};
  for (const auto& [collapsed, other] : cases) {
    // The list is shared by the trees and outlives them, so it is emptied before each case and
    // again at the end, or one case would leak into the next.
    TkboDataTreeForm::CollapsedDataSets().clear();
    {
      auto tree = NewTree(true);
      Find(*tree->DataTree, collapsed)->setExpanded(false);
      // The update rebuilds the nodes, so they are looked up again afterwards instead of keeping
      // pointers from before it.
      tree->UpdateItems();
      EXPECT_FALSE(Find(*tree->DataTree, collapsed)->isExpanded()) << collapsed.toStdString();
      EXPECT_TRUE(Find(*tree->DataTree, other)->isExpanded()) << collapsed.toStdString();
    }
    // The designer's next data tree in the same run.
    auto next = NewTree(true);
    // The first tree is already destroyed here, so the collapsed state can only have come from the
    // shared list.
    EXPECT_FALSE(Find(*next->DataTree, collapsed)->isExpanded()) << collapsed.toStdString();
    EXPECT_TRUE(Find(*next->DataTree, other)->isExpanded()) << collapsed.toStdString();
    EXPECT_TRUE(Find(*next->DataTree, QStringLiteral("Order Lines"))->isExpanded());
  }
  TkboDataTreeForm::CollapsedDataSets().clear();
}

TEST_F(DataTreeTest, SortRebuildsOnlyTheDataTree) {
  auto tree = NewTree();
  // Kept only to compare addresses: the same root item after the click shows that the variables
  // tree was left alone.
  QTreeWidgetItem* variablesRoot = tree->VariablesTree->topLevelItem(0);
  tree->SortCB->click();
  // Fields are sorted within their data set too, so Amount now comes before Customer.
  EXPECT_EQ(Shape(*tree->DataTree), QStringList({"Data", "  MyOrders", "    Id", "  Order Lines", "    Qty",
                                                 "  Orders", "    Amount", "    Customer"}));
  EXPECT_EQ(tree->VariablesTree->topLevelItem(0), variablesRoot);
}

TEST_F(DataTreeTest, LastPositionComesBackAndIsClampedToAShorterTree) {
  auto tree = NewTree();
  Shorten(*tree);
  // The point holds the page in x and the number of the top node in y, counted from 0 over the
  // visible nodes. On page 0, node 6 is Order Lines, after Data, Orders, Customer, Amount,
  // MyOrders and Id.
  tree->SetLastPosition(QPoint(1, 5));
  EXPECT_EQ(tree->GetLastPosition(), QPoint(1, 5));
  tree->SetLastPosition(QPoint(0, 6));
  EXPECT_EQ(tree->GetLastPosition(), QPoint(0, 6));

  Designer.Report()->DataSets()->Clear();
  AddDataSet<TkboUserDataSet>(QStringLiteral("Orders"), {QStringLiteral("Customer")});
  auto shrunk = NewTree();
  Shorten(*shrunk);
  shrunk->SetLastPosition(QPoint(0, 6));
  // The new tree has only Data, Orders and Customer, numbered 0 to 2, so the wanted 6 becomes 2.
  EXPECT_EQ(shrunk->GetLastPosition(), QPoint(0, 2));
  EXPECT_EQ(shrunk->DataTree->itemAt(0, 0)->text(0), QStringLiteral("Customer"));
  shrunk->SetLastPosition(QPoint(7, 0));  // no such page
  EXPECT_EQ(shrunk->GetActivePage(), 0);
}

TEST_F(DataTreeTest, DataSetThatCannotListItsFieldsStillShows) {
  Designer.Report()->DataSets()->Clear();
  AddDataSet<TkboUserDataSet>(QStringLiteral("Orders"), {QStringLiteral("Customer")});
  // The failing data set stands between two working ones, so the test also shows that its
  // exception does not stop the rest of the list. It keeps its node, without fields.
  AddDataSet<TBrokenDataSet>(QStringLiteral("Broken"), {});
  AddDataSet<TkboUserDataSet>(QStringLiteral("Items"), {QStringLiteral("Qty")});
  auto tree = NewTree();
  EXPECT_EQ(Shape(*tree->DataTree),
            QStringList({"Data", "  Orders", "    Customer", "  Broken", "  Items", "    Qty"}));
}

TEST_F(DataTreeTest, ClassesOpenTheirMembersOnce) {
  auto tree = NewTree();
  tree->SetPage(3);
  ASSERT_EQ(tree->ClassesTree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->ClassesTree->topLevelItem(0);
  ASSERT_GT(root->childCount(), 0);
  QTreeWidgetItem* cls = root->child(0);
  ASSERT_EQ(cls->childCount(), 1);
  // The placeholder child makes the class expandable before its members have been listed.
  EXPECT_EQ(cls->child(0)->text(0), QStringLiteral("more..."));
  const int classes = root->childCount();
  cls->setExpanded(true);
  const int members = cls->childCount();
  // A class may turn out to have no members. The count is tested first so that child(0) is not
  // read when it would be null.
  EXPECT_TRUE(members == 0 || cls->child(0)->text(0) != QStringLiteral("more..."));
  cls->setExpanded(false);
  cls->setExpanded(true);
  // Opening the node a second time must not list the members again.
  EXPECT_EQ(cls->childCount(), members);
  // The functions page reuses the contents built for the classes.
  tree->SetPage(2);
  EXPECT_GT(tree->FunctionsTree->topLevelItem(0)->childCount(), 0);
  // Filling the functions page must not add the classes to their tree a second time.
  EXPECT_EQ(root->childCount(), classes);
}

TEST_F(DataTreeTest, DockInstallsThroughTheFactory) {
  ASSERT_NE(kboToolFactories().DataTree, nullptr);
  // The local owner destroys the dock at the end of the test, before the fixture's designer goes.
  std::unique_ptr<TkboCustomDataTree> dock(kboToolFactories().DataTree(&Designer));
  EXPECT_EQ(dock->objectName(), QStringLiteral("kboDataTreeForm"));
  dock->UpdateItems();
  EXPECT_EQ(dock->GetActivePage(), 0);
  EXPECT_TRUE(dock->InsertsField());
  EXPECT_FALSE(dock->InsertsCaption());
  int clicks = 0;
  dock->OnDblClick = [&](TObject*) { ++clicks; };
  // The cast is not checked at run time: it relies on the factory making a TkboDataTreeDock.
  auto& form = static_cast<TkboDataTreeDock&>(*dock).Form();
  // Emitting the signal replaces a real double click. The node is the Data root, so the handler is
  // called even for a node that has no text to insert.
  emit form.DataTree->itemDoubleClicked(form.DataTree->topLevelItem(0), 0);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
