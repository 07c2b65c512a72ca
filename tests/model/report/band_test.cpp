/*
 * Checks how a band handles its child link, its fill and its position, using the report and page
 * that the fixture sets up. Links are tried both by direct calls and by loading XML, where a
 * refused link has to become a reported error instead of an exception. The fill tests follow the
 * band's fill into the memo that CreateFillMemo makes, and check when changing the kind of fill
 * replaces the fill object and tells the designer. The remaining tests compare drawn pixels and
 * the rounding of coordinates on a page with character cells.
 */
#include <gtest/gtest.h>

#include <functional>

#include "model/objects/kboMemoView.h"
#include "model/xml/kboXMLSerializer.h"
#include "platform/io/kboStreams.h"
#include "tests/exception_message.h"
#include "tests/model/class_registration.h"
#include "tests/model/report/band_fixture.h"
#include "tests/platform/canvas_testutil.h"

namespace {

class Bands : public BandsInReport {};

// Expected both as the exception message of a direct SetChild and, followed by a line break, as
// the error text of a load.
const char* const CircularChild = "Circular child reference is not allowed";

}  // namespace

// ---------------------------------------------------------------------------
// Child chains

TEST_F(Bands, ChildRefusesEveryChainBackToTheBand) {
  // The band and child answered by make are the last link to try; the links made inside it must
  // all be legal, since an exception there would not be caught by the check.
  struct Case {
    const char* what;
    // Links a chain among the children, then answers the band and the child
    // it is given.
    std::function<std::pair<TkboBand*, TkboChild*>(TkboChild* a, TkboChild* b, TkboChild* c)> make;
    bool refused;
  };
  const Case cases[] = {
      {"itself", [](TkboChild* a, TkboChild*, TkboChild*) { return std::pair<TkboBand*, TkboChild*>(a, a); },
       true},
      {"a cycle through two",
       [](TkboChild* a, TkboChild* b, TkboChild*) {
         // With a leading to b, giving a to b would close the loop a, b, a.
         a->SetChild(b);
         return std::pair<TkboBand*, TkboChild*>(b, a);
       },
       true},
      {"a cycle through three",
       [](TkboChild* a, TkboChild* b, TkboChild* c) {
         // The loop closes only at the third link, so a check that looks just one child ahead
         // would miss it.
         a->SetChild(b);
         b->SetChild(c);
         return std::pair<TkboBand*, TkboChild*>(c, a);
       },
       true},
      {"a chain ending in nil",
       [](TkboChild* a, TkboChild* b, TkboChild* c) {
         // The chain a, b, c has no child after c, so following it from b never meets a and the
         // link is allowed.
         b->SetChild(c);
         return std::pair<TkboBand*, TkboChild*>(a, b);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    page->Clear();
    // The order in which the three arguments are created is unspecified, which does no harm
    // because the children are alike.
    auto [band, child] = c.make(Make<TkboChild>(), Make<TkboChild>(), Make<TkboChild>());
    TkboChild* before = band->Child();
    if (c.refused) {
      // Structured bindings cannot be captured by name before C++20, hence the captures with
      // initialisers. Inside the lambda c is the child, not the test case.
      EXPECT_EQ(MessageOf<Exception>([&b = band, &c = child] { b->SetChild(c); }), CircularChild);
      // A refused call must leave the earlier link as it was, so the check has to come before the
      // assignment.
      EXPECT_EQ(band->Child(), before);
    } else {
      band->SetChild(child);
      EXPECT_EQ(band->Child(), child);
    }
  }
}

TEST_F(Bands, AFreedChildLeavesTheBand) {
  auto* master = Make<TkboMasterData>();
  auto* child = Make<TkboChild>();
  master->SetChild(child);
  TObject::Free(child);
  // The band must drop its pointer when the child is freed, or it would be left pointing at a
  // destroyed object.
  EXPECT_EQ(master->Child(), nullptr);
  // Set to nil: the old child goes without touching the band.
  auto* other = Make<TkboChild>();
  master->SetChild(other);
  master->SetChild(nullptr);
  TObject::Free(other);
  EXPECT_EQ(master->Child(), nullptr);
}

TEST_F(Bands, ACircularChildInAFileIsAnErrorAndLosesNothing) {
  const TempClassRegistration registered(TkboPage::StaticClassInfo());
  // A refers to B before B has been read, so the link can only be made once B exists. Taken in
  // file order, A to B is accepted, B to A would close a loop and is refused, and C to A is
  // accepted.
  const QByteArray text =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><TkboPage>"
      "<TkboChild Name=\"A\" Child=\"B\" Height=\"10\"/>"
      "<TkboChild Name=\"B\" Child=\"A\" Height=\"20\"/>"
      "<TkboChild Name=\"C\" Child=\"A\" Height=\"30\"/>"
      "</TkboPage>";
  TMemoryStream stream;
  stream.WriteBuffer(text);
  // Writing leaves the position at the end of the stream, so it has to go back to the start before
  // reading.
  stream.SetPosition(0);
  TkboXMLSerializer r(&stream);
  r.SetOwner(report);
  r.ReadRootComponent(page);
  // The whole text is compared, so the refused link must be reported exactly once and nothing else
  // may be reported.
  EXPECT_EQ(r.Errors().Text().toStdString(), std::string(CircularChild) + "\n");
  auto* a = kbo::As<TkboChild>(report->FindObject("A"));
  auto* b = kbo::As<TkboChild>(report->FindObject("B"));
  auto* c = kbo::As<TkboChild>(report->FindObject("C"));
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->Child(), b);
  EXPECT_EQ(b->Child(), nullptr);
  // The references after the refused one are still made.
  EXPECT_EQ(c->Child(), a);
  EXPECT_EQ(c->Height(), 30);
}

// ---------------------------------------------------------------------------
// The fill memo

TEST_F(Bands, NoFillMemoForAFillThatShowsNothingOrANullBand) {
  // A new band has a brush fill with nothing changed, which needs no memo.
  auto* plain = Make<TkboReportTitle>();
  plain->CreateFillMemo();
  EXPECT_EQ(plain->FillMemo(), nullptr);
  EXPECT_TRUE(plain->Objects().isEmpty());

  // The glass fill rules out the reason of the case above: here it is the kind of band that
  // prevents the memo.
  auto* null = Make<TkboNullBand>();
  null->SetFillType(ftGlass);
  null->CreateFillMemo();
  EXPECT_EQ(null->FillMemo(), nullptr);
  EXPECT_TRUE(null->Objects().isEmpty());
}

TEST_F(Bands, AnyOtherBrushGetsAFillMemo) {
  struct Case {
    const char* what;
    std::function<void(TkboBrushFill&)> change;
  };
  const Case cases[] = {
      {"back colour", [](TkboBrushFill& f) { f.SetBackColor(clRed); }},
      {"fore colour", [](TkboBrushFill& f) { f.SetForeColor(clBlue); }},
      {"style", [](TkboBrushFill& f) { f.SetStyle(bsCross); }},
  };
  // A new band per case keeps the changes from adding up, so each one alone has to be enough to
  // get a memo.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* band = Make<TkboHeader>();
    c.change(*static_cast<TkboBrushFill*>(band->Fill()));
    band->CreateFillMemo();
    ASSERT_NE(band->FillMemo(), nullptr);
    // An empty difference means that the memo's fill has the same values as the band's.
    EXPECT_EQ(band->FillMemo()->Fill()->Diff(band->Fill(), "Fill"), "");
  }
}

