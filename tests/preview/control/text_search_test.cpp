// The text search on pages of real memos: what is found (case, phrases, pieces
// split over lines or objects), where a search starts and goes on (F3), the
// pages it draws, the view it scrolls to, the inverted mark, and what ends a
// search or keeps F3 from repeating it.
#include <QDialog>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "platform/values/kboMath.h"
#include "preview/control/kboPreviewFind.h"
#include "preview/control/kboPreviewSearch.h"
#include "preview/dialogs/kboSearchDialog.h"
#include "tests/preview/dialogs/dialog_testutil.h"
#include "tests/preview/memo_pages.h"

namespace {

using kbotest::MemoPages;

const QString kNotFound = QStringLiteral("Text not found");

// A preview's main workspace on memo pages of 794 x 1123, with its search.
struct SearchedPreview {
  explicit SearchedPreview(MemoPages* pages) {
    W->Preview = &Preview;
    W->SetPreviewPages(pages);
    W->resize(620, 520);
    W->show();
  }
  void Layout(int count) {
    W->ClearPageList();
    for (int i = 0; i < count; ++i) W->AddPage(794, 1123);
    W->CalcPageBounds(W->ClientWidth());
    W->UpdateScrollBars();
  }
  TRect Page(int index) const { return W->PageList().GetPageBounds(index, W->ClientWidth(), W->Zoom); }
  QStringList PageCalls() const { return Preview.Calls.filter(QStringLiteral("SetPageNo")); }

  TTestPreview Preview;
  std::unique_ptr<TkboPreviewWorkspace> W = std::make_unique<TkboPreviewWorkspace>();
  TkboPreviewFind Find{W.get()};
};

class TextSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    // Other suites' searches leave the program's text behind.
    ResetSearch();
    Report = kbo::Create<TkboReport>(nullptr);
    Pages = kbo::Create<MemoPages>(Report);
    Main = std::make_unique<SearchedPreview>(Pages);
  }
  void TearDown() override {
    Main.reset();
    TObject::Free(Pages);
    TObject::Free(Report);
    ResetSearch();
  }
  static void ResetSearch() {
    kboSearch = TkboSearchState();
    TkboSearchDialog::SetLastText(QString());
  }
  void Layout(int count) {
    Pages->PageCount = count;
    Pages->PageSize = QPoint(794, 1123);
    Main->Layout(count);
  }
  // A one-line memo at (40, Top), wide enough for 40 characters.
  void Text(int page, int top, const QString& text) { Pages->AddMemo(page, 40, top, 323, 20, text); }
  // Where the last search stopped: the page and the top of the memo hit
  // (the hit's bounds lie inside its memo); -1 when nothing was found.
  struct Place {
    int Page, Top;
    bool operator==(const Place&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Place& p) {
      return out << "page " << p.Page << ", top " << p.Top;
    }
  };
  Place Hit() const {
    if (!kboSearch.Found) return {-1, -1};
    const int top = kboSearch.FoundRect.Top;
    return {Main->W->FoundPage, top - top % 100};
  }
  // The pages the search drew into its picture (at scale 1, from the page's
  // corner); the view, which paints between the pages of a search, draws
  // them elsewhere.
  std::vector<int> SearchedPages() {
    std::vector<int> drawn;
    for (const auto& d : Pages->DrawnPages)
      if (d.Scale == 1 && d.OffsetX == 0 && d.OffsetY == 0) drawn.push_back(d.Index);
    Pages->DrawnPages.clear();
    return drawn;
  }
  int NotFoundMessages() const {
    return int(std::count_if(Dialogs.Messages.begin(), Dialogs.Messages.end(),
                             [](const auto& m) { return m.Text == kNotFound; }));
  }
  // Answers the search dialog as the user would, with OK or Cancel.
  void AnswerDialog(const QString& text, bool caseSensitive, bool fromTop, bool ok) {
    Dialogs.OnShowModal = [=](QDialog& dialog) {
      auto& d = dynamic_cast<TkboSearchDialog&>(dialog);
      d.show();
      d.TextE->setText(text);
      d.CaseCB->setChecked(caseSensitive);
      d.TopCB->setChecked(fromTop);
      (ok ? d.OkB : d.CancelB)->click();
      return d.result() == QDialog::Accepted ? mrOk : mrCancel;
    };
  }

  TkboReport* Report = nullptr;
  MemoPages* Pages = nullptr;
  std::unique_ptr<SearchedPreview> Main;
  TestDialogService Dialogs;
};

