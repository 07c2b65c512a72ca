// The preview's commands on pages: the page settings of one page or of all
// pages of an opened report, adding and deleting pages, printing and
// exporting, what a running report refuses, and the copy of a page that the
// designer would edit.
#include <QDir>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <functional>

#include "model/bases/kboCustomDesigner.h"

#include "model/bases/kboCustomExportFilter.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboPictureView.h"
#include "model/report/kboBand.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboPreviewOptions.h"
#include "platform/kernel/kboException.h"
#include "platform/kernel/kboScopeGuard.h"
#include "preview/dialogs/kboPreviewPageSettings.h"
#include "tests/model/test_doubles.h"
#include "tests/preview/control/preview_commands_fixture.h"
#include "tests/preview/dialogs/dialog_testutil.h"

namespace {

using kbotest::SampleKbv;

// The paper of a prepared page and how many objects it holds.
struct PageState {
  // A snapshot by value, so states taken before a command can be compared after it. The sizes
  // compare exactly, without a tolerance.
  double Width, Height;
  int Size, Objects;
  bool operator==(const PageState&) const = default;
};

class PreviewPagesCommands : public kbotest::PreviewCommandsTest {
 protected:
  // The store counts pages from 0 while the control's PageNo starts at 1, so page 2 of the preview
  // is entry 1 of this list.
  std::vector<PageState> PagesNow() {
    std::vector<PageState> states;
    for (int i = 0; i < Store()->Count(); ++i) {
      const TkboPageHandle page = Store()->GetPage(i);
      states.push_back(
          {page->PaperWidth(), page->PaperHeight(), page->PaperSize(), int(page->AllObjects().size())});
    }
    return states;
  }
  // The page settings dialog answered with a typed size of 10 x 15 cm, for
  // all pages or the current one.
  void SetSizeInDialog(bool toAll) {
    // This only prepares the answer; the dialog opens later, in PageSetupDlg. That is why toAll is
    // captured by value, and why the call must come before PageSetupDlg.
    kbotest::AnswerWith<TkboPageSettingsForm>(Dialogs, [toAll](TkboPageSettingsForm& d) {
      for (auto [field, text] : {std::pair{d.WidthE, "10"}, std::pair{d.HeightE, "15"}}) {
        // Selecting the old text first makes the typed figure replace it; otherwise the digits
        // would be added to what the field holds.
        field->selectAll();
        kbotest::Type(field, QLatin1String(text));
      }
      (toAll ? d.ApplyToAllRB : d.ApplyToCurRB)->click();
      d.OKB->click();
    });
  }
  // Clear stands between saving and loading so that what is compared afterwards can only have come
  // from the file.
  void SaveAndReopen() {
    P->SaveToFile(TempFile("saved.kbv"));
    P->Clear();
    P->LoadFromFile(TempFile("saved.kbv"));
  }
  // The typed 10 x 15 cm is kept in millimetres, 100 x 150, and the paper size expected with typed
  // figures is 256. The number of objects is passed in because new paper must not add or drop any.
  static constexpr PageState Typed(int objects) { return {100, 150, 256, objects}; }
};

TEST_F(PreviewPagesCommands, SettingsForAllPagesOfAnOpenedReportReachEveryPage) {
  // Pages built from source pages and pages stored whole.
  P->LoadFromFile(SampleKbv("whole_pages.kbv"));
  const std::vector<PageState> before = PagesNow();
  ASSERT_GE(before.size(), 4u);
  P->SetPageNo(2);
  SetSizeInDialog(true);
  P->PageSetupDlg();
  std::vector<PageState> expected;
  for (const PageState& page : before) expected.push_back(Typed(page.Objects));
  EXPECT_EQ(PagesNow(), expected);
  // The workspace keeps a page list of its own for the layout, which must still have one entry per
  // page after the change.
  EXPECT_EQ(P->Workspace()->PageList().Count(), int(before.size()));
  SaveAndReopen();
  EXPECT_EQ(PagesNow(), expected);
}

TEST_F(PreviewPagesCommands, SettingsForTheCurrentPageChangeItAlone) {
  P->LoadFromFile(SampleKbv("invoice.kbv"));
  // Starts as a copy of the present state, of which only entry 1 is then replaced; a change to any
  // other page shows up in the comparison.
  std::vector<PageState> expected = PagesNow();
  P->SetPageNo(2);
  SetSizeInDialog(false);
  P->PageSetupDlg();
  expected[1] = Typed(expected[1].Objects);
  EXPECT_EQ(PagesNow(), expected);
  EXPECT_FALSE(P->Locked());
  SaveAndReopen();
  EXPECT_EQ(PagesNow(), expected);
}

// A page's settings given to all pages as they stand: the pages that had
// others take them, and only then have the pages changed.
TEST_F(PreviewPagesCommands, APagesSettingsForAllPagesChangeThePagesThatDiffer) {
  for (const char* file : {"mixed_paper.kbv", "whole_pages.kbv"}) {
    SCOPED_TRACE(file);
    P->LoadFromFile(SampleKbv(file));
    const std::vector<PageState> before = PagesNow();
    kbotest::AnswerWith<TkboPageSettingsForm>(Dialogs, [](TkboPageSettingsForm& d) {
      d.ApplyToAllRB->click();
      d.OKB->click();
    });
    // Loading has put the view on page 1, so the settings handed to all pages are those of
    // before[0].
    P->PageSetupDlg();
    std::vector<PageState> expected;
    for (const PageState& page : before)
      expected.push_back({before[0].Width, before[0].Height, before[0].Size, page.Objects});
    EXPECT_EQ(PagesNow(), expected);
    // Pressing OK is not what counts as a change: the report is modified only if some page really
    // had other settings.
    EXPECT_EQ(P->Modified(), expected != before);
  }
}

TEST_F(PreviewPagesCommands, ACancelledPageSetupChangesNothing) {
  P->LoadFromFile(SampleKbv("whole_pages.kbv"));
  const std::vector<PageState> before = PagesNow();
  kbotest::AnswerWith<TkboPageSettingsForm>(Dialogs, [](TkboPageSettingsForm& d) {
    // A width is entered before Cancel, so the test shows that the typed value is dropped, not
    // merely that an untouched dialog does nothing.
    d.WidthE->setText(QStringLiteral("3"));
    d.CancelB->click();
  });
  P->PageSetupDlg();
  EXPECT_EQ(PagesNow(), before);
}

// At this size the last two pages share the bottom row, where the view
// cannot bring their tops up: the keys and the Last command still reach them,
// and the view's own scroll does not take the page back.
TEST_F(PreviewPagesCommands, TheKeysReachThePagesOfTheBottomRow) {
  P->LoadFromFile(SampleKbv("mixed_paper.kbv"));
  ASSERT_EQ(P->PageCount(), 4);
  TkboPreviewWorkspace* w = P->Workspace();
  // Reads the client width and zoom at each call, so the same lambda gives the new tops after
  // every SetZoom in the search below.
  const auto top = [w](int index) {
    return w->PageList().GetPageBounds(index, w->ClientWidth(), w->Zoom).Top;
  };
  // The furthest scroll position is the range less one view page. A page is at the top of the view
  // when the scroll stands 10 above it, so a row with top - 10 beyond that position can never be
  // brought up.
  const auto bottomRow = [&] {
    const int furthest = w->VertRange() - w->VertPage();
    return top(2) == top(3) && furthest > 0 && top(2) - 10 > furthest;
  };
  // A zoom at which pages 3 and 4 sit side by side below the furthest scroll.
  for (double zoom = 1; zoom > 0.25 && !bottomRow(); zoom -= 0.05) P->SetZoom(zoom);
  ASSERT_TRUE(bottomRow()) << "no zoom puts pages 3 and 4 side by side at the bottom";
  // PageDown gets 20 presses, more than needed, to show that it stops on page 4. Next needs
  // exactly three from page 1.
  const struct {
    const char* Name;
    std::function<void()> Go;
    int Presses, Page;
  } cases[] = {
      {"End", [this] { QTest::keyClick(P, Qt::Key_End); }, 1, 4},
      {"PageDown", [this] { QTest::keyClick(P, Qt::Key_PageDown); }, 20, 4},
      {"Last", [this] { P->Last(); }, 1, 4},
      {"Next", [this] { P->Next(); }, 3, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Every case starts from page 1; otherwise the second would begin on page 4, where the first
    // one ended.
    P->First();
    P->setFocus();
    for (int i = 0; i < c.Presses; ++i) c.Go();
    EXPECT_EQ(P->PageNo(), c.Page);
    EXPECT_EQ(w->PageNo, c.Page) << "the frame is on that page";
    // The page number alone is not enough: the view must also have gone as far down as it can.
    EXPECT_EQ(w->VertPosition(), w->VertRange() - w->VertPage()) << "at the bottom";
  }
  // Up from the last page: the scroll moves, and the page in view follows.
  P->Last();
  QTest::keyClick(P, Qt::Key_PageUp);
  EXPECT_LT(P->PageNo(), 4);
}

TEST_F(PreviewPagesCommands, DeletingAPageKeepsACurrentPage) {
  // From page 4 of 5 the view goes to 3, from page 2 it stays on 2, and from the last page it goes
  // to the new last one. A lone page is not deleted, so 1 stays 1.
  const struct {
    int Count, At, LeftCount, LeftAt;
  } cases[] = {{5, 4, 4, 3}, {5, 2, 4, 2}, {5, 5, 4, 4}, {1, 1, 1, 1}};
  for (const auto& c : cases) {
    // Loaded anew for each case because the one before deleted a page. The sample has three pages;
    // the loops then add or delete until the count fits the case.
    P->LoadFromFile(SampleKbv("invoice.kbv"));
    while (P->PageCount() < c.Count) P->AddPage();
    while (P->PageCount() > c.Count) P->DeletePage();
    P->SetPageNo(c.At);
    Window.ControlUpdates = 0;
    QList<int> changes;
    P->OnPageChanged = [&](QObject*, int pageNo) { changes << pageNo; };
    P->DeletePage();
    // The handler holds a reference to the local list of changes, so it must be taken off before
    // the list goes out of scope.
    P->OnPageChanged = nullptr;
    EXPECT_EQ(P->PageCount(), c.LeftCount) << c.Count << " " << c.At;
    EXPECT_EQ(P->PageNo(), c.LeftAt) << c.Count << " " << c.At;
    // With no notification at all, value(-1) gives 0 instead of failing on an empty list, and 0
    // matches no expected page.
    EXPECT_EQ(changes.value(changes.size() - 1), c.LeftAt);
    EXPECT_EQ(P->Workspace()->PageList().Count(), c.LeftCount);
    // The buttons are updated once even for the lone page, where the count does not change.
    EXPECT_EQ(Window.ControlUpdates, 1);
  }
}

TEST_F(PreviewPagesCommands, AnAddedPageIsBlankAndTakesTheCurrentPlace) {
  P->LoadFromFile(SampleKbv("invoice.kbv"));
  const std::vector<PageState> before = PagesNow();
  P->SetPageNo(2);
  P->AddPage();
  const std::vector<PageState> after = PagesNow();
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(P->PageNo(), 2);
  EXPECT_EQ(after[1].Objects, 0);
  // The old page 2 has moved one place down, with its paper and objects untouched.
  EXPECT_EQ(after[2], before[1]);
  EXPECT_EQ(P->Workspace()->PageList().Count(), 4);
}

// An export filter that writes nothing and only records the page indexes, counted from 0, and the
// number of objects it is given.
class RecordingFilter : public TkboCustomExportFilter {
 public:
  using TkboCustomExportFilter::TkboCustomExportFilter;
  void StartPage(TkboReportPage*, int index) override { Pages << index; }
  void ExportObject(TkboComponent*) override { ++Objects; }
  QList<int> Pages;
  int Objects = 0;
};

TEST_F(PreviewPagesCommands, PrintAndExportOfferTheShownPageAndUnlock) {
  P->LoadFromFile(SampleKbv("invoice.kbv"));
  P->SetPageNo(2);
  // The return type is spelled out because the lambda only throws; left to deduction it would be
  // void.
  Dialogs.OnShowModal = [](QDialog&) -> int { throw Exception(QStringLiteral("the dialog broke")); };
  EXPECT_THROW(P->Print(), Exception);
  // The shown page must reach the store before the dialog opens, since the dialog never returns
  // here. The lock must be released on the way out of the exception.
  EXPECT_EQ(Store()->CurPreviewPage(), 2);
  EXPECT_FALSE(P->Locked());

  P->SetPageNo(3);
  const kbo::Owned<RecordingFilter> filter(kbo::Create<RecordingFilter>(nullptr));
  // The throwing dialog handler is still installed, so the export has to run without a dialog.
  filter->SetShowDialog(false);
  P->Export(filter.get());
  EXPECT_EQ(Store()->CurPreviewPage(), 3);
  // All three pages are exported although page 3 is the shown one: the current page is offered,
  // not forced.
  EXPECT_EQ(filter->Pages, (QList<int>{0, 1, 2}));
  EXPECT_GT(filter->Objects, 0);
  EXPECT_FALSE(P->Locked());
}

TEST_F(PreviewPagesCommands, ARunningReportRefusesTheCommands) {
  const kbo::Owned<RecordingFilter> filter(kbo::Create<RecordingFilter>(nullptr));
  filter->SetShowDialog(false);
  const QString invoice = SampleKbv("invoice.kbv");
  const QString target = TempFile("saved.kbv");
  const std::pair<const char*, std::function<void(TkboPreview&)>> commands[] = {
      {"Print", [](TkboPreview& p) { p.Print(); }},
      {"SaveToFileDialog", [](TkboPreview& p) { p.SaveToFileDialog(); }},
      {"SaveToFile", [&](TkboPreview& p) { p.SaveToFile(target); }},
      {"LoadFromFileDialog", [](TkboPreview& p) { p.LoadFromFileDialog(); }},
      {"LoadFromFile", [&](TkboPreview& p) { p.LoadFromFile(SampleKbv("whole_pages.kbv")); }},
      {"Export", [&](TkboPreview& p) { p.Export(filter.get()); }},
      {"PageSetupDlg", [](TkboPreview& p) { p.PageSetupDlg(); }},
      {"AddPage", [](TkboPreview& p) { p.AddPage(); }},
      {"DeletePage", [](TkboPreview& p) { p.DeletePage(); }},
      {"Clear", [](TkboPreview& p) { p.Clear(); }},
  };
  // With nothing running, Cancel must not mark the report as terminated. The same call is made at
  // the end, during the run, and must do so then.
  P->Cancel();
  EXPECT_FALSE(Report->Terminated());
  P->ProgressStart(Report, ptRunning, 0);
  ASSERT_TRUE(P->Running());
  // The pages go straight into the store, because the control's own load is among the commands
  // refused while the report runs.
  ASSERT_TRUE(Store()->LoadFromFile(invoice, true));
  // Set to 0, which no shown page has, so that a Print or Export that got as far as handing over
  // its page would be noticed.
  Store()->SetCurPreviewPage(0);
  int dialogs = 0;
  Dialogs.OnShowModal = [&](QDialog&) {
    ++dialogs;
    return int(mrOk);
  };
  // Each command is checked for every kind of trace: the page count for load, add, delete and
  // clear, the current page and the filter for print and export, the dialog count, and the target
  // file for saving.
  for (const auto& [name, command] : commands) {
    command(*P);
    EXPECT_EQ(Store()->Count(), 3) << name;
    EXPECT_EQ(Store()->CurPreviewPage(), 0) << name;
    EXPECT_EQ(dialogs, 0) << name;
    EXPECT_FALSE(QFile::exists(target)) << name;
    EXPECT_TRUE(filter->Pages.isEmpty()) << name;
  }
  P->Cancel();
  EXPECT_TRUE(Report->Terminated());
  // The run is ended before TearDown deletes the control and the report.
  P->ProgressStop(Report, ptRunning, 0);
}

TEST_F(PreviewPagesCommands, WithoutADesignerEditingShowsNothingAndChangesNothing) {
  P->LoadFromFile(SampleKbv("whole_pages.kbv"));
  const std::vector<PageState> before = PagesNow();
  const size_t sources = Store()->SourcePages().size();
  ASSERT_GT(sources, 0u);
  P->Edit();
  P->EditTemplate();
  // The template's pages are lent, not handed over.
  EXPECT_EQ(Store()->SourcePages().size(), sources);
  // Emptying the cache makes the store build the pages anew, so a source page changed or lost by
  // the two calls would show in the comparison.
  Store()->ClearCache();
  EXPECT_EQ(PagesNow(), before);
  EXPECT_TRUE(Dialogs.Messages.empty());
}

// The designer opened by Edit or Show template gets pages named as in the
// template, so that its inspector and report tree can name them.
TEST_F(PreviewPagesCommands, EditAndShowTemplateHandThePagesOverWithTheirNames) {
  // Static, so that the designer factory below can use it without a capture. It therefore outlives
  // each use and is cleared before every call that is checked.
  static QStringList names;
  kboDesignerClass = [](QWidget* owner, TkboReport* report, bool preview) -> TkboCustomDesigner* {
    auto* designer = new TTestDesigner(owner, report, preview);
    designer->OnShown = [report](TTestDesigner& d) {
      for (int i = 0; i < report->PagesCount(); ++i) names << report->Pages(i)->Name();
      // Closing is put off to the event loop, because the designer is only just being shown. The
      // timer is bound to the designer and is dropped if that goes first.
      QTimer::singleShot(0, &d, [&d] { d.close(); });
    };
    return designer;
  };
  // Takes the factory out again even when an ASSERT leaves the test early; other tests rely on
  // there being no designer.
  const kbo::ScopeGuard uninstall([] { kboDesignerClass = nullptr; });
  P->LoadFromFile(SampleKbv("mixed_paper.kbv"));
  const qsizetype count = qsizetype(Store()->SourcePages().size());
  ASSERT_GE(count, 2);
  // A file that kept no names: named as the designer names new pages.
  names.clear();
  P->EditTemplate();
  ASSERT_EQ(names.size(), count);
  EXPECT_FALSE(names.contains(QString()));
  // A set drops duplicates, so equal sizes mean that no two pages were given the same name.
  EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), count);
  // Named ones keep their names.
  QStringList kept;
  for (qsizetype i = 0; i < count; ++i) {
    kept << QStringLiteral("Part%1").arg(i + 1);
    Store()->SourcePages()[size_t(i)]->SetName(kept.last());
  }
  names.clear();
  P->EditTemplate();
  EXPECT_EQ(names, kept);
  P->LoadFromFile(SampleKbv("invoice.kbv"));
  Store()->SourcePages()[0]->SetName(QStringLiteral("Invoice"));
  // The name was set on the source page after loading, so a page already cached could still lack
  // it. Clearing the cache makes Edit start from the renamed source.
  Store()->ClearCache();
  names.clear();
  P->Edit();
  EXPECT_EQ(names, QStringList{"Invoice"});
}

