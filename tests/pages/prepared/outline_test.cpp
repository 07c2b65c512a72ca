// The outline: entries under the document's "outline" element, the moves
// between levels, shifting an entry to the next page, and what happens
// without a current level or with broken numbers from a file.
#include <gtest/gtest.h>

#include "model/xml/kboXML.h"
#include "pages/prepared/kboOutline.h"
#include "tests/model/test_doubles.h"

namespace {

// Each test starts with a new document, a new page double and an outline bound to both but without
// a current level, so nearly every test calls LevelRoot before it adds entries.
class OutlineTest : public testing::Test {
 protected:
  OutlineTest() { outline->SetDocument(&document); }

  struct Entry {
    QString Text;
    int Page, Top;
    bool operator==(const Entry&) const = default;
  };
  // The entries of the current level.
  std::vector<Entry> Entries() {
    std::vector<Entry> entries;
    for (int i = 0; i < outline->Count(); ++i) {
      // Page and top start at -1, which no test stores, so an entry whose numbers cannot be read
      // is not taken for page 0 at top 0.
      Entry e{QString(), -1, -1};
      outline->GetItem(i, e.Text, e.Page, e.Top);
      entries.push_back(e);
    }
    return entries;
  }
  // Adds a flat entry on Page.
  void Add(const QString& text, int page, int top) {
    // AddItem takes its page from the current page of the prepared pages, so that page is set
    // first.
    pages->SetCurPage(page);
    outline->AddItem(text, top);
    // AddItem makes the new entry the current level. Without this step up, the next entry would
    // land below this one instead of beside it.
    outline->LevelUp();
  }

