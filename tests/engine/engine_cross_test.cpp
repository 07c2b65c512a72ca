// Vertical and cross bands: a cross-tab of horizontal records by vertical
// records with their headers, a cross band wider than the page over several
// horizontal pages, a vertical group, a vertical header wider than the page,
// totals per vertical column, and the template as it was after the run.
#include <map>

#include "model/objects/kboView.h"
#include "model/report/kboEngineOptions.h"
#include "tests/engine/data_bands_fixture.h"
#include "tests/exception_message.h"

namespace {

using Pages = std::vector<std::string>;
using Positions = std::vector<double>;

}  // namespace

class CrossTest : public DataBandsTest {
 public:
  // A dataset with one record per value of Field.
  TkboUserDataSet* AddValues(const QString& dataSetName, const QString& field, std::vector<Variant> values) {
    TkboUserDataSet* ds = AddDataSet(dataSetName, int(values.size()));
    AddField(ds, field, std::move(values));
    return ds;
  }
  template <class T>
  T* AddVertical(const QString& name, double left, double width) {
    T* band = Make<T>(page, name);
    band->SetVertical(true);
    band->SetBounds(left, 0, width, 300);
    return band;
  }
  TkboMemoView* Put(TkboBand* on, const QString& name, const QString& text, double left, double width) {
    TkboMemoView* memo = AddMemo(on, name, text);
    memo->SetBounds(left, 0, width, 20);
    return memo;
  }
  // A cross-tab: a row label column (vertical header, 100 wide) and one
  // column per record of Cols (Width wide), under a header row naming the
  // columns, one row per record of Rows.
  void MakeCrossTab(int rows, int columns, double width) {
    std::vector<Variant> rowNames, colNames;
    for (int i = 0; i < rows; ++i) rowNames.push_back(Variant(QString(QChar(u'A' + i))));
    for (int i = 0; i < columns; ++i) colNames.push_back(Variant(QString(QChar(u'a' + i))));
    vheader = AddVertical<TkboHeader>("VHeader1", 0, 100);
    vdata = AddVertical<TkboMasterData>("VData1", 100, width);
    vdata->SetDataSet(AddValues("Cols", "Col", colNames));
    header = AddBand<TkboHeader>(page, "Header1", 0, 20);
    Put(header, "Corner", "Name", 0, 100);
    Put(header, "ColHead", "[Col]", 100, width);
    master = AddBand<TkboMasterData>(page, "MasterData1", 40, 20);
    master->SetDataSet(AddValues("Rows", "Row", rowNames));
    Put(master, "RowName", "[Row]", 0, 100);
    Put(master, "Cell", "[Row][Col]", 100, width);
  }
  // Every object of the page as "parent/name@left", in tree order; not
  // the Tops, which the run gives the bands it places.
  std::string Template() {
    std::string out;
    for (TkboComponent* obj : page->AllObjects()) {
      const QString parent = obj->Parent() ? obj->Parent()->Name() : QString();
      out += QStringLiteral("%1/%2@%3 ").arg(parent, obj->Name()).arg(obj->Left()).toStdString();
    }
    return out;
  }

  TkboHeader* vheader = nullptr;
  TkboMasterData* vdata = nullptr;
  TkboHeader* header = nullptr;
  TkboMasterData* master = nullptr;
};

TEST_F(CrossTest, ACrossTabOfThreeRowsByFourColumnsPrintsEachCellUnderItsHeader) {
  MakeCrossTab(3, 4, 60);
  ASSERT_TRUE(Run()) << Errors().join(u'\n').toStdString();
  EXPECT_EQ(Output(), Pages({"Header1 Corner=Name ColHead=a ColHead=b ColHead=c ColHead=d "
                             "MasterData1 RowName=A Cell=Aa Cell=Ab Cell=Ac Cell=Ad "
                             "MasterData1 RowName=B Cell=Ba Cell=Bb Cell=Bc Cell=Bd "
                             "MasterData1 RowName=C Cell=Ca Cell=Cb Cell=Cc Cell=Cd"}));
  ExpectPositions(Tops(0, "Header1"), {0});
  ExpectPositions(Tops(0, "MasterData1"), Rows(20, 20, 3));
  ExpectPositions(Lefts(0, "ColHead"), Rows(100, 60, 4));
  ExpectPositions(Lefts(0, "RowName"), {0, 0, 0});
  Positions cells;
  for (int row = 0; row < 3; ++row)
    for (double left : Rows(100, 60, 4)) cells.push_back(left);
  ExpectPositions(Lefts(0, "Cell"), cells);
  ExpectPositions(Tops(0, "Cell"), Positions(12, 0));
}