TEST_F(TextSearch, WhatIsFoundOnAPage) {
  Layout(2);
  Text(0, 100, QStringLiteral("Der ärger war groß"));
  Text(0, 200, QStringLiteral("alpha beta gamma"));
  // Wraps after "four" (20 characters a line); the first line is justified.
  Pages->AddMemo(0, 40, 300, 163, 60, QStringLiteral("one two three four five six seven"), haBlock);
  Pages->AddMemo(0, 40, 400, 323, 40, QStringLiteral("red green\nblue yellow"));
  Text(0, 500, QStringLiteral("cat dog"));
  Text(0, 530, QStringLiteral("fox owl"));
  Text(1, 100, QStringLiteral("eins zwei"));
  struct Case {
    const char* Name;
    QString Text;
    bool CaseSensitive;
    Place Expected;
  };
  const Case cases[] = {
      {"capitals without case", QStringLiteral("ÄRGER"), false, {0, 100}},
      {"capitals with case", QStringLiteral("ÄRGER"), true, {-1, -1}},
      {"small letters with case", QStringLiteral("ärger"), true, {0, 100}},
      {"phrase in a left-aligned line", QStringLiteral("beta gamma"), false, {0, 200}},
      {"phrase in a justified line", QStringLiteral("two three"), false, {0, 300}},
      {"phrase over two lines", QStringLiteral("green blue"), false, {-1, -1}},
      {"phrase over two objects", QStringLiteral("dog fox"), false, {-1, -1}},
      {"on the next page", QStringLiteral("zwei"), false, {1, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Dialogs.Messages.clear();
    EXPECT_EQ(Main->Find.FindText(c.Text, true, c.CaseSensitive), c.Expected.Page >= 0);
    EXPECT_EQ(Hit(), c.Expected);
    EXPECT_EQ(NotFoundMessages(), c.Expected.Page < 0 ? 1 : 0);
  }
}

// Nothing to find: said at once, without drawing a page.
TEST_F(TextSearch, NothingToSearchDrawsNoPage) {
  struct Case {
    const char* Name;
    int Pages;
    QString Text;
  };
  const Case cases[] = {
      {"an empty text", 3, QString()},
      {"an empty preview from its page 0", 0, QStringLiteral("anything")},
  };
  Text(0, 100, QStringLiteral("anything"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Dialogs.Messages.clear();
    Layout(c.Pages);
    Main->W->PageNo = c.Pages > 0 ? 1 : 0;
    EXPECT_FALSE(Main->Find.FindText(c.Text, false, false));
    EXPECT_EQ(NotFoundMessages(), 1);
    EXPECT_TRUE(SearchedPages().empty());
    EXPECT_EQ(Main->W->FoundPage, c.Pages);
  }
}

// Each piece is one hit however often it holds the text; lines drawn between
// the pieces count as records but are never hits; the order is the drawing
// order, not the position on the page. Past the last hit F3 says so again
// without drawing a page.
TEST_F(TextSearch, F3VisitsEachMatchingPieceOnceInDrawingOrder) {
  Layout(3);
  Text(0, 300, QStringLiteral("echo and echo"));
  Pages->AddLine(0, 40, 400, 350);
  Text(0, 100, QStringLiteral("no match"));
  Pages->AddLine(0, 40, 400, 150);
  Text(0, 200, QStringLiteral("Echo again"));
  Text(2, 600, QStringLiteral("last echo"));

  EXPECT_TRUE(Main->Find.FindText(QStringLiteral("echo"), true, false));
  EXPECT_EQ(Hit(), (Place{0, 300}));
  EXPECT_EQ(SearchedPages(), std::vector<int>{0});
  Main->Find.FindNext();
  EXPECT_EQ(Hit(), (Place{0, 200}));
  EXPECT_TRUE(SearchedPages().empty()) << "the page's picture is kept for F3";
  Main->Find.FindNext();
  EXPECT_EQ(Hit(), (Place{2, 600}));
  EXPECT_EQ(SearchedPages(), (std::vector<int>{1, 2}));
  for (int repeat = 1; repeat <= 2; ++repeat) {
    Main->Find.FindNext();
    EXPECT_EQ(Hit(), (Place{-1, -1}));
    ASSERT_EQ(Dialogs.Messages.size(), size_t(repeat));
    EXPECT_EQ(Dialogs.Messages.back().Text,
              QStringLiteral("The end of the report was reached: no further \"echo\""));
  }
  EXPECT_EQ(NotFoundMessages(), 0);
  EXPECT_TRUE(SearchedPages().empty());
}

// The hit lands in the middle of the view and its page becomes the
// preview's page, also when the view's top shows the page before it.
TEST_F(TextSearch, FromTheBeginningTheOnlyHitIsScrolledToTheMiddle) {
  Layout(10);
  Text(6, 700, QStringLiteral("needle"));
  Text(8, 0, QStringLiteral("pin"));
  const struct {
    const char* Text;
    Place At;
  } cases[] = {{"needle", {6, 700}}, {"pin", {8, 0}}};
  for (const auto& c : cases) {
    Main->W->SetVertPosition(0);
    Main->W->PageNo = 9;
    Main->Preview.Calls.clear();
    EXPECT_TRUE(Main->Find.FindText(QString::fromLatin1(c.Text), true, false));
    EXPECT_EQ(Hit(), c.At);
    const TRect page = Main->Page(c.At.Page);
    const int middle = Main->W->VertPosition() + Main->W->ClientHeight() / 2;
    const int hitMiddle = page.Top + (kboSearch.FoundRect.Top + kboSearch.FoundRect.Bottom) / 2;
    EXPECT_LE(std::abs(middle - hitMiddle), 1) << c.Text;
    ASSERT_FALSE(Main->PageCalls().isEmpty()) << c.Text;
    EXPECT_EQ(Main->PageCalls().last(), QStringLiteral("SetPageNo(%1)").arg(c.At.Page + 1)) << c.Text;
  }
  // The second hit's page starts below the view's top.
  EXPECT_LT(Main->W->VertPosition(), Main->Page(8).Top);
}

TEST_F(TextSearch, FromTheCurrentPageEarlierPagesAreSkipped) {
  Layout(5);
  Text(0, 100, QStringLiteral("needle"));
  Text(3, 100, QStringLiteral("needle"));
  Main->W->PageNo = 2;
  EXPECT_TRUE(Main->Find.FindText(QStringLiteral("needle"), false, false));
  EXPECT_EQ(Hit(), (Place{3, 100}));
  EXPECT_EQ(SearchedPages(), (std::vector<int>{1, 2, 3}));
}

TEST_F(TextSearch, F3DoesNothingBeforeASearchOrAfterTheLayoutChanged) {
  Layout(2);
  Text(0, 100, QStringLiteral("echo"));
  Text(0, 200, QStringLiteral("echo"));
  Main->Find.FindNext();
  EXPECT_TRUE(SearchedPages().empty());
  EXPECT_TRUE(Dialogs.Messages.empty());

  Main->Find.FindText(QStringLiteral("echo"), true, false);
  SearchedPages();
  Main->Find.LayoutChanged();  // a zoom or a resize
  Main->Find.FindNext();
  EXPECT_EQ(Hit(), (Place{0, 100}));
  EXPECT_TRUE(SearchedPages().empty());
  // The next search draws its page again.
  Main->Find.FindText(QStringLiteral("echo"), true, false);
  EXPECT_EQ(SearchedPages(), std::vector<int>{0});
}

TEST_F(TextSearch, TheDialogSetsTextCaseAndStartPage) {
  Layout(3);
  Text(0, 100, QStringLiteral("Echo"));
  Text(2, 100, QStringLiteral("echo"));
  struct Case {
    const char* Name;
    bool CaseSensitive, FromTop;
    Place Expected;
  };
  const Case cases[] = {
      {"from the beginning", false, true, {0, 100}},
      {"with case", true, true, {2, 100}},
      {"from the current page", false, false, {2, 100}},
  };
  Main->W->PageNo = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    AnswerDialog(QStringLiteral("echo"), c.CaseSensitive, c.FromTop, true);
    Main->Find.Find();
    EXPECT_EQ(Hit(), c.Expected);
    EXPECT_TRUE(Main->Find.FindNextAllowed);
  }
}

// A first dialog cancelled leaves no text to repeat: F3 says nothing.
TEST_F(TextSearch, F3AfterACancelledFirstDialogSaysNothing) {
  Layout(2);
  Text(0, 100, QStringLiteral("echo"));
  AnswerDialog(QStringLiteral("echo"), false, true, false);
  Main->Find.Find();
  Main->Find.FindNext();
  EXPECT_TRUE(Dialogs.Messages.empty());
  EXPECT_TRUE(SearchedPages().empty());
}

TEST_F(TextSearch, F3AfterACancelledDialogGoesOnWithThePreviousText) {
  Layout(2);
  Text(0, 100, QStringLiteral("echo"));
  Text(0, 200, QStringLiteral("other"));
  Text(1, 300, QStringLiteral("echo"));
  Main->Find.FindText(QStringLiteral("echo"), true, false);
  Main->Find.LayoutChanged();
  AnswerDialog(QStringLiteral("other"), false, true, false);
  Main->Find.Find();
  EXPECT_EQ(Hit(), (Place{0, 100}));
  EXPECT_TRUE(Main->Find.FindNextAllowed);
  Main->Find.FindNext();
  EXPECT_EQ(Hit(), (Place{1, 300}));
}

// A long search leaves the window going between pages: the dialog stays
// open, and its Cancel (or Escape there) stops the search where it is,
// without a word; F3 goes on from there.
TEST_F(TextSearch, TheDialogsCancelStopsALongSearch) {
  Layout(40);
  Text(30, 100, QStringLiteral("needle"));
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "Cancel");
    Main->W->PageNo = 1;
    bool openMeanwhile = false;
    Dialogs.OnShowModal = [&](QDialog& dialog) {
      auto& d = dynamic_cast<TkboSearchDialog&>(dialog);
      d.show();
      d.TextE->setText(QStringLiteral("needle"));
      d.TopCB->setChecked(true);
      QTimer::singleShot(0, &d, [&] {
        openMeanwhile = d.isVisible() && !d.OkB->isEnabled() && d.CancelB->isEnabled();
        if (escape)
          kbotest::PressKey(&d, Qt::Key_Escape);
        else
          d.CancelB->click();
      });
      d.OkB->click();
      return d.result() == QDialog::Accepted ? mrOk : mrCancel;
    };
    Main->Find.Find();
    EXPECT_TRUE(openMeanwhile);
    EXPECT_FALSE(Main->Find.Searching());
    EXPECT_EQ(Hit(), (Place{-1, -1}));
    EXPECT_LT(Main->W->FoundPage, 30);
    EXPECT_TRUE(Dialogs.Messages.empty());
    SearchedPages();
    Main->Find.FindNext();
    EXPECT_EQ(Hit(), (Place{30, 100}));
  }
}