  // The order matters: the outline points to the document and the pages, so it is declared last
  // and destroyed first.
  TkboXMLDocument document;
  kbo::Owned<TTestPreviewPages> pages = kbo::MakeOwned<TTestPreviewPages>(nullptr);
  kbo::Owned<TkboOutline> outline = kbo::MakeOwned<TkboOutline>(pages.get());
};

TEST_F(OutlineTest, FlatEntriesTakeTheCurrentPage) {
  EXPECT_EQ(outline->Count(), 0);
  outline->LevelRoot();
  Add(QStringLiteral("A"), 0, 10);
  Add(QStringLiteral("B <&\" é"), 3, 20);
  EXPECT_EQ(Entries(),
            (std::vector<Entry>{{QStringLiteral("A"), 0, 10}, {QStringLiteral("B <&\" é"), 3, 20}}));
  // The escaped text reads back unchanged through the saved attribute text.
  EXPECT_EQ(document.Root()->FindItem("outline")->Items(1)->Text(),
            QByteArray("text=\"B &#60;&#38;&#34; é\" page=\"3\" top=\"20\""));
}

TEST_F(OutlineTest, LevelsNestAndStopAtTheRoot) {
  outline->LevelRoot();
  outline->AddItem(QStringLiteral("Group"), 5);
  outline->AddItem(QStringLiteral("Sub"), 6);
  // The level is now Sub itself, which has no entries yet.
  EXPECT_EQ(outline->Count(), 0);
  outline->LevelUp();
  EXPECT_EQ(Entries(), (std::vector<Entry>{{QStringLiteral("Sub"), 0, 6}}));
  // The first of these calls goes from Group to the root level; the other two must stay there.
  outline->LevelUp();
  outline->LevelUp();
  outline->LevelUp();
  EXPECT_EQ(outline->CurItem(), document.Root()->FindItem("outline"));
  EXPECT_EQ(Entries(), (std::vector<Entry>{{QStringLiteral("Group"), 0, 5}}));
  outline->LevelDown(0);
  EXPECT_EQ(outline->LastItem()->Prop("text"), QByteArray("Sub"));
  // This enters Sub. An empty level has no last item and answers null, while having no level at
  // all raises an error.
  outline->LevelDown(0);
  EXPECT_EQ(outline->LastItem(), nullptr);
}

TEST_F(OutlineTest, ShiftItemsMovesOnlyTheNextEntryAndItsSubEntries) {
  outline->LevelRoot();
  Add(QStringLiteral("A"), 0, 10);
  // AddItem is called directly, without the step up that Add makes, so B1 goes below B; the
  // LevelUp afterwards returns to the root level.
  outline->AddItem(QStringLiteral("B"), 40);
  Add(QStringLiteral("B1"), 0, 50);
  outline->LevelUp();
  Add(QStringLiteral("C"), 0, 90);
  TkboXMLItem* root = outline->CurItem();

  outline->ShiftItems(root->Items(2), 0);  // the last entry: nothing follows
  outline->ShiftItems(nullptr, 0);
  pages->SetCurPage(1);  // where the block was pasted
  // The argument is the entry before the one to move. B takes page 1 and top 5, and B1 keeps its
  // distance to B: 50 - 40 + 5 = 15.
  outline->ShiftItems(root->Items(0), 5);
  EXPECT_EQ(Entries(),
            (std::vector<Entry>{
                {QStringLiteral("A"), 0, 10}, {QStringLiteral("B"), 1, 5}, {QStringLiteral("C"), 0, 90}}));
  outline->LevelDown(1);
  EXPECT_EQ(Entries(), (std::vector<Entry>{{QStringLiteral("B1"), 1, 15}}));
}

TEST_F(OutlineTest, AnEntryMovedToTheNextColumnStaysOnItsPage) {
  outline->LevelRoot();
  Add(QStringLiteral("A"), 2, 10);
  outline->AddItem(QStringLiteral("B"), 700);
  Add(QStringLiteral("B1"), 2, 720);
  outline->LevelUp();
  TkboXMLItem* root = outline->CurItem();
  // The current page is still 2, so only the tops change: B goes from 700 to 30, and B1 to 720 -
  // 700 + 30 = 50.
  outline->ShiftItems(root->Items(0), 30);
  EXPECT_EQ(Entries(), (std::vector<Entry>{{QStringLiteral("A"), 2, 10}, {QStringLiteral("B"), 2, 30}}));
  outline->LevelDown(1);
  EXPECT_EQ(Entries(), (std::vector<Entry>{{QStringLiteral("B1"), 2, 50}}));
}

TEST_F(OutlineTest, BadNumbersCountAsMissing) {
  outline->LevelRoot();
  TkboXMLItem* item = outline->CurItem()->Add("item");
  item->SetText("text=\"X\" page=\"two\" top=\"\"");
  EXPECT_EQ(Entries(), (std::vector<Entry>{{QStringLiteral("X"), -1, -1}}));
  outline->ShiftItems(nullptr, 0);
  Add(QStringLiteral("Y"), 0, 0);
  pages->SetCurPage(1);
  // The unreadable numbers of X do not matter here, since X only marks the place; Y after it is
  // the entry that moves.
  outline->ShiftItems(outline->CurItem()->Items(0), 7);
  EXPECT_EQ(Entries()[1], (Entry{QStringLiteral("Y"), 1, 7}));
}

TEST_F(OutlineTest, NoLevelIsAClearError) {
  EXPECT_THROW(outline->AddItem(QStringLiteral("A"), 0), EkboOutlineError);
  EXPECT_THROW(outline->LevelDown(0), EkboOutlineError);
  EXPECT_THROW(outline->LastItem(), EkboOutlineError);
  QString text;
  int page = 0, top = 0;
  EXPECT_THROW(outline->GetItem(0, text, page, top), EkboOutlineError);
  outline->LevelUp();  // harmless
  outline->LevelRoot();
  // With a level set but no entries in it, a bad index is an error of the list, not of the
  // outline.
  EXPECT_THROW(outline->LevelDown(0), EListError);
  EXPECT_THROW(outline->GetItem(-1, text, page, top), EListError);
}

TEST_F(OutlineTest, ClearingTheDocumentNeedsAResetLevel) {
  outline->LevelRoot();
  outline->AddItem(QStringLiteral("A"), 0);
  document.Clear();
  // The current level was an item of the contents just cleared, so it has to be reset before the
  // outline is used again.
  outline->ResetLevel();
  EXPECT_EQ(outline->Count(), 0);
  EXPECT_THROW(outline->AddItem(QStringLiteral("B"), 0), EkboOutlineError);
  outline->LevelRoot();
  EXPECT_EQ(outline->Count(), 0);
}

}  // namespace
