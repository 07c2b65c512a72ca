// Drawing laid-out text: zoom, vector pictures, justification, rotation, runs
// and printing to PDF.
#include <gtest/gtest.h>

#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "pages/vector/kboCompat.h"
#include "platform/values/kboMath.h"
#include "tests/pages/drawtext_testutil.h"
#include "tests/platform/canvas_testutil.h"

using kbotest::MemoOptions;
using kbotest::Prepare;
using kbotest::TSpyCanvas;

namespace {

const QString kLorem = QStringLiteral(
    "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore "
    "et dolore magna aliqua.\nUt enim ad minim veniam, quis nostrud exercitation.");

MemoOptions Proportional(int width, double scale = 1) {
  MemoOptions o;
  o.FontName = QStringLiteral("Liberation Sans");
  o.Width = width;
  o.Height = 200;
  o.Left = int(10 * scale);
  o.Top = int(20 * scale);
  o.Scale = scale;
  return o;
}

std::vector<TSpyCanvas::Output> Draw(const QString& text, const MemoOptions& o, TkboHAlign h = haLeft,
                                     TkboVAlign v = vaTop) {
  TkboDrawText d;
  Prepare(d, text, o);
  TSpyCanvas canvas;
  d.DrawText(&canvas, h, v);
  return canvas.Outputs;
}

TEST(DrawTextDrawing, ZoomScalesEveryCharacterPosition) {
  const auto one = Draw(kLorem, Proportional(150));
  const auto two = Draw(kLorem, Proportional(150, 2));
  ASSERT_GT(one.size(), 3u);
  ASSERT_EQ(one.size(), two.size());
  for (size_t k = 0; k < one.size(); ++k) {
    SCOPED_TRACE(one[k].Text.toStdString());
    ASSERT_EQ(one[k].Text, two[k].Text);
    // Lines start within a pixel of their places scaled, so twice zoom 1
    // and zoom 2 are at most 3 pixels apart.
    EXPECT_NEAR(two[k].X, 2 * one[k].X, 3);
    EXPECT_NEAR(two[k].Y, 2 * one[k].Y, 3);
    EXPECT_EQ(one[k].Height, -13);  // 10 points at 96 per inch
    EXPECT_EQ(two[k].Height, -27);  // at twice that
    // the glyphs are drawn at the size scaled, fractions kept
    EXPECT_NEAR(one[k].PixelSize, 10 * 96 / 72.0, 1e-9);
    EXPECT_NEAR(two[k].PixelSize, 2 * 10 * 96 / 72.0, 1e-9);
    // Inside a line every character stands at its 600-per-inch position
    // scaled, fractions kept: zoom 2 is zoom 1 twice over.
    const std::vector<double> e1 = one[k].Ends(), e2 = two[k].Ends();
    ASSERT_EQ(e1.size(), e2.size());
    for (size_t c = 0; c < e1.size(); ++c) EXPECT_NEAR(e2[c], 2 * e1[c], 1e-9) << c;
  }
  // The line ends at the width measured at 600 per inch: the lines of a
  // text drawn at any zoom end within a pixel of that width scaled.
  TkboDrawText d;
  Prepare(d, kLorem, Proportional(150));
  EXPECT_EQ(d.Lines().Count(), int(one.size()));
}

TEST(DrawTextDrawing, DrawingLaysOutAndDrawsOnlyWhatShows) {
  // One paragraph of 200 000 characters, ten to a line, 13 pixels a line.
  // Line steps of their own (no WYSIWYG spreading) do not depend on the
  // count of lines, so what shows is the same as from the whole layout.
  const QString text = QStringLiteral("abcd efgh ").repeated(20000);
  MemoOptions o;
  o.Wysiwyg = false;
  TkboDrawText whole;
  Prepare(whole, text, o);
  TSpyCanvas all;
  whole.DrawText(&all, haLeft, vaTop);
  ASSERT_EQ(all.Outputs.size(), 20000u);

  struct Case {
    int Bottom;              // of what the canvas shows
    int MinLines, MaxLines;  // laid out
  };
  // About 7 lines show, or about 3800: those are kept, with a few to spare.
  for (const Case c : {Case{100, 1, 40}, Case{50000, 50000 / 13, 50000 / 13 + 40}}) {
    SCOPED_TRACE(c.Bottom);
    TkboDrawText shown;
    TSpyCanvas canvas;
    shown.Shown = TkboCustomDrawText::TShown{&canvas, TRect(0, 0, 1000, c.Bottom), vaTop};
    Prepare(shown, text, o);
    EXPECT_GE(shown.Lines().Count(), c.MinLines);
    EXPECT_LE(shown.Lines().Count(), c.MaxLines);
    shown.DrawText(&canvas, haLeft, vaTop);
    const auto& out = canvas.Outputs;
    ASSERT_GE(out.size(), size_t(c.Bottom / 13));
    ASSERT_LT(out.size(), size_t(c.Bottom / 13 + 3));
    for (size_t k = 0; k < out.size(); ++k) {
      ASSERT_EQ(out[k].Text, all.Outputs[k].Text) << k;
      ASSERT_EQ(out[k].X, all.Outputs[k].X) << k;
      ASSERT_EQ(out[k].Y, all.Outputs[k].Y) << k;
      ASSERT_EQ(out[k].Advances, all.Outputs[k].Advances) << k;
    }
    // What is left out lies below what shows.
    EXPECT_GT(all.Outputs[out.size()].Y, c.Bottom);
  }
}

TEST(DrawTextDrawing, VectorPictureKeepsTheCharacterPositions) {
  const MemoOptions o = Proportional(150);
  const auto screen = Draw(kLorem, o, haBlock);
  TkboDrawText d;
  Prepare(d, kLorem, o);
  TMetafile picture;
  {
    TMetafileCanvas canvas(&picture);
    d.DrawText(&canvas, haBlock, vaTop);
  }
  // Each word is a text record at the place the screen has its first letter.
  size_t line = 0, at = 0;
  int words = 0;
  for (int i = 0; i < picture.Records()->Count(); ++i) {
    auto* text = dynamic_cast<TlmfText*>(picture.Records()->Items(i));
    if (!text) continue;
    ++words;
    while (line < screen.size() && at >= size_t(screen[line].Text.size())) ++line, at = 0;
    ASSERT_LT(line, screen.size());
    const TSpyCanvas::Output& out = screen[line];
    ASSERT_EQ(out.Text.mid(qsizetype(at), text->Text().size()), text->Text());
    EXPECT_EQ(text->px, std::lround(out.X + (at > 0 ? out.Ends()[at - 1] : 0))) << text->Text().toStdString();
    EXPECT_EQ(text->py, out.Y);
    at += size_t(text->Text().size());
  }
  EXPECT_GT(words, 10);
}

// A text-only recording is what the preview's search looks through: each
// line is one text record, so that a phrase of several words is found.
TEST(DrawTextDrawing, TextOnlyPictureKeepsEachLineWhole) {
  TkboDrawText d;
  Prepare(d, kLorem, Proportional(150));
  TMetafile picture;
  {
    TMetafileCanvas canvas(&picture);
    canvas.SetTextOnly(true);
    d.DrawText(&canvas, haBlock, vaTop);
  }
  QStringList texts;
  for (int i = 0; i < picture.Records()->Count(); ++i)
    if (auto* text = dynamic_cast<TlmfText*>(picture.Records()->Items(i))) texts << text->Text();
  ASSERT_GT(texts.size(), 2);
  EXPECT_EQ(texts, kbotest::DisplayLines(d));
}

TEST(DrawTextDrawing, JustificationSpreadsOnlyOverSpaces) {
  MemoOptions o = Proportional(150);
  const QString text = QStringLiteral("aaa bb c dddd eeeee ffff ggg hhhhh iii");
  TkboDrawText d;
  auto draw = [&](int extra) {
    Prepare(d, text, o);
    // a wider output box changes the spread, not the breaks
    d.SetDimensions(TRect(0, 0, o.Width, o.Height), TRect(10, 20, 10 + o.Width + extra, 20 + o.Height), 1, 1,
                    1);
    TSpyCanvas canvas;
    d.DrawText(&canvas, haBlock, vaTop);
    return canvas.Outputs;
  };
  const auto narrow = draw(0), wide = draw(10);
  ASSERT_GE(narrow.size(), 2u);
  const QString first = narrow[0].Text;
  ASSERT_GE(first.count(u' '), 2);
  // the justified line fills the box exactly
  EXPECT_NEAR(narrow[0].Ends().back(), o.Width, 1e-9);
  EXPECT_NEAR(wide[0].Ends().back(), o.Width + 10, 1e-9);
  double spaceGrowth = 0, minSpace = INT_MAX, maxSpace = 0;
  std::vector<double> growths;
  for (qsizetype c = 0; c < first.size(); ++c) {
    if (first[c] == u' ') {
      growths.push_back(wide[0].Advances[size_t(c)] - narrow[0].Advances[size_t(c)]);
      spaceGrowth += growths.back();
      minSpace = std::min(minSpace, wide[0].Advances[size_t(c)]);
      maxSpace = std::max(maxSpace, wide[0].Advances[size_t(c)]);
    } else {
      EXPECT_EQ(wide[0].Advances[size_t(c)], narrow[0].Advances[size_t(c)]) << c;
    }
  }
  EXPECT_NEAR(spaceGrowth, 10, 1e-9);
  // every space grows by the same share
  for (double growth : growths) EXPECT_NEAR(growth, 10.0 / double(growths.size()), 1e-9);
  EXPECT_LE(maxSpace - minSpace, 1);
  // the paragraph's last line is left-aligned, not spread
  const TSpyCanvas::Output& last = narrow.back();
  EXPECT_EQ(last.X, 10);
  EXPECT_LT(last.Ends().back(), o.Width - 10);
}

struct StartCase {
  int Rotation;
  int X, Y;
};

TEST(DrawTextDrawing, FirstCharacterStartsWhereTheAngleSays) {
  // One line of 10 points (13.28 pixels, T = 13) in the box (10, 20, 210, 120).
  const double s45 = std::sin(M_PI / 4), c45 = std::cos(M_PI / 4);
  const int w45 = int(Round((200 - 13 * s45) / c45));
  const StartCase cases[] = {{0, 10, 20},
                             {90, 10, 120},
                             {180, 210, 120},
                             {270, 210, 20},
                             {-90, 210, 20},
                             {45, 10, 20 + int(Round(w45 * s45))},
                             {135, 10 + int(Round(w45 * c45)), 120},
                             {315, 10 + int(Round(13 * s45)), 20}};
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.Rotation);
    MemoOptions o = Proportional(200);
    o.Height = 100;
    o.Rotation = c.Rotation;
    o.FontName = QStringLiteral("DejaVu Sans");
    const auto outputs = Draw("abc", o);
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].X, c.X);
    EXPECT_EQ(outputs[0].Y, c.Y);
    EXPECT_EQ(outputs[0].Orientation, ((c.Rotation + 360) % 360) * 10);
  }
  // Lines step across the text's direction: at 90 degrees to the right, the
  // 600-per-inch height (27 for two lines) spread over 13-pixel lines.
  MemoOptions o = Proportional(200);
  o.Height = 100;
  o.Rotation = 90;
  const auto two = Draw("abc\ndef", o);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1].X - two[0].X, 14);
  EXPECT_EQ(two[1].Y, two[0].Y);
}

