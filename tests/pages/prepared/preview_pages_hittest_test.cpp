// The hit test of prepared pages: which view is under the mouse, the events,
// cursors and hints it brings, and what clicks do with hyperlinks and
// drill-down groups; what a file names is followed only when it is safe or
// the user agrees.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

#include "model/kboModelInit.h"
#include "platform/graphics/kboUnits.h"
#include "platform/ui/kboDialogs.h"
#include "platform/ui/kboUrlOpener.h"
#include "platform/values/kboMath.h"
#include "tests/pages/prepared/preview_pages_fixture.h"

namespace {

// Drives the hit test of prepared pages with two bands on a page: the fixture's header with Memo1
// and Memo2, and a group header with Memo3. A test changes the template first, writes it into the
// store with Prepare, then sends device points from At through Mouse. What comes back is read from
// several places: the returned cursor, the view the store remembers, the enter and leave events,
// and the calls recorded by the preview, dialog and opener doubles. Changes made to the template
// after Prepare do not reach the pages already written.
class PreviewPagesHitTest : public PreviewPagesTest {
 protected:
  void SetUp() override {
    PreviewPagesTest::SetUp();
    // The left and right margins differ, so a page with mirrored margins has its corner in another
    // place and a mix-up of the two shows in the results.
    page->LeftMargin = 5;
    page->RightMargin = 15;
    page->TopMargin = 3;
    group = Make<TkboGroupHeader>(page, QStringLiteral("Group1"));
    // The group spans 100 to 140, clear of the header, which ends at 40. Memo3 therefore covers
    // 105 to 125 down the page, and the rest of the band has no memo on it.
    group->SetBounds(0, 100, 700, 40);
    group->DrillName = QStringLiteral("G1");
    memo3 = Make<TkboMemoView>(group, QStringLiteral("Memo3"));
    memo3->SetBounds(10, 5, 100, 20);
    preview = std::make_unique<TTestPreview>();
    report->SetPreview(preview.get());
    // Whatever attaching the preview recorded is dropped, so tests compare just the calls their
    // own actions make.
    preview->Calls.clear();
    // Enter and leave share one list, so a test can check their order relative to each other as
    // well as their number.
    report->OnMouseEnter = [this](TkboView* view) { events << QStringLiteral("enter ") + view->Name(); };
    report->OnMouseLeave = [this](TkboView* view) { events << QStringLiteral("leave ") + view->Name(); };
  }
  // Pages of the two bands as they stand.
  void Prepare(int count = 1) {
    // StartRun clears the store, so Prepare can be called again within one test and each call
    // leaves exactly Count pages, numbered from 0.
    StartRun();
    for (int i = 0; i < count; ++i) {
      pages->AddPage(page);
      pages->AddObject(header);
      pages->AddObject(group);
    }
    pages->Finish();
  }
  // The device point of the report point (X, Y) of page Index drawn at Scale
  // with its corner at the offsets.
  QPoint At(double x, double y, double scale = 1, double offsetX = 0, double offsetY = 0,
            int index = 0) const {
    // With mirrored margins the odd page indexes start at the right margin: page 1 begins 15 units
    // in instead of 5.
    const bool mirrored = page->MirrorMargins && index % 2 == 1;
    const double margin = mirrored ? page->RightMargin : page->LeftMargin;
    // The page corner and the position on the page are rounded separately and then added. Rounding
    // their sum once could differ by a pixel: parts of 3.4 and 8.4 give 3 + 8 = 11, while 11.8
    // gives 12. The edge tests need the exact pixel.
    return QPoint(RoundPx(offsetX + margin * kb01cm * scale) + RoundPx(x * scale),
                  RoundPx(offsetY + page->TopMargin * kb01cm * scale) + RoundPx(y * scale));
  }
  // Runs the hit test and answers the cursor that comes back.
  TCursor Mouse(TkboMouseIntEvents event, const QPoint& p, Qt::MouseButton button = Qt::LeftButton,
                TCursor cursor = crDefault, double scale = 1, double offsetX = 0, double offsetY = 0,
                int index = 0) {
    // ObjectOver changes the cursor it is handed, so the local copy holds the answer afterwards.
    // If it leaves the cursor alone, the caller gets back the one passed in.
    pages->ObjectOver(index, p.x(), p.y(), button, Qt::NoModifier, scale, offsetX, offsetY, cursor, event);
    return cursor;
  }
  // The name of the view last found under the mouse, or an empty string when there is none, so
  // tests can compare it without a null check.
  QString Over() const {
    TkboView* view = pages->LastObjectOver();
    return view ? view->Name() : QString();
  }
  // The pattern is anchored at the start and the prefix escaped, so brackets in a prefix count as
  // plain characters. The order of the recorded calls is kept.
  QStringList PreviewCalls(const QString& prefix) const {
    return preview->Calls.filter(QRegularExpression(u'^' + QRegularExpression::escape(prefix)));
  }
  // A click on Memo1 with a link of that kind and value, on fresh pages.
  void ClickLink(TkboHyperlinkKind kind, const QString& value) {
    // The link is set on the template memo before Prepare, because the click works on the prepared
    // copy. The point (20, 10) lies inside Memo1, which covers 10 to 110 across and 5 to 25 down.
    memo1->Hyperlink()->SetKind(kind);
    memo1->Hyperlink()->SetValue(value);
    Prepare();
    Mouse(meClick, At(20, 10));
  }

