/*
 * Checks how a sample carries formatting from one text object to the next. TakeFrom copies a
 * text's look into the sample, ApplyTo writes the sample onto another text, and ResetSample drops
 * what was taken. The fixture puts the texts on one band of the test designer's report page, and
 * each test builds its own sample, so no formatting passes between tests. Dot-matrix texts take
 * the same path, except that their font is neither taken nor overwritten.
 */
#include <gtest/gtest.h>

#include "designer/format/kboSampleFormat.h"
#include "model/objects/kboFill.h"
#include "model/objects/kboFrame.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/graphics/kboFont.h"
#include "tests/designer/test_designer.h"

namespace {

class SampleFormatTest : public ::testing::Test {
 protected:
  // The band's font differs from the other fonts set in these tests, so a text that ends up with
  // "Band Font" at 14 can only have it from its parent.
  SampleFormatTest() {
    Band = kbo::Create<TkboMasterData>(Designer.ReportPage());
    Band->Font()->SetName(QStringLiteral("Band Font"));
    Band->Font()->SetSize(14);
  }
  template <class T = TkboMemoView>
  T* NewText() {
    // The band is the parent of each new text, which makes the band's font the one a text with
    // ParentFont set shows.
    return kbo::Create<T>(Band);
  }
  // A text formatted from the tool bar: fill, font, frame, alignments.
  static void Format(TkboCustomMemoView* memo) {
    memo->SetFillType(ftGlass);
    memo->Font()->SetStyle({fsBold});
    memo->Font()->SetName(QStringLiteral("Formatted"));
    memo->SetParentFont(false);
    memo->Frame()->SetTyp({ftLeft, ftTop});
    memo->SetHAlign(haCenter);
    memo->SetVAlign(vaBottom);
    memo->SetRTLReading(true);
  }

  TestDesigner Designer;
  TkboMasterData* Band;
};

TEST_F(SampleFormatTest, FormattingOneTextFormatsTheNextInserted) {
  TSampleFormat sample;
  TkboMemoView* a = NewText();
  Format(a);
  sample.TakeFrom(a);
  TkboMemoView* b = NewText();
  sample.ApplyTo(b);
  EXPECT_EQ(b->Font()->Style(), TFontStyles({fsBold}));
  EXPECT_EQ(b->Font()->Name(), QStringLiteral("Formatted"));
  EXPECT_FALSE(b->ParentFont());
  EXPECT_EQ(b->GetFillType(), ftGlass);
  EXPECT_EQ(b->Frame()->Typ(), TkboFrameTypes({ftLeft, ftTop}));
  EXPECT_EQ(b->HAlign(), haCenter);
  EXPECT_EQ(b->VAlign(), vaBottom);
  EXPECT_TRUE(b->RTLReading());
}

TEST_F(SampleFormatTest, DotMatrixTextGivesItsFormattingButNotItsFont) {
  TSampleFormat sample;
  // Read before TakeFrom: Format names the dot-matrix text's font "Formatted", so a copied font
  // would change this name.
  const QString font = sample.Sample()->Font()->Name();
  auto* dmp = NewText<TkboDMPMemoView>();
  Format(dmp);
  sample.TakeFrom(dmp);
  EXPECT_EQ(sample.Sample()->Font()->Name(), font);
  EXPECT_EQ(sample.Sample()->GetFillType(), ftGlass);
  EXPECT_EQ(sample.Sample()->Frame()->Typ(), TkboFrameTypes({ftLeft, ftTop}));
  EXPECT_EQ(sample.Sample()->HAlign(), haCenter);

  // And takes everything but the font.
  sample.Sample()->Font()->SetName(QStringLiteral("Not for dot matrix"));
  auto* other = NewText<TkboDMPMemoView>();
  const QString own = other->Font()->Name();
  sample.ApplyTo(other);
  EXPECT_EQ(other->Font()->Name(), own);
  EXPECT_EQ(other->HAlign(), haCenter);
}

// The parent-font writer comes last: a sample that follows the parent's
// font gives the text its parent's font, not the sample's.
TEST_F(SampleFormatTest, ParentFontIsAppliedLast) {
  TSampleFormat sample;
  sample.Sample()->Font()->SetName(QStringLiteral("Sample Font"));
  sample.Sample()->SetParentFont(true);
  TkboMemoView* memo = NewText();
  memo->Font()->SetName(QStringLiteral("Own"));
  // The text starts with the opposite of what is expected, its own font and no parent font, so the
  // result must come from ApplyTo.
  memo->SetParentFont(false);
  sample.ApplyTo(memo);
  EXPECT_TRUE(memo->ParentFont());
  EXPECT_EQ(memo->Font()->Name(), QStringLiteral("Band Font"));
  EXPECT_EQ(memo->Font()->Size(), 14);
}

TEST_F(SampleFormatTest, ResetSampleGoesBackToTheDefaults) {
  TFont font;
  font.SetName(QStringLiteral("Options Font"));
  font.SetSize(11);
  // The defaults point to the font, which is declared first and so outlives the sample.
  TSampleFormat sample(TkboSampleDefaults{&font, true, false});
  TkboMemoView* a = NewText();
  Format(a);
  sample.TakeFrom(a);
  sample.ResetSample();
  TkboMemoView* b = NewText();
  sample.ApplyTo(b);
  EXPECT_EQ(b->Font()->Name(), QStringLiteral("Options Font"));
  EXPECT_EQ(b->Font()->Size(), 11);
  EXPECT_TRUE(b->RTLReading());
  EXPECT_FALSE(b->ParentFont());
  // The options set no alignment, so haLeft shows that the reset also cleared the haCenter taken
  // from the first text.
  EXPECT_EQ(b->HAlign(), haLeft);

  // Without options the model's defaults.
  TSampleFormat plain;
  // Comparing with a fresh memo, not with literals, keeps the check valid if the model's defaults
  // change.
  const auto reference = kbo::MakeOwned<TkboMemoView>(nullptr);
  EXPECT_EQ(plain.Sample()->Font()->Name(), reference->Font()->Name());
  EXPECT_EQ(plain.Sample()->ParentFont(), reference->ParentFont());
  EXPECT_EQ(plain.Sample()->RTLReading(), reference->RTLReading());
}

}  // namespace