TEST(DrawTextDrawing, VerticalAlignmentUsesTheLaidOutHeight) {
  MemoOptions o = Proportional(200);
  o.Height = 100;
  EXPECT_EQ(Draw("abc", o, haLeft, vaBottom)[0].Y, 20 + 100 - 13);
  EXPECT_EQ(Draw("abc", o, haLeft, vaCenter)[0].Y, 20 + 44);  // 87 / 2 rounds to even
  const auto right = Draw("abc", o, haRight);
  EXPECT_EQ(right[0].X + right[0].Ends().back(), 10 + 200);
}

// The text's ink, drawn at a zoom and brought back to zoom 1, lies where it
// lies at zoom 1, up to the rounding of a pixel at each: the same text sits at
// the same place in its box at every zoom, however it is aligned.
TEST(DrawTextDrawing, InkScalesWithTheZoom) {
  struct Case {
    const char* Name;
    TkboVAlign VAlign;
    double LineSpacing;
  };
  const Case cases[] = {
      {"top", vaTop, 2},
      {"centred", vaCenter, 2},
      {"bottom", vaBottom, 2},
      // the spacing taken off the last line is given back in device pixels
      {"centred, lines drawn together", vaCenter, -4},
      {"bottom, lines drawn together", vaBottom, -4},
  };
  auto ink = [](const Case& c, double zoom) {
    MemoOptions o = Proportional(150, zoom);
    o.Style = TFontStyles{fsBold};
    o.Height = 80;
    o.LineSpacing = c.LineSpacing;
    TkboDrawText d;
    Prepare(d, "Ag\nAg\nAg", o);
    kbotest::Surface s(int(200 * zoom), int(120 * zoom));
    d.DrawText(s.Canvas.get(), haLeft, c.VAlign);
    return s.Ink(TRect(0, 0, s.Image.width(), s.Image.height()));
  };
  for (const Case& c : cases) {
    const TRect one = ink(c, 1);
    ASSERT_FALSE(one.IsEmpty()) << c.Name;
    for (double zoom : {1.5, 2.0, 3.0}) {
      SCOPED_TRACE(std::string(c.Name) + " at " + std::to_string(zoom));
      const TRect zoomed = ink(c, zoom);
      const double slack = zoom + 1;  // a pixel at zoom 1, scaled, and one at the zoom
      EXPECT_NEAR(zoomed.Top, zoom * one.Top, slack);
      EXPECT_NEAR(zoomed.Bottom, zoom * one.Bottom, slack);
    }
  }
}

