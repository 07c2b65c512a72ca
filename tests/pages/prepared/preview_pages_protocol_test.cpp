// The engine's writing protocol of the prepared pages store: source pages
// and their short names, pages, objects in both passes, logical page
// numbers, anchors, column states and page dimensions.
#include <gtest/gtest.h>

#include "model/objects/kboGradient.h"
#include "model/objects/kboShapeView.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "pages/prepared/kboDictionary.h"
#include "pages/prepared/kboOutline.h"
#include "platform/graphics/kboUnits.h"
#include "tests/pages/prepared/preview_pages_fixture.h"

namespace {

// ---- Source pages

TEST_F(PreviewPagesTest, SourcePagesLinkEachObjectToItsCopyUnderAShortName) {
  auto* shape = Make<TkboShapeView>(header, QStringLiteral("Shape1"));
  auto* hidden = Make<TkboMemoView>(header, QStringLiteral("Hidden1"));
  // The style goes before StartRun because the copies are made when a template is added as a
  // source page. Taken off later, it only keeps the object out of the pages written from then on.
  hidden->SetComponentStyle(hidden->ComponentStyle() - TkboComponentStyle{csPreviewVisible});
  Make<TkboMemoView>(hidden, QStringLiteral("InHidden1"));
  StartRun();
  // StartRun has already added this template as source page 0. Adding it again makes a second set
  // of copies, which lets the test tell names that are kept from names that are new.
  pages->AddSourcePage(page);

  struct Case {
    TkboComponent* Template;
    QString Key, SourceName;
  };
  // A key is a letter for the kind of object and a counter that runs on through the store: the
  // header band gets b1, the memos m1 and m2, the shape s1. The source name joins the source
  // page's number to the object's own name.
  for (const Case& c : std::vector<Case>{{header, "b1", "Page0.Header1"},
                                         {memo1, "m1", "Page0.Memo1"},
                                         {memo2, "m2", "Page0.Memo2"},
                                         {shape, "s1", "Page0.Shape1"}}) {
    SCOPED_TRACE(c.Key.toStdString());
    // The second source page took the template's links over.
    TkboComponent* copy = c.Template->Counterpart();
    // A missing link ends the test here, since the lines below follow the pointer.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Counterpart(), c.Template);
    EXPECT_EQ(copy->Page(), pages->SourcePages()[1].get());
    EXPECT_EQ(c.Template->DictionaryKey(), copy->DictionaryKey());
    // Page items are named by key, so the key must lead to the copy, the side a stored difference
    // is measured against, and not to the template.
    EXPECT_EQ(pages->Dictionary()->GetObject(copy->DictionaryKey()), copy);
    // The first source page's names stay; the second one's count on.
    EXPECT_EQ(pages->Dictionary()->GetSourceName(c.Key), c.SourceName);
  }
  // The first source page used m1 and m2 for the two memos, so the second copy of memo1 gets the
  // next free number, 3.
  EXPECT_EQ(memo1->DictionaryKey(), QStringLiteral("m3"));
  EXPECT_EQ(pages->Dictionary()->GetSourceName(QStringLiteral("m3")), QStringLiteral("Page1.Memo1"));
  EXPECT_EQ(pages->SourcePages()[1]->Counterpart(), page);
  // An object that is not shown in previews is not copied, nor its children.
  EXPECT_EQ(hidden->Counterpart(), nullptr);
  EXPECT_EQ(pages->SourcePages()[1]->FindObject(QStringLiteral("InHidden1")), nullptr);
}

TEST_F(PreviewPagesTest, StoredTextsAreTheOneLineFormOrTheClassName) {
  auto* shape = Make<TkboShapeView>(header, QStringLiteral("Shape1"));
  auto* box = Make<TkboGradientView>(header, QStringLiteral("Gradient1"));
  StartRun();
  TkboXMLSerializer serializer(nullptr);
  // Objects whose page items carry all attributes keep their class name only.
  EXPECT_EQ(box->Counterpart()->StoredText(), QByteArray("TkboGradientView"));
  // The expected text comes from a serializer of the test's own and is taken from the copy, so the
  // check does not depend on a fixed list of attributes.
  EXPECT_EQ(shape->Counterpart()->StoredText(), serializer.WriteComponentStr(shape->Counterpart()));
  EXPECT_EQ(memo1->Counterpart()->StoredText(), serializer.WriteComponentStr(memo1->Counterpart()));
  // Guards the comparison above: two empty texts would be equal as well.
  EXPECT_TRUE(memo1->Counterpart()->StoredText().contains("One"));
}

TEST_F(PreviewPagesTest, CopiedMemosLoseTheirDataBinding) {
  // Set before StartRun, so the copy is made from a memo that is bound; otherwise the empty field
  // below would prove nothing.
  memo1->SetDataField(QStringLiteral("Field"));
  StartRun();
  auto* copy = kbo::As<TkboMemoView>(memo1->Counterpart());
  EXPECT_TRUE(copy->DataField().isEmpty());
  EXPECT_EQ(copy->DataSet(), nullptr);
  EXPECT_EQ(memo1->DataField(), QStringLiteral("Field"));
}

TEST_F(PreviewPagesTest, ObjectsMadeAtRunTimeJoinTheLastSourcePage) {
  StartRun();
  // Made after StartRun and not on the template page, so it has no copy until AddToSourcePage
  // gives it one.
  auto* made = kbo::Create<TkboMemoView>(report);
  pages->AddToSourcePage(made);
  TkboComponent* copy = made->Counterpart();
  ASSERT_NE(copy, nullptr);
  // The copy hangs directly on the source page, not in a band, because the object has no place on
  // the template.
  EXPECT_EQ(copy->Parent(), pages->SourcePages().back().get());
  // The link goes one way here, unlike that of copies made with a source page. The copy therefore
  // keeps no pointer to the object, which is freed below while the store lives on.
  EXPECT_EQ(copy->Counterpart(), nullptr);
  EXPECT_EQ(made->DictionaryKey(), QStringLiteral("m3"));
  EXPECT_EQ(copy->DictionaryKey(), QStringLiteral("m3"));
  EXPECT_FALSE(copy->Name().isEmpty());
  TObject::Free(made);
  pages->Clear();
  // Clear leaves no source page to join, and that raises an error instead of starting one.
  EXPECT_THROW(pages->AddToSourcePage(memo1), EkboPreviewPagesError);
}

// ---- Pages

TEST_F(PreviewPagesTest, AddPageAddsMovesOrAppends) {
  // A second template, so that the item names can show which source page each prepared page
  // belongs to.
  auto* page2 = Make<TkboReportPage>(report, QStringLiteral("Page2"));
  StartRun();
  pages->AddSourcePage(page2);
  pages->AddPage(page);
  pages->AddPage(page2);
  // A page without a template is still stored; its item carries -1 as the number of its source
  // page.
  pages->AddPage(nullptr);
  EXPECT_EQ(ItemNames(pages->PagesItem()), QStringList({"page0", "page1", "page-1"}));
  // CurPage counts from 0 and follows the page added last: three pages, so 2.
  EXPECT_EQ(pages->CurPage(), 2);

  struct Case {
    const char* Name;
    TkboAddPageAction Action;
    int CurPageBefore, CurPageAfter, Count;
  };
  // The cases build on each other and need this order. Starting from three pages, writing over
  // from page 0 moves to 1, and from 1 to 2, with the count still 3. Adding from page 0 appends
  // page 3, making four. Writing over from 3, the last page, finds none to move to and appends
  // page 4, making five.
  for (const Case& c : std::vector<Case>{
           // A second pass writes over the pages of the first.
           {"write over", apWriteOver, 0, 1, 3},
           {"write over the last", apWriteOver, 1, 2, 3},
           // Adding always appends, and resets the action.
           {"add", apAdd, 0, 3, 4},
           {"add at the end", apWriteOver, 3, 4, 5},
       }) {
    SCOPED_TRACE(c.Name);
    pages->SetCurPage(c.CurPageBefore);
    pages->SetAddPageAction(c.Action);
    pages->AddPage(page);
    EXPECT_EQ(pages->CurPage(), c.CurPageAfter);
    EXPECT_EQ(pages->Count(), c.Count);
    // The add action holds for one page only. The next AddPage writes over again unless the action
    // is set anew.
    EXPECT_EQ(pages->AddPageAction(), apWriteOver);
  }
  // Moving onto an existing page counts no logical page.
  EXPECT_EQ(RootChild("logicalpagenumbers")->Count(), 5);
  // Pages from the third on may go to the file cache.
  std::vector<bool> unloadable;
  for (int i = 0; i < pages->Count(); ++i) unloadable.push_back(PageItem(i)->Unloadable());
  EXPECT_EQ(unloadable, std::vector<bool>({false, false, true, true, true}));
}

// ---- Objects

TEST_F(PreviewPagesTest, ObjectsAreStoredAsDifferencesFromTheirSource) {
  auto* box = Make<TkboGradientView>(header, QStringLiteral("Gradient1"));
  StartRun();
  // Changed after StartRun, so the source copies keep the old values and the changes show up as
  // differences.
  memo1->SetText(QStringLiteral("Changed"));
  memo1->SetLeft(15);
  box->SetTop(9);
  struct Case {
    const char* Name;
    bool FinalPass;
    QByteArray Memo, Box;
  };
  for (const Case& c : std::vector<Case>{
           // The first pass writes only the base difference, whatever the class.
           {"first pass", false, " l=\"15\"", " t=\"9\""},
           // The final pass: the object's own difference, or all attributes
           // of objects that carry them.
           {"final pass", true, memo1->Diff(memo1->Counterpart()), box->AllDiff(box->Counterpart())},
       }) {
    SCOPED_TRACE(c.Name);
    engine->SetFinalPass(c.FinalPass);
    // Each case writes to a page of its own, so the band read below is the first item of the
    // current page.
    pages->AddPage(page);
    pages->AddObject(header);
    const TkboXMLItem* band = PageItem(pages->CurPage())->Items(0);
    EXPECT_EQ(band->Name(), QByteArray("b1"));
    EXPECT_EQ(ItemNames(band), QStringList({"m1", "m2", "g1"}));
    EXPECT_EQ(band->Items(0)->Text(), c.Memo);
    // memo2 was not changed, so the base difference of the first pass is an empty text. The item
    // is still written, since a page must say that the memo is there.
    EXPECT_EQ(band->Items(1)->Text(), c.FinalPass ? memo2->Diff(memo2->Counterpart()) : QByteArray());
    EXPECT_EQ(band->Items(2)->Text(), c.Box);
  }
  // Both sides of the final pass comparison come from Diff, so this makes sure that the changed
  // text is in it at all.
  EXPECT_TRUE(QByteArray(memo1->Diff(memo1->Counterpart())).contains("Changed"));
}

TEST_F(PreviewPagesTest, ObjectsWithoutSourceOrOnWholePagesAreStoredInFull) {
  StartRun();
  // Never added to a source page, so there is no key to name its item by and no copy to compare it
  // with: the class name and all attributes stand in for them.
  auto* made = kbo::Create<TkboMemoView>(report);
  made->SetName(QStringLiteral("Made"));
  pages->AddPage(page);
  pages->AddObject(made);
  EXPECT_EQ(PageItem(0)->Items(0)->Name(), QByteArray("TkboMemoView"));
  EXPECT_EQ(PageItem(0)->Items(0)->Text(), made->AllDiff(nullptr));
  // A page item holding a whole page takes whole objects.
  PageItem(0)->SetName("TkboReportPage");
  // The header has a copy and a key, yet on such a page it goes by class name, and its memo below
  // is compared with nothing too.
  pages->AddObject(header);
  EXPECT_EQ(ItemNames(PageItem(0)), QStringList({"TkboMemoView", "TkboPageHeader"}));
  EXPECT_EQ(PageItem(0)->Items(1)->Items(0)->Text(), memo1->AllDiff(nullptr));
  TObject::Free(made);
}

TEST_F(PreviewPagesTest, HiddenObjectsAreLeftOutWithTheirChildren) {
  StartRun();
  pages->AddPage(page);
  memo2->SetVisible(false);
  pages->AddObject(header);
  // A hidden band stores nothing, not even its visible children, so three AddObject calls leave
  // two bands.
  header->SetVisible(false);
  pages->AddObject(header);
  memo2->SetVisible(true);
  header->SetVisible(true);
  // memo1 already has its copy by now. This shows that the style is looked at again while writing
  // and not just when the source page is made.
  memo1->SetComponentStyle(memo1->ComponentStyle() - TkboComponentStyle{csPreviewVisible});
  pages->AddObject(header);
  // Both bands must be there before they are indexed below.
  ASSERT_EQ(ItemNames(PageItem(0)), QStringList({"b1", "b1"}));
  EXPECT_EQ(ItemNames(PageItem(0)->Items(0)), QStringList({"m1"}));
  EXPECT_EQ(ItemNames(PageItem(0)->Items(1)), QStringList({"m2"}));
}

TEST_F(PreviewPagesTest, AllocatedSizeCountsNamesTextsAndItems) {
  StartRun();
  pages->AddPage(page);
  pages->AddObject(memo1);
  const TkboXMLItem* item = PageItem(0)->Items(0);
  // The sum has a single object item in it: the item of the page that holds the memo adds nothing
  // to the size.
  EXPECT_EQ(pages->AllocatedSize(),
            item->Name().size() + item->Text().size() + int64_t(sizeof(TkboXMLItem)) + 16);
}

// ---- Logical page numbers

TEST_F(PreviewPagesTest, LogicalPageNumbersCountPagesOfAGroup) {
  StartRun();
  std::vector<std::pair<int, int>> numbers;  // page number and total per page
  // Two groups: pages 0-2 and 3-4.
  for (int i = 0; i < 5; ++i) {
    // Called before the group's first page is added: it closes pages 0 to 2 with a total of 3 and
    // makes page 3 number 1 again.
    if (i == 3) pages->ResetLogicalPageNumber();
    pages->AddPage(page);
  }
  // The last group needs closing as well, because a group's total is written only when the group
  // ends.
  pages->ResetLogicalPageNumber();
  for (int i = 0; i < 5; ++i) {
    pages->SetCurPage(i);
    numbers.emplace_back(pages->GetLogicalPageNo(), pages->GetLogicalTotalPages());
  }
  EXPECT_EQ(numbers, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}, {1, 2}, {2, 2}}));
  // The counter is back at 0 after a reset, so the next page added would be number 1.
  EXPECT_EQ(pages->LogicalPageN(), 0);
}