TEST_F(Bands, FillMemoIsInsetOnAllSidesAsTheFirstChildAndReused) {
  auto* band = Make<TkboMasterData>();
  band->SetBounds(20, 40, 300, 50);
  // Created before the memo, so the memo can come first in the list of objects only if it is
  // inserted at the front.
  auto* view = kbo::Create<TkboMemoView>(band);
  static_cast<TkboBrushFill*>(band->Fill())->SetBackColor(clRed);
  TkboFillGaps* gap = band->FillGap();
  // Four different gaps, so that two sides mixed up would give a wrong position or size.
  gap->Top = 2, gap->Left = 3, gap->Bottom = 4, gap->Right = 5;

  band->CreateFillMemo();
  TkboMemoView* memo = band->FillMemo();
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(band->Objects(), (QList<TkboComponent*>{memo, view}));
  EXPECT_EQ(memo->Parent(), band);
  // Inside the band, whatever the gaps.
  EXPECT_EQ(memo->Left(), 3);
  // Positions are relative to the band: its own top of 40 does not count. The size loses both
  // gaps, giving 300 - 3 - 5 = 292 for the width and 50 - 2 - 4 = 44 for the height.
  EXPECT_EQ(memo->Top(), 2);
  EXPECT_EQ(memo->Width(), 300 - 3 - 5);
  EXPECT_EQ(memo->Height(), 50 - 2 - 4);
  EXPECT_EQ(static_cast<TkboBrushFill*>(memo->Fill())->BackColor(), clRed);

  // A second call takes the band's new size and colour into the same memo.
  band->SetHeight(80);
  static_cast<TkboBrushFill*>(band->Fill())->SetBackColor(clBlue);
  band->CreateFillMemo();
  EXPECT_EQ(band->FillMemo(), memo);
  EXPECT_EQ(band->Objects(), (QList<TkboComponent*>{memo, view}));
  EXPECT_EQ(memo->Height(), 80 - 2 - 4);
  EXPECT_EQ(static_cast<TkboBrushFill*>(memo->Fill())->BackColor(), clBlue);

  // The memo is the band's own: freed with it, or forgotten when freed first.
  TObject::Free(memo);
  EXPECT_EQ(band->FillMemo(), nullptr);
  EXPECT_EQ(band->Objects(), QList<TkboComponent*>{view});
}