// The store's source pages keep no pictures; the template the designer is
// shown has the picture the pages show.
TEST_F(PreviewPagesCommands, ShowTemplateShowsThePicturesOfThePages) {
  static QStringList shown;
  kboDesignerClass = [](QWidget* owner, TkboReport* report, bool preview) -> TkboCustomDesigner* {
    auto* designer = new TTestDesigner(owner, report, preview);
    designer->OnShown = [report](TTestDesigner& d) {
      // Only pictures that really hold a graphic are listed, so a picture object that came over
      // empty would be missing from the result.
      for (TkboComponent* obj : report->AllObjects())
        if (auto* picture = kbo::As<TkboPictureView>(obj); picture && picture->Picture()->Graphic())
          shown << QStringLiteral("%1 %2x%3")
                       .arg(picture->Name())
                       .arg(picture->Picture()->Width())
                       .arg(picture->Picture()->Height());
      QTimer::singleShot(0, &d, [&d] { d.close(); });
    };
    return designer;
  };
  const kbo::ScopeGuard uninstall([] { kboDesignerClass = nullptr; });
  P->LoadFromFile(SampleKbv("invoice.kbv"));
  shown.clear();
  P->EditTemplate();
  EXPECT_EQ(shown, QStringList{"Logo 24x12"});
  // The picture must have been put into what the designer was shown, not into the store's source
  // page, which still has to be empty.
  for (TkboComponent* obj : Store()->SourcePages()[0]->AllObjects()) {
    if (auto* picture = kbo::As<TkboPictureView>(obj)) {
      EXPECT_TRUE(picture->Picture()->Empty()) << "lent, not changed";
    }
  }
}

