// The report the wizard builds, scenario by scenario: which bands and
// objects it makes and where, by the placement rules from the measured
// column widths; the fitting of columns to the page; and one generated
// report run by the engine.
#include <gtest/gtest.h>

#include <QMap>

#include "editors/wizard/kboStdWizardReport.h"
#include "editors/wizard/kboWizardStyles.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboStyleSheet.h"
#include "model/report/kboStyles.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboClassBuilder.h"

namespace {

constexpr double mm = kb01cm;

// A user data set whose fields have the display widths a test gives.
class WideDataSet : public TkboUserDataSet {
  KBO_CLASS(WideDataSet, TkboUserDataSet)
 public:
  using TkboUserDataSet::TkboUserDataSet;
  int GetDisplayWidth(const QString& field) override { return Widths.value(field, 10); }
  QMap<QString, int> Widths;
};

}  // namespace

KBO_CLASS_INFO(WideDataSet, c) {}

namespace {

struct Bounds {
  double Left, Top, Width, Height;
};

void ExpectBounds(const TkboComponent* c, const Bounds& b, const char* what) {
  ASSERT_NE(c, nullptr) << what;
  EXPECT_NEAR(c->Left(), b.Left, 0.001) << what;
  EXPECT_NEAR(c->Top(), b.Top, 0.001) << what;
  EXPECT_NEAR(c->Width(), b.Width, 0.001) << what;
  EXPECT_NEAR(c->Height(), b.Height, 0.001) << what;
}

class WizardReport : public ::testing::Test {
 protected:
  WizardReport() {
    Report = kbo::MakeOwned<TkboReport>(nullptr);
    Data = kbo::MakeOwned<WideDataSet>(nullptr);
    Data->SetUserName(QStringLiteral("Customers"));
    for (const char* field : {"Name", "City", "Country", "Balance"})
      Data->Fields()->Add(QString::fromLatin1(field));
    kboLoadWizardStyles(Sheet, QString());
    Choices.DataSet = Data.get();
    Choices.Style = Sheet.Find(QStringLiteral("Kobalo"));
  }

  void Build(bool dotMatrix = false) {
    Choices.DotMatrix = dotMatrix;
    kboMakeEmptyReport(*Report, dotMatrix);
    Columns = kboMeasureWizardColumns(Choices);
    kboBuildWizardReport(*Report, Choices);
    Page = kbo::As<TkboReportPage>(Report->Pages(1));
    PageWidth = (Page->PaperWidth() - Page->LeftMargin - Page->RightMargin) * 96 / 25.4;
  }

  template <class T>
  QList<T*> Bands() const {
    QList<T*> bands;
    for (TkboComponent* c : Page->Objects())
      if (auto* band = kbo::As<T>(c); band && band->ClassType().Name() == T::StaticClassInfo().Name())
        bands << band;
    return bands;
  }
  template <class T>
  T* Band() const {
    const QList<T*> bands = Bands<T>();
    return bands.size() == 1 ? bands[0] : nullptr;
  }
  static QList<TkboCustomMemoView*> Memos(const TkboComponent* band) {
    QList<TkboCustomMemoView*> memos;
    if (band)
      for (TkboComponent* c : band->Objects())
        if (auto* memo = kbo::As<TkboCustomMemoView>(c)) memos << memo;
    return memos;
  }

