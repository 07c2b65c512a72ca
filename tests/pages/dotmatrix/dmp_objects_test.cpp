// Dot-matrix reports: objects snapping to character cells, the page's paper
// in whole cells, the printer font styles the objects follow, the frame
// drawn round the cells, files, registration and the command bytes.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "model/bases/kboPrinterPaper.h"
#include "model/bases/kboRegistries.h"
#include "model/report/kboBandKinds.h"
#include "model/util/kboRes.h"
#include "model/xml/kboXMLSerializer.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboScopeGuard.h"
#include "tests/exception_message.h"
#include "tests/model/test_doubles.h"
#include "tests/model/test_objects.h"
#include "tests/platform/canvas_testutil.h"

namespace {

constexpr TkboDMPFontStyles kBold{fsxBold};

// The order left, top, width, height is also that of the enum Bound below, which indexes this
// vector.
std::vector<double> Bounds(const TkboComponent* c) { return {c->Left(), c->Top(), c->Width(), c->Height()}; }

// Each test starts with a new report holding one dot-matrix page with one band. Objects made under
// them need not be freed by the test, as they go with the report; those a test creates without a
// parent it must free itself.
class DMPReport : public ::testing::Test {
 protected:
  void SetUp() override {
    report = kbo::Create<TTestReport>(nullptr);
    page = kbo::Create<TkboDMPPage>(report);
    page->SetName(QStringLiteral("Page1"));
    band = kbo::Create<TkboPageHeader>(page);
    band->SetName(QStringLiteral("Header1"));
  }
  // The name is needed by tests that look the object up again with FindObject after loading.
  template <class T>
  T* Make(TkboComponent* parent, const QString& name) {
    T* obj = kbo::Create<T>(parent);
    obj->SetName(name);
    return obj;
  }
  // The page loaded from Stream into a page of a second report, which the
  // fixture frees.
  TkboDMPPage* LoadInOtherReport(TMemoryStream& stream) {
    // There is room for one second report only: another call within the same test would overwrite
    // the pointer, and TearDown could no longer free the first.
    otherReport = kbo::Create<TTestReport>(nullptr);
    auto* loaded = kbo::Create<TkboDMPPage>(otherReport);
    // Saving leaves the position behind the last byte written, so loading must start from the
    // beginning again.
    stream.SetPosition(0);
    loaded->LoadFromStream(stream);
    return loaded;
  }
  void TearDown() override {
    // Most tests load nothing and leave otherReport null, so this relies on Free accepting a null
    // pointer.
    TObject::Free(otherReport);
    TObject::Free(report);
  }
  TTestReport* report = nullptr;
  TTestReport* otherReport = nullptr;
  TkboDMPPage* page = nullptr;
  TkboBand* band = nullptr;
};

// ---- Snapping ------------------------------------------------------------

TEST_F(DMPReport, ObjectsSnapToCellsByTheirOwnRules) {
  enum Which { Text, Line, Command };
  // The enumerators index both the vector from Bounds and the array of setters in the loop; all
  // three must keep the same order.
  enum Bound { Left, Top, Width, Height };
  struct Case {
    Which Kind;
    TkboAlign Align;
    Bound What;
    double Value, Expected;
  };
  // A cell is 9.6 pixels wide and 17 high. For a text, 28 / 9.6 = 2.92 rounds to 3 cells, 28.8,
  // but is cut to 2 cells, 19.2, when right-aligned. A line at 18 is in cell 1 and goes to its
  // middle, 9.6 + 4.8 = 14.4; a right-aligned one at 10 rounds to cell 1 and steps back half a
  // cell, to 4.8. With baWidth a line's width of 18 gives one cell instead of two.
  const Case cases[] = {
      // Texts round, a right-aligned one cuts its Left down.
      {Text, baNone, Left, 20, 19.2},
      {Text, baNone, Left, 28, 28.8},
      {Text, baRight, Left, 20, 19.2},
      {Text, baRight, Left, 28, 19.2},
      {Text, baNone, Top, 25, 17},
      {Text, baNone, Top, 26, 34},
      {Text, baNone, Width, 100, 96},
      {Text, baNone, Height, 60, 68},
      // Lines run through the middle of a cell.
      {Line, baNone, Left, 10, 14.4},
      {Line, baNone, Left, 18, 14.4},
      {Line, baNone, Left, -10, -14.4},
      {Line, baRight, Left, 10, 4.8},
      {Line, baRight, Left, 18, 14.4},
      {Line, baRight, Left, -10, -14.4},
      {Line, baNone, Top, 20, 25.5},
      {Line, baNone, Top, 33, 25.5},
      {Line, baNone, Top, 0, 8.5},
      {Line, baNone, Width, 18, 19.2},
      {Line, baWidth, Width, 18, 9.6},
      {Line, baNone, Height, 20, 20},
      // Commands round their place and keep their size.
      {Command, baNone, Left, 14, 9.6},
      {Command, baNone, Top, 9, 17},
      {Command, baNone, Width, 13, 13},
      {Command, baNone, Height, 13, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Kind << " align " << c.Align << " bound " << c.What << " "
                                    << c.Value);
    TkboView* view = c.Kind == Text   ? static_cast<TkboView*>(kbo::Create<TkboDMPMemoView>(band))
                     : c.Kind == Line ? static_cast<TkboView*>(kbo::Create<TkboDMPLineView>(band))
                                      : static_cast<TkboView*>(kbo::Create<TkboDMPCommand>(band));
    // The alignment must be set before the bound, because the setter looks at it when it snaps;
    // the other way round the value would be snapped by the rule for baNone.
    view->SetAlign(c.Align);
    const std::function<void(double)> set[] = {
        [&](double v) { view->SetLeft(v); }, [&](double v) { view->SetTop(v); },
        [&](double v) { view->SetWidth(v); }, [&](double v) { view->SetHeight(v); }};
    set[c.What](c.Value);
    // The snapped values are products such as 3 * 9.6, which may differ from the literal 28.8 in
    // the last bit, so exact equality would be too strict.
    EXPECT_DOUBLE_EQ(Bounds(view)[c.What], c.Expected);
    TObject::Free(view);
  }
}

TEST_F(DMPReport, UnsnappedBoundsStayAsGiven) {
  auto* text = Make<TkboDMPMemoView>(band, QStringLiteral("Text1"));
  // This call stores the numbers untouched. The same numbers through SetBounds are snapped: 20 /
  // 9.6 = 2.08 gives 2 cells, 19.2, and 20 / 17 = 1.18 gives 1 row, 17.
  text->SetBoundsUnsnapped(20, 20, 20, 20);
  EXPECT_EQ(Bounds(text), std::vector<double>({20, 20, 20, 20}));
  text->SetBounds(20, 20, 20, 20);
  EXPECT_EQ(Bounds(text), std::vector<double>({19.2, 17, 19.2, 17}));
}

TEST_F(DMPReport, BandsSnapOnlyOnDotMatrixPages) {
  // Both bands are of the same class and differ only in their page, so it is the page that decides
  // on snapping. On the dot-matrix page a height of 30 / 17 = 1.76 becomes two rows, 34; on the
  // plain one 30 stays.
  auto* plain = kbo::Create<TkboReportPage>(report);
  auto* other = kbo::Create<TkboPageHeader>(plain);
  for (TkboBand* b : {band, static_cast<TkboBand*>(other)}) {
    b->SetTop(20);
    b->SetHeight(30);
    b->SetLeft(10);
  }
  EXPECT_TRUE(page->HasCharacterCells());
  EXPECT_EQ(std::vector<double>({band->Left(), band->Top(), band->Height()}),
            std::vector<double>({9.6, 17, 34}));
  EXPECT_EQ(std::vector<double>({other->Left(), other->Top(), other->Height()}),
            std::vector<double>({10, 20, 30}));
}

// ---- Paper -----------------------------------------------------------------

TkboPrinterPaper A4() { return {9, 210, 297, poPortrait}; }

TEST_F(DMPReport, DefaultsTakeWholeCellsOfThePrintersPaper) {
  {
    // The printer's paper comes through a global function pointer. A4 stands in for it here, so
    // that the result does not depend on the printer of the machine, and the guard puts the former
    // function back at the end of the block for the tests that follow.
    const TkboPrinterPaperFunc installed = std::exchange(kboPrinterPaperFunc, A4);
    const kbo::ScopeGuard restore([&] { kboPrinterPaperFunc = installed; });
    page->SetDefaults();
  }
  // One cell: about 2.54 and 4.50 mm.
  EXPECT_EQ(std::vector<double>({page->LeftMargin, page->RightMargin, page->TopMargin, page->BottomMargin}),
            std::vector<double>({9.6 / 3.77953, 9.6 / 3.77953, 17 / 3.77953, 17 / 3.77953}));
  // The defaults cut down to cells that fit on the sheet: 210 mm are 793.7 pixels or 82.68 cells,
  // cut to 82, which is 787.2 pixels or 208.28 mm. The height of 1122.5 pixels gives 66.03 rows,
  // cut to 66. The paper id stays 9 although the page is now slightly smaller than A4.
  EXPECT_NEAR(page->PaperWidth(), 208.28, 0.005);   // 82 cells
  EXPECT_NEAR(page->PaperHeight(), 296.86, 0.005);  // 66 cells
  EXPECT_EQ(page->PaperSize(), 9);
  EXPECT_EQ(page->Width(), 787);
  EXPECT_EQ(page->Height(), 1122);

  // Saved and loaded, the page keeps its cells: the A4 table size read after
  // the stored paper would round to 83 cells, wider than the sheet.
  TMemoryStream stream;
  page->SaveToStream(stream);
  auto* page2 = LoadInOtherReport(stream);
  // Loading collects its errors in the report instead of raising them, so a faulty file would go
  // unnoticed without this check.
  EXPECT_EQ(otherReport->Errors().Count(), 0);
  EXPECT_EQ(page2->PaperSize(), 9);
  EXPECT_EQ(page2->PaperWidth(), page->PaperWidth());
  EXPECT_EQ(page2->PaperHeight(), page->PaperHeight());
  EXPECT_EQ(page2->Width(), 787);
  EXPECT_EQ(page2->Height(), 1122);
}

// Paper writers round to the nearest whole cell and keep the paper id of a
// table size.
TEST_F(DMPReport, PaperWritersRoundToWholeCells) {
  // Unlike SetDefaults, these setters round: A4 has 82.68 cells across and becomes 83, 796.8
  // pixels. 100 mm are 377.95 pixels, so 39.37 cells across give 39, 374.4 pixels, and 22.23 rows
  // give 22, 374 pixels. Setting a single measure changes the paper id to 256, and the other
  // measure stays as it was on the new page.
  struct Case {
    std::function<void(TkboDMPPage*)> Set;
    int Size;
    double Width, Height;  // pixels
  };
  const Case cases[] = {
      {[](TkboDMPPage* p) { p->SetPaperSize(9); }, 9, 796.8, 1122},  // A4: 83 x 66 cells
      {[](TkboDMPPage* p) { p->SetPaperWidth(100); }, 256, 374.4, 1122},
      {[](TkboDMPPage* p) { p->SetPaperHeight(100); }, 256, 796.8, 374},
  };
  for (const Case& c : cases) {
    auto* p = kbo::Create<TkboDMPPage>(report);
    c.Set(p);
    EXPECT_EQ(p->PaperSize(), c.Size);
    // The paper measures are in millimetres; multiplying by 3.77953 pixels per millimetre makes
    // them comparable with whole cells. Width and Height of the page hold the same size rounded to
    // whole pixels.
    EXPECT_NEAR(p->PaperWidth() * 3.77953, c.Width, 1e-6);
    EXPECT_NEAR(p->PaperHeight() * 3.77953, c.Height, 1e-6);
    EXPECT_EQ(p->Width(), Round(c.Width));
    EXPECT_EQ(p->Height(), Round(c.Height));
    TObject::Free(p);
  }
}

// ---- Font styles -------------------------------------------------------------

TEST_F(DMPReport, TheScreenFontFollowsThePrinterStyles) {
  // Bold, italic and underline have a counterpart on the screen. The other six styles exist for
  // the printer alone and must leave the screen font plain, with name and size unchanged.
  struct Case {
    TkboDMPFontStyles Styles;
    TFontStyles Screen;
  };
  const Case cases[] = {
      {{}, {}},
      {{fsxBold, fsxItalic, fsxUnderline}, {fsBold, fsItalic, fsUnderline}},
      {{fsxCondensed, fsxWide, fsx12cpi, fsx15cpi, fsxSuperScript, fsxSubScript}, {}},
  };
  auto* text = Make<TkboDMPMemoView>(band, QStringLiteral("Text1"));
  for (const Case& c : cases) {
    page->SetFontStyle(c.Styles);
    text->SetFontStyle(c.Styles);
    for (TkboComponent* obj : {static_cast<TkboComponent*>(page), static_cast<TkboComponent*>(text)}) {
      EXPECT_EQ(obj->Font()->Name(), "Courier New");
      EXPECT_EQ(obj->Font()->Size(), 12);
      EXPECT_EQ(obj->Font()->Style(), c.Screen);
    }
  }
  // Text cells have no gaps or spacing.
  EXPECT_EQ(std::vector<double>({text->CharSpacing(), text->LineSpacing(), text->GapX(), text->GapY()}),
            std::vector<double>({0, 1, 0, 0}));
}

TEST_F(DMPReport, ThePagesStylesReachTheObjectsThatFollowIt) {
  auto* onPage = Make<TkboDMPMemoView>(page, QStringLiteral("OnPage"));
  auto* inBand = Make<TkboDMPMemoView>(band, QStringLiteral("InBand"));
  auto* own = Make<TkboDMPMemoView>(page, QStringLiteral("Own"));
  auto* line = Make<TkboDMPLineView>(page, QStringLiteral("Line1"));
  // Giving an object its own set ends its following of the parent, so the page's later change to
  // bold must pass it by.
  own->SetFontStyle({fsxItalic});
  EXPECT_FALSE(own->ParentFont());

  page->SetFontStyle(kBold);
  EXPECT_EQ(onPage->FontStyle(), kBold);
  EXPECT_EQ(line->FontStyle(), kBold);
  EXPECT_EQ(own->FontStyle(), TkboDMPFontStyles{fsxItalic});
  // The drawing font does reach the object in the band, so it is shown bold, although its printer
  // set stays empty as checked below.
  for (TkboComponent* obj : {onPage, inBand}) EXPECT_EQ(obj->Font()->Style(), TFontStyles{fsBold});
  EXPECT_EQ(own->Font()->Style(), TFontStyles{fsItalic});
  // Only the page's own set is taken: a band is no dot-matrix page.
  EXPECT_EQ(inBand->FontStyle(), TkboDMPFontStyles{});

  // A line's own set leaves its drawing font alone.
  const TFontStyles lineFont = line->Font()->Style();
  line->SetFontStyle({fsxUnderline, fsxWide});
  EXPECT_FALSE(line->ParentFont());
  EXPECT_EQ(line->Font()->Style(), lineFont);
  // Following the page again takes its set back.
  line->SetParentFont(true);
  // Following again replaces the line's own underline and wide by the page's set; the two are not
  // merged.
  EXPECT_EQ(line->FontStyle(), kBold);
}

// Each style is one bit, so 260 = 4 + 256 is two styles together. Files store this number, which
// means that reordering the enumerators would change the meaning of reports already saved. The
// leading blank lets the text be appended behind other attributes.
TEST_F(DMPReport, FontStyleTextIsTheIntegerOfTheBits) {
  auto* text = Make<TkboDMPMemoView>(band, QStringLiteral("Text1"));
  const std::pair<TkboDMPFontStyles, QString> cases[] = {
      {{}, R"( FontStyle="0")"},
      {kBold, R"( FontStyle="1")"},
      {{fsxUnderline, fsx15cpi}, R"( FontStyle="260")"},
  };
  for (const auto& [styles, textOut] : cases) {
    text->SetFontStyle(styles);
    EXPECT_EQ(text->FontStyleText(), textOut);
  }
}

// ---- Files -----------------------------------------------------------------

TEST_F(DMPReport, ObjectsLoadBackByClassNameWithSetsAndBounds) {
  page->SetFontStyle({fsxCondensed});
  // This object never gets a set of its own and so follows its parent. That decides below whether
  // FontStyle is written for it.
  auto* follows = Make<TkboDMPMemoView>(band, QStringLiteral("Follows"));
  follows->SetBounds(19.2, 17, 96, 34);
  follows->SetText(QStringLiteral("abc"));
  auto* own = Make<TkboDMPMemoView>(band, QStringLiteral("Own"));
  own->SetFontStyle(kBold);
  own->SetTruncOutboundText(true);
  auto* line = Make<TkboDMPLineView>(band, QStringLiteral("Line1"));
  // The line snaps here to 14.4 and 25.5. Both are fixed points of the line rule: 14.4 / 9.6 = 1.5
  // is cell 1 again, with its middle at 14.4, so loading through the same setters does not move
  // it.
  line->SetBounds(10, 20, 96, 0);
  line->SetFontStyle({fsxWide, fsx12cpi});
  auto* cmd = Make<TkboDMPCommand>(band, QStringLiteral("Cmd1"));
  cmd->SetCommand(QStringLiteral("#27#64"));
  cmd->SetBounds(9.6, 17, 13, 13);

  TkboXMLSerializer s(nullptr);
  const QByteArray ownText = s.WriteComponentStr(own);
  EXPECT_TRUE(ownText.startsWith("TkboDMPMemoView ")) << ownText.constData();
  EXPECT_TRUE(ownText.contains(R"(FontStyle="1")")) << ownText.constData();
  EXPECT_FALSE(s.WriteComponentStr(follows).contains("FontStyle")) << "stored only for an own set";
  EXPECT_FALSE(ownText.contains("Font.")) << "the font always follows the set";

  TMemoryStream stream;
  page->SaveToStream(stream);
  EXPECT_TRUE(stream.Data().contains("<TkboDMPPage")) << stream.Data().constData();
  // 32 is the bit of fsxCondensed, set on the page above. None of the objects has this set as its
  // own, so the match can only come from the page.
  EXPECT_TRUE(stream.Data().contains(R"(FontStyle="32")")) << "the page's set";

  auto* page2 = LoadInOtherReport(stream);
  EXPECT_EQ(otherReport->Errors().Count(), 0);
  EXPECT_EQ(page2->FontStyle(), TkboDMPFontStyles{fsxCondensed});
  auto* follows2 = kbo::As<TkboDMPMemoView>(otherReport->FindObject(QStringLiteral("Follows")));
  auto* own2 = kbo::As<TkboDMPMemoView>(otherReport->FindObject(QStringLiteral("Own")));
  auto* line2 = kbo::As<TkboDMPLineView>(otherReport->FindObject(QStringLiteral("Line1")));
  auto* cmd2 = kbo::As<TkboDMPCommand>(otherReport->FindObject(QStringLiteral("Cmd1")));
  // The casts may yield null when an object is missing or has another class; stopping here keeps
  // the checks below from using such a pointer.
  ASSERT_TRUE(follows2 && own2 && line2 && cmd2);
  EXPECT_EQ(Bounds(follows2), Bounds(follows));
  // The memo holds lines and ends each with a line break, hence the "\n" that was not in the text
  // set above.
  EXPECT_EQ(follows2->Memo()->Text(), "abc\n");
  EXPECT_TRUE(follows2->ParentFont());
  EXPECT_EQ(own2->FontStyle(), kBold);
  // That the set is the object's own is not lost in the file: with FontStyle stored it stops
  // following, while Follows, without it, goes on.
  EXPECT_FALSE(own2->ParentFont());
  EXPECT_EQ(own2->Font()->Style(), TFontStyles{fsBold});
  EXPECT_TRUE(own2->TruncOutboundText());
  EXPECT_EQ(Bounds(line2), Bounds(line));
  EXPECT_EQ(line2->FontStyle(), TkboDMPFontStyles({fsxWide, fsx12cpi}));
  EXPECT_EQ(cmd2->Command(), "#27#64");
  EXPECT_EQ(Bounds(cmd2), Bounds(cmd));

  // The one-line form of the objects of prepared pages.
  for (TkboComponent* obj : std::initializer_list<TkboComponent*>{own, line, cmd}) {
    TkboXMLSerializer one(nullptr);
    one.SetOwner(otherReport);
    TkboComponent* copy = one.ReadComponentStr(otherReport, one.WriteComponentStr(obj), true);
    ASSERT_NE(copy, nullptr);
    // A class has one ClassInfo object, so comparing addresses is enough to tell that the copy was
    // built as the same class.
    EXPECT_EQ(&copy->ClassType(), &obj->ClassType());
    EXPECT_EQ(Bounds(copy), Bounds(obj));
    // Writing the copy again must give the same text, which also covers the properties that are
    // not compared one by one.
    EXPECT_EQ(one.WriteComponentStr(copy), one.WriteComponentStr(obj));
    TObject::Free(copy);
  }
}

// The store and the prepared report file build their pages by class name.
TEST_F(DMPReport, PagesAreBuiltByClassName) {
  page->SetFontStyle({fsxItalic});
  // This takes the page off the A4 table size, so its measures have to come from the stored values
  // and cannot be looked up by the paper id.
  page->SetPaperHeight(100);
  page->LeftMargin = page->TopMargin = 5;
  auto* other = kbo::Create<TTestReport>(nullptr);
  // The guard frees the second report even when the ASSERT below leaves the test early.
  const kbo::ScopeGuard freeOther([&] { TObject::Free(other); });
  TkboXMLSerializer s(nullptr);
  s.SetOwner(other);
  auto* page2 = kbo::As<TkboDMPPage>(s.ReadComponentStr(other, s.WriteComponentStr(page), true));
  ASSERT_NE(page2, nullptr);
  EXPECT_EQ(page2->FontStyle(), TkboDMPFontStyles{fsxItalic});
  EXPECT_EQ(page2->Font()->Style(), TFontStyles{fsItalic});
  EXPECT_EQ(
      std::vector<double>({page2->PaperWidth(), page2->PaperHeight(), page2->LeftMargin, page2->TopMargin}),
      std::vector<double>({page->PaperWidth(), page->PaperHeight(), page->LeftMargin, page->TopMargin}));
  EXPECT_EQ(Bounds(page2), Bounds(page));
  TObject::Free(page2);
}

// Bad values in a file are reported; the rest of the object still reads.
TEST_F(DMPReport, BadValuesInAFileAreReportedNotFatal) {
  TkboXMLSerializer s(nullptr);
  s.SetOwner(report);
  TkboComponent* obj = s.ReadComponentStr(
      report, R"(TkboDMPMemoView Left="1e99999" FontStyle="x" Top="20" Width="nan")", true);
  ASSERT_NE(obj, nullptr);
  auto* text = kbo::As<TkboDMPMemoView>(obj);
  // The three are the Left that overflows a double, the FontStyle that is no number and the Width
  // that is not finite. Top stands between them and is still read, then snapped from 20 to 17; the
  // refused bounds keep their 0.
  EXPECT_EQ(s.Errors().Count(), 3);
  EXPECT_EQ(Bounds(text), std::vector<double>({0, 17, 0, 0}));
  // A refused FontStyle must not count as an own set, or the object would stop following its
  // parent with nothing to show for it.
  EXPECT_TRUE(text->ParentFont());
  TObject::Free(obj);
}

TEST_F(DMPReport, TheObjectsAreRegisteredForTheDotMatrixCategory) {
  struct Case {
    const kbo::ClassInfo& Class;
    int Image;
    const char* Description;
  };
  const Case cases[] = {{TkboDMPMemoView::StaticClassInfo(), 2, "obDMPText"},
                        {TkboDMPLineView::StaticClassInfo(), 5, "obDMPLine"},
                        {TkboDMPCommand::StaticClassInfo(), 21, "obDMPCmd"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Description);
    // The item is looked up by class, not by position, so the test does not depend on the order in
    // which other objects were registered.
    const TkboObjectItem* item = kboObjects().ItemOfClass(c.Class);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->ImageIndex, c.Image);
    EXPECT_EQ(item->Category, TkboObjectCategories{ctDMP});
    EXPECT_EQ(item->Flags, 0);
    EXPECT_TRUE(item->ButtonHint.isEmpty() && item->CategoryName.isEmpty() && !item->ButtonBitmap);
    // The class must be found by name as well, since loading a file has only the name to go by.
    EXPECT_EQ(kbo::GetClass(c.Class.Name()), &c.Class);
    // Created without a parent, so nobody else frees it. The description is compared with the
    // resource text of the same key, which makes the test independent of the language loaded.
    auto* obj = kbo::As<TkboComponent>(c.Class.Create(nullptr));
    EXPECT_EQ(obj->GetDescription(), kboResources().Get(QString::fromLatin1(c.Description)));
    TObject::Free(obj);
  }
  EXPECT_EQ(kbo::GetClass(QStringLiteral("TkboDMPPage")), &TkboDMPPage::StaticClassInfo());
}

