// The report's script drives the real engine through the members the report
// library of scripts gives it: a page built by hand in OnManualBuild.
#include "tests/engine/engine_fixture.h"

namespace {

constexpr double BandHeight = 30;

class EngineScriptTest : public EngineTest {
 public:
  // Band1, shown only by the script; Body is the body of Build.
  void PrepareManualBuild(const char* body) {
    auto* band = AddBand<TkboChild>(page, QStringLiteral("Band1"), 0, BandHeight);
    AddMemo(band, QStringLiteral("Memo1"), QStringLiteral("row"));
    report->SetScriptLanguage(QStringLiteral("PascalScript"));
    report->GetScriptText()->SetText(
        QStringLiteral(
            "var Free: Extended;\nprocedure Build(Sender: Variant);\nvar i: Integer;\nbegin\n%1\nend;\n"
            "begin\nend.")
            .arg(QLatin1String(body)));
    ASSERT_TRUE(report->PrepareScript()) << report->Errors().Text().toStdString();
    page->OnManualBuild = QStringLiteral("Build");
  }
};

TEST_F(EngineScriptTest, ShowBandNewPageAndFreeSpaceBuildThePages) {
  PrepareManualBuild(
      "for i := 1 to 3 do Engine.ShowBand(Band1);\n"
      "Free := Engine.FreeSpace;\n"
      "Engine.NewPage;\n"
      "Engine.ShowBand(Band1);");
  ASSERT_TRUE(Run()) << Errors().join(u'\n').toStdString();
  ASSERT_EQ(pages->Count(), 2);
  EXPECT_EQ(Tops(0, QStringLiteral("Band1")), (std::vector<double>{0, BandHeight, 2 * BandHeight}));
  EXPECT_EQ(Tops(1, QStringLiteral("Band1")), (std::vector<double>{0}));
  const double pageHeight = 277 * kb01cm;  // A4 less both margins
  EXPECT_NEAR(report->Script()->FindLocal("Free")->GetValue().AsDouble(), pageHeight - 3 * BandHeight, 0.01);
}

TEST_F(EngineScriptTest, StopReportEndsTheRun) {
  PrepareManualBuild(
      "Engine.ShowBand(Band1);\n"
      "Engine.StopReport;\n"
      "Engine.ShowBand(Band1);");
  Run();
  ASSERT_EQ(pages->Count(), 1);
  EXPECT_EQ(Tops(0, QStringLiteral("Band1")).size(), 1u);
}

}  // namespace
