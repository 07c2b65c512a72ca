// The export driver with a recording filter: which pages and objects a
// filter sees, in what order, and how every ending still closes what was
// started.
#include <gtest/gtest.h>

#include <QHash>

#include "model/bases/kboCustomExportFilter.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboDataBand.h"
#include "platform/graphics/kboUnits.h"
#include "platform/ui/kboDialogs.h"
#include "tests/pages/prepared/preview_pages_fixture.h"

namespace {

// Records every call with its arguments; an object's entry is its name, a
// memo's also its text. It can stop, fail or answer no at chosen places.
class TRecordingFilter : public TkboCustomExportFilter {
 public:
  using TkboCustomExportFilter::TkboCustomExportFilter;

  int ShowModal() override {
    Calls << QStringLiteral("ShowModal");
    return DialogResult;
  }
  bool Start() override {
    Calls << QStringLiteral("Start");
    return StartResult;
  }
  void StartPage(TkboReportPage* page, int index) override {
    Calls << QStringLiteral("StartPage(%1)").arg(index);
  }
  void ExportObject(TkboComponent* obj) override {
    QString entry = obj->Name();
    // The text is read at the moment of export, so macros such as the page total already show
    // their values; trimming takes off the line end.
    if (auto* memo = kbo::As<TkboCustomMemoView>(obj)) entry += QLatin1Char('=') + memo->GetText().trimmed();
    Calls << entry;
    // Bounds are noted during the call, because a page stands at its margins only while it is
    // exported.
    const QRectF bounds(obj->Left(), obj->Top(), obj->Width(), obj->Height());
    LastBounds[obj->Name()] = bounds;
    if (obj->Name() == QLatin1String("_pagebackground")) Backgrounds << bounds;
    // The cache is measured while an object is being exported, when its page must be built. The
    // highest count over the run is kept.
    if (Report()->PreviewPages()) CachedMost = std::max(CachedMost, CachedNow());
    // Stopping and failing come after the entry is recorded, so the object that causes them is
    // still in the list.
    if (obj->Name() == StopAt) Report()->SetTerminated(true);
    if (obj->Name() == FailAt) throw Exception(QStringLiteral("disk full"));
  }
  void FinishPage(TkboReportPage* page, int index) override {
    Calls << QStringLiteral("FinishPage(%1)").arg(index);
  }
  void Finish() override { Calls << QStringLiteral("Finish"); }

  // Usable once an export has given the filter its report; the cast relies on that report's
  // preview pages being the class under test.
  size_t CachedNow() const {
    return static_cast<TkboPreviewPages*>(Report()->PreviewPages())->CachedPages().size();
  }

