// The expression editor: insertion from its data tree, the result its
// opener gives the designer, and the tree's place kept between openings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMimeData>
#include <QTreeWidget>

#include "designer/seams/kboDialogOpeners.h"
#include "designtools/trees/kboDataTree.h"
#include "editors/expr/kboExprEditor.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "platform/ui/kboDialogs.h"
#include "tests/designer/test_designer.h"

namespace {

// Searches nested levels for an item whose text equals the whole string, and gives the first if
// several match. A miss yields null, which would make setCurrentItem clear the current item, so
// the texts passed here must name nodes that exist.
QTreeWidgetItem* Find(const QTreeWidget& tree, const char* text) {
  const auto found = tree.findItems(QString::fromUtf8(text), Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.first();
}

// The fixture registers a data set named "Order Lines" with the single field "Qty" in the
// designer's report. The report gets the pointer from Orders.get(), and the member order matters:
// Orders is built before Designer and destroyed after it, so the report does not outlive the data
// set it was given.
struct ExprEditorTest : ::testing::Test {
  ExprEditorTest() {
    Orders->SetUserName(QStringLiteral("Order Lines"));
    TStringList fields;
    fields.Add(QStringLiteral("Qty"));
    Orders->SetFields(&fields);
    Designer.Report()->DataSets()->Add(Orders.get());
  }
  kbo::Owned<TkboUserDataSet> Orders = kbo::MakeOwned<TkboUserDataSet>(nullptr);
  TestDesigner Designer;
};

TEST_F(ExprEditorTest, InsertionReplacesTheSelection) {
  TkboExprEditorForm form(Designer.Report());
  form.ExprMemo->setPlainText(QStringLiteral("1 + X + 2"));
  QTextCursor cursor = form.ExprMemo->textCursor();
  // Cursor positions are the gaps between characters. In "1 + X + 2" the X has index 4, so an
  // anchor at 4 and a position of 5 select X alone and leave the spaces around it.
  cursor.setPosition(4);
  cursor.setPosition(5, QTextCursor::KeepAnchor);
  form.ExprMemo->setTextCursor(cursor);
  QTreeWidget* tree = form.DataTree().DataTree;
  tree->setCurrentItem(Find(*tree, "Qty"));
  // Emitting the signal by hand goes through the form's own connection, as a real double click
  // would. The second insertion below calls InsertFromTree directly instead.
  emit tree->itemDoubleClicked(tree->currentItem(), 0);
  EXPECT_EQ(form.ExprMemo->toPlainText(), QStringLiteral("1 + <Order Lines.\"Qty\"> + 2"));
  // A node that inserts nothing leaves the text alone.
  tree->setCurrentItem(Find(*tree, "Order Lines"));
  form.InsertFromTree();
  EXPECT_EQ(form.ExprMemo->toPlainText(), QStringLiteral("1 + <Order Lines.\"Qty\"> + 2"));
}

TEST_F(ExprEditorTest, OpenerGivesTheTextOnOkAndNothingOnCancel) {
  ASSERT_TRUE(kboExpressionEditorAvailable());
  TestDialogService service;
  service.OnShowModal = [](QDialog& dialog) {
    auto& form = static_cast<TkboExprEditorForm&>(dialog);
    // appendPlainText starts a new paragraph, which is where the line break in the expected
    // "<Net>\n+ 1" comes from.
    form.ExprMemo->appendPlainText(QStringLiteral("+ 1"));
    return int(mrOk);
  };
  EXPECT_EQ(kboInsertExpression(Designer, QStringLiteral("<Net>")), QStringLiteral("<Net>\n+ 1"));
  service.OnShowModal = [](QDialog& dialog) {
    static_cast<TkboExprEditorForm&>(dialog).ExprMemo->setPlainText(QStringLiteral("changed"));
    return int(mrCancel);
  };
  // An empty result is how the caller learns of Cancel, although the memo held "changed" when the
  // dialog closed.
  EXPECT_EQ(kboInsertExpression(Designer, QStringLiteral("<Net>")), QString());
}

TEST_F(ExprEditorTest, PageAndTopNodeComeBackAtTheNextOpening) {
  // LastPosition is static and shared by all forms of this type, so it is reset here and again at
  // the end to keep this test independent of the others.
  TkboExprEditorForm::LastPosition() = QPoint();
  {
    TkboExprEditorForm form(Designer.Report());
    form.resize(640, 546);
    // A tree only 40 pixels high has more nodes than it can show, so there is room to scroll a
    // later node to the top.
    form.DataTree().VariablesTree->setFixedHeight(40);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.DataTree().GetActivePage(), 0);
    // The x part is the page and the y part selects the top node: (1, 4) comes back below as
    // active page 1 with "Page" as the first visible item.
    form.DataTree().SetLastPosition(QPoint(1, 4));
    // Hiding is what stores the place; the check that follows runs while the form still exists.
    form.hide();
    EXPECT_EQ(TkboExprEditorForm::LastPosition(), QPoint(1, 4));
  }
  TkboExprEditorForm again(Designer.Report());
  again.resize(640, 546);
  again.DataTree().VariablesTree->setFixedHeight(40);
  again.show();
  QApplication::processEvents();
  EXPECT_EQ(again.DataTree().GetActivePage(), 1);
  EXPECT_EQ(again.DataTree().VariablesTree->itemAt(0, 0)->text(0), QStringLiteral("Page"));
  again.hide();
  TkboExprEditorForm::LastPosition() = QPoint();
}

TEST_F(ExprEditorTest, DropFromElsewhereIsRefused) {
  TkboExprEditorForm form(Designer.Report());
  QTreeWidget* tree = form.DataTree().DataTree;
  tree->setCurrentItem(Find(*tree, "Qty"));
  form.ExprMemo->setPlainText(QStringLiteral("old"));
  // With all the text selected, a drop that was accepted would replace "old", so unchanged text
  // proves the refusal. The current "Qty" node must not be inserted either.
  form.ExprMemo->selectAll();
  QMimeData mime;
  mime.setText(QStringLiteral("ignored"));
  // No drag is in progress, so this event has no source widget and cannot pass for one that
  // started in the data tree.
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form.ExprMemo->viewport(), &drop);
  EXPECT_EQ(form.ExprMemo->toPlainText(), QStringLiteral("old"));
}

}  // namespace
