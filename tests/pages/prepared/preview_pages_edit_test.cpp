// Changes to written pages: objects moved to the next page, bands placed by
// the last bottom and by what is already printed, a first pass dropped, and
// the editing operations of the preview.
#include <gtest/gtest.h>

#include "model/report/kboDataBand.h"
#include "tests/exception_message.h"
#include "tests/pages/prepared/preview_pages_fixture.h"

namespace {

// ---- Cut and paste

TEST_F(PreviewPagesTest, CutObjectsMoveToTheNextPageShifted) {
  // Set before the run starts, so that 50 belongs to the source object and need not be written
  // with the item.
  memo2->SetTop(50);
  StartRun();
  pages->AddPage(page);
  pages->AddObject(header);
  // The same band is written a second time, lower down. This copy becomes the first item cut, and
  // its place is what the shift is measured from.
  header->SetTop(40);
  pages->AddObject(header);
  memo1->SetBounds(30, 50, 100, 20);
  pages->AddObject(memo1);
  pages->AddObject(memo2);  // as its source: neither "l" nor "t" written
  EXPECT_EQ(pages->GetCurPosition(), 4);
  // Cutting starts at position 1: the second header and both memos go, the first header stays, and
  // the position falls back from 4 to 1.
  pages->CutObjects(1);
  EXPECT_EQ(pages->GetCurPosition(), 1);
  pages->AddPage(page);
  // The second header was at (0, 40), so everything moves by (+10, -35): Memo1 from (30, 50) to
  // (40, 15), Memo2 from (200, 50) to (210, 15).
  pages->PasteObjects(10, 5);
  // Find() gives -1 for a name that is not there: pasting removes the holding item itself, not
  // just its contents.
  EXPECT_EQ(pages->XMLDoc()->Root()->Find("cutted"), -1);
  ASSERT_EQ(ItemNames(PageItem(1)), QStringList({"b1", "m1", "m2"}));
  std::vector<std::pair<QByteArray, QByteArray>> placed;
  for (int i = 0; i < 3; ++i)
    placed.emplace_back(PageItem(1)->Items(i)->Prop("l"), PageItem(1)->Items(i)->Prop("t"));
  // The first item goes to (10, 5); the others keep their distance to it,
  // an absent bound counting as its source object's.
  EXPECT_EQ(placed,
            (std::vector<std::pair<QByteArray, QByteArray>>{{"10", "5"}, {"40", "15"}, {"210", "15"}}));
  EXPECT_EQ(ItemNames(PageItem(0)), QStringList({"b1"}));
}

TEST_F(PreviewPagesTest, PastingNothingDropsTheCutItem) {
  StartRun();
  pages->AddPage(page);
  pages->AddObject(memo1);
  // Position 5 lies past the single object written, so the cut takes nothing and the page keeps
  // its memo.
  pages->CutObjects(5);
  pages->PasteObjects(1, 1);
  EXPECT_EQ(pages->XMLDoc()->Root()->Find("cutted"), -1);
  EXPECT_EQ(pages->GetCurPosition(), 1);
  pages->PasteObjects(1, 1);  // nothing was cut
  EXPECT_EQ(pages->GetCurPosition(), 1);
}

// ---- Placing bands

class BandPlacing : public PreviewPagesTest {
 protected:
  // The bottoms the tests count with: header 40, title 50, Data1 70, Data2 85 in the column at
  // 300, footer 1020 and overlay 2000. The bands exist before StartRun(), and the page is left
  // open, since the tests ask about the current page.
  void SetUp() override {
    PreviewPagesTest::SetUp();
    title = Place<TkboReportTitle>("Title1", 0, 40, 10);
    data1 = Place<TkboMasterData>("Data1", 0, 50, 20);
    data2 = Place<TkboMasterData>("Data2", 300, 50, 35);
    footer = Place<TkboPageFooter>("Footer1", 0, 1000, 20);
    overlay = Place<TkboOverlay>("Overlay1", 0, 0, 2000);
    // Never written to the page: it shows whether a footer counts as printed because another of
    // its kind was.
    otherFooter = Place<TkboPageFooter>("Footer2", 0, 1000, 20);
    StartRun();
    pages->AddPage(page);
    header->SetHeight(40);
    for (TkboBand* band : {header, title, data1, data2, footer, overlay}) pages->AddObject(band);
    memo1->SetTop(900);
    pages->AddObject(memo1);  // not a band: never counts
  }
  template <class T>
  T* Place(const char* name, double left, double top, double height) {
    // Owned by the page like a designed band; the width of 100 plays no part in the results.
    T* band = Make<T>(page, QString::fromUtf8(name));
    band->SetBounds(left, top, 100, height);
    return band;
  }
  TkboBand *title, *data1, *data2, *footer, *overlay, *otherFooter;
};

TEST_F(BandPlacing, LastYIsTheLowestBandBottomInTheColumn) {
  struct Case {
    double Column;
    double LastY;
  };
  // A column of exactly 0 means no particular column, so Data2's 85 counts. 0.0004 is a column,
  // matched by Data1 at 0, hence 70. 150 matches neither data band, which leaves the title's 50.
  for (const Case& c : std::vector<Case>{
           {0, 85},         // every band but footers and overlays
           {300, 85},       // the column's band, with headers and titles
           {300.0009, 85},  // columns match within a thousandth
           {0.0004, 70},
           {150, 50},  // headers and titles are in every column
       }) {
    SCOPED_TRACE(c.Column);
    EXPECT_DOUBLE_EQ(pages->GetLastY(c.Column), c.LastY);
  }
  // The question is about the current page: a new one has no bands yet and starts at 0.
  pages->AddPage(page);
  EXPECT_EQ(pages->GetLastY(0), 0);
}

TEST_F(BandPlacing, BandsExistByTheirTemplateAndFootersByTheirKind) {
  struct Case {
    TkboBand* Band;
    bool Exists;
  };
  // No column footer was written, and the page footer on the page does not stand in for one: the
  // kinds are told apart.
  auto* columnFooter = Make<TkboColumnFooter>(page, QStringLiteral("ColumnFooter1"));
  // Two other master data bands are on the page, but for a band that is no footer its own template
  // has to be there.
  auto* unprinted = Make<TkboMasterData>(page, QStringLiteral("Data3"));
  for (const Case& c : std::vector<Case>{
           {header, true}, {data2, true}, {otherFooter, true}, {unprinted, false}, {columnFooter, false}}) {
    SCOPED_TRACE(c.Band->Name().toStdString());
    EXPECT_EQ(pages->BandExists(c.Band), c.Exists);
  }
}

// ---- Dropping a first pass

TEST_F(PreviewPagesTest, APassThatStartedWithoutPagesDropsEverythingButAnchorsAndNumbers) {
  StartRun();
  Outline()->LevelRoot();
  AddHeaderPage();
  // Adding an entry also steps into it, so the current level lies below the root when the pass is
  // dropped.
  Outline()->AddItem(QStringLiteral("Deep"), 1);
  pages->AddAnchor(QStringLiteral("A"));
  AddHeaderPage();
  // Leaves objects cut but not pasted; they belong to the dropped pass and must not turn up on a
  // later page.
  pages->CutObjects(0);
  pages->ClearFirstPassPages();
  EXPECT_EQ(pages->Count(), 0);
  EXPECT_EQ(pages->CurPage(), -1);
  EXPECT_EQ(pages->AllocatedSize(), 0);
  EXPECT_EQ(RootChild("outline")->Count(), 0);
  // The holding item stays in the document, emptied, unlike after PasteObjects(), which removes
  // it.
  EXPECT_EQ(RootChild("cutted")->Count(), 0);
  // One anchor and two logical page numbers outlive the pages they were written for.
  EXPECT_EQ(RootChild("anchors")->Count(), 1);
  EXPECT_EQ(RootChild("logicalpagenumbers")->Count(), 2);
  // The current level went with its entry: the outline is at its root again.
  EXPECT_EQ(Outline()->CurItem(), RootChild("outline"));
  // Had the current level still pointed at the dropped entry, this item would not have reached the
  // root.
  Outline()->AddItem(QStringLiteral("Again"), 2);
  EXPECT_EQ(RootChild("outline")->Count(), 1);
}

TEST_F(PreviewPagesTest, APassThatStartedOnAPageDropsOnlyWhatItAdded) {
  StartRun();
  Outline()->LevelRoot();
  AddHeaderPage();
  Outline()->AddItem(QStringLiteral("Kept"), 1);
  // Back to the root, so that the next entry becomes a neighbour of Kept and not its child.
  Outline()->LevelUp();
  // Marks what is there as not belonging to the pass: page index 0 is current, one object is on it
  // and one entry is in the outline. The object and outline marks are therefore 1, the first
  // places the pass can fill.
  pages->BeginPass();
  EXPECT_EQ(
      std::vector<int>({pages->FirstPageIndex(), pages->FirstObjectIndex(), pages->FirstOutlineIndex()}),
      std::vector<int>({0, 1, 1}));
  // Goes to the page that was already open, at object index 1. Dropping the pass has to cut this
  // page back as well as delete the one added later.
  pages->AddObject(memo1);
  Outline()->AddItem(QStringLiteral("Dropped"), 2);
  AddHeaderPage();
  Outline()->AddItem(QStringLiteral("Deeper"), 3);
  pages->ClearFirstPassPages();
  EXPECT_EQ(pages->Count(), 1);
  EXPECT_EQ(pages->CurPage(), 0);
  EXPECT_EQ(ItemNames(PageItem(0)), QStringList({"b1"}));
  EXPECT_EQ(RootChild("outline")->Count(), 1);
  EXPECT_EQ(Outline()->CurItem(), RootChild("outline"));
}

// ---- Editing

TEST_F(PreviewPagesTest, EmptyPagesAreInsertedAndPagesDeletedAtValidIndexes) {
  auto* page2 = Make<TkboReportPage>(report, QStringLiteral("Page2"));
  StartRun();
  // Registered second, so its pages carry the name page1; the fixture's page is page0.
  pages->AddSourcePage(page2);
  pages->AddPage(page);
  pages->AddPage(page2);
  struct Case {
    const char* Name;
    std::function<void()> Edit;
    QStringList Pages;
  };
  // The cases share one set of pages and each goes on from what the one before left, so their
  // order matters. An index equal to the count is out of range: 3 for three pages when inserting,
  // 2 for two when deleting. Bad indexes change nothing.
  for (const Case& c : std::vector<Case>{
           {"empty page before the second", [&] { pages->AddEmptyPage(1); }, {"page0", "page1", "page1"}},
           {"empty page at a bad index", [&] { pages->AddEmptyPage(3); }, {"page0", "page1", "page1"}},
           {"empty page before -1", [&] { pages->AddEmptyPage(-1); }, {"page0", "page1", "page1"}},
           {"delete the first", [&] { pages->DeletePage(0); }, {"page1", "page1"}},
           {"delete a bad index", [&] { pages->DeletePage(2); }, {"page1", "page1"}},
           {"delete the last but one", [&] { pages->DeletePage(1); }, {"page1"}},
           {"the last page stays", [&] { pages->DeletePage(0); }, {"page1"}},
       }) {
    SCOPED_TRACE(c.Name);
    c.Edit();
    EXPECT_EQ(ItemNames(pages->PagesItem()), c.Pages);
  }
  // The page that is left still builds from the second template.
  EXPECT_EQ(pages->GetPage(0)->Name(), QStringLiteral("Page2"));
}

TEST_F(PreviewPagesTest, AModifiedPageIsKeptWhole) {
  StartRun();
  AddHeaderPage();
  AddHeaderPage();
  AddHeaderPage();
  pages->Finish();
  const TkboPageHandle before = pages->GetPage(2);
  // The edit is made on the built page alone; what was written changes when ModifyPage() stores
  // it.
  kbo::As<TkboMemoView>(before->FindObject(QStringLiteral("Memo2")))->SetText(QStringLiteral("Edited"));
  pages->ModifyPage(2, before.get());
  // A page written in the run bears its template's name, such as page0. A modified one carries its
  // whole content and is named by its class.
  EXPECT_EQ(PageItem(2)->Name(), QByteArray("TkboReportPage"));
  EXPECT_FALSE(PageItem(2)->Unloadable());
  const TkboPageHandle after = pages->GetPage(2);
  // The old page is still held here, so a different address proves that the page was built anew
  // from what was stored.
  EXPECT_NE(after, before);
  EXPECT_EQ(Texts(after.get()), Texts(before.get()));
  EXPECT_EQ(pages->GetPageSize(2), pages->GetPageSize(0));
  // Indexes count from 0 but the message counts from 1: index 3 is page 4.
  EXPECT_EQ(MessageOf<EkboPreviewPagesError>([&] { pages->ModifyPage(3, before.get()); }),
            "There is no page 4 to modify");
}

// A second report with two pages, two anchors and a nested outline.
class AddingReports : public PreviewPagesTest {
 protected:
  void SetUp() override {
    PreviewPagesTest::SetUp();
    // Created without an owner, so the fixture frees it in its destructor.
    other = kbo::Create<TTestReport>(nullptr);
    auto* otherPage = Make<TkboReportPage>(other, QStringLiteral("Other1"));
    auto* band = Make<TkboMasterData>(otherPage, QStringLiteral("Data1"));
    band->SetBounds(0, 0, 100, 30);
    Make<TkboMemoView>(band, QStringLiteral("Text1"))->SetText(QStringLiteral("Other"));
    otherPages = kbo::As<TkboPreviewPages>(other->PreviewPages());
    otherPages->Clear();
    otherPages->AddSourcePage(otherPage);
    otherPages->BeginPass();
    otherPages->Outline()->LevelRoot();
    for (int i = 0; i < 2; ++i) {
      otherPages->AddPage(otherPage);
      // The second page has its band at 20 with a height of 30; its bottom, 50, is what the
      // appending test finds as the last position.
      band->SetTop(20 * i);
      otherPages->AddObject(band);
      otherPages->AddAnchor(QStringLiteral("Anchor%1").arg(i));
      // There is no step back up after an entry, so Entry1 ends up inside Entry0.
      otherPages->Outline()->AddItem(QStringLiteral("Entry%1").arg(i), 5 + i);
    }
    otherPages->Finish();
  }
  ~AddingReports() override { TObject::Free(other); }
  TTestReport* other = nullptr;
  TkboPreviewPages* otherPages = nullptr;
};

TEST_F(AddingReports, AnotherReportsPagesAnchorsAndOutlineAreAppended) {
  StartRun();
  AddHeaderPage();
  pages->AddAnchor(QStringLiteral("Own"));
  pages->Finish();
  pages->AddFrom(other);
  // Appended pages come in whole, named by their class, because their templates belong to the
  // other report.
  ASSERT_EQ(ItemNames(pages->PagesItem()), QStringList({"page0", "TkboReportPage", "TkboReportPage"}));
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(Texts(pages->GetPage(i + 1).get()), Texts(otherPages->GetPage(i).get()));
  // Anchor pages count from 1: one page of its own plus the second appended one makes 3. The name
  // is found regardless of case.
  EXPECT_EQ(pages->GetAnchorPage(QStringLiteral("anchor1")), 3);
  EXPECT_EQ(pages->GetAnchorPage(QStringLiteral("Own")), 1);
  // Entry1 was added under Entry0, and stays there.
  Outline()->LevelRoot();
  QString text;
  int entryPage = -1, top = -1;
  ASSERT_EQ(Outline()->Count(), 1);
  Outline()->GetItem(0, text, entryPage, top);
  // Outline pages count from 0, so Entry0 moves from page 0 to 1 behind the one page already
  // there; its top stays 5.
  EXPECT_EQ(std::tuple(text, entryPage, top), std::tuple(QStringLiteral("Entry0"), 1, 5));
  // Steps into Entry0, where index 0 is Entry1.
  Outline()->LevelDown(0);
  Outline()->GetItem(0, text, entryPage, top);
  EXPECT_EQ(std::tuple(text, entryPage, top), std::tuple(QStringLiteral("Entry1"), 2, 6));
  // The last page's bottom is where the next report goes on.
  EXPECT_EQ(pages->LastY(), 50);
  EXPECT_EQ(otherPages->CurPage(), -1);
  pages->AddPage(page);
  // The new page has no bands, which would give 0 by itself; the bottom carried over from the
  // appended report counts instead.
  EXPECT_EQ(pages->GetLastY(0), 50);
  // A report cannot be appended to itself.
  EXPECT_THROW(pages->AddFrom(report), EkboPreviewPagesError);
}

}  // namespace