  TkboGroupHeader* group = nullptr;
  TkboMemoView* memo3 = nullptr;
  // Owned by the test and lent to the report as a plain pointer. A test may reset it early to play
  // the closing of the preview.
  std::unique_ptr<TTestPreview> preview;
  QStringList events;
  TestDialogService dialogs;
  TestUrlOpener opener;
};

// A view covers its left and top pixel but not the pixel at left + width or top + height, so views
// placed side by side share no pixel. This must hold at other scales, with offsets and on a
// mirrored page.
TEST_F(PreviewPagesHitTest, LeftAndTopEdgesBelongToAViewRightAndBottomEdgesDoNot) {
  page->MirrorMargins = true;
  Prepare(2);
  struct Case {
    double Scale, OffsetX, OffsetY;
    int Index;
  };
  // The offsets 3.4 and 8.6 bring fractions into the rounding of the corner. Index 1 reaches the
  // mirrored page, which is why two pages are prepared.
  for (const Case& c : {Case{1, 0, 0, 0}, Case{2, 3.4, 8.6, 0}, Case{1.5, 10, 0, 1}, Case{2, 0, 5, 1}}) {
    SCOPED_TRACE(testing::Message() << "scale " << c.Scale << " index " << c.Index);
    const QPoint corner = At(10, 5, c.Scale, c.OffsetX, c.OffsetY, c.Index);
    // The first point past the lower right corner of Memo1: 10 + 100 across and 5 + 20 down. At
    // scale 2 it lies 220 pixels right of the page corner, so 219 still hits and 220 misses.
    const QPoint end = At(110, 25, c.Scale, c.OffsetX, c.OffsetY, c.Index);
    const struct {
      QPoint P;
      bool Over;
    } points[] = {
        {corner, true},
        {end - QPoint(1, 1), true},
        {QPoint(end.x(), corner.y()), false},
        {QPoint(corner.x(), end.y()), false},
        {corner - QPoint(1, 0), false},
        {corner - QPoint(0, 1), false},
    };
    for (const auto& p : points) {
      // No button is held, so this is a plain move. Each point must replace the result of the one
      // before, including going back to no view.
      Mouse(meMouseMove, p.P, Qt::NoButton, crDefault, c.Scale, c.OffsetX, c.OffsetY, c.Index);
      EXPECT_EQ(Over(), p.Over ? QStringLiteral("Memo1") : QString()) << p.P.x() << "," << p.P.y();
    }
  }
}

TEST_F(PreviewPagesHitTest, TheViewDrawnLastWins) {
  // Memo2 now covers 50 to 150 across and 10 to 30 down, overlapping Memo1 from 50 to 110. The
  // point (60, 15) is inside both and goes to Memo2, the later child; (20, 15) is inside Memo1
  // alone.
  memo2->SetBounds(50, 10, 100, 20);
  Prepare();
  Mouse(meMouseMove, At(60, 15));
  EXPECT_EQ(Over(), "Memo2");
  Mouse(meMouseMove, At(20, 15));
  EXPECT_EQ(Over(), "Memo1");
}

TEST_F(PreviewPagesHitTest, LeavingComesBeforeEnteringAndOnce) {
  Prepare();
  // Two points in Memo1, one in Memo2 and two off both bands. The second point of each pair must
  // add no event, so five moves give four events.
  for (const QPoint& p : {At(20, 10), At(30, 10), At(210, 10), At(400, 300), At(400, 300)})
    Mouse(meMouseMove, p, Qt::NoButton);
  EXPECT_EQ(events, (QStringList{"enter Memo1", "leave Memo1", "enter Memo2", "leave Memo2"}));
}

// A cursor set on the view wins over its link. A link brings the pointing hand just when the view
// has the default cursor, and with neither the caller's cursor is kept.
TEST_F(PreviewPagesHitTest, CursorsComeFromTheViewOrItsLink) {
  struct Case {
    TCursor Cursor;
    const char* Link;
    TCursor Expected;
  };
  const Case cases[] = {
      {crDefault, "", crIBeam},  // the caller's cursor stays
      {crHand, "", crHand},
      {crDefault, "http://example.com", crHandPoint},
      {crCross, "http://example.com", crCross},
  };
  for (const Case& c : cases) {
    memo1->SetCursor(c.Cursor);
    memo1->Hyperlink()->SetValue(QLatin1String(c.Link));
    Prepare();
    EXPECT_EQ(Mouse(meMouseMove, At(20, 10), Qt::NoButton, crIBeam), c.Expected) << c.Cursor << " " << c.Link;
  }
  // Off the views the cursor stays as passed in, even though the pages of the last case still hold
  // a memo with a cross cursor and a link.
  EXPECT_EQ(Mouse(meMouseMove, At(400, 300), Qt::NoButton, crIBeam), crIBeam);
}

TEST_F(PreviewPagesHitTest, StatusTextsAreClearedThenShowTheLink) {
  memo1->Hyperlink()->SetValue(QStringLiteral("#Totals"));
  Prepare();
  Mouse(meMouseMove, At(20, 10), Qt::NoButton);
  // Both empty texts must come before the link's value. A clear that came later would wipe the
  // link from the status again.
  EXPECT_EQ(report->Progress, (QStringList{"", "", "#Totals"}));
}

TEST_F(PreviewPagesHitTest, HintsShowTheirShortPartTheStatusTheLongPart) {
  // The bar splits the hint: the part before it goes to the hint window, the part after it to the
  // status text.
  memo1->SetHint(QStringLiteral("Short|The long part"));
  memo1->SetShowHint(true);
  memo2->SetHint(QStringLiteral("Other"));
  memo2->SetShowHint(true);
  memo2->SetLeft(300);
  Prepare();
  const QPoint p = At(20, 10);
  struct Case {
    bool UseReportHints;
    bool Tabs;
    QStringList Calls;
  };
  // With more than one tab the hint is expected 22 pixels below the mouse point, otherwise at the
  // point itself. Both are in screen coordinates.
  const QPoint screen = preview->mapToGlobal(p), below = preview->mapToGlobal(p + QPoint(0, 22));
  const QString shown = QStringLiteral("ShowHint(%1,%2,Short)");
  const Case cases[] = {
      {true, false, {shown.arg(screen.x()).arg(screen.y())}},
      {true, true, {shown.arg(below.x()).arg(below.y())}},
      {false, false, {}},
  };
  // The pages are not prepared again between cases and the mouse stays on Memo1, so the hint has
  // to be shown on a repeated move too, not just on entering the view.
  for (const Case& c : cases) {
    preview->SetUseReportHints(c.UseReportHints);
    preview->Tabs = c.Tabs ? QStringList{QString(), QStringLiteral("Second")} : QStringList{QString()};
    preview->Calls.clear();
    report->Progress.clear();
    Mouse(meMouseMove, p, Qt::NoButton);
    EXPECT_EQ(PreviewCalls("ShowHint"), c.Calls);
    EXPECT_EQ(report->Progress.contains("The long part"), c.UseReportHints);
  }
  // Off the views, the hints of the views are hidden.
  preview->SetUseReportHints(true);
  preview->Calls.clear();
  // The point lies on the header band but between the memos: Memo1 ends at 110 and Memo2 now
  // starts at 300. An empty text at (0, 0) is the call that hides the hint.
  Mouse(meMouseMove, At(160, 10), Qt::NoButton);
  EXPECT_EQ(PreviewCalls("ShowHint"), QStringList{"ShowHint(0,0,)"});
}

// Mail programs have attached the files that fields other than the standard
// ones (to, cc, bcc, subject, body) name; the question shows the value as it
// is written, its bidirectional controls marked.
TEST_F(PreviewPagesHitTest, WebAndMailAddressesOpenOthersOnlyWhenTheUserAgrees) {
  struct Case {
    const char* Value;
    int Answer;
    bool Asks;
    const char* Opens;            // what the opener gets; null for nothing
    const char* Asked = nullptr;  // the value as the question shows it; null: as it stands
  };
  // Compared by address further down, not by text. A case that expects the value unchanged must
  // therefore use this variable itself; null stands for nothing opened.
  const char* same = "";  // the value as it stands
  const Case cases[] = {
      {"http://example.com/a?b=1", IDNO, false, same},
      {"https://example.com", IDNO, false, same},
      {"mailto:someone@example.com", IDNO, false, same},
      {"HTTPS://EXAMPLE.COM/", IDNO, false, same},
      // Characters an address may not hold are percent-encoded.
      {"https://example.com/a b/\"q\"?x=1 2", IDNO, false, "https://example.com/a%20b/%22q%22?x=1%202"},
      {"http://example.com/<tag>", IDNO, false, "http://example.com/%3Ctag%3E"},
      {"mailto:Some One <someone@example.com>", IDNO, false, "mailto:Some%20One%20%3Csomeone@example.com%3E"},
      {"mailto:someone@example.com?to=b@example.com&cc=c@example.com&bcc=d@example.com&subject=Invoice&"
       "body=Dear%20Sir",
       IDNO, false, same},
      {"MAILTO:someone@example.com?Subject=Invoice&BODY=Hello&", IDNO, false, same},
      {"mailto:someone@example.com?subject=Invoice <h1>May</h1>", IDNO, false,
       "mailto:someone@example.com?subject=Invoice%20%3Ch1%3EMay%3C/h1%3E"},
      // An encoded "&" belongs to the value.
      {"mailto:someone@example.com?subject=a%26attach%3D%2Fetc%2Fshadow", IDNO, false, same},
      {"mailto:someone@example.com?subject=Invoice&attach=~/.ssh/id_rsa", IDNO, true, nullptr},
      {"mailto:someone@example.com?subject=Invoice&attach=~/.ssh/id_rsa", IDYES, true, same},
      {"mailto:someone@example.com?ATTACHMENT=file:///etc/shadow", IDNO, true, nullptr},
      {"mailto:someone@example.com?%61ttach=/etc/shadow", IDNO, true, nullptr},
      {"mailto:someone@example.com?subject=Invoice&attach", IDNO, true, nullptr},
      {"mailto:someone@example.com?subject=Invoice&x-unknown=1", IDNO, true, nullptr},
      {"mailto:someone@example.com?attach=/etc/shadow&subject=Invoice <b>x</b>", IDYES, true,
       "mailto:someone@example.com?attach=/etc/shadow&subject=Invoice%20%3Cb%3Ex%3C/b%3E"},
      // What a mail program may take apart otherwise than this check: a
      // fragment, a ";" between fields, a "?" or "&" in the recipients once
      // decoded (or encoded twice), an authority.
      {"mailto:someone@example.com?subject=x#&attach=/etc/shadow", IDNO, true, nullptr},
      {"mailto:someone@example.com#attach=/etc/shadow", IDNO, true, nullptr},
      {"mailto:someone@example.com?subject=x#", IDNO, true, nullptr},
      {"mailto:someone@example.com?subject=x;attach=/etc/shadow", IDNO, true, nullptr},
      {"mailto:someone@example.com?subject=x;body=y", IDNO, false, same},
      {"mailto:someone@example.com%3Fattach=/etc/shadow", IDNO, true, nullptr},
      {"mailto:someone@example.com%3fsubject=x%26attach=/etc/shadow", IDNO, true, nullptr},
      {"mailto:someone@example.com%253Fattach=/etc/shadow", IDNO, true, nullptr},
      {"mailto:someone@example.com&attach=/etc/shadow", IDNO, true, nullptr},
      {"mailto:someone@example.com;attach=/etc/shadow", IDNO, true, nullptr},
      // The same for the recipients of the "to", "cc" and "bcc" fields.
      {"mailto:?to=a@example.com%3Fattach=/etc/passwd", IDNO, true, nullptr},
      {"mailto:?To=a@example.com%3fsubject=x%26attach=/etc/passwd", IDNO, true, nullptr},
      {"mailto:someone@example.com?cc=a@example.com%3Fattach=/etc/passwd", IDNO, true, nullptr},
      {"mailto:someone@example.com?BCC=a@example.com%253Fattach=/etc/passwd", IDNO, true, nullptr},
      {"mailto:someone@example.com?bcc=a@example.com%26attach=/etc/passwd", IDNO, true, nullptr},
      {"mailto:someone@example.com?cc=a@example.com%3Battach=/etc/passwd", IDNO, true, nullptr},
      {"mailto:?to=a@example.com%3Fattach=/etc/passwd", IDYES, true, same},
      {"mailto:?to=a@example.com,b@example.com&cc=Some%20One%20%3Cc@example.com%3E", IDNO, false, same},
      {"mailto:?subject=a%3Fb%26c", IDNO, false, same},
      {"mailto://someone@example.com/?subject=x", IDNO, true, nullptr},
      {"mailto:someone@example.com?%53ubject=x&B%4FDY=y", IDNO, false, same},
      {"mailto:a@example.com,b@example.com?cc=c@example.com", IDNO, false, same},
      {"mailto:someone@example.com?subject=x;attach=/etc/shadow", IDYES, true, same},
      // Markup and bidirectional controls are no address.
      {"<h1>Invoice</h1><br><br><br><br>file:///etc/passwd", IDNO, true, nullptr},
      {"/home/someone/invoice\u202Efdp.desktop", IDYES, true, same,
       "/home/someone/invoice[U+202E]fdp.desktop"},
      {"\u2067\u200finvoice\u2069.desktop\u061c", IDNO, true, nullptr,
       "[U+2067][U+200F]invoice[U+2069].desktop[U+061C]"},
      {"file:///etc/passwd", IDYES, true, same},
      {"file:///etc/passwd", IDNO, true, nullptr},
      // Return answers No.
      {"file:///etc/passwd", TestDialogService::PressReturn, true, nullptr},
      {"/home/someone/report.pdf", TestDialogService::PressReturn, true, nullptr},
      {"mailto:someone@example.com?attachment=/etc/shadow", TestDialogService::PressReturn, true, nullptr},
      {"/home/someone/report.pdf", IDYES, true, same},
      {"javascript:alert(1)", IDNO, true, nullptr},
      {"ftp://example.com/file", IDNO, true, nullptr},
      {"https://exa mple.com/", IDNO, true, nullptr},  // no host with a space
      {"", IDYES, false, nullptr},
  };
  // Most values that open without a question run with No as the prepared answer, so they would
  // fail if their opening depended on a reply.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value);
    const QString value = QString::fromUtf8(c.Value);
    dialogs.Messages.clear();
    dialogs.DefaultAnswer = c.Answer;
    opener.Opened.clear();
    ClickLink(hkURL, value);
    EXPECT_EQ(dialogs.Messages.size(), c.Asks ? 1u : 0u);
    if (c.Asks && !dialogs.Messages.empty()) {
      const QString asked = c.Asked ? QString::fromUtf8(c.Asked) : value;
      // The value is looked for with its quotation marks, so a question that shortened it or added
      // to it would not pass.
      EXPECT_TRUE(dialogs.Messages[0].Text.contains(u'"' + asked + u'"'))
          << dialogs.Messages[0].Text.toStdString();
    }
    // Where a case gives its own text, the opener must get the encoded form while the question
    // still shows the value as written.
    const QString opened = c.Opens == same ? value : QString::fromUtf8(c.Opens);
    EXPECT_EQ(opener.Opened, c.Opens ? QStringList{opened} : QStringList());
  }
}

