// Find and replace in the designer, offscreen: the text search itself, the
// text objects of a page by their index, and the script from the caret;
// the question per occurrence and the not-found box answered by the test.
#include <gtest/gtest.h>

#include <QAction>

#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboEditCommands.h"
#include "designer/window/kboFindCommands.h"
#include "designer/window/kboFindText.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboStringList.h"
#include "platform/ui/kboDialogs.h"
#include "preview/dialogs/kboSearchDialog.h"
#include "tests/designer/window/script_memo.h"
#include "ui_kboDesignerForm.h"

namespace {

// Each row gives one input to the find, the contains and the replace function, so the three must
// agree on what a match is. Start is the position of the first match in characters, or -1 for
// none, while Result has all the matches replaced.
TEST(FindText, TheSearchAndTheReplacement) {
  const struct {
    const char* Text;
    const char* Find;
    const char* Replacement;
    bool CaseSensitive;
    int Start;
    const char* Result;
  } cases[] = {
      {"abc", "", "x", false, -1, "abc"},  // never found, nothing inserted
      {"", "a", "x", false, -1, ""},
      {"Total TOTAL total", "total", "sum", false, 0, "sum sum sum"},
      {"Total TOTAL total", "total", "sum", true, 12, "Total TOTAL sum"},
      {"banana", "a", "aa", true, 1, "baanaanaa"},  // each once
      {"Stra\xc3\x9f"
       "e 1",
       "STRASSE", "road", false, 0, "road 1"},
      {"\xc3\x84pfel \xc3\xa4PFEL", "\xc3\xa4pfel", "x", false, 0, "x x"},  // not ASCII only
      {"a\xf0\x9f\x98\x80"
       "b",
       "b", "c", true, 2,
       "a\xf0\x9f\x98\x80"
       "c"},  // characters, not units
  };
  // In the emoji row, b is the fourth UTF-16 unit of the QString (index 3) but the third
  // character, so Start is 2. In the sharp s row the seven letters STRASSE match six characters,
  // and the replacement takes out all six.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const QString text = QString::fromUtf8(c.Text), find = QString::fromUtf8(c.Find);
    EXPECT_EQ(kboFindText(text, find, c.CaseSensitive).Start, c.Start);
    EXPECT_EQ(kboTextContains(text, find, c.CaseSensitive), c.Start >= 0);
    EXPECT_EQ(kboReplaceText(text, find, QString::fromUtf8(c.Replacement), c.CaseSensitive),
              QString::fromUtf8(c.Result));
  }
  // A search from a later character.
  EXPECT_EQ(kboFindText("abab", "ab", true, 1).Start, 2);
  // A start past the end of the four characters is a plain miss, not an error.
  EXPECT_EQ(kboFindText("abab", "ab", true, 9).Start, -1);
  // "ß" folds to two letters: a match never splits it.
  EXPECT_EQ(kboFindText(QString::fromUtf8("\xc3\x9f"), "s", false).Start, -1);
}

TEST(FindText, ScriptPositions) {
  TStringList lines;
  lines.SetText("ab\ncde\n\nf");
  const struct {
    int Offset;
    QPoint Point;
  } cases[] = {{0, {1, 1}}, {2, {3, 1}}, {3, {1, 2}}, {6, {4, 2}}, {7, {1, 3}}, {8, {1, 4}}, {9, {2, 4}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Offset);
    EXPECT_EQ(kboScriptPoint(lines, c.Offset), c.Point);
    EXPECT_EQ(kboScriptOffset(lines, c.Point), c.Offset);
  }
  EXPECT_EQ(kboScriptText(lines), "ab\ncde\n\nf");
  EXPECT_EQ(kboScriptOffset(lines, {40, 1}), 2) << "past the end of a line";
}

