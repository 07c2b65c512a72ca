#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "designer/clipboard/kboClipboard.h"
#include "model/bases/kboCustomPreviewPages.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboDialogComponent.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboPictureView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboStyles.h"
#include "model/report/kboSubreport.h"
#include "pages/prepared/kboPictureCache.h"
#include "platform/graphics/kboPicture.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboScopeGuard.h"
#include "preview/dialogs/kboPreviewPageSettings.h"
#include "tests/designer/test_designer.h"

namespace {

class TTestButton : public TkboDialogControl {
  KBO_CLASS(TTestButton, TkboDialogControl)
 public:
  using TkboDialogControl::TkboDialogControl;
};

// A memo that fails where it is told to: while it is read, or once it is
// placed and named.
class TFailingMemo : public TkboMemoView {
  KBO_CLASS(TFailingMemo, TkboMemoView)
 public:
  using TkboMemoView::TkboMemoView;
  void Loaded() override {
    TkboMemoView::Loaded();
    if (FailWhileRead) throw Exception(QStringLiteral("cannot be read"));
  }
  void AfterPaste() override {
    if (!FailWhileRead) throw std::length_error("cannot be pasted");
  }
  static inline bool FailWhileRead = false;
};

}  // namespace

KBO_CLASS_INFO(TTestButton, c) {}
KBO_CLASS_INFO(TFailingMemo, c) {}

namespace {

const QString Marker = QStringLiteral("#KBT clipboard#\n\r");

template <class T>
T* Make(TkboComponent* parent, const QString& name, double left, double top, double width, double height) {
  auto* c = kbo::Create<T>(parent);
  c->SetName(name);
  c->SetBounds(left, top, width, height);
  return c;
}

class ClipboardTest : public ::testing::Test {
 protected:
  ClipboardTest() {
    Clipboard.SetPictureCache(&Cache);
    Target.SetPictureCache(&Cache);
  }
  TkboReportPage* Page() { return Designer.ReportPage(); }
  void Select(const QList<TkboComponent*>& objects) {
    Designer.UpdateObjects();
    Designer.SelectedObjects() = objects;
  }
  // Name, class, parent, left and top of each object of the page.
  static QStringList Layout(TkboPage* page) {
    QStringList layout;
    for (TkboComponent* c : page->AllObjects())
      layout << QStringLiteral("%1:%2 in %3 at %4,%5")
                    .arg(c->Name(), c->ClassName(), c->Parent()->Name())
                    .arg(c->Left())
                    .arg(c->Top());
    return layout;
  }
  QStringList PasteIntoEmptyPage() {
    Target.Paste();
    return Layout(Other.ReportPage());
  }

