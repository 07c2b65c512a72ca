// Memos whose sizes no device holds: a template's font size at the int limit,
// spacings and gaps of +-1e300 (which reading holds to what a file's number
// keeps), and a script's sizes of any magnitude, over many lines, at every
// angle and alignment, on the screen and on a printer. The layout's sums
// never overflow (the sanitizers would stop the suite), drawing and
// measuring end, and a size out of all reason fails as a floating-point
// error, never another way.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "tests/pages/memo/memo_testutil.h"

using kbotest::TLineSpy;

namespace {

// Many lines: the sums of the line steps outgrow what a line step does.
constexpr int kLines = 300;

// A template with one memo of kLines lines and the given attributes.
QByteArray Template(const char* attributes) {
  return "<?xml version=\"1.0\"?><TkboReport><TkboReportPage Name=\"Page1\"><TkboMemoView Name=\"Memo1\" "
         "Left=\"10\" Top=\"20\" Width=\"200\" Height=\"100\" " +
         QByteArray(attributes) + " Text=\"" + QByteArray("ab&#13;&#10;").repeated(kLines) +
         "\"/></TkboReportPage></TkboReport>";
}

// A canvas that keeps the text output and lines, and stops a drawing that
// draws more lines than any memo of the test has rows.
class TBoundedSpy : public TLineSpy {
 public:
  void LineTo(int x, int y) override {
    if (Lines.size() > 100000) throw Exception(QStringLiteral("endless underlines"));
    TLineSpy::LineTo(x, y);
  }
};

class MemoOverflow : public ::testing::Test {
 protected:
  void TearDown() override { TObject::Free(Report); }
  // Loads the template with Attributes; the memo in it.
  TkboMemoView* Load(const char* attributes) {
    TObject::Free(Report);
    Report = kbo::Create<TkboReport>(nullptr);
    const QString path = Dir.filePath(QStringLiteral("memo.kbt"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Template(attributes));
    file.close();
    EXPECT_TRUE(Report->LoadFromFile(path)) << Report->Errors().Text().toStdString();
    return kbo::As<TkboMemoView>(Report->FindObject(QStringLiteral("Memo1")));
  }
  // Draws and measures the memo at every angle and alignment, on the screen
  // and on a printer, and splits it; a failure is a floating-point error,
  // and only where Fails allows it.
  void Exercise(TkboMemoView* memo, bool fails) {
    const auto runs = [&](const char* what, const auto& step) {
      try {
        step();
      } catch (const EMathError& e) {
        EXPECT_TRUE(fails) << what << ": " << e.Message().toStdString();
      } catch (...) {
        ADD_FAILURE() << what << ": " << kboCurrentExceptionText().toStdString();
      }
    };
    for (const int rotation : {0, 30, 90, 120, 180, 210, 270, 300}) {
      memo->SetRotation(rotation);
      SCOPED_TRACE(rotation);
      for (const TkboHAlign h : {haLeft, haRight, haCenter, haBlock}) {
        for (const TkboVAlign v : {vaTop, vaCenter, vaBottom}) {
          SCOPED_TRACE(int(h) * 10 + int(v));
          memo->SetHAlign(h);
          memo->SetVAlign(v);
          TBoundedSpy screen;
          runs("screen", [&] { memo->Draw(&screen, 1, 1, 0, 0); });
          TBoundedSpy printer;
          printer.SetPrinterCanvas(true);
          printer.SetPixelsPerInch(600, 600);
          memo->SetIsPrinting(true);
          runs("printer", [&] { memo->Draw(&printer, 6.25, 6.25, 0, 0); });
          memo->SetIsPrinting(false);
        }
      }
      runs("height", [&] { memo->CalcHeight(); });
      runs("width", [&] { memo->CalcWidth(); });
    }
    // A device that draws: the canvas holds what the layout hands it.
    memo->SetRotation(0);
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    TCanvas canvas(&image);
    runs("image", [&] { memo->Draw(&canvas, 1, 1, 0, 0); });
    runs("split", [&] { memo->DrawPart(); });
  }

  QTemporaryDir Dir;
  TkboReport* Report = nullptr;
};

// What a template may hold: reading holds each number, not their sums.
struct TemplateRow {
  const char* Name;
  const char* Attributes;
};

class MemoOverflowTemplate : public MemoOverflow, public ::testing::WithParamInterface<TemplateRow> {};

TEST_P(MemoOverflowTemplate, SizesBeyondAnyDevice) {
  TkboMemoView* memo = Load(GetParam().Attributes);
  ASSERT_NE(memo, nullptr);
  Exercise(memo, false);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MemoOverflowTemplate,
    ::testing::Values(
        TemplateRow{"FontSizeMax", "Font.Size=\"2147483647\""},
        TemplateRow{"FontSizeMin", "Font.Size=\"-2147483647\""},
        TemplateRow{"LineSpacingMinus1e300", "LineSpacing=\"-1e300\""},
        TemplateRow{"LineSpacing1e300", "LineSpacing=\"1e300\""},
        TemplateRow{"UnderlinesLineSpacingMinus1e300", "LineSpacing=\"-1e300\" Underlines=\"1\""},
        // A line step of a billionth of a pixel.
        TemplateRow{"UnderlinesTinyStep", "LineSpacing=\"-13.279999999\" Underlines=\"1\""},
        TemplateRow{"CharSpacing1e300", "CharSpacing=\"1e300\""},
        TemplateRow{"CharSpacingMinus1e300", "CharSpacing=\"-1e300\""},
        TemplateRow{"ParagraphGap1e300", "ParagraphGap=\"1e300\""},
        TemplateRow{"ParagraphGapMinus1e300", "ParagraphGap=\"-1e300\""},
        TemplateRow{"UnderlinesGapsMinus1e300", "GapX=\"-1e300\" GapY=\"-1e300\" Underlines=\"1\""},
        TemplateRow{"Gaps1e300", "GapX=\"1e300\" GapY=\"1e300\""},
        TemplateRow{"FrameWidth1e300", "Frame.Typ=\"15\" Frame.Width=\"1e300\""},
        TemplateRow{"ShadowMinus1e300", "Frame.DropShadow=\"1\" Frame.ShadowWidth=\"-1e300\""},
        TemplateRow{"Bounds1e300", "Left=\"1e300\" Top=\"-1e300\" Width=\"1e300\" Height=\"1e300\""},
        TemplateRow{"All",
                    "Font.Size=\"2147483647\" LineSpacing=\"-1e300\" CharSpacing=\"1e300\" "
                    "ParagraphGap=\"-1e300\""}),
    [](const ::testing::TestParamInfo<TemplateRow>& row) { return std::string(row.param.Name); });

// What a script may set: any magnitude, held nowhere before drawing.
struct ScriptRow {
  const char* Name;
  void (*Set)(TkboMemoView*);
};

class MemoOverflowScript : public MemoOverflow, public ::testing::WithParamInterface<ScriptRow> {};

TEST_P(MemoOverflowScript, SizesOfAnyMagnitude) {
  TkboMemoView* memo = Load("");
  ASSERT_NE(memo, nullptr);
  GetParam().Set(memo);
  Exercise(memo, true);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MemoOverflowScript,
    ::testing::Values(ScriptRow{"LineSpacing3e9", [](TkboMemoView* m) { m->SetLineSpacing(3e9); }},
                      ScriptRow{"LineSpacingMinus3e9", [](TkboMemoView* m) { m->SetLineSpacing(-3e9); }},
                      ScriptRow{"LineSpacingMinus1e18", [](TkboMemoView* m) { m->SetLineSpacing(-1e18); }},
                      ScriptRow{"LineSpacing1e300", [](TkboMemoView* m) { m->SetLineSpacing(1e300); }},
                      ScriptRow{"CharSpacingMinus3e9", [](TkboMemoView* m) { m->SetCharSpacing(-3e9); }},
                      ScriptRow{"CharSpacing1e18", [](TkboMemoView* m) { m->SetCharSpacing(1e18); }},
                      ScriptRow{"ParagraphGapMinus3e9", [](TkboMemoView* m) { m->SetParagraphGap(-3e9); }},
                      ScriptRow{"Gaps3e9",
                                [](TkboMemoView* m) {
                                  m->SetGapX(3e9);
                                  m->SetGapY(-3e9);
                                  m->SetUnderlines(true);
                                }},
                      ScriptRow{"Bounds3e9", [](TkboMemoView* m) { m->SetBounds(-3e9, 3e9, 3e9, 3e9); }},
                      ScriptRow{"Frame3e9",
                                [](TkboMemoView* m) {
                                  m->Frame()->SetTyp(TkboFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
                                  m->Frame()->SetWidth(3e9);
                                  m->Frame()->SetDropShadow(true);
                                  m->Frame()->SetShadowWidth(-3e9);
                                }}),
    [](const ::testing::TestParamInfo<ScriptRow>& row) { return std::string(row.param.Name); });

}  // namespace