  QStringList Calls;
  // A later page overwrites the entry of an earlier one, so after several pages this holds the
  // last bounds seen.
  QHash<QString, QRectF> LastBounds;  // by object name
  QList<QRectF> Backgrounds;
  int DialogResult = mrOk;
  bool StartResult = true;
  QString StopAt, FailAt;
  size_t CachedMost = 0;
};

// The template has a header with two memos, a data band and a footer showing the page total, so
// that tests can tell what a filter is given by kind of band. The filter starts without its dialog
// and succeeds unless a test says otherwise.
class ExportTest : public PreviewPagesTest {
 protected:
  void SetUp() override {
    PreviewPagesTest::SetUp();
    data = Make<TkboMasterData>(page, QStringLiteral("Data1"));
    data->SetBounds(0, 60, 700, 20);
    dataMemo = Make<TkboMemoView>(data, QStringLiteral("DataMemo"));
    dataMemo->SetBounds(0, 0, 100, 20);
    dataMemo->SetText(QStringLiteral("Row"));
    footer = Make<TkboPageFooter>(page, QStringLiteral("Footer1"));
    footer->SetBounds(0, 900, 700, 20);
    footerMemo = Make<TkboMemoView>(footer, QStringLiteral("FooterMemo"));
    footerMemo->SetBounds(0, 0, 100, 20);
    footerMemo->SetText(QStringLiteral("of [TOTALPAGES#]"));
    page->LeftMargin = 10;
    page->RightMargin = 20;
    page->TopMargin = 5;
    page->BottomMargin = 5;
    // Bands are aligned after the margins are set, since the margins decide the room they have.
    page->AlignChildren();
    filter = kbo::Create<TRecordingFilter>(nullptr);
    filter->SetShowDialog(false);
    // The events go into the same list as the filter's own calls, which makes their order against
    // ShowModal and Start visible.
    filter->OnBeforeExport = [this](TObject* sender) { Record(sender, "OnBeforeExport"); };
    filter->OnBeginExport = [this](TObject* sender) { Record(sender, "OnBeginExport"); };
  }
  void TearDown() override {
    // Previews are local to the tests that use them, so the report does not keep one past its
    // test. The filter has no owner and is freed here.
    report->SetPreview(nullptr);
    TObject::Free(filter);
  }
  void Record(TObject* sender, const char* what) {
    EXPECT_EQ(sender, filter);
    filter->Calls << QLatin1String(what);
  }
  // N pages of the template, each with its three bands.
  void WritePages(int count) {
    // Starting a new run replaces the pages of the last one, so tests can change the template and
    // write again.
    StartRun();
    for (int i = 0; i < count; ++i) {
      pages->AddPage(page);
      // The casts give the list a single element type, the common base of the bands.
      for (TkboComponent* band : {static_cast<TkboComponent*>(header), static_cast<TkboComponent*>(data),
                                  static_cast<TkboComponent*>(footer)})
        pages->AddObject(band);
    }
    pages->Finish();
  }
  // The calls between StartPage and FinishPage of each page, joined.
  QStringList PageCalls() const {
    QStringList result;
    QString current;
    // Calls before the first StartPage are skipped while nothing has been collected. The closing
    // Finish is still appended to the last text, but that text was stored at its FinishPage, so
    // the result does not contain it.
    for (const QString& call : filter->Calls) {
      if (call.startsWith(QLatin1String("StartPage")))
        current = call;
      else if (call.startsWith(QLatin1String("FinishPage")))
        result << current;
      else if (!current.isEmpty())
        current += QLatin1Char(' ') + call;
    }
    return result;
  }

  TkboBand* data = nullptr;
  TkboBand* footer = nullptr;
  TkboMemoView* dataMemo = nullptr;
  TkboMemoView* footerMemo = nullptr;
  TRecordingFilter* filter = nullptr;
};

TEST_F(ExportTest, FilterSeesBackgroundThenEachBandBeforeItsObjects) {
  WritePages(2);
  // With the dialog on, its place in the order shows: after OnBeforeExport, before OnBeginExport
  // and Start.
  filter->SetShowDialog(true);
  EXPECT_TRUE(pages->Export(filter));
  const QString page0 =
      "StartPage(0) _pagebackground Header1 Memo1=One Memo2= Data1 DataMemo=Row Footer1 FooterMemo=of 2 "
      "FinishPage(0)";
  // The second page must give the same calls with index 1. The text is copied first, because
  // replace() changes the string it is called on.
  EXPECT_EQ(filter->Calls.join(QLatin1Char(' ')),
            "OnBeforeExport ShowModal OnBeginExport Start " + page0 + " " +
                QString(page0).replace(QLatin1String("(0)"), QLatin1String("(1)")) + " Finish");
  EXPECT_EQ(filter->CreationTime() > 0, true);
  EXPECT_EQ(filter->Report(), report);
}

TEST_F(ExportTest, PageSelection) {
  struct Case {
    const char* Name;
    QString PageNumbers;
    bool CurrentPage;
    bool WithPreview;
    QStringList Started;
  };
  const std::vector<Case> cases = {
      {"all", "", false, false, {"StartPage(0)", "StartPage(1)", "StartPage(2)"}},
      {"range 2", "2", false, false, {"StartPage(1)"}},
      {"ranges 1,3", "1,3", false, false, {"StartPage(0)", "StartPage(2)"}},
      // Pages go out in their order, once each.
      {"repeats, out of order", "3,1-2,1,3", false, false, {"StartPage(0)", "StartPage(1)", "StartPage(2)"}},
      {"current page with a preview on page 2", "", true, true, {"StartPage(1)"}},
      {"current page without a preview", "", true, false, {"StartPage(0)"}},
  };
  WritePages(3);
  TTestPreview preview;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    report->SetPreview(c.WithPreview ? &preview : nullptr);
    // Preview pages count from 1, so page 2 is index 1. Without a preview this number is not used
    // and the first page is exported.
    pages->SetCurPreviewPage(2);
    filter->Calls.clear();
    filter->SetPageNumbers(c.PageNumbers);
    filter->SetExportCurrentPage(c.CurrentPage);
    EXPECT_TRUE(pages->Export(filter));
    // The search is for part of a string, and the plain Start entry does not contain StartPage, so
    // only page calls are compared.
    EXPECT_EQ(filter->Calls.filter(QStringLiteral("StartPage")), c.Started);
    EXPECT_EQ(filter->Calls.filter(QStringLiteral("FinishPage")).size(), c.Started.size());
  }
}