TEST(DrawTextDrawing, RotatedTextIsPlacedByItsTopLeftCorner) {
  // At 90 degrees the letters' tops face left: the ink lies right of the
  // start point and above it.
  kbotest::Surface s(120, 120);
  TkboDrawText d;
  MemoOptions o;
  o.FontName = QStringLiteral("DejaVu Sans");
  o.FontSize = 20;
  o.Left = 30, o.Top = 10;
  o.Width = 100, o.Height = 100;
  o.Rotation = 90;
  Prepare(d, "HH", o);
  d.DrawText(s.Canvas.get(), haLeft, vaTop);
  const TRect ink = s.Ink(TRect(0, 0, 120, 120));
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_GE(ink.Left, 30);
  EXPECT_LE(ink.Right, 30 + 27);
  EXPECT_LE(ink.Bottom, 110);
  EXPECT_GE(ink.Top, 110 - 40);
}

TEST(DrawTextDrawing, SubAndSuperscriptRunsMoveTheirBaseline) {
  MemoOptions o = Proportional(300);
  const auto outputs = Draw("H<sub>2</sub>O x<sup>2</sup>y", o);
  ASSERT_EQ(outputs.size(), 5u);
  const QStringList texts = {"H", "2", "O x", "2", "y"};
  for (size_t k = 0; k < outputs.size(); ++k) EXPECT_EQ(outputs[k].Text, texts[int(k)]);
  // the subscript is 7 points, drawn 7 pixels lower; the superscript keeps the top
  EXPECT_EQ(outputs[0].Y, 20);
  EXPECT_EQ(outputs[1].Y, 27);
  EXPECT_EQ(outputs[1].Height, -9);
  EXPECT_EQ(outputs[2].Y, 20);
  EXPECT_EQ(outputs[2].Height, -13);
  EXPECT_EQ(outputs[3].Y, 20);
  EXPECT_EQ(outputs[3].Height, -9);
  // runs follow each other without gap or overlap
  for (size_t k = 1; k < outputs.size(); ++k)
    EXPECT_NEAR(outputs[k].X, outputs[k - 1].X + outputs[k - 1].Ends().back(), 1e-9);
  // a run in bold is drawn in bold
  const auto bold = Draw("a<b>b</b>c", o);
  ASSERT_EQ(bold.size(), 3u);
  EXPECT_TRUE(bold[1].Style.Contains(fsBold));
  EXPECT_FALSE(bold[2].Style.Contains(fsBold));
}