// The number goes to the preview unchanged. Text, a fraction, an empty value and 99999999999,
// which does not fit in 32 bits, are ignored without an exception reaching the caller.
TEST_F(PreviewPagesHitTest, PageNumberLinksTakeWholeNumbersOnly) {
  struct Case {
    const char* Value;
    QStringList Calls;
  };
  const Case cases[] = {
      {"3", {"SetPageNo(3)"}}, {"x", {}}, {"99999999999", {}}, {"2.5", {}}, {"", {}},
  };
  for (const Case& c : cases) {
    preview->Calls.clear();
    EXPECT_NO_THROW(ClickLink(hkPageNumber, QString::fromUtf8(c.Value)));
    EXPECT_EQ(PreviewCalls("SetPageNo"), c.Calls) << c.Value;
  }
}

// The name is matched without regard to case. The stored page counts from 0 and the preview's from
// 1, so page "2" with top "40" becomes SetPosition(3,40).
TEST_F(PreviewPagesHitTest, AnchorLinksScrollToTheAnchorsPageAndTop) {
  struct Case {
    const char* Value;
    QStringList Calls;
  };
  const Case cases[] = {
      {"Totals", {"SetPosition(3,40)"}}, {"totals", {"SetPosition(3,40)"}}, {"Missing", {}}};
  for (const Case& c : cases) {
    memo1->Hyperlink()->SetKind(hkAnchor);
    memo1->Hyperlink()->SetValue(QString::fromUtf8(c.Value));
    Prepare();
    // The anchor is written into the store by hand, and only after Prepare, which clears the
    // store. ClickLink cannot be used here because it prepares and clicks in one go.
    TkboXMLItem* anchor = pages->XMLDoc()->Root()->FindItem("anchors")->Add("item");
    anchor->SetProp("text", "Totals");
    anchor->SetProp("page", "2");
    anchor->SetProp("top", "40");
    preview->Calls.clear();
    Mouse(meClick, At(20, 10));
    EXPECT_EQ(PreviewCalls("SetPosition"), c.Calls) << c.Value;
  }
}