TEST_F(CrossTest, ACrossBandWiderThanThePagePrintsOverHorizontalPages) {
  // 100 + 5 x 200 px on a page 718 px wide: three columns on the first
  // page, two on the second, under the row labels printed again there. The
  // first move to the second page ends the first, whose footer then prints.
  MakeCrossTab(3, 5, 200);
  vheader->ReprintOnNewPage = true;
  AddBand<TkboPageHeader>(page, "PageHeader1", 200, 30);
  auto* footer = AddBand<TkboPageFooter>(page, "PageFooter1", 250, 20);
  ASSERT_TRUE(Run()) << Errors().join(u'\n').toStdString();
  ASSERT_EQ(pages->Count(), 2);
  EXPECT_EQ(Output(), Pages({"PageHeader1 Header1 Corner=Name ColHead=a ColHead=b ColHead=c PageFooter1 "
                             "MasterData1 RowName=A Cell=Aa Cell=Ab Cell=Ac "
                             "MasterData1 RowName=B Cell=Ba Cell=Bb Cell=Bc "
                             "MasterData1 RowName=C Cell=Ca Cell=Cb Cell=Cc",
                             "PageHeader1 Header1 Corner=Name ColHead=d ColHead=e PageFooter1 "
                             "MasterData1 RowName=A Cell=Ad Cell=Ae "
                             "MasterData1 RowName=B Cell=Bd Cell=Be "
                             "MasterData1 RowName=C Cell=Cd Cell=Ce"}));
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ExpectPositions(Tops(i, "Header1"), {30});
    ExpectPositions(Tops(i, "MasterData1"), Rows(50, 20, 3));
    ExpectPositions(Tops(i, "PageFooter1"), {277 * kb01cm - footer->Height()});
  }
  ExpectPositions(Lefts(0, "ColHead"), {100, 300, 500});
  ExpectPositions(Lefts(1, "ColHead"), {100, 300});
  ExpectPositions(Lefts(1, "Corner"), {0});
}

TEST_F(CrossTest, ARowThatNoLongerFitsStartsANewPairOfHorizontalPages) {
  MakeCrossTab(60, 5, 200);
  ASSERT_TRUE(Run()) << Errors().join(u'\n').toStdString();
  // 20 px rows under a 20 px header on 1047 px: 51 rows, then 9.
  ASSERT_EQ(pages->Count(), 4);
  const int perPage[] = {51, 51, 9, 9};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Tops(i, "MasterData1").size(), size_t(perPage[i]));
    EXPECT_EQ(Lefts(i, "Cell").size(), size_t(perPage[i] * (i % 2 == 0 ? 3 : 2)));
  }
}

TEST_F(CrossTest, AVerticalGroupPrintsItsHeaderAndFooterAroundItsColumns) {
  auto* groupHeader = AddVertical<TkboGroupHeader>("VGroupHeader1", 0, 40);
  groupHeader->Condition = QStringLiteral("Grp");
  vdata = AddVertical<TkboMasterData>("VData1", 40, 50);
  TkboUserDataSet* cols = AddValues("Cols", "Col",
                                    {Variant(QStringLiteral("w")), Variant(QStringLiteral("x")),
                                     Variant(QStringLiteral("y")), Variant(QStringLiteral("z"))});
  AddField(cols, "Grp", {Variant(1), Variant(1), Variant(2), Variant(2)});
  vdata->SetDataSet(cols);
  AddVertical<TkboGroupFooter>("VGroupFooter1", 90, 30);
  master = AddBand<TkboMasterData>(page, "MasterData1", 40, 20);
  master->SetRowCount(1);
  Put(master, "GH", "G[Grp]", 0, 40);
  Put(master, "Cell", "[Col]", 40, 50);
  Put(master, "GF", "/[Grp]", 90, 30);
  ASSERT_TRUE(Run()) << Errors().join(u'\n').toStdString();
  EXPECT_EQ(Output(), Pages({"MasterData1 GH=G1 Cell=w Cell=x GF=/1 GH=G2 Cell=y Cell=z GF=/2"}));
  ExpectPositions(Lefts(0, "GH"), {0, 170});
  ExpectPositions(Lefts(0, "Cell"), {40, 90, 210, 260});
  ExpectPositions(Lefts(0, "GF"), {140, 310});
}