TEST_F(PreviewPagesTest, LogicalPageNumbersStayInTheFinalPassOfADoublePass) {
  report->EngineOptions()->SetDoublePass(true);
  StartRun();
  pages->AddPage(page);
  pages->AddPage(page);
  pages->ResetLogicalPageNumber();
  engine->SetFinalPass(true);
  // The turn from the first pass to the final one goes in this order: the final pass is set, the
  // first pass's pages are cleared, then BeginPass lets the same two pages be written again.
  pages->ClearFirstPassPages();
  pages->BeginPass();
  pages->AddPage(page);
  pages->AddPage(page);
  pages->ResetLogicalPageNumber();
  // Two pages were written twice, but there are two number items, not four. With four, the numbers
  // of the final pass would not line up with its pages.
  EXPECT_EQ(RootChild("logicalpagenumbers")->Count(), 2);
  pages->SetCurPage(1);
  EXPECT_EQ(pages->GetLogicalPageNo(), 2);
  EXPECT_EQ(pages->GetLogicalTotalPages(), 2);
  EXPECT_EQ(pages->Count(), 2);
}

TEST_F(PreviewPagesTest, LogicalNumbersFallBackToThePageCount) {
  StartRun();
  engine->SetTotalPages(7);
  pages->SetFirstPage(2);
  struct Case {
    const char* Name;
    QByteArray Text;  // of the page's logical number item; null for none
    int PageNo, Total;
  };
  // With first page 2, current page 4 and a total of 7, the fallback gives number 4 - 2 + 1 = 3
  // and total 7 - 2 = 5. The total falls back only when the page has no item; an item without a
  // usable total gives 0.
  for (const Case& c : std::vector<Case>{
           {"no item", QByteArray(), 4 - 2 + 1, 7 - 2},
           {"no total yet", "n=\"3\"", 3, 0},
           {"both", "n=\"3\" t=\"9\"", 3, 9},
           // Numbers that are not numbers count as absent.
           {"broken", "n=\"x\" t=\"1e99\"", 4 - 2 + 1, 0},
       }) {
    SCOPED_TRACE(c.Name);
    TkboXMLItem* numbers = RootChild("logicalpagenumbers");
    numbers->Clear();
    // Items are found by page index: four items serve pages 0 to 3 and leave page 4 without one,
    // five include it.
    for (int i = 0; i < (c.Text.isNull() ? 4 : 5); ++i) numbers->Add("page")->SetText(c.Text);
    pages->SetCurPage(4);
    EXPECT_EQ(pages->GetLogicalPageNo(), c.PageNo);
    EXPECT_EQ(pages->GetLogicalTotalPages(), c.Total);
  }
}

