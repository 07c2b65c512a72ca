// The owner-drawn lists (Booleans, brush styles, frame styles) keep the
// declaration order and draw their samples; the check area of a Boolean row
// flips it; papers by the current printer's names; printers after
// "Default".
#include <gtest/gtest.h>

#include <set>

#include "designtools/properties/kboPropertyGrid.h"
#include "model/objects/kboFill.h"
#include "model/objects/kboFrame.h"
#include "model/report/kboPrintOptions.h"
#include "pages/printer/kboPrinter.h"
#include "platform/graphics/kboPrinterTables.h"
#include "tests/designer/synthetic_input.h"
#include "tests/designtools/propeditors/property_editors_fixture.h"
#include "tests/platform/canvas_testutil.h"

namespace {

TEST_F(InspectorEditorsTest, OwnerDrawnListsHaveIndexEqualToOrdinal) {
  // The table below takes Memo->Fill() and its Style is looked up as a brush style, so the fill
  // type has to be set first.
  Memo->SetFillType(ftBrush);
  // Count is the expected length of the list. Brush styles run from ordinal 0 to bsPattern, hence
  // the + 1.
  const struct {
    TObject* Object;
    const char* Prop;
    int Count;
  } cases[] = {
      {Memo, "Visible", 2}, {Memo->Fill(), "Style", int(bsPattern) + 1}, {Memo->Frame(), "Style", 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Prop);
    const auto editor = EditorOf(c.Object, QLatin1String(c.Prop));
    editor->GetValues();
    ASSERT_EQ(editor->Values().Count(), c.Count);
    // Writes each text back and reads the ordinal it gave: for Visible, entry 1 must give 1 and
    // then entry 0 must give 0. DrawListItem gets only an index, so a list in another order would
    // pair names with the wrong samples.
    for (int i = c.Count - 1; i >= 0; --i) {
      editor->SetValue(editor->Values()[i]);
      EXPECT_EQ(editor->GetOrdValue(), i) << editor->Values()[i].toStdString();
    }
  }
}

TEST_F(InspectorEditorsTest, ABooleanDrawsItsCheckBox) {
  const auto editor = EditorOf(Memo, QStringLiteral("Visible"));
  editor->SetItemHeight(20);
  for (const bool visible : {true, false}) {
    Memo->SetVisible(visible);
    kbotest::Surface s(60, 20);
    editor->DrawValue(*s.Canvas, TRect(0, 0, 60, 20));
    // The box from (0, 1) to (15, 16); the mark inside it in black.
    EXPECT_FALSE(s.IsWhite(0, 8));
    // Reads only the inside of the box, so that its outline is not taken for the mark.
    EXPECT_EQ(s.Rows(1, 2, 13, 13).contains(u'#'), visible);
  }
  // In the list only "True" has the mark.
  editor->GetValues();
  for (const int index : {0, 1}) {
    kbotest::Surface s(60, 20);
    s.Canvas->Brush()->SetColor(clWhite);
    editor->DrawListItem(*s.Canvas, index, TRect(0, 0, 60, 20));
    EXPECT_EQ(s.Rows(3, 3, 14, 14).contains(u'#'), index == 1);
  }
}

TEST_F(InspectorEditorsTest, EveryFrameStyleAndBrushStyleHasItsOwnSample) {
  const auto frameStyle = EditorOf(Memo->Frame(), QStringLiteral("Style"));
  frameStyle->GetValues();
  EXPECT_EQ(frameStyle->GetExtraLBSize(), 36);
  std::set<QString> samples;
  for (int i = 0; i < frameStyle->Values().Count(); ++i) {
    kbotest::Surface s(120, 16);
    s.Canvas->Brush()->SetColor(clWhite);
    frameStyle->DrawListItem(*s.Canvas, i, TRect(0, 0, 120, 16));
    // The pen style used for a sample must not stay on the canvas, where it would affect whatever
    // is drawn next.
    EXPECT_EQ(s.Canvas->Pen()->Style(), psSolid);
    // The pixels are kept as text in a set, so two styles that draw alike would fall together and
    // the count would come out below 8.
    samples.insert(s.Rows(3, 3, 32, 10));
  }
  EXPECT_EQ(samples.size(), 8u);
  Memo->SetFillType(ftBrush);
  const auto brush = EditorOf(Memo->Fill(), QStringLiteral("Style"));
  brush->SetItemHeight(16);
  brush->GetValues();
  // The frame samples are still in the set and would raise the count of brush samples.
  samples.clear();
  for (int i = 0; i <= int(bsDiagCross); ++i) {
    kbotest::Surface s(60, 16);
    brush->DrawListItem(*s.Canvas, i, TRect(0, 0, 60, 16));
    samples.insert(s.Rows(3, 3, 10, 10));
  }
  EXPECT_EQ(samples.size(), size_t(bsDiagCross) + 1);
}

TEST_F(InspectorEditorsTest, TheCheckAreaFlipsABoolean) {
  Inspect({Memo});
  const int row = RowOf(QStringLiteral("Visible"));
  ASSERT_GE(row, 0);
  Memo->SetVisible(true);
  // A point 5 pixels right of the split and 3 below the top of the row: with row 2 and a row
  // height of 20, y is 43. This holds while the grid is not scrolled.
  const QPointF check(Inspector().SplitPos() + 5, row * Inspector().RowHeight() + 3);
  synthetic_input::MouseClick(Inspector().Grid(), Qt::LeftButton, check);
  EXPECT_FALSE(Memo->Visible());
  // The second click meets the row as the first one left it and has to flip the value back.
  synthetic_input::MouseClick(Inspector().Grid(), Qt::LeftButton, check);
  EXPECT_TRUE(Memo->Visible());
}

TEST_F(InspectorEditorsTest, PapersGoByThePrintersNames) {
  const TkboCustomPrinter* printer = kboPrinters().Printer();
  ASSERT_TRUE(printer);
  // Papers differ between printers, so the expected names and numbers are taken from the current
  // printer. The custom paper must be among them, because its index is needed for the fallback
  // below.
  const int custom = printer->PaperIndex(kboCustomPaper);
  ASSERT_GE(custom, 0);
  const auto paper = EditorOf(Page, QStringLiteral("PaperSize"));
  paper->GetValues();
  EXPECT_EQ(paper->Values().ToQStringList(), printer->Papers.ToQStringList());
  const QString first = printer->Papers[0];
  paper->SetValue(first);
  EXPECT_EQ(paper->GetValue(), first);
  // The page stores the paper's number while the editor works with its name.
  EXPECT_EQ(Page->PaperSize(), printer->PaperNameToNumber(first));
  // An id the printer lacks shows as the custom paper.
  const auto onSheet = EditorOf(Report->PrintOptions(), QStringLiteral("PrintOnSheet"));
  Report->PrintOptions()->PrintOnSheet = 31999;
  EXPECT_EQ(onSheet->GetValue(), printer->Papers[custom]);
  // A name it lacks gives its first paper.
  onSheet->SetValue(QStringLiteral("No such paper"));
  // The two directions fall back differently: an unknown number reads as the custom paper, but an
  // unknown name writes the number of Papers[0].
  EXPECT_EQ(Report->PrintOptions()->PrintOnSheet, printer->PaperNameToNumber(first));
}

TEST_F(InspectorEditorsTest, PrintersFollowDefault) {
  const auto printer = EditorOf(Report->PrintOptions(), QStringLiteral("Printer"));
  printer->GetValues();
  ASSERT_GE(printer->Values().Count(), 1);
  EXPECT_EQ(printer->Values()[0], "Default");
  // "Default" is one entry more than the printers: two printers give three entries, and none still
  // gives one, which is why only one is required above.
  EXPECT_EQ(printer->Values().Count(), 1 + kboPrinters().Printers.Count());
  printer->SetValue(QStringLiteral("Default"));
  EXPECT_EQ(Report->PrintOptions()->Printer, "Default");
}

}  // namespace
