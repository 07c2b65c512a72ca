// Report pages: the paper rules, columns, background, band layout, the
// subreport link and the page kinds read back from a template.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "model/bases/kboPrinterPaper.h"
#include "model/objects/kboPictureView.h"
#include "model/report/kboSubreport.h"
#include "model/xml/kboXMLSerializer.h"
#include "platform/graphics/kboUnits.h"
#include "platform/io/kboStreams.h"
#include "tests/model/class_registration.h"
#include "tests/model/report/band_fixture.h"
#include "tests/model/test_objects.h"

namespace {

// Checks the state a report page settles in after its setters, its band layout, its background
// drawing or a template read. Two units are in play: paper sides and margins are in millimetres,
// while Width and Height are the sides times kb01cm rounded to whole pixels, so 210 gives 794 and
// 297 gives 1123. Tests start from rp, a fresh page that SetUp adds to the fixture's report, and
// some create further pages beside it. Reloaded writes the whole report to memory and reads it
// into a second one, which the calling test frees.
class ReportPages : public BandsInReport {
 protected:
  // The base SetUp goes first because the page is created in the report it provides.
  void SetUp() override {
    BandsInReport::SetUp();
    rp = kbo::Create<TkboReportPage>(report);
  }
  static void SetMargins(TkboReportPage* p, double l, double r, double t, double b) {
    p->LeftMargin = l, p->RightMargin = r, p->TopMargin = t, p->BottomMargin = b;
  }
  // Gives the margins in the order SetMargins takes them, so a single comparison covers the four
  // and a swapped pair shows up as a difference.
  static std::vector<double> Margins(const TkboReportPage* p) {
    return {p->LeftMargin, p->RightMargin, p->TopMargin, p->BottomMargin};
  }
  TkboReportPage* rp = nullptr;
};

// Records the pen's lines instead of drawing them.
class TLineLog : public TCanvas {
 public:
  // A move is logged as M and a line as L with its end point, so a stroke from 38,19 would start
  // with "M38,19". The tests here ask just whether the log is empty.
  void MoveTo(int x, int y) override { Log << QStringLiteral("M%1,%2").arg(x).arg(y); }
  void LineTo(int x, int y) override { Log << QStringLiteral("L%1,%2").arg(x).arg(y); }
  QStringList Log;
};

// Pins the state straight after construction. Later tests build on it: a page that sets no margins
// has its full 210 mm to share between columns.
TEST_F(ReportPages, ANewPageIsA4PortraitWithoutMargins) {
  EXPECT_EQ(rp->Orientation(), poPortrait);
  EXPECT_EQ(rp->PaperSize(), 9);
  EXPECT_EQ(rp->PaperWidth(), 210);
  EXPECT_EQ(rp->PaperHeight(), 297);
  EXPECT_EQ(rp->Width(), 794);
  EXPECT_EQ(rp->Height(), 1123);
  EXPECT_EQ(Margins(rp), std::vector<double>({0, 0, 0, 0}));
  EXPECT_EQ(rp->Bin, 7);
  EXPECT_EQ(rp->BinOtherPages, 7);
  EXPECT_EQ(rp->PageCount(), 1);
  EXPECT_EQ(rp->Color(), clNone);
  EXPECT_FALSE(rp->BackgroundView()->KeepAspectRatio());
  EXPECT_TRUE(rp->PrintIfEmpty && rp->TitleBeforeHeader && rp->ShowTitleOnPreviousPage);
  EXPECT_TRUE(rp->BackPictureVisible && rp->BackPicturePrintable && rp->BackPictureStretched);
  EXPECT_EQ(rp->BaseName(), "Page");
  EXPECT_FALSE(rp->HasCharacterCells());
  EXPECT_EQ(rp->GetDescription(), "Report page");
}

// Margins start as L 1, R 2, T 3, B 4 on an A4 portrait page.
TEST_F(ReportPages, OrientationTurnsOnlyBetweenPortraitAndLandscapeShapes) {
  // Steps are applied in order to a new page, and the other fields describe the page after the
  // last step.
  struct Case {
    std::vector<TPrinterOrientation> Steps;
    double Width, Height;
    std::vector<double> Margins;
  };
  // Turning to a landscape shape swaps the sides and moves the margins with the paper: left takes
  // the old top, right the old bottom, top the old right and bottom the old left, so 1, 2, 3, 4
  // becomes 3, 4, 2, 1. Turning back undoes it exactly. A step between two orientations of the
  // same shape changes neither sides nor margins, which is why landscape set twice gives the same
  // row as landscape set once.
  const Case cases[] = {
      {{poLandscape}, 297, 210, {3, 4, 2, 1}},
      {{poLandscape, poLandscape}, 297, 210, {3, 4, 2, 1}},
      {{poReverseLandscape}, 297, 210, {3, 4, 2, 1}},
      {{poLandscape, poReverseLandscape}, 297, 210, {3, 4, 2, 1}},
      {{poReversePortrait}, 210, 297, {1, 2, 3, 4}},
      {{poLandscape, poPortrait}, 210, 297, {1, 2, 3, 4}},
      {{poReverseLandscape, poReversePortrait}, 210, 297, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    auto* p = kbo::Create<TkboReportPage>(report);
    SetMargins(p, 1, 2, 3, 4);
    for (TPrinterOrientation o : c.Steps) p->SetOrientation(o);
    // Shows the last orientation on failure; rows that end in the same orientation carry the same
    // trace.
    SCOPED_TRACE(int(c.Steps.back()));
    EXPECT_EQ(p->Orientation(), c.Steps.back());
    EXPECT_EQ(p->PaperWidth(), c.Width);
    EXPECT_EQ(p->PaperHeight(), c.Height);
    EXPECT_EQ(p->Width(), std::nearbyint(c.Width * kb01cm));
    EXPECT_EQ(p->Height(), std::nearbyint(c.Height * kb01cm));
    EXPECT_EQ(Margins(p), c.Margins);
  }
}

// The side setters round to eight decimals: 100.123456789 is stored as 100.12345679, and
// 50.000000004 becomes exactly 50. Either value no longer belongs to a table paper, so the size id
// turns to 256. Pixels follow at once, 100.12 mm giving 378 and 50 mm giving 189.
TEST_F(ReportPages, PaperWritersRoundAndMakeTheSizeCustom) {
  rp->SetPaperWidth(100.123456789);
  EXPECT_EQ(rp->PaperWidth(), 100.12345679);
  EXPECT_EQ(rp->PaperSize(), 256);
  EXPECT_EQ(rp->Width(), 378);
  rp->SetPaperHeight(50.000000004);
  EXPECT_EQ(rp->PaperHeight(), 50);
  EXPECT_EQ(rp->Height(), 189);

  // A table size comes back in the page's orientation.
  rp->SetPaperSize(9);
  EXPECT_EQ(rp->PaperWidth(), 210);
  EXPECT_EQ(rp->PaperHeight(), 297);
  // A5 is 148 by 210 upright, so a landscape page must get 210 by 148. The width of 100 set first
  // shows that the table size replaces a custom side, and that the custom side did not make the
  // page forget its orientation.
  for (TPrinterOrientation o : {poLandscape, poReverseLandscape}) {
    auto* p = kbo::Create<TkboReportPage>(report);
    p->SetOrientation(o);
    p->SetPaperWidth(100);
    p->SetPaperSize(11);  // A5
    EXPECT_EQ(p->PaperWidth(), 210) << o;
    EXPECT_EQ(p->PaperHeight(), 148) << o;
  }

  // Setting id and sides together keeps the given id, where the single side setters would have
  // changed it to 256. The sides are still rounded, and the id's own table size is not applied:
  // the width stays about 1.12 mm, or 4 pixels.
  rp->SetSizeAndDimensions(11, 1.123456789, 2);
  EXPECT_EQ(rp->PaperSize(), 11);
  EXPECT_EQ(rp->PaperWidth(), 1.12345679);
  EXPECT_EQ(rp->Width(), 4);
}

TEST_F(ReportPages, IdsWithoutATableSizeStoreTheIdOnly) {
  // These ids leave the sides alone. The page is given 120 by 80 beforehand, a shape unlike the
  // starting A4, so a fallback to a default size would show; in pixels that is 454 by 302.
  for (int id : {256, 300, 48, 69}) {
    auto* p = kbo::Create<TkboReportPage>(report);
    p->SetPaperWidth(120);
    p->SetPaperHeight(80);
    p->SetPaperSize(id);
    EXPECT_EQ(p->PaperSize(), id);
    EXPECT_EQ(p->PaperWidth(), 120) << id;
    EXPECT_EQ(p->PaperHeight(), 80) << id;
    EXPECT_EQ(p->Width(), 454) << id;
    EXPECT_EQ(p->Height(), 302) << id;
  }
}

// The width has nine decimals, one more than the side setters keep, so a detour through them would
// turn it into 279.4 and be noticed.
TkboPrinterPaper LetterLandscapeUnrounded() { return {1, 279.400000001, 215.9, poLandscape}; }

TEST_F(ReportPages, DefaultsTakeTheCurrentPrintersPaperUnrounded) {
  rp->SetDefaults();  // no printer layer: A4 portrait
  EXPECT_EQ(Margins(rp), std::vector<double>({10, 10, 10, 10}));
  EXPECT_EQ(rp->PaperSize(), 9);
  EXPECT_EQ(rp->PaperWidth(), 210);

  // The hook is global, so it is put back to null right after the call and before the checks;
  // otherwise later tests would take this paper too.
  kboPrinterPaperFunc = LetterLandscapeUnrounded;
  rp->SetDefaults();
  kboPrinterPaperFunc = nullptr;
  EXPECT_EQ(rp->PaperSize(), 1);
  // The exact value survives, and the width is already the long side: a landscape printer paper is
  // taken as given and not turned a second time, which would have swapped it with 215.9.
  EXPECT_EQ(rp->PaperWidth(), 279.400000001);
  EXPECT_EQ(rp->PaperHeight(), 215.9);
  EXPECT_EQ(rp->Orientation(), poLandscape);
  EXPECT_EQ(rp->Width(), 1056);
  EXPECT_EQ(rp->Height(), 816);
  EXPECT_EQ(Margins(rp), std::vector<double>({10, 10, 10, 10}));
}

TEST_F(ReportPages, ColumnsShareThePrintableWidth) {
  // Leaves 210 - 10 - 10 = 190 mm to share. Two columns get 95 each and start at 0 and 95; three
  // get 63.33 each.
  SetMargins(rp, 10, 10, 10, 10);
  rp->SetColumns(2);
  EXPECT_EQ(rp->ColumnWidth, 95);
  EXPECT_EQ(rp->ColumnPositions()->Text(), "0\n95\n");
  rp->SetColumns(3);
  EXPECT_NEAR(rp->ColumnWidth, 190.0 / 3, 1e-12);
  EXPECT_EQ(rp->ColumnPositions()->Count(), 3);
  // Positions are kept as text, here twice 63.33 written with 15 significant digits, so a reader
  // of the list gets a slightly rounded number while ColumnWidth keeps the full one.
  EXPECT_EQ(rp->ColumnPositions()->Strings(2), "126.666666666667");
  // None: no positions, and the width stays.
  rp->SetColumns(0);
  EXPECT_EQ(rp->ColumnPositions()->Count(), 0);
  EXPECT_NEAR(rp->ColumnWidth, 190.0 / 3, 1e-12);
  // Counts below one leave the page count at 1, so code that repeats a page by this count has at
  // least one round.
  rp->SetPageCount(0);
  rp->SetPageCount(-3);
  EXPECT_EQ(rp->PageCount(), 1);
  rp->SetPageCount(4);
  EXPECT_EQ(rp->PageCount(), 4);
}

// A band whose own layout fails.
class TFailingBand : public TTestBand {
 public:
  using TTestBand::TTestBand;
  void AlignChildren() override { throw Exception(QStringLiteral("layout failed")); }
};

// Expected sizes are in pixels and come from the printable area of 190 by 277 mm. The master band
// takes one column, 95 mm, while the page header spans the full width less its Left of 5 even
// though the page has two columns. A vertical band is stretched in height instead, less its Top of
// 30.
TEST_F(ReportPages, BandLayoutUsesThePrintableSizeAndColumns) {
  SetMargins(rp, 10, 10, 10, 10);
  rp->SetColumns(2);
  auto* header = kbo::Create<TkboPageHeader>(rp);
  header->SetLeft(5);
  auto* master = kbo::Create<TkboMasterData>(rp);
  auto* vertical = kbo::Create<TkboMasterData>(rp);
  vertical->SetVertical(true);
  vertical->SetTop(30);
  auto* view = kbo::Create<TTestView>(master);
  view->SetAlign(baWidth);
  rp->AlignChildren();
  EXPECT_NEAR(master->Width(), kb01cm * 95, 1e-9);
  EXPECT_NEAR(view->Width(), kb01cm * 95, 1e-9) << "the band aligns its own children";
  EXPECT_NEAR(header->Width(), 190 * kb01cm - 5, 1e-9);
  EXPECT_NEAR(vertical->Height(), 277 * kb01cm - 30, 1e-9);
  // Layout measures against the printable area, yet the page must show its paper size again
  // afterwards, since drawing and saving read the same properties.
  EXPECT_EQ(rp->Width(), 794);
  EXPECT_EQ(rp->Height(), 1123);

  // One column: every band takes the printable width less its Left.
  rp->SetColumns(1);
  rp->AlignChildren();
  EXPECT_NEAR(master->Width(), 190 * kb01cm, 1e-9);

  // The throwing band breaks off the layout midway. The error has to reach the caller, and the
  // page size has to be restored on that path as well.
  kbo::Create<TFailingBand>(rp);
  EXPECT_THROW(rp->AlignChildren(), Exception);
  EXPECT_EQ(rp->Width(), 794) << "back at the paper size after a failure";
  EXPECT_EQ(rp->Height(), 1123);
}

TEST_F(ReportPages, FindBandAnswersTheFirstBandOfTheClassOrItsDescendants) {
  // A page without bands answers null, so callers have to test the result.
  EXPECT_EQ(rp->FindBand(TkboDataBand::StaticClassInfo()), nullptr);
  kbo::Create<TkboPageHeader>(rp);
  auto* detail = kbo::Create<TkboDetailData>(rp);
  kbo::Create<TkboMasterData>(rp);
  // Both the detail and the master band count as data bands; the detail wins because it stands
  // earlier among the page's objects. Asking for the master class skips it and finds the object at
  // index 2, after the header and the detail.
  EXPECT_EQ(rp->FindBand(TkboDataBand::StaticClassInfo()), detail);
  EXPECT_EQ(rp->FindBand(TkboMasterData::StaticClassInfo()), rp->Objects().at(2));
  EXPECT_EQ(rp->FindBand(TkboReportTitle::StaticClassInfo()), nullptr);
}

TEST_F(ReportPages, BackgroundTakesThePrintableAreaOrThePicturesSize) {
  SetMargins(rp, 10, 20, 5, 15);
  // The frame gives the background something to draw even though no picture is loaded, which makes
  // the canvas log usable as evidence.
  rp->Frame()->SetTyp({ftLeft, ftRight, ftTop, ftBottom});
  TLineLog canvas;
  rp->DrawBackground(&canvas, 1, 1, 0, 0);
  // The paper less the margins: 210 - 10 - 20 = 180 mm wide and 297 - 5 - 15 = 277 mm high. The
  // top left corner lies at 10 and 5 mm, which round to pixels 38 and 19.
  EXPECT_NEAR(rp->BackgroundView()->Width(), 180 * kb01cm, 1e-9);
  EXPECT_NEAR(rp->BackgroundView()->Height(), 277 * kb01cm, 1e-9);
  // Drawn at the margins.
  EXPECT_EQ(rp->BackgroundView()->X(), 38);
  EXPECT_EQ(rp->BackgroundView()->Y(), 19);
  EXPECT_FALSE(canvas.Log.isEmpty());

  // Without stretching, the view takes the bitmap's own 40 by 30 and the scale of 2 is not worked
  // into its size. Position does follow scale and offset: the left margin of 37.8 pixels doubles
  // to 75.6, and with the offset of 100 that rounds to 176.
  rp->BackPictureStretched = false;
  rp->BackPicture()->Bitmap()->SetSize(40, 30);
  rp->DrawBackground(&canvas, 2, 2, 100, 0);
  EXPECT_EQ(rp->BackgroundView()->Width(), 40);
  EXPECT_EQ(rp->BackgroundView()->Height(), 30);
  EXPECT_EQ(rp->BackgroundView()->X(), 176);
}

TEST_F(ReportPages, BackgroundIsLeftOutWhenHiddenOrNotPrintable) {
  struct Case {
    bool Visible, Printable, Printing, Drawn;
  };
  rp->Frame()->SetTyp({ftLeft});
  // Printable counts just while printing: the same flags draw on screen and are left out on paper.
  // An invisible picture is not drawn even when it is printable. A new canvas per case keeps the
  // log of one case from deciding the next.
  for (const Case c : {Case{true, true, true, true}, Case{true, false, false, true},
                       Case{true, false, true, false}, Case{false, true, false, false}}) {
    rp->BackPictureVisible = c.Visible;
    rp->BackPicturePrintable = c.Printable;
    rp->SetIsPrinting(c.Printing);
    TLineLog canvas;
    rp->DrawBackground(&canvas, 1, 1, 0, 0);
    EXPECT_EQ(!canvas.Log.isEmpty(), c.Drawn) << c.Visible << c.Printable << c.Printing;
  }
}

TEST_F(ReportPages, DataSetByNameAndClearedWhenItGoes) {
  auto* ds = kbo::Create<TTestDataSet>(report);
  ds->SetUserName("Customers");
  rp->SetDataSet(ds);
  EXPECT_EQ(rp->GetDataSetName(), "Customers");
  // No data set has this name, so the link is dropped but the name is kept, and a template that
  // names an absent data set does not lose it.
  rp->SetDataSetName("Nothing");
  EXPECT_EQ(rp->DataSet(), nullptr);
  EXPECT_EQ(rp->GetDataSetName(), "Nothing");
  rp->SetDataSet(ds);
  // Freeing the data set must reset the page's pointer; otherwise the next read would reach a
  // destroyed object.
  TObject::Free(ds);
  EXPECT_EQ(rp->DataSet(), nullptr);
}

TEST_F(ReportPages, FreeingEitherSideOfASubreportLinkClearsTheOther) {
  auto* band = Make<TTestBand>();
  auto* sub = kbo::Create<TkboSubreport>(band);
  sub->SetPage(rp);
  EXPECT_TRUE(rp->IsSubReport());
  EXPECT_EQ(rp->SubReport(), sub);
  // The page looks at its subreport to tell whether it is one, so it must become an ordinary page
  // again once that object is gone.
  TObject::Free(sub);
  EXPECT_FALSE(rp->IsSubReport());

  auto* sub2 = kbo::Create<TkboSubreport>(band);
  sub2->SetPage(rp);
  TObject::Free(rp);
  // The fixture's pointer would otherwise refer to the freed page.
  rp = nullptr;
  EXPECT_EQ(sub2->Page(), nullptr);
}

TEST_F(ReportPages, GuidesAndListsAreCopies) {
  TStringList list;
  list.Add("12.5");
  rp->SetHGuides(&list);
  rp->SetVGuides(&list);
  rp->SetColumnPositions(&list);
  // Changing the source list after the setters shows that the page holds its own strings: the
  // later 30 must not appear.
  list.Add("30");
  EXPECT_EQ(rp->HGuides()->Text(), "12.5\n");
  EXPECT_EQ(rp->ColumnPositions()->Text(), "12.5\n");
  // Clears both guide lists and leaves the column positions, which were filled from the same list,
  // untouched.
  rp->ClearGuides();
  EXPECT_EQ(rp->HGuides()->Count() + rp->VGuides()->Count(), 0);
  EXPECT_EQ(rp->ColumnPositions()->Count(), 1);
}

TEST_F(ReportPages, DataPageIsAThousandPixelsSquare) {
  auto* data = kbo::Create<TkboDataPage>(report);
  EXPECT_EQ(data->Width(), 1000);
  EXPECT_EQ(data->Height(), 1000);
  EXPECT_EQ(data->GetDescription(), "Data page");
}

// ---- Templates ----------------------------------------------------------

// The report saved as a template and read into a new report; nothing may
// go wrong on the way.
TTestReport* Reloaded(TkboReport* report) {
  // The report is the root of the template; a registration made here goes again.
  const TempClassRegistration registered(TkboReport::StaticClassInfo());
  // The stream is written and then read, so its position has to go back to 0 in between; reading
  // from the end would find nothing.
  TMemoryStream stream;
  TkboXMLSerializer w(&stream);
  w.SetOwner(report);
  w.WriteRootComponent(report);
  stream.SetPosition(0);
  // The copy has no owner, so whoever calls this frees it. Read errors are recorded as a test
  // failure, but the copy is still returned.
  auto* copy = kbo::Create<TTestReport>(nullptr);
  TkboXMLSerializer r(&stream);
  r.SetOwner(copy);
  r.ReadRootComponent(copy);
  EXPECT_EQ(r.Errors().Text().toStdString(), "");
  return copy;
}

TEST_F(ReportPages, PagesReadBackInEveryOrientationAndPaper) {
  struct Paper {
    int Size;
    double Width, Height;  // portrait
  };
  const Paper papers[] = {{9, 210, 297}, {11, 148, 210}, {256, 100.5, 150.25}};
  // The report should hold just the twelve pages made below, so the two from the fixture go first.
  // The exchange clears the fixture's pointer before the page is destroyed.
  TObject::Free(std::exchange(page, nullptr));
  TObject::Free(rp);
  for (TPrinterOrientation o : {poPortrait, poLandscape, poReverseLandscape, poReversePortrait})
    for (const Paper& paper : papers) {
      auto* p = kbo::Create<TkboReportPage>(report);
      p->CreateUniqueName();
      p->SetOrientation(o);
      // Custom sides are stored as given, so they are swapped here for landscape shapes: 100.5 by
      // 150.25 is set as 150.25 by 100.5. A table size needs no such help, because SetPaperSize
      // turns it to the page's orientation.
      if (paper.Size == 256) {
        const bool wide = o == poLandscape || o == poReverseLandscape;
        p->SetPaperWidth(wide ? paper.Height : paper.Width);
        p->SetPaperHeight(wide ? paper.Width : paper.Height);
      } else {
        p->SetPaperSize(paper.Size);
      }
      // Margins come last, as an orientation set after them would move them round. Four different
      // values reveal a turn applied once too often while reading.
      SetMargins(p, 1, 2, 3, 4);
    }
  TTestReport* copy = Reloaded(report);
  // A fatal check, because the loop indexes both lists with the same number.
  ASSERT_EQ(copy->Objects().size(), report->Objects().size());
  for (qsizetype i = 0; i < copy->Objects().size(); ++i) {
    auto* a = kbo::As<TkboReportPage>(report->Objects()[i]);
    auto* b = kbo::As<TkboReportPage>(copy->Objects()[i]);
    ASSERT_NE(b, nullptr);
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(a->Orientation()).arg(a->PaperSize()).toStdString());
    EXPECT_EQ(b->Orientation(), a->Orientation());
    EXPECT_EQ(b->PaperSize(), a->PaperSize());
    EXPECT_EQ(b->PaperWidth(), a->PaperWidth());
    EXPECT_EQ(b->PaperHeight(), a->PaperHeight());
    EXPECT_EQ(b->Width(), a->Width());
    EXPECT_EQ(Margins(b), Margins(a));
  }
  TObject::Free(copy);
}

TEST_F(ReportPages, ReadPaperThatCannotBeDrawnGetsAUsableSize) {
  struct Case {
    const char* Text;
    double Width, Height;
  };
  // The limit is in pixels and paper is in millimetres, so it is converted for the expected sides.
  const double longest = kboMaxPageSide / kb01cm;
  // A side of zero or less falls back to A4 in the page's orientation, so the landscape row gives
  // 297 by 210. A side that is too long is cut to the limit while the other side is kept: 1E300 by
  // 297 becomes the longest side by 297.
  const Case cases[] = {
      {R"(PaperWidth="-210" PaperHeight="0" PaperSize="256")", 210, 297},
      {R"(Orientation="poLandscape" PaperWidth="0" PaperHeight="-1" PaperSize="256")", 297, 210},
      {R"(PaperWidth="1E300" PaperHeight="297" PaperSize="256")", longest, 297},
      {R"(PaperWidth="150" PaperHeight="1e7" PaperSize="256")", 150, longest},
      // Sound paper stays as it is read.
      {R"(PaperWidth="100.5" PaperHeight="150.25" PaperSize="256")", 100.5, 150.25},
      {R"(PaperWidth="-5" PaperHeight="-5" PaperSize="9")", 210, 297},
  };
  // No stream is needed, because ReadComponentStr takes its text from the argument.
  TkboXMLSerializer s(nullptr);
  s.SetOwner(report);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    auto* p =
        kbo::As<TkboReportPage>(s.ReadComponentStr(report, QByteArray("TkboReportPage ") + c.Text, true));
    ASSERT_NE(p, nullptr);
    // A tolerance is used since the longest side is a quotient; the pixel sizes below are compared
    // exactly.
    EXPECT_NEAR(p->PaperWidth(), c.Width, 1e-6);
    EXPECT_NEAR(p->PaperHeight(), c.Height, 1e-6);
    EXPECT_EQ(p->Width(), std::nearbyint(c.Width * kb01cm));
    EXPECT_EQ(p->Height(), std::nearbyint(c.Height * kb01cm));
    EXPECT_LE(p->Width(), kboMaxPageSide);
    TObject::Free(p);
  }
}