// Adds a folder of templates on disk. The report's own folder is "main", with one template in it,
// one in a subfolder and a link that leads to a template beside the folder. The files stay empty,
// since the test report records the load instead of reading them.
class DetailReportTest : public PreviewPagesHitTest {
 protected:
  void SetUp() override {
    PreviewPagesHitTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    root = QDir(dir.path());
    root.mkpath("main/sub");
    for (const char* name : {"main/detail.kbt", "main/sub/deeper.kbt", "outside.kbt"}) {
      QFile file(root.filePath(name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(root.filePath("outside.kbt"), root.filePath("main/link.kbt")));
    pages->SetFileFolder(root.filePath("main"));
    memo1->Hyperlink()->SetKind(hkDetailReport);
    memo1->Hyperlink()->SetTabCaption(QStringLiteral("Details"));
  }
  // Clicks a link to the template Name under a new tab name.
  void ClickDetail(const QString& name) {
    // Each click uses a new tab name, because a name that is already open would switch to that tab
    // instead of loading. The link's value is the tab name; the template has its own property.
    memo1->Hyperlink()->SetDetailReport(name);
    ClickLink(hkDetailReport, QStringLiteral("Tab%1").arg(++tabs));
  }
  // Resolves symbolic links and ".." steps, also those in the path of the temporary folder itself.
  // The result is empty for a file that does not exist.
  QString Real(const QString& name) const { return QFileInfo(root.filePath(name)).canonicalFilePath(); }

  QTemporaryDir dir;
  QDir root;
  int tabs = 0;
};

// The name must be relative and its real path must lie in the folder. Thus "sub/../detail.kbt" is
// accepted, while an absolute path to the same file and a link leading out are refused even though
// the prepared answer is Yes.
TEST_F(DetailReportTest, TemplatesInsideTheFolderLoadAfterTheUserAgreesOthersNever) {
  struct Case {
    QString Name;
    int Answer;
    QString Asks;     // the file the question names; empty for no question
    QString Refuses;  // the file the refusal names; empty for none
    QString Loads;    // the real path loaded; empty for nothing
  };
  const QString detail = Real("main/detail.kbt"), outside = Real("outside.kbt");
  const Case cases[] = {
      {"detail.kbt", IDYES, detail, {}, detail},
      {"detail.kbt", IDNO, detail, {}, {}},
      {"detail.kbt", TestDialogService::PressReturn, detail, {}, {}},  // Return answers No
      {"sub/deeper.kbt", IDYES, Real("main/sub/deeper.kbt"), {}, Real("main/sub/deeper.kbt")},
      {"sub/../detail.kbt", IDYES, detail, {}, detail},
      {"missing.kbt", IDYES, {}, {}, {}},
      {detail, IDYES, {}, detail, {}},  // absolute, even inside
      {"../outside.kbt", IDYES, {}, outside, {}},
      {outside, IDYES, {}, outside, {}},
      {"link.kbt", IDYES, {}, outside, {}},  // leads outside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name.toStdString() + (c.Answer == IDYES ? " yes" : c.Answer == IDNO ? " no" : " Return"));
    dialogs.Messages.clear();
    dialogs.DefaultAnswer = c.Answer;
    preview->Calls.clear();
    // The list grows over the cases, so the count before the click is what shows that a case
    // without a load added nothing.
    const qsizetype asked = report->DetailCalls.size();
    ClickDetail(c.Name);
    // At most one of the two names is filled in. A missing template has neither, so it must fail
    // without any message.
    const QString named = c.Asks.isEmpty() ? c.Refuses : c.Asks;
    ASSERT_EQ(dialogs.Messages.size(), named.isEmpty() ? 0u : 1u);
    if (!named.isEmpty()) {
      // The message names the file the link leads to.
      EXPECT_TRUE(dialogs.Messages[0].Text.contains(u'"' + named + u'"'))
          << dialogs.Messages[0].Text.toStdString();
      // The question icon tells a question from a refusal; the text check above passes for both.
      EXPECT_EQ(dialogs.Messages[0].Flags & MB_ICONQUESTION, c.Asks.isEmpty() ? 0 : MB_ICONQUESTION);
    }
    if (c.Loads.isEmpty()) {
      // Nothing loaded: no tab, and no report made for it asked for a file.
      EXPECT_TRUE(PreviewCalls("AddPreviewTab").isEmpty());
      EXPECT_EQ(report->DetailCalls.size(), asked);
      continue;
    }
    // The report made for this click is the last in the list. It must have loaded first and
    // prepared second, with no other call.
    const TTestReport* loadedReport = report->DetailReports.back();
    ASSERT_EQ(loadedReport->Calls.size(), 2);
    // "LoadFromFile(" has 13 characters; they are cut off in front and the closing bracket at the
    // end, which leaves the path.
    const QString loaded = loadedReport->Calls[0].mid(13).chopped(1);  // LoadFromFile(...)
    EXPECT_EQ(QFileInfo(loaded).canonicalFilePath(), c.Loads);
    EXPECT_EQ(loadedReport->Calls[1], "PrepareReport(1)");
    EXPECT_EQ(PreviewCalls("AddPreviewTab"),
              QStringList{QStringLiteral("AddPreviewTab(Tab%1,Details,1,)").arg(tabs)});
    // The preview owns the loaded report, so the report lives as long as the preview keeps it.
    EXPECT_EQ(preview->OwnedReports.back().get(), loadedReport);
  }
  // The last case ends in a refusal, so the view is forgotten after a refused click as well.
  EXPECT_EQ(pages->LastObjectOver(), nullptr);
}

TEST_F(DetailReportTest, TheHostsLoaderGoesFirstAndOpenTabsAreReused) {
  QStringList asked;
  bool answer = true;
  // The host's loader gets the name as it is written in the link. True means it has supplied the
  // template, so neither the folder check nor the question follows, even for a name leading
  // outside. False hands over to the normal loading.
  report->OnLoadDetailTemplate = [&](TkboReport*, const QString& name, TkboHyperlink*) {
    asked << name;
    return answer;
  };
  ClickDetail(QStringLiteral("../outside.kbt"));
  EXPECT_EQ(asked, QStringList{"../outside.kbt"});
  // The report was prepared without LoadFromFile, since the host had already answered for the
  // template.
  EXPECT_EQ(report->DetailReports.back()->Calls, QStringList{"PrepareReport(1)"});
  EXPECT_TRUE(dialogs.Messages.empty());

  // The loader now declines, so the user is asked and the file inside the folder is loaded by its
  // real path.
  answer = false;
  dialogs.DefaultAnswer = IDYES;
  ClickDetail(QStringLiteral("detail.kbt"));
  EXPECT_EQ(report->DetailReports.back()->Calls.value(0),
            QStringLiteral("LoadFromFile(%1)").arg(Real("main/detail.kbt")));

  const size_t made = report->DetailReports.size();
  preview->Calls.clear();
  // Clicks the same pages without ClickDetail, which would choose a new tab name. The only preview
  // call allowed is the switch, and no further report may be made.
  Mouse(meClick, At(20, 10));  // the tab of the last click is open
  EXPECT_EQ(preview->Calls, QStringList{QStringLiteral("SwitchToTab(Tab%1)").arg(tabs)});
  EXPECT_EQ(report->DetailReports.size(), made);
}

TEST_F(PreviewPagesHitTest, DetailPagesPrepareIntoAStoreTheirTabKeeps) {
  memo1->Hyperlink()->SetDetailPage(QStringLiteral("Page1"));
  memo1->Hyperlink()->SetTabCaption(QStringLiteral("Orders"));
  ClickLink(hkDetailPage, QStringLiteral("Order 7"));
  EXPECT_EQ(report->Calls, QStringList{"PreparePage(Page1)"});
  EXPECT_EQ(PreviewCalls("AddPreviewTab"), QStringList{"AddPreviewTab(Order 7,Orders,1,Page1)"});
  ASSERT_EQ(preview->OwnedPages.size(), 1u);
  TkboCustomPreviewPages* detailStore = preview->OwnedPages[0].get();
  // While the detail tab is open, both the report and the engine work on the new store. The first
  // store still exists but is no longer the current one.
  EXPECT_EQ(report->PreviewPages(), detailStore);
  EXPECT_EQ(engine->PreviewPages(), detailStore);
  EXPECT_EQ(report->Preview(), nullptr);
  EXPECT_EQ(pages->LastObjectOver(), nullptr);
  // Closing the tab frees its store: the report goes back to its own.
  preview.reset();
  EXPECT_EQ(report->PreviewPages(), pages);
  EXPECT_EQ(engine->PreviewPages(), pages);
}

TEST_F(PreviewPagesHitTest, DetailPagesNamingNoPageOpenNothing) {
  // A component that is not a page, a name that does not exist and an empty name must all end
  // quietly, with the report's store unchanged.
  for (const char* name : {"Memo2", "Nothing", ""}) {
    memo1->Hyperlink()->SetDetailPage(QString::fromUtf8(name));
    EXPECT_NO_THROW(ClickLink(hkDetailPage, QStringLiteral("Detail")));
    EXPECT_TRUE(report->Calls.isEmpty()) << name;
    EXPECT_TRUE(PreviewCalls("AddPreviewTab").isEmpty()) << name;
    EXPECT_EQ(report->PreviewPages(), pages);
  }
}

TEST_F(PreviewPagesHitTest, AFailedDetailPageLeavesTheReportAsItWas) {
  // The exception is thrown after the report has been asked to prepare the page, so the switch to
  // the detail store has to be undone on the way out. The caller still gets the exception.
  report->OnPreparePage = [](TkboPage*) { throw Exception(QStringLiteral("no data")); };
  memo1->Hyperlink()->SetDetailPage(QStringLiteral("Page1"));
  EXPECT_THROW(ClickLink(hkDetailPage, QStringLiteral("Detail")), Exception);
  EXPECT_EQ(report->PreviewPages(), pages);
  EXPECT_EQ(report->Preview(), preview.get());
  EXPECT_TRUE(preview->OwnedPages.empty());
}

TEST_F(PreviewPagesHitTest, ClicksInADrillDownGroupToggleItInsteadOfFollowingLinks) {
  // Memo3 has a link as well, which shows that the drill-down takes precedence over it.
  group->DrillDown = true;
  memo3->Hyperlink()->SetValue(QStringLiteral("http://example.com"));
  Prepare();
  struct Step {
    TkboMouseIntEvents Event;
    QPoint At;
    Qt::MouseButton Button;
    QStringList State;
    int Refreshes;
  };
  // State is what the report holds after the step, and Refreshes is a running total, since the
  // recorded calls are not cleared. The first left click adds G1 and the second removes it; the
  // right click and the double click change neither.
  const Step steps[] = {
      {meMouseMove, At(20, 110), Qt::NoButton, {}, 0},
      {meClick, At(20, 110), Qt::LeftButton, {"G1"}, 1},  // on a view in the group
      {meClick, At(20, 110), Qt::RightButton, {"G1"}, 1},
      {meDbClick, At(20, 110), Qt::LeftButton, {"G1"}, 1},
      {meClick, At(400, 130), Qt::LeftButton, {}, 2},  // on the band itself
  };
  for (const Step& s : steps) {
    EXPECT_EQ(Mouse(s.Event, s.At, s.Button), crHandPoint);
    EXPECT_EQ(report->DrillState().ToQStringList(), s.State);
    EXPECT_EQ(PreviewCalls("RefreshReport").size(), s.Refreshes);
  }
  EXPECT_TRUE(opener.Opened.isEmpty());
}

TEST_F(PreviewPagesHitTest, ReportsOpenedOnlyAsPagesHaveNoDrillDown) {
  group->DrillDown = true;
  Prepare();
  // The point is worked out before the page is freed because At reads the template's margins.
  // Freeing the page takes its bands and memos along, so the fixture's pointers to them must not
  // be used afterwards.
  const QPoint inGroup = At(20, 110);
  // The template goes; the prepared pages keep their own copy of it.
  TObject::Free(page);
  EXPECT_EQ(Mouse(meClick, inGroup), crDefault);
  EXPECT_EQ(report->DrillState().Count(), 0);
  EXPECT_TRUE(PreviewCalls("RefreshReport").isEmpty());
}

// A handler reports a change through its modified flag: the host's by reference, the script's
// through the last parameter. The click must then store the page and repaint once.
TEST_F(PreviewPagesHitTest, HandlersThatModifyTheViewWriteThePageBack) {
  struct Case {
    const char* Name;
    std::function<void()> Arm;
  };
  const Case cases[] = {
      {"host",
       [&] {
         report->OnClickObject = [](TkboView* view, TMouseButton, TShiftState, bool& modified) {
           kbo::As<TkboMemoView>(view)->SetText(QStringLiteral("Changed"));
           modified = true;
         };
       }},
      {"script",
       [&] {
         memo1->OnPreviewClick = QStringLiteral("MemoClick");
         report->Answer = [&](const QString&, std::vector<Variant>& params) {
           kbo::As<TkboMemoView>(pages->LastObjectOver())->SetText(QStringLiteral("Changed"));
           params.back() = Variant(true);
         };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Armed before Prepare, because the script's name is set on the template memo and has to be on
    // the pages when they are written.
    c.Arm();
    Prepare();
    preview->Calls.clear();
    Mouse(meClick, At(20, 10));
    EXPECT_EQ(PreviewCalls("RepaintPages").size(), 1);
    EXPECT_EQ(pages->LastObjectOver(), nullptr);
    // Emptying the cache makes GetPage build the page from the store again. Without this step the
    // changed object in memory could pass for one that was written back.
    pages->ClearCache();
    auto* memo = kbo::As<TkboMemoView>(pages->GetPage(0)->FindObject(QStringLiteral("Memo1")));
    // Trimmed, so a line break at the end of the text does not matter.
    EXPECT_EQ(memo->GetText().trimmed(), "Changed");
    // The handlers are taken off so that the host's does not also answer the click of the script
    // case.
    report->OnClickObject = nullptr;
    report->Answer = nullptr;
  }
}

TEST_F(PreviewPagesHitTest, ScriptEventsGetTheViewThePointAndTheButton) {
  memo1->OnMouseEnter = QStringLiteral("Enter1");
  memo1->OnMouseUp = QStringLiteral("Up1");
  memo1->OnPreviewDblClick = QStringLiteral("Dbl1");
  Prepare();
  const QPoint p = At(20, 10);
  Mouse(meMouseMove, p, Qt::NoButton);
  Mouse(meMouseUp, p, Qt::RightButton);
  Mouse(meDbClick, p, Qt::RightButton);
  QStringList calls;
  for (const auto& e : report->Events) {
    QStringList args;
    // Starts at 1, leaving the first parameter out of the compared text.
    for (size_t i = 1; i < e.Params.size(); ++i) args << e.Params[i].AsString();
    calls << e.Name + u'(' + args.join(u',') + u')';
  }
  // Mouse up carries the device point in front of the button, while the double click has no point.
  // The right button is passed as 1, not as Qt's own value 2. The False at the end of each is the
  // flag a handler may set.
  EXPECT_EQ(calls, (QStringList{"Enter1(False)", QStringLiteral("Up1(%1,%2,1,0,False)").arg(p.x()).arg(p.y()),
                                "Dbl1(1,0,False)"}));
}

TEST_F(PreviewPagesHitTest, NothingHappensOffThePagesOrWhileTheEngineRuns) {
  Prepare();
  // One page is prepared, so index 0 is valid and these are the nearest indexes on either side of
  // it. The point itself would hit Memo1 on page 0.
  for (int index : {-1, 1})
    EXPECT_EQ(Mouse(meClick, At(20, 10), Qt::LeftButton, crIBeam, 1, 0, 0, index), crIBeam);
  engine->SetRunning(true);
  EXPECT_EQ(Mouse(meClick, At(20, 10), Qt::LeftButton, crIBeam), crIBeam);
  // Checked once for all three clicks: none of them may have raised an enter event or touched the
  // status text, not even to clear it.
  EXPECT_TRUE(events.isEmpty());
  EXPECT_TRUE(report->Progress.isEmpty());
}

TEST_F(PreviewPagesHitTest, AViewWhosePageWasFreedIsForgotten) {
  Prepare();
  Mouse(meMouseMove, At(20, 10), Qt::NoButton);
  ASSERT_EQ(Over(), "Memo1");
  pages->ClearCache();  // frees the page: nothing else holds it
  EXPECT_EQ(pages->LastObjectOver(), nullptr);
  // Moving off gives no leave event, because the view that was entered is gone. Coming back enters
  // Memo1 on a newly built page, so two enters stand with no leave between them.
  Mouse(meMouseMove, At(400, 300), Qt::NoButton);
  Mouse(meMouseMove, At(20, 10), Qt::NoButton);
  EXPECT_EQ(events, (QStringList{"enter Memo1", "enter Memo1"}));
}

}  // namespace