// ---- Anchors

TEST_F(PreviewPagesTest, AnchorsAreFoundByTextAndShiftedToTheNextPage) {
  StartRun();
  pages->AddPage(page);
  struct Anchor {
    const char* Text;
    int Page;
    double Y;
  };
  // An anchor takes its page from CurPage and its top from the engine's CurY, so both are set
  // before each call. The first and last texts differ only in case, and the middle one has
  // characters that XML must escape.
  for (const Anchor& a : std::vector<Anchor>{{"Start", 0, 10.4}, {"Tél <&\"", 1, 20.5}, {"start", 2, 31.5}}) {
    pages->SetCurPage(a.Page);
    engine->SetCurY(a.Y);
    pages->AddAnchor(QString::fromUtf8(a.Text));
  }
  // Anchor positions count from 0, so the last of three is 2.
  EXPECT_EQ(pages->GetAnchorCurPosition(), 2);
  struct Case {
    const char* Text;
    int Page;  // from 1
  };
  // Case is ignored and the last match wins: START finds the third anchor, on page index 2, which
  // is page 3 counted from 1. A text that is not found gives page 1.
  for (const Case& c : std::vector<Case>{{"START", 3}, {"tél <&\"", 2}, {"missing", 1}}) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(pages->GetAnchorPage(QString::fromUtf8(c.Text)), c.Page);
  }
  // Tops are whole pixels, halves to even.
  EXPECT_EQ(pages->FindAnchor(QStringLiteral("Start"))->Prop("top"), QByteArray("32"));
  EXPECT_EQ(RootChild("anchors")->Items(1)->Prop("top"), QByteArray("20"));

  // The anchors after the first move to the next page, the first of them to
  // the new top.
  pages->ShiftAnchors(0, 5);
  std::vector<std::pair<QByteArray, QByteArray>> placed;
  for (int i = 0; i < 3; ++i)
    placed.emplace_back(RootChild("anchors")->Items(i)->Prop("page"),
                        RootChild("anchors")->Items(i)->Prop("top"));
  // The first anchor moved goes from page 1 to 2, the current page, and from top 20 to 5, a shift
  // of -15. The anchor behind it keeps its distance: page 2 becomes 3, and top 32 - 15 = 17.
  EXPECT_EQ(placed, (std::vector<std::pair<QByteArray, QByteArray>>{{"0", "10"}, {"2", "5"}, {"3", "17"}}));
  // Nothing follows the last anchor.
  pages->ShiftAnchors(2, 0);
  EXPECT_EQ(RootChild("anchors")->Items(2)->Prop("page"), QByteArray("3"));
  // A block moved to the next column keeps its page.
  pages->SetCurPage(3);
  // The anchor after position 1 is already on page 3, the current one, so only its top changes,
  // from 17 to 40.
  pages->ShiftAnchors(1, 40);
  EXPECT_EQ(RootChild("anchors")->Items(2)->Text(), QByteArray("text=\"start\" page=\"3\" top=\"40\""));
}