TEST_F(ReportPages, EveryPageKindLoadsByClassName) {
  // Leaves the three named pages as the report's content, one of each kind.
  TObject::Free(std::exchange(page, nullptr));
  rp->SetName("Page1");
  rp->SetColor(clRed);
  rp->SetColumns(2);
  rp->OutlineText = "Outline";
  auto* dialog = kbo::Create<TkboDialogPage>(report);
  dialog->SetName("Dialog1");
  dialog->SetCaption("Ask");
  auto* data = kbo::Create<TkboDataPage>(report);
  data->SetName("Data");
  TTestReport* copy = Reloaded(report);
  auto* rp2 = kbo::As<TkboReportPage>(copy->FindObject("Page1"));
  auto* dialog2 = kbo::As<TkboDialogPage>(copy->FindObject("Dialog1"));
  ASSERT_NE(rp2, nullptr);
  ASSERT_NE(dialog2, nullptr);
  EXPECT_NE(kbo::As<TkboDataPage>(copy->FindObject("Data")), nullptr);
  EXPECT_EQ(rp2->Color(), clRed);
  EXPECT_EQ(rp2->Columns(), 2);
  // With no margins two columns share 210 mm, so the second starts at 105.
  EXPECT_EQ(rp2->ColumnPositions()->Text(), "0\n105\n");
  EXPECT_EQ(rp2->OutlineText, "Outline");
  EXPECT_EQ(dialog2->Caption(), "Ask");
  TObject::Free(copy);
}

}  // namespace