// What the window's close question rests on: the pages count as changed
// after an edit saved with Yes, new page settings, an added or a deleted
// page, and no longer once saved or loaded again.
TEST_F(PreviewPagesCommands, ChangedPagesAreModifiedUntilSavedOrLoaded) {
  // The designer double reports a changed page, or none.
  static bool designerChanges = false;
  kboDesignerClass = [](QWidget* owner, TkboReport* report, bool preview) -> TkboCustomDesigner* {
    auto* designer = new TTestDesigner(owner, report, preview);
    designer->OnShown = [](TTestDesigner& d) {
      if (designerChanges) d.SetModified(true);
      QTimer::singleShot(0, &d, [&d] { d.close(); });
    };
    return designer;
  };
  const kbo::ScopeGuard uninstall([] { kboDesignerClass = nullptr; });
  struct Case {
    const char* Name;
    std::function<void()> Change;
    bool Modified;
  };
  const Case cases[] = {
      {"edited, not saved", [this] { P->Edit(); }, false},
      {"edited and saved",
       [this] {
         // Raised for this one edit and lowered straight after, so that the other cases find the
         // designer reporting no change.
         designerChanges = true;
         P->Edit();
         designerChanges = false;
       },
       true},
      {"page settings",
       [this] {
         SetSizeInDialog(false);
         P->PageSetupDlg();
       },
       true},
      {"page settings, OK with nothing changed",
       [this] {
         // OK on untouched settings leaves the report unmodified, so the window would not ask
         // about saving for nothing.
         kbotest::AnswerWith<TkboPageSettingsForm>(Dialogs, [](TkboPageSettingsForm& d) { d.OKB->click(); });
         P->PageSetupDlg();
       },
       false},
      // The pages have these settings already.
      {"page settings, OK for all pages with nothing changed",
       [this] {
         kbotest::AnswerWith<TkboPageSettingsForm>(Dialogs, [](TkboPageSettingsForm& d) {
           d.ApplyToAllRB->click();
           d.OKB->click();
         });
         P->PageSetupDlg();
       },
       false},
      {"page settings cancelled",
       [this] {
         kbotest::AnswerWith<TkboPageSettingsForm>(Dialogs,
                                                   [](TkboPageSettingsForm& d) { d.CancelB->click(); });
         P->PageSetupDlg();
       },
       false},
      {"a page added", [this] { P->AddPage(); }, true},
      {"a page deleted", [this] { P->DeletePage(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    P->LoadFromFile(SampleKbv("invoice.kbv"));
    EXPECT_FALSE(P->Modified());
    EXPECT_EQ(P->FileName(), SampleKbv("invoice.kbv"));
    c.Change();
    EXPECT_EQ(P->Modified(), c.Modified);
    // Runs for the unchanged cases as well: a save always moves the file name to the new file,
    // whether or not there was anything to save.
    P->SaveToFile(TempFile("saved.kbv"));
    EXPECT_FALSE(P->Modified());
    EXPECT_EQ(P->FileName(), TempFile("saved.kbv"));
  }
}

TEST(PreparePageCopy, ObjectsMoveOntoThePageWithoutDataAndTheBandsGo) {
  const kbo::Owned<TkboReportPage> page(kbo::Create<TkboReportPage>(nullptr));
  auto* band = kbo::Create<TkboMasterData>(page.get());
  // The band's offset has to be added when its objects move to the page: the memo at top 5 inside
  // a band at 100 must land at 105.
  band->SetBounds(0, 100, 700, 40);
  auto* bound = kbo::Create<TkboMemoView>(band);
  bound->SetBounds(10, 5, 100, 20);
  bound->SetDataField(QStringLiteral("Amount"));
  bound->SetRestrictions(TkboRestrictions{rfDontModify});
  // This alignment was meant within the band. Kept after the move, it would tie the memo to the
  // bottom of the page instead of its place at 105.
  bound->SetAlign(baBottom);
  auto* free = kbo::Create<TkboMemoView>(page.get());
  free->SetBounds(30, 300, 50, 20);
  free->SetAlign(baClient);
  TkboPreview::PreparePageCopy(page.get());
  // The object that was on the page stays first and the moved one follows it; the band itself is
  // no longer in the list.
  EXPECT_EQ(page->Objects(), (QList<TkboComponent*>{free, bound}));
  EXPECT_EQ(bound->Parent(), page.get());
  EXPECT_EQ(QPointF(bound->Left(), bound->Top()), QPointF(10, 105));
  EXPECT_TRUE(bound->DataField().isEmpty());
  EXPECT_TRUE(bound->Restrictions().Empty());
  // Its parent is now the page and no longer the band, so it must not go on taking its font from
  // the parent.
  EXPECT_FALSE(bound->ParentFont());
  EXPECT_EQ(bound->Align(), baNone);
  // What lay on the page already keeps its place and alignment.
  EXPECT_EQ(free->Align(), baClient);
  EXPECT_TRUE(free->ParentFont());
}

}  // namespace