TEST_F(CrossTest, AVerticalHeaderWiderThanThePageEndsWithOnePagePerColumn) {
  // Each new horizontal page shows the header again, which does not fit
  // there either: it must not move on to yet another page.
  vheader = AddVertical<TkboHeader>("VHeader1", 0, 800);
  vheader->ReprintOnNewPage = true;
  vdata = AddVertical<TkboMasterData>("VData1", 800, 50);
  vdata->SetRowCount(3);
  master = AddBand<TkboMasterData>(page, "MasterData1", 40, 20);
  master->SetRowCount(1);
  Put(master, "Wide", "wide", 0, 800);
  Put(master, "Cell", "[Line]", 800, 50);
  ASSERT_TRUE(Run()) << Errors().join(u'\n').toStdString();
  EXPECT_EQ(Output(), Pages({"MasterData1", "MasterData1 Wide=wide", "MasterData1 Wide=wide Cell=1",
                             "MasterData1 Wide=wide Cell=2", "MasterData1 Wide=wide Cell=3"}));
}

TEST_F(CrossTest, ATotalMovedIntoAVerticalBandBelongsToItsFooter) {
  MakeCrossTab(3, 4, 60);
  AddField(kbo::As<TkboUserDataSet>(vdata->DataSet()), "Mult",
           {Variant(1), Variant(10), Variant(100), Variant(1000)});
  auto* summary = AddBand<TkboReportSummary>(page, "Summary1", 100, 20);
  Put(summary, "ColTotal", "[SUM(<Mult>, MasterData1)]", 100, 60);
  auto* footer = AddBand<TkboPageFooter>(page, "PageFooter1", 150, 20);
  Put(footer, "FooterTotal", "[SUM(<Mult>, MasterData1)]", 100, 60);
  // The script names the bands.
  ASSERT_TRUE(report->PrepareScript());
  ASSERT_TRUE(Run()) << Errors().join(u'\n').toStdString();
  // Each column's total over the three rows, printed with the summary.
  std::vector<std::string> totals;
  held = pages->GetPage(0);
  for (TkboComponent* obj : held->AllObjects())
    if (obj->Name() == QLatin1String("ColTotal"))
      totals.push_back(kbo::As<TkboCustomMemoView>(obj)->GetText().trimmed().toStdString());
  EXPECT_EQ(totals, std::vector<std::string>({"3", "30", "300", "3000"}));
  // Both totals are asked for in their footers, not in the vertical band.
  std::map<QString, TkboBand*> parents;
  for (int i = 0; i < engine->Aggregates().Count(); ++i)
    parents[engine->Aggregates().Items(i).MemoName] = engine->Aggregates().Items(i).ParentBand;
  EXPECT_EQ(parents[QStringLiteral("ColTotal")], summary);
  EXPECT_EQ(parents[QStringLiteral("FooterTotal")], footer);
}

TEST_F(CrossTest, TheTemplateIsAsLoadedAfterTheRun) {
  MakeCrossTab(3, 5, 200);
  vheader->ReprintOnNewPage = true;
  AddBand<TkboReportSummary>(page, "Summary1", 100, 20);
  const std::string before = Template();
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(Run()) << Errors().join(u'\n').toStdString();
    EXPECT_EQ(Template(), before);
    QStringList away;
    for (TkboComponent* obj : page->AllObjects())
      if (auto* view = kbo::As<TkboView>(obj); view && view->HomeBand) away << view->Name();
    EXPECT_TRUE(away.isEmpty()) << away.join(u' ').toStdString();
  }
  // A run stopped by the template's checks puts the views back too.
  AddBand<TkboGroupFooter>(page, "Stray", 500, 20);
  const std::string withStray = Template();
  EXPECT_FALSE(Run());
  EXPECT_EQ(Template(), withStray);
}

// Columns without end on a page of endless width stop at the page limit's
// width, with or without Cancel.
TEST_F(CrossTest, EndlessColumnsOnAnEndlessWidthPageStopAtThePageLimit) {
  MakeCrossTab(1, 1, 60);
  vdata->SetDataSet(AddDataSet("Endless", -1));
  page->EndlessWidth = true;
  report->EngineOptions()->SetUnattended(true);
  report->EngineOptions()->SetMaxPages(3);
  EXPECT_EQ(MessageOf<EkboEngineError>([&] { Run(); }),
            "The report was stopped at a page 3 pages wide, the widest a page may be");
  EXPECT_FALSE(engine->Running());
}