  TestDesigner Designer;
  TkboMemoryClipboardText Text;
  TkboPictureCache Cache;
  TkboClipboard Clipboard{&Designer, &Text};
  // A second designer the tests paste into.
  TestDesigner Other;
  TkboClipboard Target{&Other, &Text};
};

TEST_F(ClipboardTest, OneTextOnABandIsCopiedAtTheCorner) {
  auto* band = Make<TkboMasterData>(Page(), QStringLiteral("MasterData1"), 0, 100, 718, 40);
  auto* memo = Make<TkboMemoView>(band, QStringLiteral("Memo1"), 40, 5, 100, 20);
  Select({memo});
  Clipboard.Copy();
  EXPECT_TRUE(Text.Text().startsWith(Marker + QStringLiteral("<TkboMemoView Name=\"Memo1\"")));
  EXPECT_TRUE(Text.Text().endsWith(QStringLiteral("/>")));
  EXPECT_TRUE(Target.PasteAvailable());
  EXPECT_EQ(PasteIntoEmptyPage(), QStringList({"Memo1:TkboMemoView in Page1 at 0,0"}));
  EXPECT_EQ(Other.SelectedObjects().size(), 1);
}

TEST_F(ClipboardTest, BandAloneBringsItsChildrenOtherwiseOnlyTheSelection) {
  auto* band = Make<TkboMasterData>(Page(), QStringLiteral("MasterData1"), 0, 100, 718, 40);
  auto* a = Make<TkboMemoView>(band, QStringLiteral("A"), 0, 5, 100, 20);
  Make<TkboMemoView>(band, QStringLiteral("B"), 200, 10, 100, 20);
  Select({band});
  Clipboard.Copy();
  EXPECT_EQ(PasteIntoEmptyPage(),
            QStringList({"MasterData1:TkboMasterData in Page1 at 0,0", "A:TkboMemoView in MasterData1 at 0,5",
                         "B:TkboMemoView in MasterData1 at 200,10"}));
  // Only the band is selected: its children came inside it.
  EXPECT_EQ(Other.SelectedObjects().size(), 1);

  Select({band, a});
  Clipboard.Copy();
  EXPECT_EQ(Text.Text().count(QStringLiteral("<Tkbo")), 2);
}

TEST_F(ClipboardTest, SecondPageHeaderIsDroppedTheRestKept) {
  auto* header = Make<TkboPageHeader>(Page(), QStringLiteral("PageHeader1"), 0, 0, 718, 40);
  auto* data = Make<TkboMasterData>(Page(), QStringLiteral("MasterData1"), 0, 60, 718, 40);
  Make<TkboMemoView>(data, QStringLiteral("Memo1"), 0, 5, 100, 20);
  Select({header, data});
  Clipboard.Copy();
  Clipboard.Paste();
  // The header is refused; the data band and its memo come in renamed, the
  // memo in the pasted band.
  EXPECT_EQ(Layout(Page()),
            QStringList(
                {"PageHeader1:TkboPageHeader in Page1 at 0,0", "MasterData1:TkboMasterData in Page1 at 0,60",
                 "Memo1:TkboMemoView in MasterData1 at 0,5", "MasterData2:TkboMasterData in Page1 at 0,60",
                 "Memo2:TkboMemoView in MasterData2 at 0,5"}));
}

TEST_F(ClipboardTest, TextOutsideThePastedBandsGoesOnThePageAndRenamesOnSecondPaste) {
  auto* data = Make<TkboMasterData>(Page(), QStringLiteral("MasterData1"), 0, 0, 718, 40);
  auto* inside = Make<TkboMemoView>(data, QStringLiteral("Inside"), 8, 5, 100, 20);
  auto* outside = Make<TkboMemoView>(Page(), QStringLiteral("Outside"), 8, 300, 100, 20);
  Select({data, inside, outside});
  Clipboard.Copy();
  EXPECT_EQ(PasteIntoEmptyPage(), QStringList({"MasterData1:TkboMasterData in Page1 at 0,0",
                                               "Inside:TkboMemoView in MasterData1 at 8,5",
                                               "Outside:TkboMemoView in Page1 at 8,300"}));
  Target.Paste();
  QStringList names;
  for (TkboComponent* c : Other.ReportPage()->AllObjects()) names << c->Name();
  EXPECT_EQ(names, QStringList({"MasterData1", "Inside", "Outside", "MasterData2", "Memo1", "Memo2"}));
  for (TkboComponent* c : Other.ReportPage()->AllObjects()) EXPECT_EQ(c->GroupIndex(), 0);
}

// Bands that overlap: the latest pasted band that holds an object's top
// takes it, and a top that none holds leaves the object on the page.
TEST_F(ClipboardTest, TheLatestBandHoldingAnObjectsTopTakesIt) {
  const QString band = QStringLiteral("<TkboMasterData Name=\"%1\" Top=\"%2\" Width=\"700\" Height=\"%3\"/>");
  const QString memo = QStringLiteral("<TkboMemoView Name=\"%1\" Top=\"%2\" Width=\"10\" Height=\"10\"/>");
  Text.SetText(Marker + band.arg("Wide").arg(0).arg(100) + band.arg("Empty").arg(40).arg(0) +
               band.arg("Inner").arg(50).arg(30) + band.arg("Later").arg(70).arg(50) + memo.arg("A").arg(20) +
               memo.arg("B").arg(60) + memo.arg("C").arg(75) + memo.arg("D").arg(100) +
               memo.arg("E").arg(120) + memo.arg("F").arg(-5) + memo.arg("G").arg(40));
  Target.Paste();
  QStringList parents;
  for (TkboComponent* c : Other.ReportPage()->AllObjects())
    if (kbo::As<TkboMemoView>(c)) parents << c->Name() + u' ' + c->Parent()->Name();
  EXPECT_EQ(parents,
            QStringList({"A Wide", "G Wide", "B Inner", "C Later", "D Later", "E Page1", "F Page1"}));
}

// Lefts are taken from absolute lefts on both sides: an object inside a
// band that stands at Left 30 keeps its offset to the others.
TEST_F(ClipboardTest, ObjectInsideAnOffsetParentPastesAtItsTrueOffset) {
  auto* band = Make<TkboMasterData>(Page(), QStringLiteral("MasterData1"), 0, 0, 718, 40);
  band->SetLeft(28.8);  // a character cell wide: bands snap to it
  auto* inner = Make<TkboMemoView>(band, QStringLiteral("Inner"), 10, 5, 100, 20);
  auto* outer = Make<TkboMemoView>(Page(), QStringLiteral("Outer"), 30.8, 100, 100, 20);
  Select({inner, outer});
  Clipboard.Copy();
  const QStringList layout = PasteIntoEmptyPage();
  EXPECT_EQ(layout,
            QStringList({"Inner:TkboMemoView in Page1 at 8,0", "Outer:TkboMemoView in Page1 at 0,95"}));
  EXPECT_DOUBLE_EQ(inner->AbsLeft() - outer->AbsLeft(), 8);
}

TEST_F(ClipboardTest, PageKindsRefuseWhatTheyCannotHold) {
  kbo::RegisterClass(TTestButton::StaticClassInfo());
  const kbo::ScopeGuard registered([] { kbo::UnRegisterClass(TTestButton::StaticClassInfo()); });
  auto* dialog = kbo::Create<TkboDialogPage>(Designer.Report());
  dialog->SetName(QStringLiteral("Dialog1"));
  Make<TTestButton>(dialog, QStringLiteral("Button1"), 10, 10, 75, 25);
  Make<TkboMemoView>(Page(), QStringLiteral("Memo1"), 10, 10, 75, 25);

  Designer.SetPage(dialog);
  Designer.SelectedObjects() = {dialog->Objects().first()};
  Clipboard.Copy();
  EXPECT_EQ(PasteIntoEmptyPage(), QStringList());
  EXPECT_EQ(Other.SelectedObjects(), QList<TkboComponent*>({Other.ReportPage()}));

  Designer.SetPage(Page());
  Select({Page()->Objects().first()});
  Clipboard.Copy();
  Designer.SetPage(dialog);
  Clipboard.Paste();
  EXPECT_EQ(dialog->Objects().size(), 1);
  Designer.SetPage(Page());
}

TEST_F(ClipboardTest, TextWithoutTheMarkerIsNotOffered) {
  for (const QString& text :
       {QString(), QStringLiteral("hello"), QStringLiteral(" #KBT clipboard#\n\r<TkboMemoView/>"),
        QStringLiteral("#KBT clipboar")}) {
    SCOPED_TRACE(text.toStdString());
    Text.SetText(text);
    EXPECT_FALSE(Target.PasteAvailable());
    EXPECT_EQ(PasteIntoEmptyPage(), QStringList());
  }
}

// Text from another program: each ends cleanly with exactly the objects
// before the point where reading stopped, minus what the page refuses.
TEST_F(ClipboardTest, HostileTextsEndCleanly) {
  const QString memo = QStringLiteral("<TkboMemoView Name=\"%1\" Top=\"%2\" Width=\"10\" Height=\"10\"/>");
  struct Case {
    const char* What;
    QString Elements;
    QStringList Names;
  };
  const Case cases[] = {
      {"a report page", QStringLiteral("<TkboReportPage Name=\"P\"/>") + memo.arg("A").arg(0), {"A"}},
      {"a report", QStringLiteral("<TkboReport Name=\"R\"/>") + memo.arg("A").arg(0), {"A"}},
      {"a data page and a data set",
       QStringLiteral("<TkboDataPage Name=\"D\"/><TkboUserDataSet Name=\"U\"/>") + memo.arg("A").arg(0),
       {"A"}},
      {"an unknown class after two good objects",
       memo.arg("A").arg(0) + memo.arg("B").arg(50) + QStringLiteral("<TNoSuchClass Name=\"X\"/>") +
           memo.arg("C").arg(100),
       {"A", "B"}},
      {"something that is no report object", memo.arg("A").arg(0) + QStringLiteral("<TStringList/>"), {"A"}},
      {"truncated XML", memo.arg("A").arg(0) + QStringLiteral("<TkboMemoView Name=\"B\" Left=\"1"), {"A"}},
      {"garbage", QStringLiteral("\x01\x02 no xml at all <<>>"), {}},
      {"an element with children",
       QStringLiteral("<TkboMemoView Name=\"A\"><TkboReport/></TkboMemoView>"),
       {"A"}},
      {"a name taken by the page", QStringLiteral("<TkboMemoView Name=\"Page1\"/>"), {"Memo1"}},
      // A width that is no number passes its object over.
      {"absurd numbers",
       QStringLiteral("<TkboMemoView Name=\"A\" Left=\"1e308\" Top=\"-1e308\" GroupIndex=\"7\"/>"
                      "<TkboMemoView Name=\"B\" Width=\"nan\" GroupIndex=\"7\"/>"),
       {"A"}},
      {"10 MB of attributes",
       QStringLiteral("<TkboMemoView Name=\"A\"") + QStringLiteral(" Left=\"1\"").repeated(1 << 20) +
           QStringLiteral("/>") + memo.arg("B").arg(50),
       {"A", "B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TestDesigner designer;
    TkboClipboard clipboard(&designer, &Text);
    Text.SetText(Marker + c.Elements);
    ASSERT_TRUE(clipboard.PasteAvailable());
    clipboard.Paste();
    QStringList names;
    for (TkboComponent* o : designer.ReportPage()->AllObjects()) names << o->Name();
    EXPECT_EQ(names, c.Names);
    // Nothing went elsewhere in the report.
    EXPECT_EQ(designer.Report()->Objects().size(), 1);
    for (TkboComponent* o : designer.ReportPage()->AllObjects()) EXPECT_EQ(o->GroupIndex(), 0);
  }
}

// After a paste onto an empty page the page, the designer's objects and
// the selection agree: every object on the page is listed, the pasted
// objects on the page itself are selected (else the page is), and the report
// owns nothing more than the page took (Owned: what it owned before).
void ExpectConsistent(TestDesigner& designer, int owned) {
  TkboReportPage* page = designer.ReportPage();
  for (TkboComponent* o : page->AllObjects()) {
    EXPECT_TRUE(designer.Objects().contains(o)) << o->Name().toStdString();
    EXPECT_TRUE(IsValidIdent(o->Name())) << o->Name().toStdString();
  }
  QList<TkboComponent*> selected = page->Objects();
  if (selected.isEmpty()) selected << page;
  EXPECT_EQ(designer.SelectedObjects(), selected);
  EXPECT_EQ(designer.Report()->Objects(), QList<TkboComponent*>{page});
  EXPECT_EQ(designer.Report()->ComponentCount(), owned + page->AllObjects().size());
}

// A name that is no identifier is taken like one in use: the object gets a
// fresh name, and the paste goes on, in the designer of a template and in
// that of a prepared page alike.
TEST_F(ClipboardTest, NamesThatAreNoIdentifiersGetFreshOnes) {
  struct Case {
    const char* What;
    QString Elements;
    QStringList Names;
  };
  const QString after =
      QStringLiteral("<TkboMemoView Name=\"After\" Top=\"100\" Width=\"10\" Height=\"10\"/>");
  const Case cases[] = {
      {"a digit first", QStringLiteral("<TkboMemoView Name=\"1 bad name\"/>") + after, {"Memo1", "After"}},
      {"a space in a band's name",
       QStringLiteral("<TkboMasterData Name=\"x y\" Width=\"700\" Height=\"40\"/>"
                      "<TkboMemoView Name=\"In\" Top=\"5\" Width=\"10\" Height=\"10\"/>") +
           after,
       {"MasterData1", "In", "After"}},
      {"an invalid UTF-8 byte",
       QStringLiteral("<TkboMemoView Name=\"Memo&#255;\"/>") + after,
       {"Memo1", "After"}},
      {"a character reference that is no number",
       QStringLiteral("<TkboMemoView Name=\"Me&#x;\"/>") + after,
       {"Memo1", "After"}},
      {"an empty name", QStringLiteral("<TkboMemoView Name=\"\"/>") + after, {"Memo1", "After"}},
      {"no name", QStringLiteral("<TkboMemoView Left=\"5\"/>") + after, {"Memo1", "After"}},
      {"an invalid UTF-8 byte read by the system clipboard",
       QString::fromUtf8("<TkboMemoView Name=\"A\xff\"/>") + after,
       {"Memo1", "After"}},
  };
  for (const bool preview : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.What) + (preview ? " (prepared page)" : ""));
      TestDesigner designer(preview);
      const int owned = designer.Report()->ComponentCount();
      TkboClipboard clipboard(&designer, &Text);
      Text.SetText(Marker + c.Elements);
      clipboard.Paste();
      QStringList names;
      for (TkboComponent* o : designer.ReportPage()->AllObjects()) names << o->Name();
      EXPECT_EQ(names, c.Names);
      ExpectConsistent(designer, owned);
    }
}

// An object that fails while it is read or once it is placed ends the paste
// where it stands: it is gone again, and what came before stays whole.
TEST_F(ClipboardTest, AnObjectThatFailsEndsThePasteConsistently) {
  kbo::RegisterClass(TFailingMemo::StaticClassInfo());
  const kbo::ScopeGuard registered([] { kbo::UnRegisterClass(TFailingMemo::StaticClassInfo()); });
  const QString memo = QStringLiteral("<%1 Name=\"%2\" Top=\"%3\" Width=\"10\" Height=\"10\"/>");
  for (const bool whileRead : {false, true}) {
    SCOPED_TRACE(whileRead ? "while read" : "once placed");
    TFailingMemo::FailWhileRead = whileRead;
    TestDesigner designer;
    const int owned = designer.Report()->ComponentCount();
    TkboClipboard clipboard(&designer, &Text);
    Text.SetText(Marker + QStringLiteral("<TkboMasterData Name=\"Band\" Width=\"700\" Height=\"40\"/>") +
                 memo.arg("TkboMemoView", "A").arg(5) + memo.arg("TFailingMemo", "F").arg(10) +
                 memo.arg("TkboMemoView", "C").arg(100));
    ASSERT_NO_THROW(clipboard.Paste());
    QStringList names;
    for (TkboComponent* o : designer.ReportPage()->AllObjects()) names << o->Name();
    EXPECT_EQ(names, QStringList({"Band", "A"}));
    ExpectConsistent(designer, owned);
  }
}

TEST_F(ClipboardTest, PicturesTravelByCacheIndex) {
  auto* picture = Make<TkboPictureView>(Page(), QStringLiteral("Picture1"), 0, 0, 50, 50);
  picture->Picture()->Bitmap()->SetSize(37, 23);
  Cache.AddPicture(picture);
  Select({picture});
  Clipboard.Copy();
  EXPECT_TRUE(Text.Text().contains(QStringLiteral("ImageIndex=\"1\"")));
  EXPECT_FALSE(Text.Text().contains(QStringLiteral("Picture=")));
  EXPECT_TRUE(picture->IsPictureStored());
  EXPECT_FALSE(picture->IsImageIndexStored());
  Target.Paste();
  auto* pasted = kbo::As<TkboPictureView>(Other.ReportPage()->FindObject(QStringLiteral("Picture1")));
  ASSERT_TRUE(pasted);
  EXPECT_EQ(pasted->Picture()->Width(), 37);
}

// Pasted positions and sizes keep to the range the inspector keeps typed
// ones to: a value beyond what a drawing holds is held to the bound, a
// negative size (but a line's) or a text that is no number passes the
// object over, and the paste says which, each value with its unit.
TEST_F(ClipboardTest, PastedLengthsKeepToTheInspectorsRange) {
  struct Case {
    const char* What;
    QString Element;
    QStringList Layout;  // name, then left, top, width and height
    QStringList Notes;
  };
  const QString after =
      QStringLiteral("<TkboMemoView Name=\"After\" Top=\"100\" Width=\"10\" Height=\"10\"/>");
  const QStringList afterLayout{"After 0 100 10 10"};
  const Case cases[] = {
      {"a width beyond the bound and a negative height",
       QStringLiteral("<TkboMemoView Name=\"A\" Width=\"1e308\" Height=\"-5\"/>"),
       afterLayout,
       {"A was not pasted: its Height of -5 px is out of range."}},
      {"a negative width",
       QStringLiteral("<TkboMemoView Name=\"A\" Width=\"-0.5\"/>"),
       afterLayout,
       {"A was not pasted: its Width of -0.50 px is out of range."}},
      {"lengths beyond the bound",
       QStringLiteral("<TkboMemoView Name=\"A\" Left=\"-1e308\" Top=\"5\" Width=\"1e308\" Height=\"2e7\"/>"),
       QStringList{"A -10000000 5 10000000 10000000"} + afterLayout,
       {"A: its Left was held to -10000000 px.", "A: its Width was held to 10000000 px.",
        "A: its Height was held to 10000000 px."}},
      {"a line's negative size keeps its direction",
       QStringLiteral("<TkboLineView Name=\"L\" Left=\"50\" Width=\"-50\" Height=\"-5\"/>"),
       QStringList{"L 50 0 -50 -5"} + afterLayout,
       {}},
      {"a nameless object",
       QStringLiteral("<TkboMemoView Height=\"-1\"/>"),
       afterLayout,
       {"TkboMemoView was not pasted: its Height of -1 px is out of range."}},
      {"lengths in range",
       QStringLiteral("<TkboMemoView Name=\"A\" Left=\"-3\" Width=\"0\"/>"),
       QStringList{"A -3 0 0 0"} + afterLayout,
       {}},
      {"a left that is no number",
       QStringLiteral("<TkboMemoView Name=\"A\" Left=\"NaN\" Width=\"10\"/>"),
       afterLayout,
       {"A was not pasted: its Left \"NaN\" is no number."}},
      {"an empty left",
       QStringLiteral("<TkboMemoView Name=\"A\" Left=\"\"/>"),
       afterLayout,
       {"A was not pasted: its Left \"\" is no number."}},
      {"a width too large to be a number",
       QStringLiteral("<TkboMemoView Name=\"A\" Width=\"1e999\"/>"),
       afterLayout,
       {"A was not pasted: its Width \"1e999\" is no number."}},
      {"a long text, cut short",
       QStringLiteral("<TkboMemoView Name=\"A\" Top=\"%1\"/>").arg(QString(100, u'x')),
       afterLayout,
       {QStringLiteral("A was not pasted: its Top \"%1...\" is no number.").arg(QString(24, u'x'))}},
      {"the last of two lefts counts",
       QStringLiteral("<TkboMemoView Name=\"A\" Left=\"NaN\" Left=\"5\"/>"),
       QStringList{"A 5 0 0 0"} + afterLayout,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TestDesigner designer;
    const int owned = designer.Report()->ComponentCount();
    TkboClipboard clipboard(&designer, &Text);
    Text.SetText(Marker + c.Element + after);
    clipboard.Paste();
    QStringList layout;
    for (TkboComponent* o : designer.ReportPage()->AllObjects())
      layout << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(o->Name())
                    .arg(o->Left(), 0, 'g', 15)
                    .arg(o->Top(), 0, 'g', 15)
                    .arg(o->Width(), 0, 'g', 15)
                    .arg(o->Height(), 0, 'g', 15);
    EXPECT_EQ(layout, c.Layout);
    EXPECT_EQ(clipboard.PasteNotes(duPixels).join(u'\n').toStdString(), c.Notes.join(u'\n').toStdString());
    ExpectConsistent(designer, owned);
  }
}

// The notes give the values in the designer's units.
TEST_F(ClipboardTest, PasteNotesSpeakTheDesignersUnits) {
  Text.SetText(Marker + QStringLiteral("<TkboMemoView Name=\"A\" Left=\"-1e308\"/>"
                                       "<TkboMemoView Name=\"B\" Height=\"-0.1\"/>"));
  Target.Paste();
  const struct {
    TkboDesignerUnits Units;
    QStringList Notes;
  } cases[] = {
      {duCM,
       {"A: its Left was held to -264583.16 cm.",
        "B was not pasted: its Height of -0.0026 cm is out of range."}},
      {duInches,
       {"A: its Left was held to -104166.67 in.",
        "B was not pasted: its Height of -0.001 in is out of range."}},
      {duPixels,
       {"A: its Left was held to -10000000 px.",
        "B was not pasted: its Height of -0.10 px is out of range."}},
      {duChars,
       {"A: its Left was held to -1041666.67 characters.",
        "B was not pasted: its Height of -0.01 characters is out of range."}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Target.PasteNotes(c.Units).join(u'\n').toStdString(), c.Notes.join(u'\n').toStdString());
}

// Copy writes the selection and changes nothing in the report, whichever
// objects the selected ones name or are named by: a subreport's page points
// back at it, views and data bands hold their datasets, bands their child
// bands, memos their styles and the memos they flow into. The report
// prepares and saves after a copy as it did before.
TEST_F(ClipboardTest, CopyChangesNothingTheReportPreparesOrSaves) {
  TkboReport* report = Designer.Report();
  report->EngineOptions()->SetNewSilentMode(simSilent);
  // Run on the template itself, so that the objects stay the ones made here.
  report->EngineOptions()->SetDestroyForms(false);
  auto* data = kbo::Create<TkboUserDataSet>(report);
  data->SetName(QStringLiteral("Data1"));
  data->SetRangeEnd(reCount);
  data->SetRangeEndCount(2);
  TkboStyleItem* style = report->Styles()->Add();
  style->SetName(QStringLiteral("Heading"));
  style->Font()->SetSize(14);

  auto* title = Make<TkboReportTitle>(Page(), QStringLiteral("ReportTitle1"), 0, 0, 718, 40);
  auto* subreport = Make<TkboSubreport>(title, QStringLiteral("Subreport1"), 0, 0, 200, 20);
  auto* embedded = kbo::Create<TkboReportPage>(report);
  embedded->SetName(QStringLiteral("Page2"));
  subreport->SetPage(embedded);
  Make<TkboMasterData>(embedded, QStringLiteral("Inner"), 0, 0, 718, 20)->SetRowCount(1);
  auto* master = Make<TkboMasterData>(Page(), QStringLiteral("MasterData1"), 0, 60, 718, 40);
  master->SetDataSet(data);
  auto* child = Make<TkboChild>(Page(), QStringLiteral("Child1"), 0, 120, 718, 20);
  master->SetChild(child);
  auto* memo = Make<TkboMemoView>(master, QStringLiteral("Memo1"), 0, 0, 100, 20);
  memo->SetDataSet(data);
  memo->SetDataField(QStringLiteral("Field"));
  memo->SetStyle(QStringLiteral("Heading"));
  auto* flow = Make<TkboMemoView>(child, QStringLiteral("Memo2"), 0, 0, 100, 20);
  memo->SetFlowTo(flow);
  auto* picture = Make<TkboPictureView>(master, QStringLiteral("Picture1"), 200, 0, 20, 20);
  picture->SetDataSet(data);

  const auto saved = [report] {
    TMemoryStream stream;
    report->SaveToStream(stream);
    return stream.Data();
  };
  const auto prepared = [report] {
    const bool done = report->PrepareReport();
    return QStringLiteral("%1 %2 pages %3")
        .arg(done)
        .arg(report->PreviewPages()->Count())
        .arg(report->Errors().Text())
        .toStdString();
  };
  const std::string run = prepared();
  ASSERT_EQ(run, "1 1 pages ");
  struct Case {
    const char* What;
    QStringList Selection;
  };
  const Case cases[] = {
      {"a subreport, which its page points back at", {"Subreport1"}},
      {"a band that brings its subreport", {"ReportTitle1"}},
      {"a data band with its dataset and child band", {"MasterData1", "Memo1"}},
      {"a data band alone, with its children", {"MasterData1"}},
      {"a memo with a dataset, a style and a memo it flows into", {"Memo1"}},
      {"the child band and the memo flowed into", {"Child1"}},
      {"a picture with a dataset", {"Picture1"}},
      {"everything", {"ReportTitle1", "MasterData1", "Child1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // Each row starts from the report as it was made.
    subreport->SetPage(embedded);
    QList<TkboComponent*> selection;
    for (const QString& name : c.Selection) selection << report->FindObject(name);
    Select(selection);
    const QByteArray before = saved();
    Clipboard.Copy();
    EXPECT_TRUE(Text.Text().startsWith(Marker));
    EXPECT_EQ(saved(), before);
    EXPECT_EQ(embedded->SubReport(), subreport);
    EXPECT_EQ(prepared(), run);
  }
}

// A pasted subreport embeds no page: its page stays the original's, which
// prints it and names its tab, and a text from elsewhere links none of the
// report's pages, the one it is pasted on included. The paste's notes say
// the copy has no page.
TEST_F(ClipboardTest, APastedSubreportTakesNoPage) {
  TkboReport* report = Designer.Report();
  auto* title = Make<TkboReportTitle>(Page(), QStringLiteral("ReportTitle1"), 0, 0, 718, 40);
  auto* original = Make<TkboSubreport>(title, QStringLiteral("Subreport1"), 0, 0, 200, 20);
  auto* embedded = kbo::Create<TkboReportPage>(report);
  embedded->SetName(QStringLiteral("Page2"));
  original->SetPage(embedded);
  Select({original});
  Clipboard.Copy();
  ASSERT_TRUE(Text.Text().contains(QStringLiteral("Page=\"Page2\"")));
  const QString copied = Text.Text();
  const QString named =
      Marker + QStringLiteral("<TkboSubreport Name=\"S\" Width=\"50\" Height=\"20\" %1=\"%2\"/>");
  struct Case {
    const char* What;
    QString Text;
  };
  const Case cases[] = {
      {"a copy of Subreport1", copied},
      {"a text naming Subreport1's page", named.arg("Page", "Page2")},
      {"a text naming the page it is pasted on", named.arg("Page", "Page1")},
      {"the page's name in capitals", named.arg("PAGE", "Page2")},
      // A broken attribute, two blanks between its equals sign and quote:
      // the reader takes what follows them as a second list, where the
      // page's name comes out as an attribute of its own.
      {"a page after two blanks", Marker + QStringLiteral("<TkboSubreport Name=\"S\" W=x  y\" z=\"0\" "
                                                          "Page=\"Page1\"/>")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Text.SetText(c.Text);
    Designer.UpdateObjects();
    Clipboard.Paste();
    ASSERT_EQ(Designer.SelectedObjects().size(), 1);
    auto* pasted = kbo::As<TkboSubreport>(Designer.SelectedObjects().first());
    ASSERT_TRUE(pasted);
    EXPECT_NE(pasted, original);
    EXPECT_EQ(pasted->Page(), nullptr);
    // The paste says so, and how to give it one.
    EXPECT_EQ(
        Clipboard.PasteNotes(duCM),
        QStringList{pasted->Name() + " was pasted without a page: double-click it to give it a new one."});
    EXPECT_EQ(original->Page(), embedded);
    EXPECT_EQ(embedded->SubReport(), original);
    EXPECT_EQ(Page()->SubReport(), nullptr);
    // Freed, the copy leaves the original's page embedded.
    TObject::Free(pasted);
    EXPECT_EQ(embedded->SubReport(), original);
  }
}

// The designer's clipboard is the system's: a copy is there as plain text.
TEST_F(ClipboardTest, SystemClipboardCarriesTheText) {
  Make<TkboMemoView>(Page(), QStringLiteral("Memo1"), 0, 0, 50, 20);
  Select({Page()->Objects().first()});
  TkboClipboard system(&Designer);
  system.Copy();
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(Marker));
  EXPECT_TRUE(TkboClipboard(&Other).PasteAvailable());
  QGuiApplication::clipboard()->setText(QStringLiteral("plain"));
  EXPECT_FALSE(TkboClipboard(&Other).PasteAvailable());
}

}  // namespace