TEST_F(TextSearch, TwoPreviewsShareTextAndCase) {
  Layout(2);
  Text(0, 100, QStringLiteral("Alpha"));
  Text(1, 100, QStringLiteral("beta"));
  Text(1, 200, QStringLiteral("alpha here"));
  SearchedPreview other(Pages);
  other.Layout(2);
  Main->Find.FindText(QStringLiteral("beta"), true, true);
  EXPECT_EQ(Hit(), (Place{1, 100}));
  EXPECT_TRUE(other.Find.FindText(QStringLiteral("ALPHA"), true, false));
  // F3 in the first preview seeks the other's text without case, from where
  // the first stopped.
  Main->Find.FindNext();
  EXPECT_EQ(Hit(), (Place{1, 200}));
}

// The hit's rows inverted, one pixel wider on each side, at the zoom; the
// rest of the page as it was. ClearFind (as after Open) takes it away.
TEST_F(TextSearch, TheMarkInvertsTheHitAtTheZoom) {
  for (const double zoom : {1.0, 2.0}) {
    SCOPED_TRACE(zoom);
    Main = std::make_unique<SearchedPreview>(Pages);
    Main->W->Zoom = zoom;
    Layout(1);
    if (zoom == 1.0) Pages->AddMemo(0, 40, 100, 83, 20, QStringLiteral("mark me"));
    ASSERT_TRUE(Main->Find.FindText(QStringLiteral("mark"), true, false));
    const QRect client = Main->W->ClientRect();
    kboSearch.Found = false;
    const QImage plain = Main->W->grab(client).toImage();
    kboSearch.Found = true;
    const QImage marked = Main->W->grab(client).toImage();

    const TRect page = Main->Page(0);
    const int pageLeft = page.Left - Main->W->HorzPosition(), pageTop = page.Top - Main->W->VertPosition();
    const TRect& hit = kboSearch.FoundRect;
    const auto scaled = [zoom](int v) { return int(Round(v * zoom)); };
    const QRect inverted(QPoint(pageLeft + scaled(hit.Left) - 1, pageTop + scaled(hit.Top)),
                         QPoint(pageLeft + scaled(hit.Right), pageTop + scaled(hit.Bottom)));
    ASSERT_TRUE(QRect(0, 0, plain.width(), plain.height()).contains(inverted));
    int differing = 0;
    for (int y = inverted.top() - 3; y <= inverted.bottom() + 3; ++y)
      for (int x = inverted.left() - 3; x <= inverted.right() + 3; ++x) {
        const QColor a = plain.pixelColor(x, y), b = marked.pixelColor(x, y);
        const QColor expected =
            inverted.contains(x, y) ? QColor(255 - a.red(), 255 - a.green(), 255 - a.blue()) : a;
        differing += b != expected;
      }
    EXPECT_EQ(differing, 0);

    Main->Find.ClearFind();
    EXPECT_FALSE(Main->Find.Found());
    EXPECT_EQ(Main->W->FoundPage, 0);
    EXPECT_EQ(Main->W->grab(client).toImage(), plain);
  }
}

}  // namespace
