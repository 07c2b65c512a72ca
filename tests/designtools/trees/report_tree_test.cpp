// The report tree on the test designer's report: its shape, the selection
// in both directions, drops onto bands and pages, Delete and the context
// menu.
#include <gtest/gtest.h>

#include <QMenu>
#include <QPointer>
#include <QTreeWidget>

#include "designer/seams/kboDialogOpeners.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboPageCommands.h"
#include "designer/workspace/kboWorkspaceModel.h"
#include "designtools/objects/kboStandardObjects.h"
#include "designtools/trees/kboReportTree.h"
#include "model/bases/kboRegistries.h"
#include "model/data/kboDataSet.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboShapeView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "tests/designer/synthetic_input.h"
#include "tests/designer/test_designer.h"

namespace {

template <class T>
T* Add(TkboComponent* parent, const char* name) {
  T* obj = kbo::Create<T>(parent);
  obj->SetName(QLatin1String(name));
  return obj;
}

QStringList ReportShape(const QTreeWidget& tree) {
  QStringList lines;
  std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* node, int level) {
    for (int i = 0; i < node->childCount(); ++i) {
      lines << QString(level * 2, u' ') + node->child(i)->text(0);
      walk(node->child(i), level + 1);
    }
  };
  walk(tree.invisibleRootItem(), 0);
  return lines;
}

struct ReportTreeTest : ::testing::Test {
  ReportTreeTest() {
    TkboReportPage* page = Designer.ReportPage();
    Header = Add<TkboPageHeader>(page, "PageHeader1");
    Title = Add<TkboMemoView>(Header, "Title");
    Master = Add<TkboMasterData>(page, "MasterData1");
    Memo = Add<TkboMemoView>(Master, "Memo1");
    Shape1 = Add<TkboShapeView>(Master, "Shape1");
    DataPage = Add<TkboDataPage>(Designer.Report(), "Data");
    Add<TkboUserDataSet>(DataPage, "Orders");
    // Laid out as the workspace stacks them, each object inside its band.
    Header->SetBounds(0, 0, 700, 40);
    Master->SetBounds(0, 60, 700, 40);
    for (TkboComponent* view : std::initializer_list<TkboComponent*>{Title, Memo, Shape1})
      view->SetBounds(view == Shape1 ? 200 : 10, 5, 100, 20);
    Designer.UpdateObjects();
    Tree = std::make_unique<TkboReportTreeForm>(&Designer);
    Tree->OnSelectionChanged = [this](TObject*) { ++SelectionChanges; };
    Tree->UpdateObjects = [this] {
      Designer.Calls << QStringLiteral("UpdateObjects");
      Designer.UpdateObjects();
    };
    Tree->UpdateItems();
  }
  QTreeWidgetItem* Node(const TkboComponent* obj) const { return Tree->NodeOf(obj); }
  // Selects the objects' nodes as a user would.
  void SelectNodes(const QList<TkboComponent*>& objects) {
    Tree->Tree()->clearSelection();
    for (TkboComponent* obj : objects) Node(obj)->setSelected(true);
  }
  void Drop(const TkboComponent* target) {
    ASSERT_TRUE(Tree->CanDropOn(Node(target)));
    Tree->DropOn(Node(target));
  }

  TestDesigner Designer;
  TkboPageHeader* Header;
  TkboMemoView* Title;
  TkboMasterData* Master;
  TkboMemoView* Memo;
  TkboShapeView* Shape1;
  TkboDataPage* DataPage;
  std::unique_ptr<TkboReportTreeForm> Tree;
  int SelectionChanges = 0;
};

TEST_F(ReportTreeTest, ShapeFollowsOwnership) {
  EXPECT_EQ(ReportShape(*Tree->Tree()),
            QStringList({"Report", "  Page1", "    PageHeader1", "      Title", "    MasterData1",
                         "      Memo1", "      Shape1", "  Data", "    Orders"}));
  EXPECT_EQ(Tree->Components().size(), Tree->Nodes().size());
  EXPECT_EQ(Tree->windowTitle(), QStringLiteral("Report Tree"));
  Tree->HideInternalDatasets = true;
  Tree->UpdateItems();
  EXPECT_EQ(ReportShape(*Tree->Tree()).size(), 7);
  EXPECT_EQ(Node(DataPage), nullptr);
  EXPECT_EQ(Tree->Components().size(), Tree->Nodes().size());
}