TEST_F(DMPReport, ShutDownUnregistersTheClasses) {
  kbo::DoneDMPClass();
  // The result is kept and the classes are registered again before anything is checked. The
  // registries are shared by the whole process, and later tests would otherwise find no dot-matrix
  // classes.
  const bool gone = !kbo::GetClass(QStringLiteral("TkboDMPPage")) &&
                    !kbo::GetClass(QStringLiteral("TkboDMPMemoView")) &&
                    !kboObjects().ItemOfClass(TkboDMPCommand::StaticClassInfo());
  kbo::InitDMPClass();
  EXPECT_TRUE(gone);
  EXPECT_NE(kboObjects().ItemOfClass(TkboDMPLineView::StaticClassInfo()), nullptr);
}

// ---- Text cells and drawing ----------------------------------------------------

TEST_F(DMPReport, CellTextCutsLinesToTheCells) {
  // Width and height are turned into counts of cells: 38.4 / 9.6 = 4 characters and 34 / 17 = 2
  // rows. Lines past the last row are dropped, so "last" never appears, while an empty line within
  // the rows keeps its line end. Zero width still gives one line end for its row; zero height
  // gives nothing.
  auto* text = Make<TkboDMPMemoView>(band, QStringLiteral("Text1"));
  struct Case {
    double Width, Height;
    QString Expected;
  };
  const Case cases[] = {
      {38.4, 34, QStringLiteral("abcd\r\nä€xy\r\n")},  // 4 cells of 2 rows; characters, not bytes
      {96, 51, QStringLiteral("abcdef\r\nä€xyz\r\n\r\n")},
      {0, 17, QStringLiteral("\r\n")},
      {9.6, 0, QString()},
  };
  text->SetText(QStringLiteral("abcdef\nä€xyz\n\nlast"));
  for (const Case& c : cases) {
    text->SetWidth(c.Width);
    text->SetHeight(c.Height);
    EXPECT_EQ(text->GetCellText(), c.Expected);
  }
}