// Characters beyond 16 bits and letters with combining marks reach the
// canvas whole, in each run and in each word of a vector picture, with one
// advance per UTF-16 unit: none on the first unit of a pair.
TEST(DrawTextDrawing, RunsCarryWholeCharactersWithTheirAdvances) {
  const QString text = QStringLiteral("a\U0001D400b e\u0301<b>x\U0001F600</b>y");
  const MemoOptions o = Proportional(300);
  const auto outputs = Draw(text, o);
  const QStringList runs = {QStringLiteral("a\U0001D400b e\u0301"), QStringLiteral("x\U0001F600"),
                            QStringLiteral("y")};
  ASSERT_EQ(outputs.size(), size_t(runs.size()));
  for (size_t k = 0; k < outputs.size(); ++k) {
    const TSpyCanvas::Output& out = outputs[k];
    EXPECT_EQ(out.Text, runs[int(k)]);
    ASSERT_EQ(out.Advances.size(), size_t(out.Text.size()));
    for (qsizetype u = 0; u < out.Text.size(); ++u) {
      if (!out.Text.at(u).isHighSurrogate()) continue;
      EXPECT_EQ(out.Advances[size_t(u)], 0) << k << ' ' << u;
      EXPECT_GT(out.Advances[size_t(u + 1)], 0) << k << ' ' << u;
    }
    if (k > 0) {
      EXPECT_NEAR(out.X, outputs[k - 1].X + outputs[k - 1].Ends().back(), 1e-9);
    }
  }
  TkboDrawText d;
  Prepare(d, text, o);
  TMetafile picture;
  {
    TMetafileCanvas canvas(&picture);
    d.DrawText(&canvas, haLeft, vaTop);
  }
  QStringList words;
  std::vector<int> lefts;
  for (int i = 0; i < picture.Records()->Count(); ++i) {
    if (auto* record = dynamic_cast<TlmfText*>(picture.Records()->Items(i))) {
      words << record->Text();
      lefts.push_back(record->px);
    }
  }
  EXPECT_EQ(words, QStringList({QStringLiteral("a\U0001D400b "), QStringLiteral("e\u0301"),
                                QStringLiteral("x\U0001F600"), QStringLiteral("y")}));
  ASSERT_EQ(lefts.size(), 4u);
  EXPECT_EQ(lefts[1], std::lround(outputs[0].X + outputs[0].Ends()[4]));
  EXPECT_EQ(lefts[2], std::lround(outputs[1].X));
}

