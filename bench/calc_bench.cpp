// A memo expression mixing a field, a variable and arithmetic, evaluated
// 100,000 times by the report (Calc: name lookup, the expression cache, the
// script's Get) against the same function run directly by the script engine
// with a Get that answers from a table (the floor).
// --count=report or --count=floor counts the instructions of 100,000 calls
// (./bench.sh --count calc report).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHash>
#include <string>

#include "bench_count.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/data/kboVariables.h"
#include "model/kboModelInit.h"
#include "model/report/kboReport.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_iitems.h"

namespace {
constexpr int kCalls = 100000;
const QString kExpr = QStringLiteral("Get('Items.\"Price\"') * Get('Rate') + 1");

using Report = kbo::Owned<TkboReport>;

Report MakeReport() {
  Report report = kbo::MakeOwned<TkboReport>(nullptr);
  auto* items = kbo::Create<TkboUserDataSet>(report.get());
  items->SetUserName(QStringLiteral("Items"));
  items->OnGetValue = [](const QString&, Variant& value) { value = 12.5; };
  report->DataSets()->Add(items);
  report->Variables()->SetVariable(QStringLiteral("Rate"), 3);
  report->GetScriptText()->SetText(QStringLiteral("begin\nend."));
  report->PrepareScript();
  return report;
}

// The expression as the report compiles it, in a script whose Get reads a table.
struct TFloor {
  kbo::Owned<TzqScript> Script = kbo::MakeOwned<TzqScript>(nullptr);
  QHash<QString, Variant> Values{{QStringLiteral("Items.\"Price\""), 12.5}, {QStringLiteral("Rate"), 3}};
  TzqCustomVariable* Function = nullptr;
  TFloor() {
    Script->AddRTTI();
    Script->AddMethodWithArgs(QStringLiteral("function Get(Name: String): Variant"),
                              [this](TObject*, const kbo::ClassInfo*, const QString&, Variant& params) {
                                return Values.value(VarArrayGet(params, {0}).AsString());
                              });
    Script->Lines()->SetText(QStringLiteral("function kbtf0: Variant; begin Result := ") + kExpr +
                             QStringLiteral(" end; begin end."));
    Script->Compile();
    Function = Script->FindLocal(QStringLiteral("kbtf0"));
  }
};

double ReportCalls(TkboReport& report) {
  double sum = 0;
  for (int i = 0; i < kCalls; ++i) sum += report.Calc(kExpr).AsDouble();
  return sum;
}

double FloorCalls(TFloor& floor) {
  double sum = 0;
  for (int i = 0; i < kCalls; ++i) sum += floor.Function->GetValue().AsDouble();
  return sum;
}

void ReportCalc(benchmark::State& state) {
  const Report report = MakeReport();
  for (auto _ : state) benchmark::DoNotOptimize(ReportCalls(*report));
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(ReportCalc)->Unit(benchmark::kMillisecond);

void ScriptFloor(benchmark::State& state) {
  TFloor floor;
  for (auto _ : state) benchmark::DoNotOptimize(FloorCalls(floor));
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(ScriptFloor)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);  // the model's start-up makes cursors
  kbo::InitModel();
  const std::string count = kbo::bench::TakeOption(argc, argv, "count");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (count == "report") {
    const Report report = MakeReport();
    kbo::bench::CountOnce(kCalls, "calls", [&] { return ReportCalls(*report); });
  } else if (count == "floor") {
    TFloor floor;
    kbo::bench::CountOnce(kCalls, "calls", [&] { return FloorCalls(floor); });
  } else if (!count.empty()) {
    std::fprintf(stderr, "No case named \"%s\"; there are: report floor\n", count.c_str());
    return 2;
  } else {
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  kbo::DoneModel();
  return 0;
}
