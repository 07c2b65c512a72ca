// The variables editor: its tree over a working copy, names kept unique,
// the expression written back, list editing, dictionary files, and the
// locks of inherited entries.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "designer/dialogs/kboEditStrings.h"
#include "designer/seams/kboDialogOpeners.h"
#include "designtools/trees/kboDataTree.h"
#include "editors/variables/kboVarEditor.h"
#include "editors/variables/kboVarList.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/util/kboErrorGuard.h"
#include "platform/io/kboIniFile.h"
#include "platform/kernel/kboStringList.h"
#include "platform/ui/kboDialogs.h"
#include "tests/designer/test_designer.h"
#include "tests/settings_file.h"

namespace {

const QString Fixtures = QStringLiteral(KBO_TEST_DATA "/editors/");

// The tree as text: a node, then its children in parentheses.
QString Dump(const QTreeWidgetItem* node) {
  // A node without children prints as its caption alone, so an empty category looks like a
  // variable here. Entries tells them apart.
  QString text = node->text(0);
  if (node->childCount() == 0) return text;
  QStringList children;
  for (int i = 0; i < node->childCount(); ++i) children << Dump(node->child(i));
  return text + u'(' + children.join(u',') + u')';
}

// The entries as "name=value", a category's name with its space.
QString Entries(const TkboVariables& variables) {
  // Shows the stored form, where a leading space marks a category: " Orders=|Count=3" is the
  // category Orders followed by the variable Count.
  QStringList entries;
  for (int i = 0; i < variables.Count(); ++i)
    entries << variables.Items(i)->Name() + u'=' + variables.Items(i)->Value().AsString();
  return entries.join(u'|');
}

// Gives the first match at any depth, or null when there is none. The tests look a node up again
// for each use, so no pointer is kept over a change that rebuilds the tree.
QTreeWidgetItem* Node(const TkboVarEditorForm& form, const char* text) {
  const auto found = form.VarTree->findItems(QString::fromUtf8(text), Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.first();
}

// What the user types replaces the memo's text (setting the text from the
// program is no edit).
void Type(QPlainTextEdit* memo, const char* text) {
  // Selecting all makes the insertion replace the old text. insertPlainText marks the document as
  // modified, whereas setPlainText would clear that mark.
  memo->selectAll();
  memo->insertPlainText(QString::fromUtf8(text));
}

// sendEvent delivers at once and straight to the widget, so neither focus nor a shown window is
// needed. It does not take ownership, so the event can live on the stack.
void Key(QWidget* target, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

struct VarEditorTest : ::testing::Test {
  VarEditorTest() {
    // Clears whatever a new report holds, so that the five entries have the known indexes 0 to 4.
    Variables().Clear();
    // The first pair names its type and so fixes the element type; the other braces convert to it.
    // The order matters: a variable belongs to the nearest category before it, so Title and Total
    // go to Customers and Count to Orders.
    for (const auto& [name, value] : {std::pair{" Customers", "1"},
                                      {"Title", "'Customer list'"},
                                      {"Total", "<Sum>"},
                                      {" Orders", ""},
                                      {"Count", "3"}})
      Variables().SetVariable(QString::fromUtf8(name), QString::fromUtf8(value));
  }
  // The report's own dictionary. form.Variables() is the copy, which reaches the report on OK.
  TkboVariables& Variables() { return *Designer.Report()->Variables(); }

  TestDesigner Designer;
  TestDialogService Dialogs;
};

TEST_F(VarEditorTest, TheTreeShowsCategoriesAndTheirVariables) {
  TkboVarEditorForm form(Designer.Report());
  EXPECT_EQ(Dump(form.Root()), QStringLiteral("Variables(Customers(Title,Total),Orders(Count))"));
  // The form opens with nothing selected, so a test has to select a node before it uses the memo.
  EXPECT_EQ(form.VarTree->currentItem(), nullptr);

  // Without variables: the root alone, no new variable, and Insert makes
  // the first category.
  Variables().Clear();
  // A second form, because the first took its copy before the report's variables were cleared.
  TkboVarEditorForm empty(Designer.Report());
  EXPECT_EQ(Dump(empty.Root()), QStringLiteral("(no variables defined)"));
  // There is no category and no variable to put a new one next to, so the click must add nothing.
  empty.NewVarBClick();
  EXPECT_EQ(empty.Variables().Count(), 0);
  Key(empty.VarTree, Qt::Key_Insert);
  // The root's caption changes with the first entry, from the note that nothing is defined to
  // "Variables".
  EXPECT_EQ(Dump(empty.Root()), QStringLiteral("Variables(New Category1)"));
  EXPECT_EQ(Entries(empty.Variables()), QStringLiteral(" New Category1="));
}

// Variables before any category stand under the root and behave as
// variables: their expression shows, and new ones join their block.
TEST_F(VarEditorTest, VariablesWithoutCategoryAreVariablesOfTheRoot) {
  Variables().Clear();
  Variables().SetVariable(QStringLiteral("A"), QStringLiteral("1"));
  TkboVarEditorForm form(Designer.Report());
  EXPECT_EQ(Dump(form.Root()), QStringLiteral("Variables(A)"));
  form.VarTree->setCurrentItem(Node(form, "A"));
  EXPECT_EQ(form.ExprMemo->toPlainText(), QStringLiteral("1"));
  form.NewCategoryBClick();
  // With A selected the new variable has to be inserted at index 1, before the category. Appended
  // at the end it would belong to New Category1.
  form.VarTree->setCurrentItem(Node(form, "A"));
  form.NewVarBClick();
  EXPECT_EQ(Dump(form.Root()), QStringLiteral("Variables(A,New Variable1,New Category1)"));
  EXPECT_EQ(Entries(form.Variables()), QStringLiteral("A=1|New Variable1=| New Category1="));
  form.VarTree->setCurrentItem(Node(form, "A"));
  // Only A goes. Deleting a variable that stands under the root must not take its neighbours, as
  // deleting a category does.
  form.DeleteBClick();
  EXPECT_EQ(Entries(form.Variables()), QStringLiteral("New Variable1=| New Category1="));
}

TEST_F(VarEditorTest, NewNamesTakeTheFirstFreeNumber) {
  TkboVarEditorForm form(Designer.Report());
  // Put straight into the copy, so it has no node in the tree, yet its name counts as taken
  // whatever the case. The two clicks therefore give numbers 1 and 3, as children 2 and 3 behind
  // Customers and Orders.
  form.Variables().Add()->SetName(QStringLiteral(" new category2"));
  form.NewCategoryBClick();
  form.NewCategoryBClick();
  EXPECT_EQ(form.Root()->child(2)->text(0), QStringLiteral("New Category1"));
  EXPECT_EQ(form.Root()->child(3)->text(0), QStringLiteral("New Category3"));
  // A category's stored name has its space: a variable may share the name.
  form.Variables().SetVariable(QStringLiteral("New Variable1"), QString());
  form.VarTree->setCurrentItem(Node(form, "Customers"));
  form.NewVarBClick();
  // Number 1 was taken by the variable set directly in the copy, so the new one gets 2.
  EXPECT_NE(Node(form, "New Variable2"), nullptr);
}

TEST_F(VarEditorTest, ANewVariableGoesToTheEndOfItsCategory) {
  TkboVarEditorForm form(Designer.Report());
  // Three selections are tried in turn: a category, a variable in it, and the root. The first two
  // add to the end of Customers; with the root selected the variable goes to the end of the
  // dictionary and so into Orders, the last category.
  form.VarTree->setCurrentItem(Node(form, "Customers"));
  form.NewVarBClick();
  form.VarTree->setCurrentItem(Node(form, "Title"));
  form.NewVarBClick();
  form.VarTree->setCurrentItem(form.Root());
  form.NewVarBClick();
  EXPECT_EQ(Dump(form.Root()), QStringLiteral("Variables(Customers(Title,Total,New Variable1,New Variable2),"
                                              "Orders(Count,New Variable3))"));
  // The new entries of Customers stand before " Orders" in the copy. Position alone decides the
  // category, so tree and copy have to be changed at the same place.
  EXPECT_EQ(Entries(form.Variables()), QStringLiteral(" Customers=1|Title='Customer list'|Total=<Sum>|"
                                                      "New Variable1=|New Variable2=| Orders=|Count=3|"
                                                      "New Variable3="));
  // Adding a variable leaves the selection on the root.
  EXPECT_EQ(form.VarTree->currentItem(), form.Root());
}

TEST_F(VarEditorTest, RenameRefusesOnlyAnotherEntrysName) {
  TkboVarEditorForm form(Designer.Report());
  // Letter case alone; a category may take a variable's name; another
  // variable's name is refused.
  Node(form, "Total")->setText(0, QStringLiteral("total"));
  // Stored as " Title" with its space, so it does not clash with the variable Title. "TITLE" for
  // Count in the next step does, since case is ignored.
  Node(form, "Orders")->setText(0, QStringLiteral("Title"));
  Node(form, "Count")->setText(0, QStringLiteral("TITLE"));
  // Three renames and one message: the first two were accepted without a word.
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, QStringLiteral("Duplicate name"));
  // The refused caption has gone back to Count in the tree as well as in the copy.
  EXPECT_EQ(Dump(form.Root()), QStringLiteral("Variables(Customers(Title,total),Title(Count))"));
  EXPECT_EQ(Entries(form.Variables()),
            QStringLiteral(" Customers=1|Title='Customer list'|total=<Sum>| Title=|Count=3"));
  // A name with spaces around keeps no spaces: it would make a category.
  Node(form, "Count")->setText(0, QStringLiteral("  Qty "));
  // Item 4 is the entry that was Count. Stored with its leading space, it would have turned into a
  // category.
  EXPECT_EQ(form.Variables().Items(4)->Name(), QStringLiteral("Qty"));
  EXPECT_EQ(Node(form, "Qty")->text(0), QStringLiteral("Qty"));
  // An empty name is no name: the old one stays.
  Node(form, "Qty")->setText(0, QStringLiteral(" "));
  EXPECT_EQ(form.Variables().Items(4)->Name(), QStringLiteral("Qty"));
  // The root is no entry and must not be renamed. Masking leaves the editable flag alone, and the
  // comparison expects it unset.
  EXPECT_EQ(form.Root()->flags() & Qt::ItemIsEditable, Qt::ItemFlags());
}

TEST_F(VarEditorTest, DeleteTakesACategoryWithItsVariables) {
  TkboVarEditorForm form(Designer.Report());
  form.VarTree->setCurrentItem(Node(form, "Count"));
  // Left unsaved in the memo on purpose: the next change of selection would normally write it to
  // Count, which is deleted before that happens.
  Type(form.ExprMemo, "pending");
  form.DeleteBClick();
  form.VarTree->setCurrentItem(Node(form, "Customers"));
  Key(form.VarTree, Qt::Key_Delete);
  // The pending expression went with its variable instead of coming back.
  EXPECT_EQ(Entries(form.Variables()), QStringLiteral(" Orders="));
  EXPECT_EQ(Dump(form.Root()), QStringLiteral("Variables(Orders)"));
  form.VarTree->setCurrentItem(Node(form, "Orders"));
  // With the last entry gone the root goes back to its first caption.
  form.DeleteBClick();
  EXPECT_EQ(Dump(form.Root()), QStringLiteral("(no variables defined)"));
  // The report still has its five entries, since the form was never closed with OK.
  EXPECT_EQ(Variables().Count(), 5);
}

TEST_F(VarEditorTest, TheExpressionIsWrittenBackBeforeTheSelectionMoves) {
  TkboVarEditorForm form(Designer.Report());
  form.VarTree->setCurrentItem(Node(form, "Title"));
  EXPECT_EQ(form.ExprMemo->toPlainText(), QStringLiteral("'Customer list'"));
  // Moving on to Count has to store this under Title before the memo is filled again. In the other
  // order the text would be lost or end up in Count.
  Type(form.ExprMemo, "'Clients'");
  form.VarTree->setCurrentItem(Node(form, "Count"));
  EXPECT_EQ(form.ExprMemo->toPlainText(), QStringLiteral("3"));
  EXPECT_EQ(form.Variables().GetVariable(QStringLiteral("Title")).AsString(), QStringLiteral("'Clients'"));
  // A category or the root shows nothing, and nothing selected writes
  // nothing into the category.
  form.VarTree->setCurrentItem(Node(form, "Orders"));
  EXPECT_EQ(form.ExprMemo->toPlainText(), QString());
  // OK while the memo is being edited keeps the edit; the report had
  // nothing before.
  form.VarTree->setCurrentItem(Node(form, "Count"));
  Type(form.ExprMemo, "4");
  // Title has changed in the copy but not yet in the report.
  EXPECT_EQ(Variables().GetVariable(QStringLiteral("Title")).AsString(), QStringLiteral("'Customer list'"));
  // The selection does not move here, so OK has to write the memo back itself before it hands over
  // the copy.
  form.OkBClick();
  EXPECT_EQ(form.result(), int(mrOk));
  // Customers and Orders were passed over without an expression being written into them: their
  // values are still 1 and empty.
  EXPECT_EQ(Entries(Variables()),
            QStringLiteral(" Customers=1|Title='Clients'|Total=<Sum>| Orders=|Count=4"));
}

// Enter breaks no line in the memo; Ctrl+Enter anywhere is OK, Escape
// Cancel; Enter in the tree starts the rename only where EditB allows it.
TEST_F(VarEditorTest, Keys) {
  TkboVarEditorForm form(Designer.Report());
  form.VarTree->setCurrentItem(Node(form, "Count"));
  Type(form.ExprMemo, "1");
  // A plain Return would normally break the line; the form has to hold it back, and the text stays
  // "1".
  Key(form.ExprMemo, Qt::Key_Return);
  EXPECT_EQ(form.ExprMemo->toPlainText(), QStringLiteral("1"));
  // Built by hand, because Key() sends no modifiers. It goes to the memo and not to the form, so
  // the form has to catch keys sent to its controls.
  QKeyEvent ok(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
  QApplication::sendEvent(form.ExprMemo, &ok);
  EXPECT_EQ(form.result(), int(mrOk));
  // OK by key stores the text still being edited, just as the button does.
  EXPECT_EQ(Variables().GetVariable(QStringLiteral("Count")).AsString(), QStringLiteral("1"));

  // A new form, since the first one has already been closed with OK.
  TkboVarEditorForm other(Designer.Report());
  Key(other.VarTree, Qt::Key_Escape);
  EXPECT_EQ(other.result(), int(mrCancel));
}

TEST_F(VarEditorTest, TextFromTheDataTreeCountsAsAnEdit) {
  // The test owns this data set and gives the report a plain pointer to it. It is declared before
  // the form, so the form is destroyed first.
  auto orders = kbo::MakeOwned<TkboUserDataSet>(nullptr);
  orders->SetUserName(QStringLiteral("Orders"));
  TStringList fields;
  fields.Add(QStringLiteral("Qty"));
  orders->SetFields(&fields);
  Designer.Report()->DataSets()->Add(orders.get());
  TkboVarEditorForm form(Designer.Report());
  form.VarTree->setCurrentItem(Node(form, "Count"));
  // The inserted text has to replace the "3", not join it.
  form.ExprMemo->selectAll();
  QTreeWidget* tree = form.DataTree().DataTree;
  const auto qty = tree->findItems(QStringLiteral("Qty"), Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_FALSE(qty.isEmpty());
  tree->setCurrentItem(qty.first());
  // Emits the signal of a double click by hand; the item was made current first, as a real click
  // would have done.
  emit tree->itemDoubleClicked(tree->currentItem(), 0);
  // The move writes the memo back only if it counts as edited, so the inserted field name has to
  // mark it so.
  form.VarTree->setCurrentItem(Node(form, "Title"));
  EXPECT_EQ(form.Variables().GetVariable(QStringLiteral("Count")).AsString(),
            QStringLiteral("<Orders.\"Qty\">"));
}

// The list: categories flush left, variables after one space; the lines
// edited come back as a new dictionary that keeps the values it can.
TEST_F(VarEditorTest, ListEditingRoundTrip) {
  TStringList lines;
  // Turns the stored form round: there the space marks the category, here the variable, so "
  // Customers" becomes "Customers" and "Title" becomes " Title". Values are not in the lines.
  kboVariablesToLines(Variables(), lines);
  EXPECT_EQ(lines.Text(), QStringLiteral("Customers\n Title\n Total\nOrders\n Count\n"));
  // Values are looked up by the stored name with its space. In the second row Title is now the
  // category " Title", which the old dictionary does not have, so it starts empty and does not get
  // 'Customer list'.
  const struct {
    const char* Lines;
    const char* Entries;
  } cases[] = {
      {"Customers\n Title\n Total\nOrders\n Count",
       " Customers=1|Title='Customer list'|Total=<Sum>| Orders=|Count=3"},
      // Two spaces make a category; blank lines are skipped.
      {"  Title\n\n \t\nOrders\n Count", " Title=| Orders=|Count=3"},
      // A repeated line adds nothing: what follows joins the earlier entry.
      {"Orders\n Count\nCustomers\n Total\nOrders\n Title",
       " Orders=|Count=3| Customers=1|Total=<Sum>|Title='Customer list'"},
      // Names not listed go with their values; new ones are empty.
      {"Misc\n New", " Misc=|New="},
  };
  for (const auto& c : cases) {
    TStringList edited;
    edited.SetText(QString::fromUtf8(c.Lines));
    // A separate, empty result, because the old dictionary still has to be read for its values
    // while the new one is filled.
    TkboVariables result;
    kboVariablesFromLines(edited, Variables(), result);
    EXPECT_EQ(Entries(result), QString::fromUtf8(c.Entries)) << c.Lines;
  }
}

TEST_F(VarEditorTest, TheListEditorRebuildsTheCopyOnOkOnly) {
  TkboVarEditorForm form(Designer.Report());
  form.VarTree->setCurrentItem(Node(form, "Count"));
  // Not yet written back when the list editor opens. The form has to store it first, or Count
  // would return with its old 3.
  Type(form.ExprMemo, "5");
  for (const int answer : {int(mrCancel), int(mrOk)}) {
    Dialogs.OnShowModal = [answer](QDialog& dialog) {
      auto& editor = dynamic_cast<TkboStringsEditorForm&>(dialog);
      // New is added without a leading space and so comes back as a category. An empty line before
      // it would be skipped.
      editor.Memo->setPlainText(editor.Memo->toPlainText() + QStringLiteral("\nNew"));
      return answer;
    };
    form.EditListBClick();
  }
  EXPECT_EQ(Dump(form.Root()), QStringLiteral("Variables(Customers(Title,Total),Orders(Count),New)"));
  EXPECT_EQ(form.Variables().GetVariable(QStringLiteral("Count")).AsString(), QStringLiteral("5"));
  // The tree was built anew and its old nodes are gone, so the selection is put on the root.
  EXPECT_EQ(form.VarTree->currentItem(), form.Root());
}

TEST_F(VarEditorTest, InheritedEntriesAndReportsAreLocked) {
  // Set in the report before the form takes its copy, as the lock is read from the copy's entry.
  Variables().Items(2)->IsInherited = true;  // Total
  TkboVarEditorForm form(Designer.Report());
  form.VarTree->setCurrentItem(Node(form, "Total"));
  EXPECT_FALSE(form.EditB->isEnabled());
  EXPECT_FALSE(form.DeleteB->isEnabled());
  // One inherited entry locks itself only; loading a file stays possible while the report is not
  // inherited.
  EXPECT_TRUE(form.LoadB->isEnabled());
  // The keys follow the buttons.
  Key(form.VarTree, Qt::Key_Delete);
  Node(form, "Total")->setText(0, QStringLiteral("Sum"));
  EXPECT_EQ(Node(form, "Total")->text(0), QStringLiteral("Total"));
  // Still at index 2, so neither the Delete key nor the rename got through.
  EXPECT_EQ(form.Variables().IndexOf(QStringLiteral("Total")), 2);
  form.VarTree->setCurrentItem(Node(form, "Title"));
  EXPECT_TRUE(form.DeleteB->isEnabled());
  // The same key on an entry that is not inherited deletes it, which shows that the key itself
  // works.
  Key(form.VarTree, Qt::Key_Delete);
  EXPECT_EQ(form.Variables().IndexOf(QStringLiteral("Title")), -1);

  // Now the report as a whole is inherited. Loading and list editing would replace all entries at
  // once, so both are disabled.
  Designer.Report()->SetInheritedFlag(true);
  TkboVarEditorForm inherited(Designer.Report());
  inherited.VarTree->setCurrentItem(inherited.Root());
  EXPECT_FALSE(inherited.LoadB->isEnabled());
  EXPECT_FALSE(inherited.EditListB->isEnabled());
  Designer.Report()->SetInheritedFlag(false);
}

TEST_F(VarEditorTest, ADictionaryFileReplacesTheCopyAndABadOneChangesNothing) {
  TkboVarEditorForm form(Designer.Report());
  // Gives the copy an entry that the report lacks, so that falling back to the report's variables
  // would be seen as a change.
  form.NewCategoryBClick();
  const QString before = Entries(form.Variables());
  const QString tree = Dump(form.Root());
  for (const char* bad : {"not-variables.kbw", "broken.kbw", "missing.kbw"}) {
    Dialogs.Messages.clear();
    // The failure has to come out of LoadFile as an error, which kboGuarded turns into false and
    // one message, and leave copy and tree as they were.
    EXPECT_FALSE(kboGuarded([&] { form.LoadFile(Fixtures + QLatin1String(bad)); })) << bad;
    EXPECT_EQ(Dialogs.Messages.size(), 1u) << bad;
    EXPECT_EQ(Entries(form.Variables()), before) << bad;
    EXPECT_EQ(Dump(form.Root()), tree) << bad;
  }
  form.LoadFile(Fixtures + QStringLiteral("variables.kbw"));
  EXPECT_EQ(Dump(form.Root()), QStringLiteral("Variables(Customers(Title))"));
  // The empty value of Customers comes from the file; the report's own has the value 1, so nothing
  // was merged.
  EXPECT_EQ(Entries(form.Variables()), QStringLiteral(" Customers=|Title='Customer list'"));
  EXPECT_EQ(Variables().Count(), 5);
}

TEST_F(VarEditorTest, SaveGoesThroughATemporaryFile) {
  QTemporaryDir dir;
  TkboVarEditorForm form(Designer.Report());
  form.VarTree->setCurrentItem(Node(form, "Title"));
  // Typed but not yet written back, so saving has to store it in the copy before the file is
  // written.
  Type(form.ExprMemo, "'Saved'");
  const QString good = dir.filePath(QStringLiteral("dictionary.kbw"));
  Dialogs.OnShowModal = [&good](QDialog& dialog) {
    dynamic_cast<QFileDialog&>(dialog).selectFile(good);
    return int(mrOk);
  };
  form.SaveBClick();
  // Built on no report, so what it holds after loading comes from the file.
  TkboVarEditorForm again(nullptr);
  again.LoadFile(good);
  EXPECT_EQ(Entries(again.Variables()), Entries(form.Variables()));
  EXPECT_EQ(again.Variables().GetVariable(QStringLiteral("Title")).AsString(), QStringLiteral("'Saved'"));
  // A target that can't be replaced (a folder of that name) fails whole.
  const QString blocked = dir.filePath(QStringLiteral("blocked.kbw"));
  // The folder takes the target's name, so the finished file cannot be put in its place.
  QDir().mkdir(blocked);
  Dialogs.OnShowModal = [&blocked](QDialog& dialog) {
    dynamic_cast<QFileDialog&>(dialog).selectFile(blocked);
    return int(mrOk);
  };
  // The error has to leave SaveBClick, so that the user is told about the failure.
  EXPECT_FALSE(kboGuarded([&] { form.SaveBClick(); }));
  // Lists files and folders together: the blocking folder and the dictionary saved before. A
  // temporary file left behind by the failed save would show up as a third name.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList({QStringLiteral("blocked.kbw"), QStringLiteral("dictionary.kbw")}));
}

TEST_F(VarEditorTest, TheOpenerPutsTheCopyIntoTheReportOnOkOnly) {
  ASSERT_TRUE(kboDialogAvailable(TkboDesignerDialog::ddVariables));
  const QString before = Entries(Variables());
  Dialogs.OnShowModal = [](QDialog& dialog) {
    auto& form = dynamic_cast<TkboVarEditorForm&>(dialog);
    // Two changes to the copy, a new category and a loaded file, which Cancel has to drop
    // together.
    form.NewCategoryBClick();
    form.LoadFile(Fixtures + QStringLiteral("variables.kbw"));
    return int(mrCancel);
  };
  EXPECT_FALSE(kboOpenDialog(TkboDesignerDialog::ddVariables, Designer));
  EXPECT_EQ(Entries(Variables()), before);
  Dialogs.OnShowModal = [](QDialog& dialog) {
    auto& form = dynamic_cast<TkboVarEditorForm&>(dialog);
    form.NewCategoryBClick();
    form.OkBClick();
    // Returns the result that OkBClick has set, as a real modal run would.
    return form.result();
  };
  EXPECT_TRUE(kboOpenDialog(TkboDesignerDialog::ddVariables, Designer));
  // Only the new category is added. Nothing of the cancelled run, such as the loaded entries, has
  // come through.
  EXPECT_EQ(Entries(Variables()), before + QStringLiteral("| New Category1="));
}

// The place, the split positions and the data tree's position are kept.
TEST_F(VarEditorTest, StateIsKeptBetweenOpenings) {
  QTemporaryDir dir;
  // The report gets settings of its own in the temporary folder, so the values read below were
  // written by this test.
  Designer.Report()->SetIniFile(kbotest::OwnSettingsName(dir));
  // The position is static and shared by the forms of the process. It is reset here and again at
  // the end, so that no test depends on another one.
  TkboVarEditorForm::LastPosition() = QPoint();
  {
    // The inner block destroys this form before the next one is built, so the state can only pass
    // through the settings and the static position.
    TkboVarEditorForm form(Designer.Report());
    form.resize(700, 450);
    form.show();
    // Lets the show and layout events run; the widths are not settled before that.
    QApplication::processEvents();
    // Already written when the form is shown. The default is false, so a missing entry fails the
    // check.
    EXPECT_TRUE(Designer.Report()->GetIniFile()->ReadBool(QStringLiteral("Form5.TkboVarEditorForm"),
                                                          QStringLiteral("Visible"), false));
    // The width without a stored value. It differs from the 250 set next, so the second form can
    // only get 250 from the settings.
    EXPECT_EQ(form.Panel->width(), 400);
    form.Splitter2->setSizes({400, 250});
    form.DataTree().SetPage(1);
    form.hide();
  }
  const auto ini = Designer.Report()->GetIniFile();
  const QString section = QStringLiteral("Form5.TkboVarEditorForm");
  // The second of the two sizes is the one stored. The default 0 cannot be taken for it.
  EXPECT_EQ(ini->ReadInteger(section, QStringLiteral("Split2Pos"), 0), 250);
  EXPECT_GT(ini->ReadInteger(section, QStringLiteral("Split1Pos"), 0), 0);
  EXPECT_EQ(TkboVarEditorForm::LastPosition().x(), 1);
  TkboVarEditorForm again(Designer.Report());
  again.resize(700, 450);
  again.show();
  QApplication::processEvents();
  // The second form opens with the stored 250 instead of 400, and with page 1 of the data tree
  // chosen.
  EXPECT_EQ(again.Panel->width(), 250);
  EXPECT_EQ(again.DataTree().GetActivePage(), 1);
  again.hide();
  TkboVarEditorForm::LastPosition() = QPoint();
}

}  // namespace
