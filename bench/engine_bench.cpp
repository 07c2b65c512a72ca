// The engine end to end: a master/detail report with a group and totals,
// over user datasets filled from memory (N customers with 5 orders each:
// 10,000 and 50,000 records by default), prepared into the store and saved
// as a kbv; against the floor, the same memos given their texts, laid out
// with CalcHeight and written to the store page by page without the engine,
// then saved the same way. The cases run at 1,000, 10,000 and 100,000
// customers, each timed after an untimed run of its own; the counter
// "records" is records per second.
//   kbo_bench_engine                     timed cases
//   kbo_bench_engine --count=engine|floor   one run of 10,000 customers
//   kbo_bench_engine --peak=engine|floor --customers=N   one run, then the
//                                        peak resident size and the bands
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "bench_count.h"
#include "engine/kboEngineInit.h"
#include "model/bases/kboCustomEngine.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "pages/prepared/kboPreviewPages.h"
#include "tests/data/sample_objects.h"

namespace {

constexpr int kOrdersPerCustomer = 5;
constexpr int kCustomersPerRegion = 25;

QTemporaryDir* gDir = nullptr;

// The report and where its memos are, and a count of what its run printed.
struct TBenchReport {
  kbo::Owned<TkboReport> Report = kbo::MakeOwned<TkboReport>(nullptr);
  kbo::Owned<TkboUserDataSet> Customers = kbo::MakeOwned<TkboUserDataSet>(nullptr);
  kbo::Owned<TkboUserDataSet> Orders = kbo::MakeOwned<TkboUserDataSet>(nullptr);
  TkboReportPage* Page = nullptr;
  TkboBand *Group = nullptr, *Master = nullptr, *Detail = nullptr, *Footer = nullptr, *GroupFooter = nullptr,
           *Summary = nullptr;
  int Customers_ = 0;