TEST_F(DMPReport, MeasuresRoundToWholeCells) {
  auto* text = Make<TkboDMPMemoView>(band, QStringLiteral("Text1"));
  text->SetBounds(0, 0, 960, 17);
  text->SetText(QStringLiteral("abcde\nfgh"));
  // Zero is a whole number of cells too and would pass the checks below, so it is ruled out first.
  for (double v : {text->CalcWidth(), text->CalcHeight()}) EXPECT_GT(v, 0);
  // A whole count of cells equals its own rounding; a measure taken straight from the font would
  // leave a fraction here.
  EXPECT_DOUBLE_EQ(text->CalcWidth() / 9.6, Round(text->CalcWidth() / 9.6));
  EXPECT_DOUBLE_EQ(text->CalcHeight() / 17, Round(text->CalcHeight() / 17));
}

// The frame goes half a cell outside the text: as a plain view's frame round
// the bounds widened by 4.8 and 8.5 pixels on each side.
TEST_F(DMPReport, TheFrameIsDrawnHalfACellOutside) {
  auto* text = Make<TkboDMPMemoView>(band, QStringLiteral("Text1"));
  text->SetBounds(19.2, 17, 38.4, 34);
  auto* plain = kbo::Create<TTestFullView>(nullptr);
  const kbo::ScopeGuard freePlain([&] { TObject::Free(plain); });
  // The text's bounds widened by half a cell on each side: 19.2 - 4.8 = 14.4 and 17 - 8.5 = 8.5,
  // with 38.4 + 9.6 = 48 for the width and 34 + 17 = 51 for the height.
  plain->SetBounds(14.4, 8.5, 48, 51);
  for (TkboView* v : {static_cast<TkboView*>(text), static_cast<TkboView*>(plain)})
    v->Frame()->SetTyp({ftLeft, ftRight, ftTop, ftBottom});
  struct Case {
    double Zoom;
    int Left, Top;
  };
  for (const Case& c : {Case{1, 14, 8}, Case{2, 28, 16}}) {
    SCOPED_TRACE(c.Zoom);
    kbotest::Surface dmp(200, 200), ref(200, 200);
    text->Draw(dmp.Canvas.get(), c.Zoom, c.Zoom, 0, 0);
    plain->Draw(ref.Canvas.get(), c.Zoom, c.Zoom, 0, 0);
    // The corner of the ink is checked on its own, because two empty surfaces would also have
    // equal rows.
    const TRect ink = dmp.Ink(TRect(0, 0, 200, 200));
    EXPECT_EQ(ink.Left, c.Left);
    EXPECT_EQ(ink.Top, c.Top);
    EXPECT_EQ(dmp.Rows(), ref.Rows());
  }
}