TEST_F(ReportTreeTest, ImagesFromTheObjectRegistryOrNone) {
  EXPECT_FALSE(Node(Designer.Report())->icon(0).isNull());
  EXPECT_FALSE(Node(Master)->icon(0).isNull());
  EXPECT_FALSE(Node(Shape1)->icon(0).isNull());
  // Without the standard objects' entries the memo has none.
  kboUnregisterStandardObjects();
  Tree->UpdateItems();
  EXPECT_TRUE(Node(Memo)->icon(0).isNull());
  kboRegisterStandardObjects();
}

TEST_F(ReportTreeTest, SelectionMirrorsBothWays) {
  SelectNodes({Memo, Shape1});
  EXPECT_EQ(QSet<TkboComponent*>(Designer.SelectedObjects().begin(), Designer.SelectedObjects().end()),
            (QSet<TkboComponent*>{Memo, Shape1}));
  EXPECT_GT(SelectionChanges, 0);

  const int before = SelectionChanges;
  Designer.SelectedObjects() = {Title, Master};
  Tree->UpdateSelection();
  EXPECT_EQ(SelectionChanges, before);  // no echo back to the designer
  EXPECT_TRUE(Node(Title)->isSelected());
  EXPECT_TRUE(Node(Master)->isSelected());
  EXPECT_FALSE(Node(Memo)->isSelected());
  EXPECT_EQ(Designer.SelectedObjects(), (QList<TkboComponent*>{Title, Master}));
}

TEST_F(ReportTreeTest, RebuildKeepsNodesAndObjectsInStep) {
  SelectNodes({Memo});
  Designer.SelectedObjects() = {Memo};
  TObject::Free(Shape1);
  Designer.UpdateObjects();
  Tree->UpdateItems();
  EXPECT_EQ(ReportShape(*Tree->Tree()).size(), 8);
  for (int i = 0; i < Tree->Nodes().size(); ++i)
    EXPECT_EQ(Tree->NodeOf(Tree->Components()[i]), Tree->Nodes()[i]);
}

// Before the tree is rebuilt, the node of a freed object names nothing: a
// click on it hands the designer no freed object.
TEST_F(ReportTreeTest, TheNodeOfAFreedObjectSelectsNothing) {
  QTreeWidgetItem* node = Node(Shape1);
  ASSERT_TRUE(node);
  TObject::Free(Shape1);
  EXPECT_EQ(Tree->ObjectOf(node), nullptr);
  Tree->Tree()->clearSelection();
  node->setSelected(true);
  Node(Memo)->setSelected(true);
  EXPECT_EQ(Designer.SelectedObjects(), (QList<TkboComponent*>{Memo}));
  EXPECT_EQ(Tree->Components().size(), Tree->Nodes().size() - 1);
}

TEST_F(ReportTreeTest, MemoDroppedOnAnotherBandMovesThere) {
  SelectNodes({Memo});
  Drop(Header);
  EXPECT_EQ(Memo->Parent(), Header);
  EXPECT_EQ(Header->Objects(), (QList<TkboComponent*>{Title, Memo}));
  EXPECT_EQ(Node(Memo)->parent(), Node(Header));
  EXPECT_EQ(Designer.Calls, QStringList({"UpdateObjects", "SetModified(1)"}));
}