// Puts four memos on a page and answers the search dialog from Search, so a test sets Search,
// calls Find and then looks at the selection, the texts and the messages.
class DesignerFindTest : public ScriptDesignerTest {
 protected:
  void SetUp() override {
    ScriptDesignerTest::SetUp();
    auto* page = kbo::Create<TkboReportPage>(Report);
    page->SetName(QStringLiteral("Page1"));
    // Memos.size() is the index of the memo being made: Memos[i] is named Memo(i+1), holds
    // Original[i] and lies at top 30 * i.
    for (const QString& text : Original) {
      auto* memo = kbo::Create<TkboMemoView>(page);
      memo->SetName(QStringLiteral("Memo%1").arg(Memos.size() + 1));
      memo->SetBounds(0, 30 * Memos.size(), 100, 20);
      memo->SetText(text);
      Memos << memo;
    }
    // The lambda reads Search when the dialog is shown, so a test may change it between two
    // searches. It notes the dialog's state before filling it in, and cancels a dialog of another
    // class.
    Dialogs.OnShowModal = [this](QDialog& dialog) {
      auto* search = dynamic_cast<TkboSearchDialog*>(&dialog);
      if (!search) return int(mrCancel);
      // isVisibleTo asks whether the panel would show if the dialog did, which works without the
      // dialog being on screen.
      ReplaceShown = search->ReplacePanel->isVisibleTo(search);
      TopEnabled = search->TopCB->isEnabled();
      search->TextE->setText(Search.Text);
      search->ReplaceE->setText(Search.Replacement);
      search->CaseCB->setChecked(Search.CaseSensitive);
      search->TopCB->setChecked(Search.FromTop);
      return int(mrOk);
    };
  }
  QStringList Texts() const {
    QStringList texts;
    for (TkboMemoView* memo : Memos) texts << memo->GetText().trimmed();
    return texts;
  }
  QStringList Messages() const {
    QStringList texts;
    for (const auto& m : Dialogs.Messages) texts << m.Text;
    return texts;
  }

  // Ignoring case, "total" occurs twice in the second text and twice in the fourth. With case it
  // occurs once, as the first word of the fourth. The tests count on these numbers.
  const QStringList Original{"no match", "Total: [Total]", "nothing", "total and TOTAL"};
  struct {
    QString Text, Replacement;
    bool CaseSensitive = false, FromTop = false;
  } Search;
  bool ReplaceShown = false, TopEnabled = false;
  // These pointers hold as long as the objects do. Undo makes the objects again, so a test that
  // undoes must look them up by name.
  QList<TkboMemoView*> Memos;
};

TEST_F(DesignerFindTest, FindSelectsEachTextObjectInTurnWithoutWrapping) {
  TkboDesignerForm& form = Open();
  Search.Text = "total";
  form.Commands().Find().Find(false);
  EXPECT_FALSE(ReplaceShown);
  EXPECT_FALSE(TopEnabled) << "pages are searched from their first object";
  EXPECT_TRUE(form.Commands().Action(cmFindNext)->isEnabled());
  // Memo2 holds the word twice but is one stop: the next search goes on to Memo4, not to the
  // second occurrence.
  EXPECT_EQ(form.SelectedObjects(), QList<TkboComponent*>({Memos[1]}));
  form.Commands().Find().FindNext();
  EXPECT_EQ(form.SelectedObjects(), QList<TkboComponent*>({Memos[3]}));
  EXPECT_TRUE(Dialogs.Messages.empty());
  // The failed search must leave the position alone, so it is noted here to compare.
  const int position = form.Commands().Find().SearchPosition;
  form.Commands().Find().FindNext();
  EXPECT_EQ(Messages(), QStringList({"Text 'total' not found"}));
  EXPECT_EQ(form.SelectedObjects(), QList<TkboComponent*>({Memos[3]})) << "the selection stays";
  EXPECT_EQ(form.Commands().Find().SearchPosition, position);
  EXPECT_FALSE(form.Modified());
}