  explicit TBenchReport(int customers) : Customers_(customers) {
    TkboReport* r = Report.get();
    r->EngineOptions()->SetNewSilentMode(simSilent);
    r->EngineOptions()->SetDestroyForms(false);
    r->EngineOptions()->SetTempDir(gDir->path());
    r->SetShowProgress(false);
    Page = Make<TkboReportPage>(r, QStringLiteral("Page1"));
    Page->SetSizeAndDimensions(256, 210, 297);
    Page->LeftMargin = Page->RightMargin = Page->TopMargin = Page->BottomMargin = 10;
    Customers->SetUserName(QStringLiteral("Customers"));
    Customers->SetRangeEnd(reCount);
    Customers->SetRangeEndCount(customers);
    Customers->OnGetValue = [this](const QString& field, Variant& value) {
      const int n = Customers->RecNo();
      value = field == QLatin1String("Region") ? Variant(n / kCustomersPerRegion)
                                               : Variant(QStringLiteral("Customer %1").arg(n + 1));
    };
    Orders->SetUserName(QStringLiteral("Orders"));
    Orders->SetRangeEnd(reCount);
    Orders->SetRangeEndCount(kOrdersPerCustomer);
    Orders->OnGetValue = [this](const QString& field, Variant& value) {
      const int n = Customers->RecNo() * kOrdersPerCustomer + Orders->RecNo();
      value = field == QLatin1String("Amount") ? Variant(n % 97 + 1) : Variant(n + 1);
    };
    // The report lists them, so that expressions name them.
    r->DataSets()->Add(Customers.get());
    r->DataSets()->Add(Orders.get());
    auto* group = Band<TkboGroupHeader>(QStringLiteral("GroupHeader1"), 0,
                                        {QStringLiteral("Region [Customers.\"Region\"]")});
    group->Condition = QStringLiteral("Customers.\"Region\"");
    Group = group;
    auto* master =
        Band<TkboMasterData>(QStringLiteral("MasterData1"), 40, {QStringLiteral("[Customers.\"Name\"]")});
    master->SetDataSet(Customers.get());
    Master = master;
    auto* detail =
        Band<TkboDetailData>(QStringLiteral("DetailData1"), 80,
                             {QStringLiteral("[Orders.\"Number\"]"), QStringLiteral("[Orders.\"Amount\"]")});
    detail->SetDataSet(Orders.get());
    Detail = detail;
    Footer = Band<TkboFooter>(QStringLiteral("Footer1"), 120,
                              {QStringLiteral("[SUM(<Orders.\"Amount\">,DetailData1)]")});
    GroupFooter = Band<TkboGroupFooter>(QStringLiteral("GroupFooter1"), 160,
                                        {QStringLiteral("[SUM(<Orders.\"Amount\">,DetailData1)]")});
    Summary = Band<TkboReportSummary>(QStringLiteral("ReportSummary1"), 200,
                                      {QStringLiteral("[SUM(<Orders.\"Amount\">,DetailData1)]")});
  }
  template <class T>
  T* Band(const QString& name, double top, const QStringList& texts) {
    T* band = Make<T>(Page, name, 0, top, 718, 20);
    for (int i = 0; i < texts.size(); ++i)
      Memo(band, name + QString::number(i + 1), i * 200, 0, 190, texts[i]);
    return band;
  }
  TkboPreviewPages* Pages() const { return kbo::As<TkboPreviewPages>(Report->PreviewPages()); }
  int64_t Records() const { return int64_t(Customers_) * (1 + kOrdersPerCustomer); }
  // The bands the run prints: each customer's band, orders and footer, a
  // header and footer per region, the summary.
  int64_t Bands() const {
    const int64_t regions = (Customers_ + kCustomersPerRegion - 1) / kCustomersPerRegion;
    return Records() + Customers_ + 2 * regions + 1;
  }
};

QString KbvFile() { return gDir->filePath(QStringLiteral("bench.kbv")); }

// What a run leaves: the report, prepared and saved.
std::unique_ptr<TBenchReport> Engine(int customers) {
  auto b = std::make_unique<TBenchReport>(customers);
  b->Report->PrepareReport(true);
  b->Pages()->SaveToFile(KbvFile());
  return b;
}

// The floor: the same bands one after the other, their memos given the
// texts the engine would give them and measured, each page filled to the
// height the engine fills.
std::unique_ptr<TBenchReport> Floor(int customers) {
  auto b = std::make_unique<TBenchReport>(customers);
  TkboPreviewPages* pages = b->Pages();
  pages->Initialize();
  // The store writes an object's whole difference text only in the
  // engine's final pass (before it, positions and sizes); this run is one.
  b->Report->Engine()->SetFinalPass(true);
  pages->SetAddPageAction(apAdd);
  pages->AddSourcePage(b->Page);
  pages->BeginPass();
  const double pageHeight = 277 * 96 / 25.4;
  double y = pageHeight;
  auto show = [&](TkboBand* band, std::initializer_list<QString> texts) {
    int i = 0;
    double height = band->Height();
    for (const QString& text : texts) {
      auto* memo = kbo::As<TkboMemoView>(band->Objects()[i++]);
      memo->SetText(text);
      height = std::max(height, memo->CalcHeight());
    }
    if (y + height > pageHeight) {
      pages->AddPage(b->Page);
      y = 0;
    }
    band->SetTop(y);
    pages->AddObject(band);
    y += height;
  };
  int64_t total = 0, regionTotal = 0;
  for (int c = 0; c < customers; ++c) {
    if (c % kCustomersPerRegion == 0)
      show(b->Group, {QStringLiteral("Region %1").arg(c / kCustomersPerRegion)});
    show(b->Master, {QStringLiteral("Customer %1").arg(c + 1)});
    int64_t sum = 0;
    for (int o = 0; o < kOrdersPerCustomer; ++o) {
      const int n = c * kOrdersPerCustomer + o;
      show(b->Detail, {QString::number(n + 1), QString::number(n % 97 + 1)});
      sum += n % 97 + 1;
    }
    show(b->Footer, {QString::number(sum)});
    regionTotal += sum;
    total += sum;
    if ((c + 1) % kCustomersPerRegion == 0 || c + 1 == customers) {
      show(b->GroupFooter, {QString::number(regionTotal)});
      regionTotal = 0;
    }
  }
  show(b->Summary, {QString::number(total)});
  pages->Finish();
  pages->SaveToFile(KbvFile());
  return b;
}

template <std::unique_ptr<TBenchReport> (*Run)(int)>
void Prepare(benchmark::State& state) {
  const int customers = int(state.range(0));
  // One untimed run first, so that neither case is timed on heap memory
  // that a case before it had the kernel hand out and keeps.
  { auto warm = Run(customers); }
  int64_t records = 0;
  for (auto _ : state) {
    auto b = Run(customers);
    records += b->Records();
    benchmark::DoNotOptimize(b);
  }
  state.counters["records"] = benchmark::Counter(double(records), benchmark::Counter::kIsRate);
}
BENCHMARK_TEMPLATE(Prepare, Engine)
    ->Name("Engine")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_TEMPLATE(Prepare, Floor)
    ->Name("Floor")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

long PeakKb() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  kbo::InitEngine();
  QTemporaryDir dir;
  gDir = &dir;
  const std::string count = kbo::bench::TakeOption(argc, argv, "count");
  const std::string peak = kbo::bench::TakeOption(argc, argv, "peak");
  const std::string customersOption = kbo::bench::TakeOption(argc, argv, "customers");
  const int customers = customersOption.empty() ? 10000 : std::stoi(customersOption);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  auto run = count == "floor" || peak == "floor" ? Floor : Engine;
  int rc = 0;
  if (!count.empty() || !peak.empty()) {
    const std::string which = count.empty() ? peak : count;
    if (which != "engine" && which != "floor") {
      std::fprintf(stderr, "No case named \"%s\"; there are: engine floor\n", which.c_str());
      rc = 2;
    } else if (!count.empty()) {
      kbo::bench::CountOnce(TBenchReport(customers).Bands(), "bands", [&] { return run(customers); });
    } else {
      const long before = PeakKb();
      auto b = run(customers);
      if (b->Report->Errors().Count() > 0)
        std::fprintf(stderr, "%s\n", qPrintable(b->Report->Errors().Text()));
      std::printf("%s, %d customers: %lld records, %lld bands, %d pages, peak %ld kB (%ld kB at start)\n",
                  which.c_str(), customers, static_cast<long long>(b->Records()),
                  static_cast<long long>(b->Bands()), b->Pages()->Count(), PeakKb(), before);
    }
  } else {
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  kbo::DoneEngine();
  return rc;
}