// A horizontal scale that is not a number or infinite places no character.
TEST(DrawTextDrawing, AScaleOutOfAllReasonFailsBeforeDrawing) {
  for (double scale : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(scale);
    TkboDrawText d;
    const MemoOptions o = Proportional(150);
    Prepare(d, "abc", o);
    d.SetDimensions(TRect(0, 0, 150, 200), TRect(10, 20, 160, 220), scale, 1, 1);
    TSpyCanvas canvas;
    EXPECT_THROW(d.DrawText(&canvas, haRight, vaTop), EInvalidOp);
    EXPECT_TRUE(canvas.Outputs.empty());
  }
}

TEST(DrawTextDrawing, PrinterSizesComeFromItsResolution) {
  MemoOptions o = Proportional(150, 600.0 / 96);
  TkboDrawText d;
  Prepare(d, kLorem, o);
  TSpyCanvas printer;
  printer.SetPrinterCanvas(true);
  printer.SetPixelsPerInch(600, 600);
  d.DrawText(&printer, haLeft, vaTop);
  const auto screen = Draw(kLorem, Proportional(150));
  ASSERT_EQ(printer.Outputs.size(), screen.size());
  for (size_t k = 0; k < screen.size(); ++k) {
    EXPECT_EQ(printer.Outputs[k].Height, -83);
    EXPECT_EQ(printer.Outputs[k].Text, screen[k].Text);
    EXPECT_NEAR(printer.Outputs[k].Ends().back(), screen[k].Ends().back() * 6.25, 6.25);
  }
}

// What is drawn after a text sets its size in points at the canvas's own
// resolution (the thumbnails' page numbers, the designer's captions).
TEST(DrawTextDrawing, TheCanvasFontKeepsItsResolution) {
  TkboDrawText d;
  Prepare(d, kLorem, Proportional(150));
  TSpyCanvas canvas;
  ASSERT_EQ(canvas.Font()->PixelsPerInch(), 96);
  d.DrawText(&canvas, haLeft, vaTop);
  ASSERT_FALSE(canvas.Outputs.empty());
  EXPECT_EQ(canvas.Font()->PixelsPerInch(), 96);
  canvas.Font()->SetSize(8);
  EXPECT_EQ(canvas.Font()->Height(), -11);
}

TEST(DrawTextDrawing, PdfHoldsTheSameLines) {
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath("memo.pdf");
  MemoOptions o = Proportional(180, 600.0 / 96);
  o.FontName = QStringLiteral("DejaVu Sans");
  TkboDrawText d;
  Prepare(d, kLorem, o);
  {
    QPdfWriter writer(file);
    writer.setResolution(600);
    TCanvas canvas(&writer);
    canvas.SetPrinterCanvas(true);
    d.DrawText(&canvas, haBlock, vaTop);
  }
  QProcess process;
  process.start(pdftotext, {"-layout", file, "-"});
  ASSERT_TRUE(process.waitForFinished(30000));
  QStringList lines;
  for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n')) {
    const QString simple = line.simplified();
    if (!simple.isEmpty()) lines << simple;
  }
  QStringList expected;
  for (const QString& line : kbotest::DisplayLines(d)) expected << line.simplified();
  EXPECT_EQ(lines, expected);
}

}  // namespace