TEST_F(PreviewPagesTest, AnchorsWithBrokenNumbersCountTheirPageAsMissing) {
  // Written straight into the document, as a file might bring it, because AddAnchor itself writes
  // only numbers.
  RootChild("anchors")->Add("item")->SetText("text=\"A\" page=\"two\" top=\"x\"");
  EXPECT_EQ(pages->GetAnchorPage(QStringLiteral("a")), 1);
  pages->SetCurPage(1);  // where the block was pasted
  // Position -1 stands before the first anchor, so item 0 is moved too. Its unreadable page and
  // top are replaced by the current page and the new top.
  pages->ShiftAnchors(-1, 4);
  EXPECT_EQ(RootChild("anchors")->Items(0)->Text(), QByteArray("text=\"A\" page=\"1\" top=\"4\""));
}

// ---- Columns and dimensions

TEST_F(PreviewPagesTest, ColumnStatesGoWithThePage) {
  StartRun();
  pages->AddPage(page);
  struct Case {
    const char* Name;
    int No;
    double Pos;
    bool Force;
    QByteArray Text;
    int ReadNo;
    double ReadPos;
  };
  // Column 0 at position 0 is the state of a page without columns and is written only when forced.
  // Without the attributes, RestoreColumnState leaves the caller's variables alone, so the -1 set
  // below comes back.
  for (const Case& c : std::vector<Case>{
           {"nothing to save", 0, 0, false, "", -1, -1},
           {"forced", 0, 0, true, "c=\"0\" cp=\"0\"", 0, 0},
           {"column two", 2, 12.5, false, "c=\"2\" cp=\"12.5\"", 2, 12.5},
       }) {
    SCOPED_TRACE(c.Name);
    // Drops the attributes of the case before, which would otherwise be read back in this one.
    PageItem(0)->SetText(QByteArray());
    pages->SaveColumnState(c.No, c.Pos, c.Force);
    EXPECT_EQ(PageItem(0)->Text(), c.Text);
    int no = -1;
    double pos = -1;
    pages->RestoreColumnState(no, pos);
    EXPECT_EQ(no, c.ReadNo);
    EXPECT_EQ(pos, c.ReadPos);
  }
}