// ---- Command bytes ---------------------------------------------------------------

TEST(DMPCommand, CommandBytes) {
  // A command starting with "#" is a list of decimal codes, any other is read as pairs of hex
  // digits, so "#27#64" and "1B40" give the same two bytes. 300 is 0x12C, of which 0x2C remains.
  const std::pair<QString, QByteArray> cases[] = {
      {QStringLiteral("#27#64"), QByteArray("\x1b\x40")}, {QStringLiteral("1B40"), QByteArray("\x1b\x40")},
      {QStringLiteral("1b4"), QByteArray("\x1b")},   // a last single digit is left out
      {QStringLiteral("#300"), QByteArray("\x2c")},  // the low eight bits
      {QStringLiteral("#0"), QByteArray(1, '\0')},        {QString(), QByteArray()},
  };
  auto* cmd = kbo::Create<TkboDMPCommand>(nullptr);
  const kbo::ScopeGuard freeCmd([&] { TObject::Free(cmd); });
  for (const auto& [command, bytes] : cases) {
    cmd->SetCommand(command);
    EXPECT_EQ(cmd->GetCommandBytes(), bytes) << command.toStdString();
  }
  // Each "#" needs a number behind it, also the last one in "#27#". A missing second hex digit is
  // tolerated, but a wrong one, as in "1G", is not.
  for (const char* bad : {"#x", "#27#", "1G", "#"}) {
    cmd->SetCommand(QString::fromLatin1(bad));
    // SetCommand takes any text; the error comes only when the bytes are asked for, so callers
    // that send a command must be ready for it.
    EXPECT_THROW(cmd->GetCommandBytes(), EConvertError) << bad;
  }
  cmd->SetCommand(QStringLiteral("#x"));
  EXPECT_EQ(MessageOf<EConvertError>([&] { cmd->GetCommandBytes(); }), "\"x\" is an invalid integer");
}

}  // namespace