// The answer decides how far one search goes. All asks once and then changes the remaining matches
// too, Yes changes both occurrences in the one text and stops, and No stops although Memo4 would
// match as well.
TEST_F(DesignerFindTest, ReplaceOnAPage) {
  const struct {
    const char* Name;
    QString Text, Replacement;
    bool CaseSensitive;
    std::vector<int> Answers;
    QStringList Result;
    QStringList Questions;
  } cases[] = {
      {"All replaces every occurrence in every text, every spelling",
       "total",
       "Sum",
       false,
       {IDALL},
       {"no match", "Sum: [Sum]", "nothing", "Sum and Sum"},
       {"Replace this occurence of 'total'?"}},
      {"case-sensitive: the others stay",
       "total",
       "Sum",
       true,
       {IDALL},
       {"no match", "Total: [Total]", "nothing", "Sum and TOTAL"},
       {"Replace this occurence of 'total'?"}},
      {"No skips the text and ends this search",
       "Total",
       "Sum",
       false,
       {IDNO},
       {"no match", "Total: [Total]", "nothing", "total and TOTAL"},
       {"Replace this occurence of 'Total'?"}},
      {"Yes replaces one text",
       "Total",
       "Sum",
       false,
       {IDYES},
       {"no match", "Sum: [Sum]", "nothing", "total and TOTAL"},
       {"Replace this occurence of 'Total'?"}},
      {"an empty search text changes nothing",
       "",
       "x",
       false,
       {},
       {"no match", "Total: [Total]", "nothing", "total and TOTAL"},
       {"Text '' not found"}},
      {"a format in the search text is only text",
       "%d%s",
       "x",
       false,
       {},
       {"no match", "Total: [Total]", "nothing", "total and TOTAL"},
       {"Text '%d%s' not found"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The cases share the memos, so the texts the previous case replaced are put back first.
    for (int i = 0; i < Memos.size(); ++i) Memos[i]->SetText(Original[i]);
    TkboDesignerForm& form = Open();
    Search = {c.Text, c.Replacement, c.CaseSensitive, false};
    Dialogs.Messages.clear();
    Dialogs.Answers = c.Answers;
    form.Commands().Find().Find(true);
    EXPECT_TRUE(ReplaceShown);
    EXPECT_EQ(Texts(), c.Result);
    EXPECT_EQ(Messages(), c.Questions);
    // The search texts can match in the second and fourth memos alone, so a change in either of
    // these means the report must be modified.
    EXPECT_EQ(form.Modified(), c.Result[1] != "Total: [Total]" || c.Result[3] != "total and TOTAL");
    // The next case needs a designer that is not yet modified.
    delete Form.data();
  }
}

TEST_F(DesignerFindTest, AProtectedOrInheritedTextIsFoundButNotChanged) {
  Memos[1]->SetRestrictions({rfDontModify});
  Memos[3]->SetInheritedFlag(true);
  Memos << kbo::Create<TkboMemoView>(Report->Pages(0));
  Memos.last()->SetName(QStringLiteral("Memo5"));
  Memos.last()->SetText(QStringLiteral("total"));
  TkboDesignerForm& form = Open();
  Search = {"total", "Sum", false, false};
  // One answer is enough: Memo2 and Memo4 are shown without a question, and Memo5 is the first
  // text that may be changed.
  Dialogs.Answers = {IDALL};
  // Shown without a question; the next search goes on after it.
  form.Commands().Find().Find(true);
  EXPECT_EQ(form.SelectedObjects(), QList<TkboComponent*>({Memos[1]}));
  EXPECT_TRUE(Dialogs.Messages.empty());
  form.Commands().Find().FindNext();
  EXPECT_EQ(form.SelectedObjects(), QList<TkboComponent*>({Memos[3]}));
  EXPECT_TRUE(Dialogs.Messages.empty());
  form.Commands().Find().FindNext();
  EXPECT_EQ(Texts(), QStringList({"no match", "Total: [Total]", "nothing", "total and TOTAL", "Sum"}));
  EXPECT_EQ(Messages(), QStringList({"Replace this occurence of 'total'?"}));
  // Once All is chosen a protected text is passed over.
  Memos.last()->SetText(QStringLiteral("total"));
  // Memo4 may be changed again, while Memo2 stays protected.
  Memos[3]->SetInheritedFlag(false);
  Dialogs.Messages.clear();
  // No goes to the match in Memo3, which shows that the earlier All does not carry over to a new
  // Find. All then goes to Memo4 and takes Memo5 along.
  Dialogs.Answers = {IDNO, IDALL};
  Search = {"nothing", "x", false, false};
  form.Commands().Find().Find(true);
  Search = {"total", "Sum", false, false};
  form.Commands().Find().Find(true);  // Memo2: no question
  form.Commands().Find().FindNext();  // Memo4: All
  EXPECT_EQ(Texts(), QStringList({"no match", "Total: [Total]", "nothing", "Sum and Sum", "Sum"}));
}

TEST_F(DesignerFindTest, TheScriptIsSearchedFromTheCaretOrTheTop) {
  TkboDesignerForm& form = Open();
  ShowScript("begin\n  a := 1;\n  a := 2;\nend.");
  Memo().SetPos(1, 3);
  Search = {"a :=", "", false, false};
  form.Commands().Find().Find(false);
  EXPECT_TRUE(TopEnabled);
  EXPECT_EQ(Memo().GetPos(), QPoint(3, 3)) << "from the caret";
  EXPECT_EQ(Memo().SelLength(), 4);
  form.Commands().Find().FindNext();
  EXPECT_EQ(Messages(), QStringList({"Text 'a :=' not found"}));
  Search.FromTop = true;
  Dialogs.Messages.clear();
  form.Commands().Find().Find(false);
  EXPECT_EQ(Memo().GetPos(), QPoint(3, 2)) << "from the top";
  EXPECT_TRUE(Dialogs.Messages.empty());
}

// The search must resume behind the inserted "aa", or it would find its own replacement without
// end. The five matches, "a", "A" and three in "banana", become "aa" after a single question.
TEST_F(DesignerFindTest, ReplacingAllInTheScriptEndsWhenTheReplacementHoldsTheText) {
  TkboDesignerForm& form = Open();
  ShowScript("a; A\nbanana");
  Search = {"a", "aa", false, true};
  Dialogs.Answers = {IDALL};
  form.Commands().Find().Find(true);
  EXPECT_EQ(Memo().Text(), "aa; aa\nbaanaanaa");
  EXPECT_EQ(Messages(), QStringList({"Replace this occurence of 'a'?"}));
  EXPECT_TRUE(form.Modified());
  // The report's own script must have the change as well, not just the editor.
  EXPECT_EQ(Report->GetScriptText()->ToQStringList(), QStringList({"aa; aa", "baanaanaa"}));
}

// Undo keeps a script typed since the last change, and redo brings it back.
TEST_F(DesignerFindTest, AScriptTypedSinceTheLastChangeSurvivesUndoAndRedo) {
  TkboDesignerForm& form = Open();
  const QString opened = Memo().Text();
  Memos[0]->SetLeft(40);
  form.SetModified(true);
  TStringList typed;
  typed.SetText("begin\n  // typed\nend.");
  // The script is set after SetModified, so it belongs to no recorded change yet. Undo has to keep
  // it for the redo before it goes back.
  Memo().SetLines(typed);
  // The objects are made again from the snapshots: found by name.
  form.Commands().Edit().UndoCmdExecute();
  // One undo takes back both the move, to the 0 given in SetUp, and the typed script.
  EXPECT_DOUBLE_EQ(Report->FindObject(QStringLiteral("Memo1"))->Left(), 0);
  EXPECT_EQ(Memo().Text(), opened);
  form.Commands().Edit().RedoCmdExecute();
  EXPECT_DOUBLE_EQ(Report->FindObject(QStringLiteral("Memo1"))->Left(), 40);
  EXPECT_EQ(Memo().Text(), "begin\n  // typed\nend.");
}

}  // namespace