TEST_F(PreviewPagesTest, PageDimensionsGoToTheSourcePage) {
  StartRun();
  TkboReportPage* source = pages->SourcePages()[0].get();
  // Set by hand so that the whole result can be compared: the width is there already and is
  // replaced in its place, while size and height are missing and are appended.
  source->SetStoredText("TkboReportPage Name=\"Page1\" PaperWidth=\"210\"");
  // The sizes come in report units and are stored in millimetres, hence the factor here and the
  // plain 100 and 500 below. Paper size 256 is the custom one.
  pages->UpdatePageDimensions(page, 100 * kb01cm, 500 * kb01cm);
  EXPECT_EQ(source->PaperSize(), 256);
  EXPECT_DOUBLE_EQ(source->PaperWidth(), 100);
  EXPECT_DOUBLE_EQ(source->PaperHeight(), 500);
  EXPECT_EQ(
      source->StoredText(),
      QByteArray("TkboReportPage Name=\"Page1\" PaperWidth=\"100\" PaperSize=\"256\" PaperHeight=\"500\""));
  // The template keeps its paper, and a page without source changes nothing.
  EXPECT_NE(page->PaperSize(), 256);
  pages->UpdatePageDimensions(nullptr, 1, 1);
  EXPECT_DOUBLE_EQ(source->PaperWidth(), 100);
}

