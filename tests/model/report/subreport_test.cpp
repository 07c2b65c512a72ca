/*
 * Checks a subreport's default look, its link to an embeddable page and its drawing. The link is
 * held on both sides, so the tests change or free one end and look at the other. The fixture
 * supplies an unlinked subreport and page, and each test makes the link it needs.
 */
#include <gtest/gtest.h>

#include "model/report/kboSubreport.h"
#include "tests/model/report/band_fixture.h"
#include "tests/platform/canvas_testutil.h"

namespace {

class Subreports : public BandsInReport {
 protected:
  // The base SetUp has to run first, since the objects made here need the report. The subreport is
  // created in the band but the page in the report, so freeing the subreport does not take the
  // page along.
  void SetUp() override {
    BandsInReport::SetUp();
    band = Make<TkboMasterData>();
    subreport = kbo::Create<TkboSubreport>(band);
    embedded = kbo::Create<TEmbeddablePage>(report);
  }
  TkboMasterData* band = nullptr;
  TkboSubreport* subreport = nullptr;
  TEmbeddablePage* embedded = nullptr;
};

}  // namespace

// A new subreport is created after the band's font is changed, because the fixture's own one
// already exists by then. Arial 12 on the band differs from the expected Tahoma 8, so an inherited
// font would show.
TEST_F(Subreports, OwnLookOverTheParentsFont) {
  band->Font()->SetName("Arial");
  band->Font()->SetSize(12);
  auto* inBand = kbo::Create<TkboSubreport>(band);
  EXPECT_FALSE(inBand->ComponentStyle().Contains(csPreviewVisible));
  EXPECT_TRUE(inBand->ComponentStyle().Contains(csDefaultDiff));
  EXPECT_EQ(inBand->Frame()->Typ(), (TkboFrameTypes{ftLeft, ftRight, ftTop, ftBottom}));
  EXPECT_EQ(inBand->Font()->Name(), "Tahoma");
  EXPECT_EQ(inBand->Font()->Size(), 8);
  EXPECT_FALSE(inBand->ParentFont());
  EXPECT_EQ(inBand->GetColor(), clSilver);
  EXPECT_EQ(inBand->GetDescription(), "Subreport object");
  EXPECT_FALSE(inBand->PrintOnParent);
  EXPECT_EQ(inBand->Page(), nullptr);
}

TEST_F(Subreports, PageLinksBothWays) {
  subreport->SetPage(embedded);
  EXPECT_EQ(subreport->Page(), embedded);
  EXPECT_EQ(embedded->SubReport(), subreport);

  // Another page: the first is no longer embedded.
  auto* second = kbo::Create<TEmbeddablePage>(report);
  subreport->SetPage(second);
  EXPECT_EQ(embedded->SubReport(), nullptr);
  EXPECT_EQ(second->SubReport(), subreport);

  // A page another subreport took keeps its new link when this one goes.
  auto* other = kbo::Create<TkboSubreport>(band);
  other->SetPage(second);
  TObject::Free(subreport);
  EXPECT_EQ(second->SubReport(), other);
}

TEST_F(Subreports, FreeingOneSideClearsTheOther) {
  subreport->SetPage(embedded);
  TObject::Free(subreport);
  EXPECT_EQ(embedded->SubReport(), nullptr);
  EXPECT_EQ(report->Objects().last(), embedded);  // the page stays

  // The first subreport is gone, so the opposite direction needs a new one: here the page is freed
  // and the subreport must drop its pointer.
  auto* again = kbo::Create<TkboSubreport>(band);
  again->SetPage(embedded);
  TObject::Free(embedded);
  EXPECT_EQ(again->Page(), nullptr);
}

TEST_F(Subreports, DrawsTheViewThenItsName) {
  subreport->SetName("Sub1");
  subreport->SetBounds(10, 10, 60, 30);
  // Replaces the default clSilver, so the name stands on white inside the frame.
  subreport->SetColor(clWhite);
  kbotest::Surface s(80, 50);
  subreport->Draw(s.Canvas.get(), 1, 1, 0, 0);
  // The frame: lines on (10, 10) to (70, 40), both ends drawn.
  const QString line = QString(61, u'#') + u'\n';
  // Both end pixels count, so a line from 10 to 70 is 61 pixels long.
  EXPECT_EQ(s.Rows(10, 10, 61, 1), line);
  EXPECT_EQ(s.Rows(10, 40, 61, 1), line);
  // The name inside, from 2 pixels right of and below the corner.
  const TRect ink = s.Ink(TRect(11, 11, 70, 40));
  // The searched area starts at 11, just inside the frame, so only the name counts as ink. Ranges
  // are used because the exact glyph edges depend on the font.
  EXPECT_GE(ink.Left, 12);
  EXPECT_LE(ink.Left, 13);
  EXPECT_GE(ink.Top, 12);
  EXPECT_LE(ink.Top, 16);
  EXPECT_LT(ink.Right, 45);  // "Sub1" in Tahoma 8 (or its stand-in)
  EXPECT_LT(ink.Bottom, 26);
}