TEST_F(Bands, FillMemoCopiesAGradient) {
  auto* band = Make<TkboPageFooter>();
  band->SetBounds(0, 0, 100, 20);
  band->SetFillType(ftGradient);
  auto* gradient = static_cast<TkboGradientFill*>(band->Fill());
  gradient->SetStartColor(clYellow);
  gradient->SetGradientStyle(gsElliptic);
  band->CreateFillMemo();
  ASSERT_NE(band->FillMemo(), nullptr);
  ASSERT_EQ(band->FillMemo()->GetFillType(), ftGradient);
  EXPECT_EQ(band->FillMemo()->Fill()->Diff(gradient, "Fill"), "");
  // The memo needs a fill object of its own; with a shared one, a later change to either would
  // alter both.
  EXPECT_NE(band->FillMemo()->Fill(), band->Fill());
}

// ---------------------------------------------------------------------------
// Fill kind and the designer

TEST_F(Bands, FillTypeReplacesTheFillAndRefreshesAnOpenDesigner) {
  struct Case {
    bool designerOpen;
    TkboFillType kind;
    bool replaced;
  };
  // The same kind and a different kind, with the designer closed and open. Only a replaced fill
  // with an open designer may cause a call.
  const Case cases[] = {
      {false, ftBrush, false}, {false, ftGlass, true}, {true, ftBrush, false}, {true, ftGradient, true}};
  auto* band = Make<TkboGroupHeader>();
  for (const Case& c : cases) {
    // Runs while the report has no designer, so going back to a brush is not recorded as a call.
    // The red back colour then marks the fill, which tells a kept one from a new one.
    band->SetFillType(ftBrush);
    static_cast<TkboBrushFill*>(band->Fill())->SetBackColor(clRed);
    TkboCustomFill* before = band->Fill();
    TTestDesigner designer(nullptr, report);
    report->SetDesigner(c.designerOpen ? &designer : nullptr);
    band->SetFillType(c.kind);
    EXPECT_EQ(band->FillType(), c.kind);
    EXPECT_EQ(band->Fill() != before, c.replaced);
    kbo::Owned<TkboCustomFill> fresh(kboCreateFill(c.kind));
    // Checks both directions: a replaced fill equals a newly created one of that kind, while a
    // kept one still has the red back colour and so differs.
    EXPECT_EQ(band->Fill()->Diff(fresh.get(), "Fill") == "", c.replaced);
    const QStringList expected =
        c.designerOpen && c.replaced ? QStringList{"UpdateInspector"} : QStringList{};
    EXPECT_EQ(designer.Calls, expected);
    // The designer is local to the loop body, so the report must let go of it before it is
    // destroyed.
    report->SetDesigner(nullptr);
  }
}