// ---- Runs

TEST_F(PreviewPagesTest, ARunStartsAndStopsProgressAndForgetsTheTemplate) {
  StartRun();
  AddHeaderPage();
  pages->Finish();
  // Finish cuts the link back to the template, so the prepared pages no longer depend on the
  // report page they came from.
  EXPECT_EQ(pages->SourcePages()[0]->Counterpart(), nullptr);
  EXPECT_EQ(pages->LastY(), 0);
}

TEST_F(PreviewPagesTest, TheOutlineLivesInTheDocumentAndForgetsItsLevelOnClear) {
  auto* outline = kbo::As<TkboOutline>(pages->Outline());
  ASSERT_NE(outline, nullptr);
  StartRun();
  pages->AddPage(page);
  // An outline item is added under the current one, so a level must be chosen first. Clear takes
  // the current item away, and AddItem then raises an error.
  outline->LevelRoot();
  outline->AddItem(QStringLiteral("Group"), 12);
  EXPECT_EQ(RootChild("outline")->Items(0)->Text(), QByteArray("text=\"Group\" page=\"0\" top=\"12\""));
  pages->Clear();
  EXPECT_EQ(outline->CurItem(), nullptr);
  EXPECT_EQ(outline->Count(), 0);
  EXPECT_THROW(outline->AddItem(QStringLiteral("Lost"), 1), EkboOutlineError);
}

}  // namespace