  kbo::Owned<TkboReport> Report;
  kbo::Owned<WideDataSet> Data;
  TkboStyleSheet Sheet;
  TkboWizardChoices Choices;
  TkboWizardColumns Columns;
  TkboReportPage* Page = nullptr;
  double PageWidth = 0;
};

// No data set: title, an empty page header with its line, an empty data
// band and the page footer with date, time and page number.
TEST_F(WizardReport, WithoutFieldsMakesTheFrameOfAReport) {
  Choices.DataSet = nullptr;
  Build();
  EXPECT_EQ(Report->DataSets()->Count(), 0);
  EXPECT_TRUE(Report->FileName().isEmpty());
  ExpectBounds(Band<TkboReportTitle>(), {0, 0, PageWidth, 7 * mm}, "title band");
  const QList<TkboCustomMemoView*> title = Memos(Band<TkboReportTitle>());
  ASSERT_EQ(title.size(), 1);
  EXPECT_EQ(title[0]->GetText().trimmed(), QStringLiteral("Report"));
  EXPECT_EQ(title[0]->Align(), baWidth);
  EXPECT_EQ(title[0]->HAlign(), haCenter);
  EXPECT_EQ(title[0]->Style(), QStringLiteral("Title"));
  ExpectBounds(Band<TkboPageHeader>(), {0, 30, PageWidth, 6 * mm}, "page header");
  const QList<TkboCustomMemoView*> line = Memos(Band<TkboPageHeader>());
  ASSERT_EQ(line.size(), 1);
  ExpectBounds(line[0], {0, 0, PageWidth, 6 * mm}, "header line");
  EXPECT_EQ(line[0]->Style(), QStringLiteral("Header line"));
  ExpectBounds(Band<TkboMasterData>(), {0, 30 + 6 * mm, PageWidth, 5 * mm}, "master data");
  EXPECT_EQ(Band<TkboMasterData>()->DataSet(), nullptr);
  ExpectBounds(Band<TkboPageFooter>(), {0, 1000, PageWidth, 7 * mm}, "page footer");
  const QList<TkboCustomMemoView*> footer = Memos(Band<TkboPageFooter>());
  ASSERT_EQ(footer.size(), 3);
  EXPECT_EQ(footer[0]->Align(), baWidth);
  EXPECT_EQ(footer[0]->Frame()->Typ(), TkboFrameTypes{ftTop});
  EXPECT_EQ(footer[0]->Frame()->Width(), 2);
  EXPECT_EQ(footer[1]->GetText().trimmed(), QStringLiteral("[Date] [Time]"));
  EXPECT_TRUE(footer[1]->AutoWidth());
  EXPECT_EQ(footer[1]->Top(), 1);
  ExpectBounds(footer[2], {footer[2]->Left(), 1, 2 * kb1cm, 6 * mm}, "page number");
  EXPECT_EQ(footer[2]->Align(), baRight);
  EXPECT_EQ(footer[2]->GetText().trimmed(), QStringLiteral("Page [Page#]"));
  // The style set is the report's.
  EXPECT_NE(Report->Styles()->Find(QStringLiteral("Group header")), nullptr);
  EXPECT_EQ(Report->Styles()->Count(), 6);
}

// Two groups: headers at NextTop and NextTop + 30 with the data set's
// field as condition, the data band after them, footers from 1000 up.
TEST_F(WizardReport, TwoGroupsNestOutermostFirst) {
  Choices.Fields = {QStringLiteral("Name"), QStringLiteral("Balance")};
  Choices.Groups = {QStringLiteral("Country"), QStringLiteral("City")};
  Build();
  ASSERT_EQ(Report->DataSets()->Count(), 1);
  EXPECT_EQ(Report->DataSets()->GetItem(0)->DataSet(), Data.get());
  const double nextTop = 30 + Band<TkboPageHeader>()->Height();
  const QList<TkboGroupHeader*> headers = Bands<TkboGroupHeader>();
  ASSERT_EQ(headers.size(), 2);
  ExpectBounds(headers[0], {0, nextTop, PageWidth, 7 * mm}, "outer group");
  ExpectBounds(headers[1], {0, nextTop + 30, PageWidth, 7 * mm}, "inner group");
  EXPECT_EQ(headers[0]->Condition, QStringLiteral("Customers.\"Country\""));
  EXPECT_EQ(headers[1]->Condition, QStringLiteral("Customers.\"City\""));
  const QList<TkboCustomMemoView*> group = Memos(headers[1]);
  ASSERT_EQ(group.size(), 1);
  EXPECT_EQ(group[0]->DataSet(), Data.get());
  EXPECT_EQ(group[0]->DataField(), QStringLiteral("City"));
  EXPECT_EQ(group[0]->Style(), QStringLiteral("Group header"));
  EXPECT_NEAR(Band<TkboMasterData>()->Top(), nextTop + 60, 0.001);
  EXPECT_EQ(Band<TkboMasterData>()->DataSet(), Data.get());
  const QList<TkboGroupFooter*> footers = Bands<TkboGroupFooter>();
  ASSERT_EQ(footers.size(), 2);
  EXPECT_EQ(footers[0]->Top(), 1000);
  EXPECT_EQ(footers[1]->Top(), 970);
  EXPECT_EQ(footers[0]->Name(), QStringLiteral("GroupFooter1"));
}

// Tabular columns side by side in the measured widths, headers above.
TEST_F(WizardReport, TabularColumnsTakeTheirMeasuredWidths) {
  Choices.Fields = {QStringLiteral("Name"), QStringLiteral("City")};
  Build();
  // Measured in the set's styles: a bold header, a data text of
  // DisplayWidth zeros.
  TkboMemoView probe(nullptr);
  probe.ApplyStyle(Choices.Style->Find(QStringLiteral("Header")));
  probe.SetText(QStringLiteral("Name"));
  EXPECT_DOUBLE_EQ(Columns.HeaderWidth[0], probe.CalcWidth());
  const QList<TkboCustomMemoView*> header = Memos(Band<TkboPageHeader>());
  ASSERT_EQ(header.size(), 3);
  const double w0 = Columns.Width[0], w1 = Columns.Width[1];
  ExpectBounds(header[1], {0, 0, w0, 6 * mm}, "Name header");
  ExpectBounds(header[2], {w0, 0, w1, 6 * mm}, "City header");
  EXPECT_EQ(header[2]->GetText().trimmed(), QStringLiteral("City"));
  const QList<TkboCustomMemoView*> data = Memos(Band<TkboMasterData>());
  ASSERT_EQ(data.size(), 2);
  ExpectBounds(data[0], {0, 0, w0, 5 * mm}, "Name data");
  ExpectBounds(data[1], {w0, 0, w1, 5 * mm}, "City data");
  EXPECT_EQ(data[1]->DataField(), QStringLiteral("City"));
  EXPECT_EQ(data[1]->Style(), QStringLiteral("Data"));
}

// Wider than the page without fitting: the rows wrap, and a first column
// wider than the page starts no empty row.
TEST_F(WizardReport, WideColumnsWrapWithoutAnEmptyFirstRow) {
  Data->Widths[QStringLiteral("Name")] = 120;
  Choices.Fields = {QStringLiteral("Name"), QStringLiteral("City")};
  Choices.FitWidth = false;
  Build();
  ASSERT_GT(Columns.Width[0], PageWidth + 1);
  const QList<TkboCustomMemoView*> header = Memos(Band<TkboPageHeader>());
  ASSERT_EQ(header.size(), 3);
  ExpectBounds(header[1], {0, 0, Columns.Width[0], 6 * mm}, "Name header");
  ExpectBounds(header[2], {0, 6 * mm, Columns.Width[1], 6 * mm}, "City header");
  EXPECT_NEAR(Band<TkboPageHeader>()->Height(), 12 * mm, 0.001);
  EXPECT_NEAR(header[0]->Height(), 12 * mm, 0.001);
  const QList<TkboCustomMemoView*> data = Memos(Band<TkboMasterData>());
  ASSERT_EQ(data.size(), 2);
  ExpectBounds(data[0], {0, 0, Columns.Width[0], 5 * mm}, "Name data");
  ExpectBounds(data[1], {0, 5 * mm, Columns.Width[1], 5 * mm}, "City data");
  EXPECT_NEAR(Band<TkboMasterData>()->Height(), 10 * mm, 0.001);
}

// Fitting: the columns fill the page width exactly and lie in one row.
TEST_F(WizardReport, FittedColumnsFillThePageWidth) {
  Data->Widths[QStringLiteral("Name")] = 80;
  Data->Widths[QStringLiteral("City")] = 50;
  Data->Widths[QStringLiteral("Country")] = 1;
  Choices.Fields = {QStringLiteral("Name"), QStringLiteral("City"), QStringLiteral("Country")};
  Build();
  const QList<TkboCustomMemoView*> data = Memos(Band<TkboMasterData>());
  ASSERT_EQ(data.size(), 3);
  double right = 0;
  for (TkboCustomMemoView* memo : data) {
    EXPECT_NEAR(memo->Left(), right, 0.001);
    EXPECT_EQ(memo->Top(), 0);
    right += memo->Width();
  }
  EXPECT_NEAR(right, PageWidth, 0.001);
  // The header of Country is wider than its data: it keeps its width.
  EXPECT_DOUBLE_EQ(data[2]->Width(), Columns.HeaderWidth[2]);
}

// The fitting rules on measured widths, as a table.
TEST(WizardColumns, FitToThePage) {
  struct Case {
    const char* Name;
    std::vector<std::pair<double, double>> Measured;  // header, data
    double PageWidth;
    std::vector<double> Expected;
  } cases[] = {
      {"fits: unchanged", {{50, 100}, {80, 20}}, 200, {100, 80}},
      // 100 + 80 + 60 = 240 over 200: the headers fit (50 + 80 + 20 = 150),
      // the excess 40 comes off the columns whose data is wider (Extra 90).
      {"data too wide",
       {{50, 100}, {80, 20}, {20, 60}},
       200,
       {100 - 50.0 / 90 * 40, 80, 60 - 40.0 / 90 * 40}},
      // Headers 150 + 250 = 400 over 200: each column its header's share.
      {"headers too wide", {{150, 10}, {250, 300}}, 200, {75, 125}},
      {"equal header and data count as data", {{40, 40}, {100, 300}}, 200, {40, 160}},
  };
  for (const Case& c : cases) {
    TkboWizardColumns columns;
    for (const auto& [header, data] : c.Measured) columns.Add(header, data);
    columns.FitTo(c.PageWidth);
    ASSERT_EQ(columns.Width.size(), c.Expected.size()) << c.Name;
    for (size_t i = 0; i < c.Expected.size(); ++i)
      EXPECT_NEAR(columns.Width[i], c.Expected[i], 1e-9) << c.Name << i;
  }
}

// Columnar: a label and a value per field, one under the other, and an
// empty row under each record.
TEST_F(WizardReport, ColumnarPairsLabelsAndValues) {
  Choices.Fields = {QStringLiteral("Name"), QStringLiteral("Balance")};
  Choices.Tabular = false;
  Build();
  EXPECT_TRUE(Bands<TkboPageHeader>().isEmpty());
  EXPECT_NEAR(Band<TkboMasterData>()->Top(), 30, 0.001);
  const QList<TkboCustomMemoView*> data = Memos(Band<TkboMasterData>());
  ASSERT_EQ(data.size(), 4);
  const double labels = Columns.MaxHeaderWidth;
  ExpectBounds(data[0], {0, 0, labels, 5 * mm}, "Name label");
  ExpectBounds(data[1], {labels + 5 * mm, 0, Columns.DataWidth[0], 5 * mm}, "Name value");
  ExpectBounds(data[2], {0, 5 * mm, labels, 5 * mm}, "Balance label");
  ExpectBounds(data[3], {labels + 5 * mm, 5 * mm, Columns.DataWidth[1], 5 * mm}, "Balance value");
  EXPECT_EQ(data[2]->GetText().trimmed(), QStringLiteral("Balance"));
  EXPECT_EQ(data[3]->DataField(), QStringLiteral("Balance"));
  EXPECT_NEAR(Band<TkboMasterData>()->Height(), 15 * mm, 0.001);
}

TEST_F(WizardReport, LandscapeTakesTheWidthOfTheLyingPaper) {
  Choices.Portrait = false;
  Build();
  EXPECT_EQ(Page->PaperSize(), kboDefaultPaper);  // the paper kept, only turned
  EXPECT_GT(Page->PaperWidth(), Page->PaperHeight());
  EXPECT_NEAR(Band<TkboReportTitle>()->Width(),
              (Page->PaperWidth() - Page->LeftMargin - Page->RightMargin) * 96 / 25.4, 0.001);
  EXPECT_NEAR(Band<TkboReportTitle>()->Width(), (297 - Page->LeftMargin - Page->RightMargin) * 96 / 25.4,
              0.5);
}

// Dot-matrix: character-cell texts, no header line and no styles.
TEST_F(WizardReport, DotMatrixUsesCellTextsWithoutLinesOrStyles) {
  Choices.Fields = {QStringLiteral("Name"), QStringLiteral("City")};
  Build(true);
  EXPECT_TRUE(Report->DotMatrixReport());
  EXPECT_NE(kbo::As<TkboDMPPage>(Page), nullptr);
  const QList<TkboCustomMemoView*> header = Memos(Band<TkboPageHeader>());
  ASSERT_EQ(header.size(), 2);
  for (TkboComponent* c : Page->AllObjects())
    if (auto* memo = kbo::As<TkboCustomMemoView>(c)) {
      EXPECT_NE(kbo::As<TkboDMPMemoView>(memo), nullptr) << memo->Name().toStdString();
      EXPECT_TRUE(memo->Style().isEmpty()) << memo->Name().toStdString();
      EXPECT_NEAR(memo->Left() / kb1CharX, std::round(memo->Left() / kb1CharX), 1e-6);
    }
  EXPECT_EQ(Report->Styles()->Count(), 0);
  EXPECT_EQ(header[1]->GetText().trimmed(), QStringLiteral("City"));
}

// A generated report runs: one data row per record of the data set.
TEST_F(WizardReport, PreparedReportHasOneRowPerRecord) {
  Data->SetRangeEnd(reCount);
  Data->SetRangeEndCount(3);
  Data->OnGetValue = [](const QString&, Variant& value) { value = Variant(QStringLiteral("x")); };
  Choices.Fields = {QStringLiteral("Name"), QStringLiteral("City")};
  Build();
  ASSERT_TRUE(Report->PrepareReport());
  auto* pages = kbo::As<TkboPreviewPages>(Report->PreviewPages());
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->Count(), 1);
  const TkboPageHandle page = pages->GetPage(0);
  int rows = 0;
  for (TkboComponent* c : page->AllObjects()) rows += c->Name() == QStringLiteral("MasterData1");
  EXPECT_EQ(rows, 3);
}

// A page must be there to build on.
TEST_F(WizardReport, RaisesWithoutAPage) {
  Report->Clear();
  EXPECT_THROW(kboBuildWizardReport(*Report, Choices), Exception);
}

}  // namespace
