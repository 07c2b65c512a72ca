/*
 * Drives the code memo's completion with synthetic keys and direct calls. The text before the
 * caret is reduced to a dotted name, a callback fills a list for that name, and the memo shows the
 * sorted entries in a list widget that exists while the completion is open. Accepting an entry
 * writes its name at the caret and closes the list. Without a callback nothing opens. The last
 * test draws single entries into an image to check their colours.
 */
#include <gtest/gtest.h>

#include <QListWidget>

#include "tests/designtools/code/syntax_memo_fixture.h"

using namespace syntax_memo_test;

namespace {

struct PrefixCase {
  QString Line;
  int Column;
  QString Expected;
};

class SyntaxMemoPrefixTest : public ::testing::TestWithParam<PrefixCase> {};

// The final dot is dropped and closed bracket groups are left out. In "Report.Pages[0]." the caret
// is at column 17, behind 16 characters, and "[0]" goes, leaving Report.Pages.
TEST_P(SyntaxMemoPrefixTest, PrefixBeforeTheCaret) {
  const PrefixCase& c = GetParam();
  auto memo = MakeMemo({c.Line});
  memo->SetPos(c.Column, 1);
  EXPECT_EQ(memo->GetCompletionPrefix(), c.Expected) << c.Line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Prefixes, SyntaxMemoPrefixTest,
    ::testing::Values(PrefixCase{QStringLiteral("Report.Pages[0]."), 17, QStringLiteral("Report.Pages")},
                      // Brackets inside quotes count for nothing, quotes inside others neither.
                      PrefixCase{QStringLiteral("Foo(Bar(')x', 2)."), 18, QStringLiteral("Bar")},
                      PrefixCase{QStringLiteral("s.Add(\"it's\")."), 15, QStringLiteral("s.Add")},
                      PrefixCase{QStringLiteral("Memo1.Lines[Items[2]]."), 23, QStringLiteral("Memo1.Lines")},
                      // An unmatched opening bracket ends the name.
                      PrefixCase{QStringLiteral("ShowMessage(Report."), 20, QStringLiteral("Report")},
                      PrefixCase{QString(), 1, QString()}));

class SyntaxMemoCompletionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The object slots carry small numbers cast to pointers. They point to no real objects and
    // must never be dereferenced.
    Memo->Model().OnCodeCompletion = [this](const QString& name, TStrings& list) {
      Asked = name;
      list.AddObject(QStringLiteral("Count: Integer"), reinterpret_cast<TObject*>(intptr_t(1)));
      list.AddObject(QStringLiteral("Add(Value: Variant)"), reinterpret_cast<TObject*>(intptr_t(3)));
    };
    // Column 6 is just behind the five characters of "List.".
    Memo->SetPos(6, 1);
  }
  std::unique_ptr<TkboSyntaxMemo> Memo = MakeMemo({QStringLiteral("List.")});
  QString Asked;
};

TEST_F(SyntaxMemoCompletionTest, CtrlSpaceListsSortedEntries) {
  // The key event carries a blank as its text, which the memo would insert if it took the event
  // for typing.
  Press(*Memo, {Qt::Key_Space, Qt::ControlModifier, QStringLiteral(" ")});
  QListWidget* list = Memo->CompletionList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Asked, QStringLiteral("List"));
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("Add(Value: Variant)"));
  EXPECT_EQ(list->currentRow(), 0);
  // Ctrl+Space typed no blank.
  EXPECT_EQ(LinesOf(*Memo), QStringList{QStringLiteral("List.")});
}

TEST_F(SyntaxMemoCompletionTest, AcceptingACallPutsTheCaretBetweenItsParentheses) {
  Memo->ShowCompletion();
  // Sorting has put Add on top, so Return takes it. Its parameters are cut off and replaced by
  // "()", and column 10 lies between the two.
  synthetic_input::KeyClick(Memo->CompletionList(), Qt::Key_Return);
  EXPECT_EQ(LinesOf(*Memo), QStringList{QStringLiteral("List.Add()")});
  EXPECT_EQ(Memo->GetPos(), QPoint(10, 1));
  EXPECT_EQ(Memo->CompletionList(), nullptr);
}

TEST_F(SyntaxMemoCompletionTest, AcceptingAPropertyInsertsItsName) {
  Memo->ShowCompletion();
  // Row 1 is Count; the type after the colon is not inserted.
  Memo->CompletionList()->setCurrentRow(1);
  Memo->AcceptCompletion();
  EXPECT_EQ(LinesOf(*Memo), QStringList{QStringLiteral("List.Count")});
  EXPECT_EQ(Memo->GetPos(), QPoint(11, 1));
}

TEST_F(SyntaxMemoCompletionTest, EscapeClosesWithoutInserting) {
  Memo->ShowCompletion();
  synthetic_input::KeyClick(Memo->CompletionList(), Qt::Key_Escape);
  EXPECT_EQ(Memo->CompletionList(), nullptr);
  EXPECT_EQ(LinesOf(*Memo), QStringList{QStringLiteral("List.")});
}

TEST(SyntaxMemoCompletionNoHandlerTest, CtrlSpaceDoesNothing) {
  auto memo = MakeMemo({QStringLiteral("List.")});
  Press(*memo, {Qt::Key_Space, Qt::ControlModifier, QStringLiteral(" ")});
  EXPECT_EQ(memo->CompletionList(), nullptr);
  EXPECT_EQ(LinesOf(*memo), QStringList{QStringLiteral("List.")});
}

// The kind word in its colour at the left, the name in bold black after it.
TEST(SyntaxMemoCompletionDrawTest, KindWordAndName) {
  auto memo = MakeMemo({QString()});
  struct Case {
    QString Text;
    int Kind;
    QRgb KindColour;
  };
  for (const Case& c : {Case{QStringLiteral("Count: Integer"), 1, qRgb(0, 0, 255)},
                        Case{QStringLiteral("Add(Value: Variant)"), 2, qRgb(255, 0, 255)},
                        Case{QStringLiteral("Create: Constructor"), 0, qRgb(255, 0, 255)}}) {
    QImage image(300, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    memo->DrawCompletionItem(&canvas, QRect(0, 0, 300, 16), c.Text, c.Kind, false);
    // The drawing is ended before the image's pixels are read.
    canvas.ReleaseHandle();
    // Names start at the same x for all three kinds, behind room for the word "constructor" and a
    // margin of 6.
    const int nameX = 6 + canvas.TextWidth(QStringLiteral("constructor"));
    bool kindInk = false, nameInk = false;
    for (int y = 0; y < 16; ++y) {
      // One pixel of exactly the expected colour is enough, so smoothed letter edges do no harm.
      // The scan stops 4 pixels short of the name.
      for (int x = 0; x < nameX - 4; ++x) kindInk |= image.pixel(x, y) == c.KindColour;
      for (int x = nameX; x < nameX + 20; ++x) nameInk |= image.pixel(x, y) == qRgb(0, 0, 0);
    }
    EXPECT_TRUE(kindInk) << c.Text.toStdString();
    EXPECT_TRUE(nameInk) << c.Text.toStdString();
  }
}

}  // namespace
