// Pages built back from their items: what the protocol wrote comes back
// attribute for attribute, also on dot-matrix pages and with pictures from
// the picture cache; hostile items give errors, never a crash.
#include <gtest/gtest.h>

#include <functional>

#include "model/objects/kboPictureView.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboScopeGuard.h"
#include "tests/pages/prepared/png_testutil.h"
#include "tests/pages/prepared/preview_pages_fixture.h"

namespace {

TEST_F(PreviewPagesTest, PagesBuildBackToWhatWasAdded) {
  struct Case {
    const char* Name;
    bool FinalPass;
    bool ChangeContent;  // beyond the bounds, which both passes keep
  };
  // The first pass is tested with moved and resized objects only; text and font changes are added
  // just for the final pass.
  for (const Case& c : std::vector<Case>{{"first pass", false, false}, {"final pass", true, true}}) {
    SCOPED_TRACE(c.Name);
    StartRun();
    engine->SetFinalPass(c.FinalPass);
    std::vector<std::string> added;
    for (int i = 0; i < 3; ++i) {
      // Each page gets its own values, tops 5, 6, 7 and widths 50, 51, 52, so pages mixed up or
      // built from the unchanged source would be noticed.
      memo1->SetTop(5 + i);
      memo2->SetWidth(50 + i);
      if (c.ChangeContent) {
        // The text holds characters that XML has to escape, so it also tests the way out and back.
        memo1->SetText(QStringLiteral("Row %1 <&\"").arg(i));
        memo2->Font()->SetSize(12 + i);
        memo2->Font()->SetStyle({fsBold});
      }
      AddHeaderPage();
      // Taken at once, because the next round changes the same memos again.
      added.push_back(Texts(header));
    }
    pages->Finish();
    for (int i = 0; i < 3; ++i) {
      const TkboPageHandle built = pages->GetPage(i);
      ASSERT_NE(built, nullptr);
      EXPECT_EQ(built->Name(), QStringLiteral("Page1"));
      EXPECT_EQ(built->PaperWidth(), page->PaperWidth());
      // The header is the only object directly on the page; the memos are its children and are
      // found through it.
      ASSERT_EQ(built->Objects().size(), 1);
      EXPECT_EQ(Texts(built->Objects()[0]), added[size_t(i)]) << i;
      EXPECT_EQ(built->Objects()[0]->FindObject(QStringLiteral("Memo1"))->Name(), QStringLiteral("Memo1"));
    }
    EXPECT_EQ(report->Errors().Count(), 0) << report->Errors().Text().toStdString();
  }
}

TEST_F(PreviewPagesTest, DotMatrixPagesBuildBackAsDotMatrixPages) {
  auto* dmp = Make<TkboDMPPage>(report, QStringLiteral("Dmp1"));
  auto* band = Make<TkboPageHeader>(dmp, QStringLiteral("DmpHeader"));
  auto* text = Make<TkboDMPMemoView>(band, QStringLiteral("DmpText"));
  text->SetBounds(kb1CharX * 2, 0, kb1CharX * 10, kb1CharY);
  text->SetFontStyle({fsxBold});
  dmp->AlignChildren();
  StartRun();
  // The dot-matrix page is registered as a source before its text is set, so the text checked
  // below can come only from the page item.
  pages->AddSourcePage(dmp);
  engine->SetFinalPass(true);
  pages->AddPage(dmp);
  text->SetText(QStringLiteral("Printed"));
  pages->AddObject(band);
  const std::string added = Texts(band);
  pages->Finish();
  const TkboPageHandle built = pages->GetPage(0);
  // The built page has to be of the dot-matrix class, not just carry the same objects.
  ASSERT_NE(kbo::As<TkboDMPPage>(built.get()), nullptr);
  EXPECT_EQ(Texts(built->Objects()[0]), added);
}

// What a run changes on dot-matrix objects after their source page was
// taken: the printer's styles and the cut of outbound text.
TEST_F(PreviewPagesTest, DotMatrixStylesChangedInARunBuildBack) {
  // Source sets up the objects before their page is taken as a source; Printed changes them
  // afterwards, as a run would. What Printed does therefore has to travel in the page item.
  struct Case {
    const char* Name;
    std::function<void(TkboDMPMemoView&, TkboDMPLineView&)> Source, Printed;
  };
  const auto none = [](TkboDMPMemoView&, TkboDMPLineView&) {};
  // The emptied set is the least obvious case: the empty set must be written as a change, or the
  // built text would fall back to the bold of its source.
  const Case cases[] = {
      {"own sets on objects that followed the page", none,
       [](TkboDMPMemoView& text, TkboDMPLineView& line) {
         text.SetFontStyle({fsxBold, fsxItalic});
         line.SetFontStyle({fsxWide});
       }},
      {"other own sets", [](TkboDMPMemoView& text, TkboDMPLineView&) { text.SetFontStyle({fsxBold}); },
       [](TkboDMPMemoView& text, TkboDMPLineView& line) {
         text.SetFontStyle({fsxItalic, fsxUnderline});
         line.SetFontStyle({fsxCondensed});
       }},
      {"an own set emptied", [](TkboDMPMemoView& text, TkboDMPLineView&) { text.SetFontStyle({fsxBold}); },
       [](TkboDMPMemoView& text, TkboDMPLineView&) { text.SetFontStyle({}); }},
      {"outbound text cut", none,
       [](TkboDMPMemoView& text, TkboDMPLineView&) { text.SetTruncOutboundText(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* dmp = Make<TkboDMPPage>(report, QStringLiteral("Dmp1"));
    // Every case makes objects of the same names in the same report, so the guard frees the page
    // at the end of each round, also when an ASSERT leaves the test early.
    const kbo::ScopeGuard freePage([&] { TObject::Free(dmp); });
    auto* band = Make<TkboPageHeader>(dmp, QStringLiteral("DmpHeader"));
    auto* text = Make<TkboDMPMemoView>(band, QStringLiteral("DmpText"));
    text->SetBounds(kb1CharX * 2, 0, kb1CharX * 10, kb1CharY);
    text->SetText(QStringLiteral("Printed"));
    auto* line = Make<TkboDMPLineView>(band, QStringLiteral("DmpLine"));
    // A line of no height, ten characters long, directly under the row of the text.
    line->SetBounds(0, kb1CharY, kb1CharX * 10, 0);
    c.Source(*text, *line);
    dmp->AlignChildren();
    StartRun();
    pages->AddSourcePage(dmp);
    engine->SetFinalPass(true);
    pages->AddPage(dmp);
    // The place of this call matters: after AddSourcePage, so that the values differ from the
    // source, and before AddObject, which writes them.
    c.Printed(*text, *line);
    pages->AddObject(band);
    const std::string added = Texts(band);
    pages->Finish();
    const TkboPageHandle built = pages->GetPage(0);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(Texts(built->Objects()[0]), added);
    auto* builtText = kbo::As<TkboDMPMemoView>(built->FindObject(QStringLiteral("DmpText")));
    ASSERT_NE(builtText, nullptr);
    // The font style is compared with the changed object as well, so that matching attribute texts
    // alone are not enough.
    EXPECT_EQ(builtText->Font()->Style(), text->Font()->Style());
    EXPECT_EQ(report->Errors().Count(), 0) << report->Errors().Text().toStdString();
  }
}

TEST_F(PreviewPagesTest, ObjectsOfOneSourceAreEachTheirOwnObject) {
  StartRun();
  pages->AddPage(page);
  for (double top : {30.0, 60.0}) {
    // AddObject writes the values of that moment: moving the memo to 60 must not move the copy
    // already added at 30.
    memo1->SetTop(top);
    pages->AddObject(memo1);
  }
  const TkboPageHandle built = pages->GetPage(0);
  ASSERT_EQ(built->Objects().size(), 2);
  EXPECT_NE(built->Objects()[0], built->Objects()[1]);
  EXPECT_EQ(built->Objects()[0]->Top(), 30);
  EXPECT_EQ(built->Objects()[1]->Top(), 60);
}

TEST_F(PreviewPagesTest, PicturesComeFromThePictureCache) {
  auto* picture = Make<TkboPictureView>(header, QStringLiteral("Picture1"));
  TMemoryStream png(Png(20, 10));
  picture->LoadPictureFromStream(png, true);
  StartRun();
  // The source object does not keep the picture.
  EXPECT_TRUE(kbo::As<TkboPictureView>(picture->Counterpart())->Picture()->Empty());
  EXPECT_FALSE(picture->Picture()->Empty());
  engine->SetFinalPass(true);
  pages->AddPage(page);
  // This gives the view its index in the picture cache, so it comes before AddObject writes the
  // view to the page.
  pages->AddPicture(picture);
  pages->AddObject(header);
  const TkboPageHandle built = pages->GetPage(0);
  auto* view = kbo::As<TkboPictureView>(built->FindObject(QStringLiteral("Picture1")));
  ASSERT_NE(view, nullptr);
  // The source object holds no picture, so a width of 20 means that the picture was fetched from
  // the cache.
  EXPECT_EQ(view->Picture()->Width(), 20);
}

TEST_F(PreviewPagesTest, AnEmptyStoreHasNoPages) {
  StartRun();
  EXPECT_EQ(pages->Count(), 0);
  EXPECT_EQ(pages->GetPage(0), nullptr);
  EXPECT_EQ(pages->GetPageSize(0), QPoint());
  // Deleting from an empty store does nothing and raises no error.
  pages->DeletePage(0);
  EXPECT_EQ(pages->Count(), 0);
}

TEST_F(PreviewPagesTest, PageSizesComeFromTheSourcePage) {
  // Set before the run takes the source page. The width has a fraction while page sizes are whole
  // numbers: 378 is expected for 100.1.
  page->SetPaperWidth(100.1);
  StartRun();
  pages->AddPage(page);
  struct Case {
    int Index;
    QPoint Size;
  };
  // Only page 0 exists, so -1 and 1 are the nearest indices outside and give an empty size.
  for (const Case& c : std::vector<Case>{{0, QPoint(378, int(Round(page->Height())))}, {-1, {}}, {1, {}}}) {
    SCOPED_TRACE(c.Index);
    EXPECT_EQ(pages->GetPageSize(c.Index), c.Size);
  }
  // No page for a bad index, and nothing to report.
  EXPECT_EQ(pages->GetPage(-1), nullptr);
  EXPECT_EQ(pages->GetPage(1), nullptr);
  EXPECT_EQ(report->Errors().Count(), 0);
}

// ---- Hostile items

TEST_F(PreviewPagesTest, PagesThatCannotBeBuiltAreNullWithAnError) {
  struct Case {
    const char* Name;
    QByteArray ItemName;
    QString Error;
  };
  const QString lacks =
      QStringLiteral("The file lacks the template page the page is built on; it shows as a blank sheet");
  // A page item is named "page" and the number of its source page, counted from 0. With one source
  // page, page1 is already past the end, and page000000 is refused for its six digits although its
  // number would be 0.
  for (const Case& c : std::vector<Case>{
           {"no source page", "page-1", lacks},
           {"source page past the end", "page1", lacks},
           {"more than five digits", "page000000", lacks},
           {"not a page", "pages", lacks},
       }) {
    SCOPED_TRACE(c.Name);
    StartRun();
    pages->AddPage(page);
    pages->AddPage(page);
    // Only the second page is spoiled. Its index is 1, but the damage note counts pages from 1 and
    // calls it Page 2.
    PageItem(1)->SetName(c.ItemName);
    // Cleared so that the comparison below sees only what GetPage reports.
    report->Errors().Clear();
    EXPECT_EQ(pages->GetPage(1), nullptr);
    EXPECT_EQ(report->Errors().Text().trimmed(), c.Error);
    // The store notes the page it spoils.
    EXPECT_EQ(pages->PageDamage().Text(QStringLiteral("\n")), QStringLiteral("Page 2: ") + c.Error);
    // The size comes from the source page too, so it is empty for the same reason.
    EXPECT_EQ(pages->GetPageSize(1), QPoint());
  }
}

TEST_F(PreviewPagesTest, ObjectsThatCannotBeBuiltAreLeftOutWithAnError) {
  struct Case {
    const char* Name;
    QByteArray ItemName, Text;
    QString Error;
  };
  for (const Case& c : std::vector<Case>{
           {"unknown class", "TkboNoSuchView", "",
            "An object of the page is of no kind this program knows (\"TkboNoSuchView\"); the page is shown "
            "without it"},
           {"unknown short name", "z9", "l=\"1\"",
            "An object of the page is of no kind this program knows (\"z9\"); the page is shown without it"},
           {"a page on a page", "TkboReportPage", "",
            "An object of the page is of a kind that cannot stand on a page (\"TkboReportPage\"); the page "
            "is "
            "shown without it"},
           {"not a component", "TStringList", "",
            "An object of the page is of a kind that cannot stand on a page (\"TStringList\"); the page is "
            "shown "
            "without it"},
       }) {
    SCOPED_TRACE(c.Name);
    StartRun();
    pages->AddPage(page);
    pages->AddObject(memo1);
    // The bad item stands between two good ones, so the test shows that building goes on after it
    // and keeps the order.
    TkboXMLItem* bad = PageItem(0)->Add(c.ItemName);
    bad->SetText(c.Text);
    bad->Add("m2");  // its children go with it
    pages->AddObject(memo2);
    report->Errors().Clear();
    const TkboPageHandle built = pages->GetPage(0);
    ASSERT_NE(built, nullptr);
    QStringList names;
    for (TkboComponent* obj : built->Objects()) names << obj->Name();
    // Neither the bad object nor its child m2 may appear: Memo2 is listed once, from the item
    // added after it.
    EXPECT_EQ(names, QStringList({"Memo1", "Memo2"}));
    EXPECT_TRUE(report->Errors().Text().contains(c.Error)) << report->Errors().Text().toStdString();
  }
}

// A value that cannot be read is told by the object's name, the property
// where the file names one, and the value; the object stays without it.
TEST_F(PreviewPagesTest, BadAttributeValuesAreReportedAndTheObjectStays) {
  // The short name l gives a message without a property, while Left is named. The long value is
  // unescaped first, &#60; becoming <, and then cut after 40 characters with an ellipsis.
  const struct {
    const char* Text;
    const char* Error;
  } cases[] = {
      {"l=\"x\" t=\"7\"", "Memo1 is shown without the value \"x\", which cannot be read"},
      {"Left=\"twelve\" t=\"7\"", "Memo1 is shown without its Left \"twelve\", which cannot be read"},
      {"Left=\"a &#60;b&#62; and a value longer than forty characters\" t=\"7\"",
       "Memo1 is shown without its Left \"a <b> and a value longer than forty char\u2026\", which cannot "
       "be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    StartRun();
    pages->AddPage(page);
    // The item name m1 refers to the source of memo1, which supplies every value that the item
    // does not give.
    PageItem(0)->Add("m1")->SetText(c.Text);
    report->Errors().Clear();
    const TkboPageHandle built = pages->GetPage(0);
    ASSERT_EQ(built->Objects().size(), 1);
    // The top follows the bad value in the text, so 7 shows that reading went on after the error.
    EXPECT_EQ(built->Objects()[0]->Top(), 7);
    // The unreadable left is dropped and the one from the source stays, rather than becoming 0.
    EXPECT_EQ(built->Objects()[0]->Left(), memo1->Left());
    // The expected texts are UTF-8 because of the ellipsis, hence the explicit conversion.
    EXPECT_EQ(report->Errors().Text().trimmed(), QString::fromUtf8(c.Error));
  }
}

}  // namespace
