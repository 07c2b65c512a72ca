// Templates made to exhaust the loader: counts that would size memory, chains
// of parents, faults from outside the library. Each loads within a time
// bound and a bound on the memory the process grows by, and fails, when it
// does, as a load error that leaves the report as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <new>

#include "model/objects/kboView.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboClassBuilder.h"
#include "tests/model/report/silent_reports.h"
#include "tests/resource_use.h"

// A view whose one property asks for more memory than there is.
class THungryView : public TkboView {
  KBO_CLASS(THungryView, TkboView)
 public:
  using TkboView::TkboView;
  void Draw(TCanvas*, double, double, double, double) override {}
  int Need() const { return 0; }
  void SetNeed(int value) {
    if (value > 0) throw std::bad_alloc();
  }
};
KBO_CLASS_INFO(THungryView, c) { c.prop("Need", &THungryView::Need, &THungryView::SetNeed); }

namespace {

// The most the process's peak memory may grow by while one template loads.
constexpr long kLoadMemoryKB = 256 * 1024;
// The longest one template may take to load, under the sanitizers too.
constexpr qint64 kLoadMilliseconds = 20000;

class HostileTemplates : public SilentReports {
 protected:
  QString Put(const QString& name, const QByteArray& text) {
    const QString path = Dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
  }
  // Loads File into Report within the bounds; whether it loaded.
  bool BoundedLoad(TkboReport* report, const QString& file) {
    const TResourceUse cost;
    bool loaded = false;
    EXPECT_NO_THROW(loaded = report->LoadFromFile(file));
    EXPECT_LT(cost.CpuSecondsUsed() * 1000, kLoadMilliseconds);
    if (cost.Measures()) {
      EXPECT_LT(cost.PeakGrowthMB() * 1024, kLoadMemoryKB);
    }
    return loaded;
  }
  // A chain of Levels templates c0.kbt … , each with a page of its own and
  // the next as its parent.
  QString Chain(int levels) {
    for (int i = 0; i < levels; ++i) {
      const QByteArray parent =
          i + 1 < levels ? " ParentReport=\"c" + QByteArray::number(i + 1) + ".kbt\"" : QByteArray();
      Put(QStringLiteral("c%1.kbt").arg(i), "<?xml version=\"1.0\"?><TkboReport" + parent +
                                                "><TkboReportPage Name=\"P" + QByteArray::number(i) +
                                                "\"/></TkboReport>");
    }
    return Dir.filePath(QStringLiteral("c0.kbt"));
  }

  QTemporaryDir Dir;
};

// Column counts: every column has a position of its own, so a count is held
// to what a sheet shows side by side.
TEST_F(HostileTemplates, PageColumnsAreHeldToWhatAPageShows) {
  const struct {
    const char* Columns;
    int Expected;
  } cases[] = {
      {"1000000000", 1000}, {"2147483647", 1000}, {"10000000", 1000}, {"1000", 1000}, {"3", 3}, {"-5", -5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Columns);
    const QString file = Put(QStringLiteral("columns.kbt"),
                             "<?xml version=\"1.0\"?><TkboReport><TkboReportPage Name=\"Page1\" "
                             "Columns=\"" +
                                 QByteArray(c.Columns) + "\"/></TkboReport>");
    TkboReport* report = NewReport();
    ASSERT_TRUE(BoundedLoad(report, file));
    auto* page = kbo::As<TkboReportPage>(report->FindObject(QStringLiteral("Page1")));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Columns(), c.Expected);
    EXPECT_EQ(page->ColumnPositions()->Count(), std::max(c.Expected, 0));
  }
}

// A fault from outside the library (here memory) fails the load with an
// error; the report keeps what it held.
TEST_F(HostileTemplates, AFaultOutsideTheLibraryIsALoadError) {
  kbo::RegisterClass(THungryView::StaticClassInfo());
  const QString file = Put(QStringLiteral("hungry.kbt"),
                           "<?xml version=\"1.0\"?><TkboReport><TkboReportPage Name=\"Page1\">"
                           "<THungryView Name=\"Greedy\" Need=\"1\"/></TkboReportPage></TkboReport>");
  TkboReport* report = NewReport();
  kbo::Create<TkboReportPage>(report)->SetName(QStringLiteral("Mine"));
  EXPECT_FALSE(BoundedLoad(report, file));
  kbo::UnRegisterClass(THungryView::StaticClassInfo());
  EXPECT_EQ(report->Errors().Text(), QStringLiteral("The template needs more memory than there is\n"));
  EXPECT_NE(report->FindObject(QStringLiteral("Mine")), nullptr);
  EXPECT_EQ(report->FindObject(QStringLiteral("Greedy")), nullptr);
}

// Each parent of a chain is read once: twenty levels load at once, each
// level's hidden parent the next level as loaded.
TEST_F(HostileTemplates, AChainOfParentsReadsEachOnce) {
  constexpr int levels = 20;
  TkboReport* report = NewReport();
  ASSERT_TRUE(BoundedLoad(report, Chain(levels))) << report->Errors().Text().toStdString();
  const TkboReport* level = report;
  for (int i = 0; i < levels; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(level, nullptr);
    for (int page = i; page < levels; ++page) {
      const TkboComponent* found = level->FindObject(QStringLiteral("P%1").arg(page));
      ASSERT_NE(found, nullptr) << page;
      EXPECT_EQ(found->InheritedFlag(), page > i) << page;
    }
    EXPECT_EQ(level->FindObject(QStringLiteral("P%1").arg(i - 1)), nullptr);
    EXPECT_EQ(level->ParentReport(), i + 1 < levels ? QStringLiteral("c%1.kbt").arg(i + 1) : QString());
    EXPECT_EQ(level->InheritedFlag(), i + 1 < levels);
    level = level->ParentReportObject();
  }
  EXPECT_EQ(level, nullptr);
}

// A chain deeper than the loader reads is refused with an error that says
// so, long before the stack runs out.
TEST_F(HostileTemplates, AChainTooDeepIsALoadError) {
  for (const int levels : {34, 3000}) {
    SCOPED_TRACE(levels);
    TkboReport* report = NewReport();
    kbo::Create<TkboReportPage>(report)->SetName(QStringLiteral("Mine"));
    EXPECT_FALSE(BoundedLoad(report, Chain(levels)));
    EXPECT_TRUE(report->Errors().Text().contains(QStringLiteral("lies more than 32 parents deep")))
        << report->Errors().Text().toStdString();
    EXPECT_NE(report->FindObject(QStringLiteral("Mine")), nullptr);
    EXPECT_EQ(report->FindObject(QStringLiteral("P0")), nullptr);
  }
  TkboReport* report = NewReport();
  EXPECT_TRUE(BoundedLoad(report, Chain(33))) << report->Errors().Text().toStdString();
  EXPECT_NE(report->FindObject(QStringLiteral("P32")), nullptr);
}

}  // namespace