TEST_F(Bands, SetFillTakesTheKindAndTheValues) {
  auto* band = Make<TkboFooter>();
  TkboGlassFill glass;
  glass.SetColor(clGreen);
  glass.SetHatch(true);
  band->SetFill(&glass);
  ASSERT_EQ(band->FillType(), ftGlass);
  EXPECT_EQ(band->Fill()->Diff(&glass, "Fill"), "");
  // The band must copy the values, since glass lives on the stack and is gone before the fixture
  // frees the band.
  EXPECT_NE(band->Fill(), &glass);
}

// ---------------------------------------------------------------------------
// Drawing

TEST_F(Bands, DrawPaintsTheFillOnlyWhileDesigning) {
  auto* band = Make<TkboReportTitle>();
  band->SetBounds(2, 1, 4, 2);
  static_cast<TkboBrushFill*>(band->Fill())->SetBackColor(clRed);
  for (bool designing : {false, true}) {
    SCOPED_TRACE(designing);
    band->SetIsDesigning(designing);
    kbotest::Surface s(10, 8);
    // Scale 2, offset (1, 0): (5, 2) to (13, 6), cut at the image.
    band->Draw(s.Canvas.get(), 2, 2, 1, 0);
    // One string per row of pixels, with r for red. The right edge of the band at (2 + 4) * 2 + 1
    // = 13 lies outside the 10 columns, so columns 5 to 9 of rows 2 to 5 are painted.
    const QString expected = designing
                                 ? kbotest::Pic({"..........", "..........", ".....rrrrr", ".....rrrrr",
                                                 ".....rrrrr", ".....rrrrr", "..........", ".........."})
                                 : kbotest::Pic({"..........", "..........", "..........", "..........",
                                                 "..........", "..........", "..........", ".........."});
    EXPECT_EQ(s.Rows(), expected);
  }
}

// ---------------------------------------------------------------------------
// Character cells

TEST_F(Bands, PositionAndHeightSnapToCharacterCellsOnADotMatrixPage) {
  struct Case {
    const char* what;
    // Calls through a member pointer still dispatch virtually, so an override in the band class
    // takes part although the pointer names TkboComponent.
    void (TkboComponent::*set)(double);
    double (TkboComponent::*get)() const;
    double value, snapped;
  };
  // The expected values follow from cells 17 high and 9.6 wide. Height 30 is 30 / 17 = 1.76 cells,
  // which rounds to 2 and gives 34. Half a cell rounds to 0, while one and a half rounds to 2, so
  // 25.5 becomes 34.
  const Case cases[] = {
      {"Top 20", &TkboComponent::SetTop, &TkboComponent::Top, 20, 17},
      {"Height 30", &TkboComponent::SetHeight, &TkboComponent::Height, 30, 34},
      {"Left 10", &TkboComponent::SetLeft, &TkboComponent::Left, 10, 9.6},
      // Halves go to the even cell.
      {"Top 8.5 (half a cell)", &TkboComponent::SetTop, &TkboComponent::Top, 8.5, 0},
      {"Top 25.5 (one and a half)", &TkboComponent::SetTop, &TkboComponent::Top, 25.5, 34},
      {"Left 14.4 (one and a half)", &TkboComponent::SetLeft, &TkboComponent::Left, 14.4, 19.2},
      {"Width is not snapped", &TkboComponent::SetWidth, &TkboComponent::Width, 10, 10},
  };
  auto* dotMatrix = kbo::Create<TCharCellPage>(report);
  auto* cells = kbo::Create<TkboPageHeader>(dotMatrix);
  // The control: the same kind of band on an ordinary page has to keep every value as given.
  auto* free = Make<TkboPageHeader>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (cells->*c.set)(c.value);
    // A tolerance is needed because 9.6 has no exact binary form and the snapped value is
    // calculated. The unsnapped value below is compared exactly, as nothing should have been
    // calculated from it.
    EXPECT_NEAR((cells->*c.get)(), c.snapped, 1e-9);
    (free->*c.set)(c.value);
    EXPECT_EQ((free->*c.get)(), c.value);
  }
}