// A drop keeps the object where it lay on the page when that is inside the
// band, else puts it at the band's top-left; the moved objects stay selected.
TEST_F(ReportTreeTest, ADroppedObjectLandsInsideTheBandItWasDroppedOn) {
  auto* loose = Add<TkboMemoView>(Designer.ReportPage(), "Loose");
  loose->SetBounds(30, 70, 50, 10);
  Designer.UpdateObjects();
  Tree->UpdateItems();
  SelectNodes({Memo, loose});
  Drop(Header);
  EXPECT_EQ(Memo->Parent(), Header);
  EXPECT_EQ(loose->Parent(), Header);
  for (const TkboComponent* c : {Memo, loose}) {
    EXPECT_DOUBLE_EQ(c->Left(), 0);
    EXPECT_DOUBLE_EQ(c->Top(), 0);
  }
  EXPECT_EQ(Designer.SelectedObjects(), (QList<TkboComponent*>{Memo, loose}));
  loose->SetParent(Designer.ReportPage());
  loose->SetBounds(30, 70, 50, 10);
  Tree->UpdateItems();
  SelectNodes({loose});
  Drop(Master);
  EXPECT_EQ(loose->Parent(), Master);
  EXPECT_DOUBLE_EQ(loose->Left(), 30);
  EXPECT_DOUBLE_EQ(loose->Top(), 10);
  // On another page it keeps its page position.
  auto* page2 = Add<TkboReportPage>(Designer.Report(), "Page2");
  Tree->UpdateItems();
  SelectNodes({loose});
  Drop(page2);
  EXPECT_DOUBLE_EQ(loose->Left(), 30);
  EXPECT_DOUBLE_EQ(loose->Top(), 70);
}

TEST_F(ReportTreeTest, BandDroppedOnABandGivesItsChildrenAndStays) {
  SelectNodes({Master});
  Drop(Header);
  EXPECT_EQ(Header->Objects(), (QList<TkboComponent*>{Title, Memo, Shape1}));
  EXPECT_TRUE(Master->Objects().isEmpty());
  EXPECT_EQ(Master->Parent(), Designer.ReportPage());
  EXPECT_EQ(Node(Master)->parent(), Node(Designer.ReportPage()));
}

TEST_F(ReportTreeTest, MemoMovesToAnotherPageAndTheObjectListIsRebuilt) {
  auto* page2 = Add<TkboReportPage>(Designer.Report(), "Page2");
  Tree->UpdateItems();
  SelectNodes({Memo});
  Drop(page2);
  EXPECT_EQ(Memo->Parent(), page2);
  EXPECT_FALSE(Designer.Objects().contains(Memo));
}

TEST_F(ReportTreeTest, RefusedTargets) {
  SelectNodes({Memo});
  EXPECT_FALSE(Tree->CanDropOn(Node(Title)));              // a memo
  EXPECT_FALSE(Tree->CanDropOn(Node(Designer.Report())));  // the report
  EXPECT_FALSE(Tree->CanDropOn(Node(DataPage)));           // not a report page
  SelectNodes({Master});
  EXPECT_FALSE(Tree->CanDropOn(Node(Master)));  // itself
  SelectNodes({Designer.ReportPage()});
  EXPECT_FALSE(Tree->CanDropOn(Node(Header)));  // one of its own bands
  EXPECT_FALSE(Tree->CanDropOn(Node(Designer.ReportPage())));
  EXPECT_TRUE(Designer.Calls.isEmpty());
}

TEST_F(ReportTreeTest, ObjectThatMayNotMoveStays) {
  Memo->SetRestrictions(TkboRestrictions{rfDontMove});
  SelectNodes({Master});
  Drop(Header);
  EXPECT_EQ(Memo->Parent(), Master);
  EXPECT_EQ(Shape1->Parent(), Header);
  SelectNodes({Memo});
  Drop(Header);
  EXPECT_EQ(Memo->Parent(), Master);
}

TEST_F(ReportTreeTest, DeleteKeyDeletesThroughTheWorkspace) {
  TkboWorkspaceModel workspace(Designer.Objects(), Designer.SelectedObjects());
  workspace.SetPage(Designer.ReportPage());
  Tree->Workspace = &workspace;
  SelectNodes({Memo});
  synthetic_input::KeyClick(Tree->Tree(), Qt::Key_Delete);
  EXPECT_EQ(Master->Objects(), QList<TkboComponent*>{Shape1});
  EXPECT_EQ(Tree->Tree()->findItems(QStringLiteral("Memo1"), Qt::MatchExactly | Qt::MatchRecursive).size(),
            0);
}