// A range that names no page of the report exports nothing, rather than
// every page, and says so in the words printing uses.
TEST_F(ExportTest, ARangeNamingNoPageExportsNothingAndSaysSo) {
  WritePages(3);
  // With three pages, 0 lies before the first and 7-9 and the open range 4- after the last. The
  // text with blanks checks that the message quotes the range as typed.
  for (const char* text : {"0,7-9", "7-9", "4-", "0", " 0 - 0 "}) {
    SCOPED_TRACE(text);
    const QString range = QString::fromLatin1(text);
    // Made anew in each round, so the messages counted below belong to one export.
    TestDialogService dialogs;
    filter->Calls.clear();
    filter->SetPageNumbers(range);
    EXPECT_FALSE(pages->Export(filter));
    // The range is settled after OnBeforeExport, which may still change the filter, and before
    // OnBeginExport and Start: the filter itself is not started.
    EXPECT_EQ(filter->Calls, QStringList{"OnBeforeExport"});
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(
        dialogs.Messages[0].Text,
        QStringLiteral("The report has no page in the range \"%1\" (pages 1 to 3): nothing is exported.")
            .arg(range));
    EXPECT_EQ(dialogs.Messages[0].Flags, MB_OK | MB_ICONERROR);
  }
}

TEST_F(ExportTest, ObjectFilters) {
  struct Case {
    const char* Name;
    bool HeaderFooterOnce;
    bool DataOnly;
    bool HideDataMemo;  // Visibility without vsExport
    QStringList Pages;
  };
  // Header and footer once keeps the header on the first page and the footer on the last. Data
  // only drops the background and the band entries and leaves the objects of data bands. Pages are
  // started and finished even when no object on them qualifies.
  const std::vector<Case> cases = {
      {"header and footer once",
       true,
       false,
       false,
       {"StartPage(0) _pagebackground Header1 Memo1=One Memo2= Data1 DataMemo=Row",
        "StartPage(1) _pagebackground Data1 DataMemo=Row",
        "StartPage(2) _pagebackground Data1 DataMemo=Row Footer1 FooterMemo=of 3"}},
      {"data only",
       false,
       true,
       false,
       {"StartPage(0) DataMemo=Row", "StartPage(1) DataMemo=Row", "StartPage(2) DataMemo=Row"}},
      {"memo not for export", false, true, true, {"StartPage(0)", "StartPage(1)", "StartPage(2)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Visibility is stored with the template, so it is set before the pages are written again
    // below.
    dataMemo->SetVisibility(c.HideDataMemo ? TkboVisibilityTypes{vsPreview, vsPrint}
                                           : TkboVisibilityTypes{vsPreview, vsExport, vsPrint});
    WritePages(3);
    filter->Calls.clear();
    filter->SetHeaderFooterOnce(c.HeaderFooterOnce);
    filter->SetDataOnly(c.DataOnly);
    EXPECT_TRUE(pages->Export(filter));
    EXPECT_EQ(PageCalls(), c.Pages);
  }
}

TEST_F(ExportTest, PagesArePlacedAtTheirMarginsMirroredOnOddIndexes) {
  page->MirrorMargins = true;
  WritePages(3);
  TTestPreview preview;
  report->SetPreview(&preview);  // pages stay cached: their place is seen afterwards
  EXPECT_TRUE(pages->Export(filter));
  // The background covers the paper less its margins: 10 + 20 mm across and 5 + 5 mm down.
  // Mirroring swaps the sides, so the size stays the same.
  const double width = page->Width() - 30 * kb01cm, height = page->Height() - 10 * kb01cm;
  // The second page, index 1, starts at the right margin of 20 mm.
  const double lefts[] = {10 * kb01cm, 20 * kb01cm, 10 * kb01cm};
  ASSERT_EQ(filter->Backgrounds.size(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(filter->Backgrounds[i], QRectF(lefts[i], 5 * kb01cm, width, height)) << i;
  for (int i = 0; i < 3; ++i) {
    // The margins are applied for the time of the export; the cached page must be back at (0, 0),
    // where others who draw it expect it.
    const TkboPageHandle built = pages->GetPage(i);
    EXPECT_EQ(built->Left(), 0);
    EXPECT_EQ(built->Top(), 0);
  }
  // The preview is locked once for the export, not once for every page.
  EXPECT_EQ(preview.Calls, (QStringList{"Init", "Lock", "HideProgress"}));
}

TEST_F(ExportTest, Endings) {
  struct Case {
    const char* Name;
    bool NilFilter = false;
    int DialogResult = mrOk;
    bool StartResult = true;
    QString StopAt, FailAt;
    bool Result;
    QStringList Calls;  // from Start on
  };
  // A missing filter or a cancelled dialog gives false. A filter that declines in Start gives
  // true, without pages and without Finish. Once a page has been started, a stop or a failure
  // still closes it and then the export; the stop counts as success, the failure does not.
  const std::vector<Case> cases = {
      {"nil filter", true, mrOk, true, {}, {}, false, {}},
      {"dialog cancelled", false, mrCancel, true, {}, {}, false, {}},
      {"Start says no", false, mrOk, false, {}, {}, true, {"Start"}},
      {"stopped by the user",
       false,
       mrOk,
       true,
       "Memo1",
       {},
       true,
       {"Start", "StartPage(0)", "_pagebackground", "Header1", "Memo1=One", "FinishPage(0)", "Finish"}},
      {"a filter that fails",
       false,
       mrOk,
       true,
       {},
       "Memo2",
       false,
       {"Start", "StartPage(0)", "_pagebackground", "Header1", "Memo1=One", "Memo2=", "FinishPage(0)",
        "Finish"}},
  };
  WritePages(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TestDialogService dialogs;
    filter->Calls.clear();
    filter->SetShowDialog(true);
    filter->DialogResult = c.DialogResult;
    filter->StartResult = c.StartResult;
    filter->StopAt = c.StopAt;
    filter->FailAt = c.FailAt;
    EXPECT_EQ(pages->Export(c.NilFilter ? nullptr : filter), c.Result);
    // The whole entry has to match, so OnBeginExport or StartPage is not taken for Start. Without
    // a match indexOf() gives -1, and the calls to compare are empty.
    const qsizetype start = filter->Calls.indexOf(QStringLiteral("Start"));
    EXPECT_EQ(start < 0 ? QStringList() : filter->Calls.mid(start), c.Calls);
    // Only the failing filter brings up a message; a stop or a cancelled dialog is silent.
    EXPECT_EQ(dialogs.Messages.size(), c.FailAt.isEmpty() ? 0u : 1u);
  }
}

TEST_F(ExportTest, AFailureIsReportedByTheSilentModeAndLeavesThePageInPlace) {
  WritePages(2);
  TTestPreview preview;
  report->SetPreview(&preview);
  filter->FailAt = QStringLiteral("DataMemo");
  // The modes share the closing steps and differ in how the failure is told: a message box,
  // nothing but the false result, or an exception.
  for (TkboSilentMode mode : {simMessageBoxes, simSilent, simReThrow}) {
    SCOPED_TRACE(int(mode));
    TestDialogService dialogs;
    report->EngineOptions()->SetNewSilentMode(mode);
    // The text is a heading followed by the report's errors, one to a line.
    const QString expected = QStringLiteral("The following error(s) have occurred:\r\ndisk full\n");
    if (mode == simReThrow) {
      try {
        pages->Export(filter);
        ADD_FAILURE() << "no exception";
      } catch (const Exception& e) {
        // The exception passed on carries the whole text with its heading, not the bare words the
        // filter threw.
        EXPECT_EQ(e.Message(), expected);
      }
    } else {
      EXPECT_FALSE(pages->Export(filter));
    }
    ASSERT_EQ(dialogs.Messages.size(), mode == simMessageBoxes ? 1u : 0u);
    if (mode == simMessageBoxes) {
      EXPECT_EQ(dialogs.Messages[0].Text, expected);
    }
    // One line in each round, though the filter has failed up to three times by then: an export
    // does not add to the errors of the one before.
    EXPECT_EQ(report->Errors().Text(), QStringLiteral("disk full\n"));
    // The page stays cached for the preview, back at its place.
    const TkboPageHandle failed = pages->GetPage(0);
    EXPECT_EQ(failed->Left(), 0);
    EXPECT_EQ(failed->Top(), 0);
    // Finish comes last in each mode, so the filter has closed its output before an exception
    // reaches the caller.
    EXPECT_EQ(filter->Calls.back(), QStringLiteral("Finish"));
  }
}

TEST_F(ExportTest, ABadPageRangeRaisesBeforeTheExportBegins) {
  WritePages(2);
  // The second range names 101 * 2 = 202 pages of a report of two, just over the limit of 100 * 2
  // = 200. The message quotes its first 40 characters, ten repeats of four.
  const struct {
    QString Range, Message;
  } cases[] = {
      {QStringLiteral("1,x"), QStringLiteral("\"1,x\" is not a page range")},
      {QStringLiteral("1-2,").repeated(101),
       QStringLiteral("The range \"%1\u2026\" names more than 200 pages: a range may name at most 100 times "
                      "the pages of the report.")
           .arg(QStringLiteral("1-2,").repeated(10))},
  };
  for (const auto& c : cases) {
    filter->Calls.clear();
    filter->SetPageNumbers(c.Range);
    try {
      pages->Export(filter);
      ADD_FAILURE() << "exported " << c.Range.left(20).toStdString();
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
    // The range is read after OnBeforeExport and raises there, so there is nothing started that
    // would have to be closed.
    EXPECT_EQ(filter->Calls, QStringList{"OnBeforeExport"});
  }
}

TEST_F(ExportTest, ProgressGoesThroughTheReportWhenTheFilterAsks) {
  WritePages(2);
  QStringList progress;
  // Builds a handler that writes its own label into the shared list. The label is captured by
  // value, because the handler outlives the call that made it.
  const auto record = [&progress](const char* what) {
    return [&progress, what](TkboReport*, TkboProgressType type, int n) {
      progress << QStringLiteral("%1(%2,%3)").arg(QLatin1String(what)).arg(int(type)).arg(n);
    };
  };
  report->OnProgressStart = record("Start");
  report->OnProgress = record("Step");
  report->OnProgressStop = record("Stop");
  filter->SetShowProgress(true);
  EXPECT_TRUE(pages->Export(filter));
  // Start and stop pass 0, and the steps count pages from 1 to 2. The middle value is the same
  // progress type throughout.
  EXPECT_EQ(progress, (QStringList{"Start(1,0)", "Step(1,1)", "Step(1,2)", "Stop(1,0)"}));
}

TEST_F(ExportTest, AutoWidthMemosTakeTheirTextWidthBeforeTheFilterSeesThem) {
  dataMemo->SetAutoWidth(true);
  // Far too narrow for the text, so a width above 100 can come only from measuring it before the
  // filter is called.
  dataMemo->SetWidth(5);
  dataMemo->SetText(QStringLiteral("A rather long line of text"));
  WritePages(1);
  EXPECT_TRUE(pages->Export(filter));
  ASSERT_TRUE(filter->Calls.contains(QStringLiteral("DataMemo=A rather long line of text")));
  EXPECT_GT(filter->LastBounds[QStringLiteral("DataMemo")].width(), 100);
}

TEST_F(ExportTest, WithoutAPreviewAtMostOnePageIsBuiltAtATime) {
  StartRun();
  // Enough pages that keeping them built would show plainly in the cache counts.
  for (int i = 0; i < 1000; ++i) AddHeaderPage();
  pages->Finish();
  EXPECT_TRUE(pages->Export(filter));
  EXPECT_EQ(filter->Calls.count(QStringLiteral("Memo1=One")), 1000);
  // One page is built while its objects go out and is let go before the next. After the export
  // none is left, whereas with a preview the pages stay cached.
  EXPECT_EQ(filter->CachedMost, 1u);
  EXPECT_EQ(filter->CachedNow(), 0u);
}

}  // namespace