TEST_F(ReportTreeTest, ContextMenuOnNodesButNotOnTheReport) {
  QMenu menu;
  menu.addAction(QStringLiteral("Cut"));
  Tree->PopupMenu = &menu;
  SelectNodes({Designer.Report()});
  Tree->ShowPopup(QPoint(10, 10));
  EXPECT_FALSE(menu.isVisible());
  SelectNodes({Memo});
  Tree->ShowPopup(QPoint(10, 10));
  EXPECT_TRUE(menu.isVisible());
  menu.hide();
}

// The tree in the designer window, through the rebuilds that the designer
// makes: what it shows (each node, "-" before one whose children are hidden,
// "*" before a selected one) is read right after a rebuild and again once the
// events it left have run, as a user or a screen reader would see it.
struct ReportTreeInTheDesignerTest : ::testing::Test {
  ReportTreeInTheDesignerTest() {
    Report = kbo::Create<TkboReport>(nullptr);
    Form = static_cast<TkboDesignerForm*>(kboDesignerClass(nullptr, Report, false));
    Report->SetDesigner(Form);
    Form->show();
    // A band the selection does not lie in: its node stays open only as
    // the tree leaves it.
    auto* page = static_cast<TkboReportPage*>(Form->Page());
    auto* header = Add<TkboPageHeader>(page, "PageHeader1");
    header->SetBounds(0, 0, 700, 20);
    Add<TkboMemoView>(header, "Title")->SetBounds(10, 0, 100, 20);
    auto* band = Add<TkboMasterData>(page, "MasterData1");
    band->SetBounds(0, 40, 700, 40);
    Memo = Add<TkboMemoView>(band, "Memo1");
    Memo->SetBounds(10, 5, 100, 20);
    Form->UpdateObjects();
    Form->SelectedObjects() = {Memo};
    Form->Core().AnnounceSelection();
  }
  ~ReportTreeInTheDesignerTest() override {
    delete Form.data();
    TObject::Free(Report);
    kboClearDialogOpeners();
  }
  QStringList Shown() const {
    const QTreeWidget& tree = *static_cast<TkboReportTreeForm*>(Form->ReportTree())->Tree();
    QStringList lines;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* node) {
      for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem* child = node->child(i);
        lines << QStringLiteral("%1%2%3").arg(child->childCount() && !child->isExpanded() ? "-" : "",
                                              child->isSelected() ? "*" : "", child->text(0));
        walk(child);
      }
    };
    walk(tree.invisibleRootItem());
    return lines;
  }

  TkboReport* Report;
  QPointer<TkboDesignerForm> Form;
  TkboMemoView* Memo;
};

// Each kind of rebuild shows the whole tree with the designer's selection,
// at once and after the events it left: Page Settings, any change the
// designer records, the tools' colour, the window shown again.
TEST_F(ReportTreeInTheDesignerTest, RebuildsShowTheWholeTreeAndTheSelection) {
  const QStringList shown = {"Report", "Data", "Page1", "PageHeader1", "Title", "MasterData1", "*Memo1"};
  ASSERT_EQ(Shown(), shown);
  QStringList whileOpen;
  kboSetDialogOpener(TkboDesignerDialog::ddPageOptions, [&](TkboCustomDesigner&, TObject* page) {
    whileOpen = Shown();
    static_cast<TkboReportPage*>(page)->SetOrientation(poLandscape);
    return true;
  });
  TkboCustomReportTree* tree = Form->ReportTree();
  const struct {
    const char* Name;
    std::function<void()> Rebuild;
  } cases[] = {
      {"page settings", [&] { Form->Commands().Pages().PageSettingsCmdExecute(); }},
      {"a change", [&] { Form->Core().Modify(); }},
      {"the tools' colour", [&] { tree->SetColor(clWhite); }},
      {"shown again",
       [&] {
         tree->hide();
         tree->show();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Rebuild();
    EXPECT_EQ(Shown(), shown);
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(), shown);
  }
  EXPECT_EQ(whileOpen, shown);
  EXPECT_EQ(static_cast<TkboReportPage*>(Form->Page())->Orientation(), poLandscape);
}

}  // namespace
