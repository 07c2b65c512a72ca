// Memory and time per record of a report whose data band's event makes and
// frees objects: a memo made with no owner, a string list, a 2D barcode
// whose type changes on every record (each change replaces its generator),
// and a read of a page's object list; against the same report without the
// event. What a script frees may wait while a script runs, but must not
// pile up with the records.
//   kbo_bench_records                         timed cases, 10,000 records
//   kbo_bench_records --case=NAME --records=N  one prepare in this process:
//                                              wall and CPU time, peak
//                                              resident size
//   kbo_bench_records --table[=N,N,...]        every case at each count
//                                              (10,000 to 1,000,000 by
//                                              default), each in a process
//                                              of its own, as a table; then
//                                              the places a script makes
//                                              and frees in
//                                              (tests/engine/lifetime_patterns.h)
//                                              against their twins
//   kbo_bench_records --pattern=NAME --kind=KIND [--twin] --records=N
//                                              one of those in this process
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QStringList>
#include <cstdio>
#include <string>

#include "barcode/kboBarcodeInit.h"
#include "bench_count.h"
#include "engine/kboEngineInit.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboReport.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/io/kboStreams.h"
#include "tests/engine/lifetime_patterns.h"

namespace {

struct TCase {
  const char* Name;
  const char* Script;   // the data band's OnBeforePrint; none without
  const char* BarType;  // the band's 2D barcode beside its memo; none without
  const char* Against;  // the case without the event
};

const TCase kCases[] = {
    {"plain", nullptr, nullptr, nullptr},
    {"memo",
     "var m: TkboMemoView;\nbegin\n  m := TkboMemoView.Create(nil);\n  m.Text := 'x';\n  m.Free;\nend;",
     nullptr, "plain"},
    {"string_list", "var s: TStringList;\nbegin\n  s := TStringList.Create;\n  s.Add('x');\n  s.Free;\nend;",
     nullptr, "plain"},
    {"objects_count", "var n: Integer;\nbegin\n  n := Page1.Objects.Count;\nend;", nullptr, "plain"},
    {"barcode_plain", nullptr, "bcCodePDF417", nullptr},
    {"barcode_qr", nullptr, "bcCodeQR", nullptr},
    {"barcode_dm", nullptr, "bcCodeDataMatrix", nullptr},
    {"barcode_type",
     "begin\n  if BarCode2D1.BarType = bcCodeQR then BarCode2D1.BarType := bcCodePDF417\n"
     "  else BarCode2D1.BarType := bcCodeQR;\nend;",
     "bcCodePDF417", "barcode_plain"},
};

const TCase* FindCase(const std::string& name) {
  for (const TCase& c : kCases)
    if (name == c.Name) return &c;
  return nullptr;
}

// The template: one data band of Records rows with a memo of the line
// number, and the event when the case has one.
QString Template(const TCase& c, int records) {
  const QString script = c.Script
                             ? QStringLiteral("procedure MBefore(Sender: TkboComponent);\n%1\nbegin\nend.")
                                   .arg(QLatin1String(c.Script))
                             : QStringLiteral("begin\nend.");
  QString escaped = script.toHtmlEscaped();
  escaped.replace(u'\n', QLatin1String("&#10;"));
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
             "<TkboReport Version=\"5.0\" ScriptLanguage=\"PascalScript\" ScriptText.Text=\"%1\">\n"
             "<TkboReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"297\" PaperSize=\"9\" "
             "LeftMargin=\"10\" RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\">\n"
             "<TkboMasterData Name=\"MasterData1\" Height=\"20\" Left=\"0\" Top=\"80\" Width=\"0\" "
             "RowCount=\"%2\"%3>\n"
             "<TkboMemoView Name=\"Cell\" Left=\"100\" Top=\"0\" Width=\"60\" Height=\"18.9\" "
             "Text=\"[Line#]\"/>\n"
             "%4</TkboMasterData>\n</TkboReportPage>\n</TkboReport>\n")
      .arg(escaped)
      .arg(records)
      .arg(c.Script ? QStringLiteral(" OnBeforePrint=\"MBefore\"") : QString(),
           c.BarType
               ? QStringLiteral("<TkboBarcode2DView Name=\"BarCode2D1\" Left=\"200\" Top=\"0\" Width=\"20\" "
                                "Height=\"20\" BarType=\"%1\" Expression=\"&lt;Line#&gt;\"/>\n")
                     .arg(QLatin1String(c.BarType))
               : QString());
}

kbo::Owned<TkboReport> Loaded(const TCase& c, int records) {
  kbo::Owned<TkboReport> report = kbo::MakeOwned<TkboReport>(nullptr);
  report->EngineOptions()->SetNewSilentMode(simSilent);
  report->EngineOptions()->SetDestroyForms(false);
  report->SetShowProgress(false);
  TMemoryStream stream(Template(c, records).toUtf8());
  report->LoadFromStream(stream);
  return report;
}

// Prepares the case's report; false, with the report's errors shown, when
// the run failed.
bool Prepare(TkboReport& report) {
  if (report.PrepareReport(true)) return true;
  std::fprintf(stderr, "%s\n", qPrintable(report.Errors().Text()));
  return false;
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

long PeakKb() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// One prepare, its figures on one line: "wall cpu peakKb pages" or "failed".
int RunOne(const TCase& c, int records) {
  kbo::Owned<TkboReport> report = Loaded(c, records);
  QElapsedTimer wall;
  wall.start();
  const double cpu = CpuSeconds();
  const bool done = Prepare(*report);
  const double seconds = double(wall.nsecsElapsed()) / 1e9, cpuSeconds = CpuSeconds() - cpu;
  if (!done) {
    std::printf("failed\n");
    return 1;
  }
  std::printf("%.3f %.3f %ld %d\n", seconds, cpuSeconds, PeakKb(),
              kbo::As<TkboPreviewPages>(report->PreviewPages())->Count());
  return 0;
}

// One prepare of a lifetime pattern, its figures as RunOne prints them.
int RunPattern(const std::string& patternName, const std::string& kindName, bool twin, int records) {
  for (const kbo::lifetime::TPattern& pattern : kbo::lifetime::kPatterns)
    for (const kbo::lifetime::TKind& kind : kbo::lifetime::kKinds) {
      if (patternName != pattern.Name || kindName != kind.Name) continue;
      QElapsedTimer wall;
      wall.start();
      const double cpu = CpuSeconds();
      const kbo::lifetime::TRun run = kbo::lifetime::Prepare(pattern, kind, records, twin);
      const double seconds = double(wall.nsecsElapsed()) / 1e9, cpuSeconds = CpuSeconds() - cpu;
      if (!run.Done) {
        std::fprintf(stderr, "%s\n", qPrintable(run.Errors));
        std::printf("failed\n");
        return 1;
      }
      std::printf("%.3f %.3f %ld %u\n", seconds, cpuSeconds, PeakKb(), run.Samples);
      return 0;
    }
  std::fprintf(stderr, "No pattern \"%s\" of kind \"%s\"\n", patternName.c_str(), kindName.c_str());
  return 2;
}

struct TFigures {
  bool Done = false;
  double Wall = 0, Cpu = 0;
  long PeakKb = 0;
};

TFigures RunInOwnProcess(const QStringList& args, const char* name, int records) {
  QProcess child;
  child.start(QStringLiteral("/proc/self/exe"), QStringList(args)
                                                    << QStringLiteral("--records=%1").arg(records));
  child.waitForFinished(-1);
  TFigures f;
  const QStringList parts =
      QString::fromLatin1(child.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
  if (child.exitCode() == 0 && parts.size() == 4) {
    f.Done = true;
    f.Wall = parts[0].toDouble();
    f.Cpu = parts[1].toDouble();
    f.PeakKb = parts[2].toLong();
  } else {
    std::fprintf(stderr, "%s, %d records: %s", name, records, child.readAllStandardError().constData());
  }
  return f;
}

// Each lifetime pattern at each count against its twin: records (or turns
// of a loop), CPU time and peak resident size of both, and the ratios.
int PatternTable(const QList<int>& records) {
  std::printf(
      "\n| pattern | kind | records | twin CPU s | twin peak MB | pattern CPU s | pattern peak MB | "
      "CPU ratio | memory ratio |\n|---|---|---|---|---|---|---|---|---|\n");
  for (const kbo::lifetime::TPattern& pattern : kbo::lifetime::kPatterns)
    for (const kbo::lifetime::TKind& kind : kbo::lifetime::kKinds)
      for (const int n : records) {
        const QStringList args{QStringLiteral("--pattern=%1").arg(QLatin1String(pattern.Name)),
                               QStringLiteral("--kind=%1").arg(QLatin1String(kind.Name))};
        const TFigures twin = RunInOwnProcess(QStringList(args) << QStringLiteral("--twin"), pattern.Name, n);
        const TFigures made = RunInOwnProcess(args, pattern.Name, n);
        std::printf("| %s | %s | %d |", pattern.Name, kind.Name, n);
        for (const TFigures* f : {&twin, &made})
          if (f->Done)
            std::printf(" %.2f | %.0f |", f->Cpu, double(f->PeakKb) / 1024);
          else
            std::printf(" fails | fails |");
        if (twin.Done && made.Done)
          std::printf(" %.2fx | %.2fx |\n", made.Cpu / twin.Cpu, double(made.PeakKb) / double(twin.PeakKb));
        else
          std::printf(" - | - |\n");
        std::fflush(stdout);
      }
  return 0;
}

// Every case at each count, the cases across; with an event, the ratios to
// the same report without it.
int Table(const QString& counts) {
  QList<int> records;
  for (const QString& n : counts.split(u',', Qt::SkipEmptyParts)) records << n.toInt();
  if (records.isEmpty()) records = {10000, 100000, 400000, 1000000};
  std::printf("| records |");
  for (const TCase& c : kCases) std::printf(" %s |", c.Name);
  std::printf("\n|---|");
  for ([[maybe_unused]] const TCase& c : kCases) std::printf("---|");
  std::printf("\n");
  for (const int n : records) {
    std::printf("| %d |", n);
    std::fflush(stdout);
    QHash<QString, TFigures> row;
    for (const TCase& c : kCases) {
      const TFigures f = RunInOwnProcess({QStringLiteral("--case=%1").arg(QLatin1String(c.Name))}, c.Name, n);
      row.insert(QLatin1String(c.Name), f);
      if (!f.Done) {
        std::printf(" fails |");
      } else {
        std::printf(" %.2f s (CPU %.2f s), %.0f MB", f.Wall, f.Cpu, double(f.PeakKb) / 1024);
        const TFigures base = c.Against ? row.value(QLatin1String(c.Against)) : TFigures();
        if (base.Done)
          std::printf("; %.2fx time (CPU %.2fx), %.2fx memory", f.Wall / base.Wall, f.Cpu / base.Cpu,
                      double(f.PeakKb) / double(base.PeakKb));
        std::printf(" |");
      }
      std::fflush(stdout);
    }
    std::printf("\n");
  }
  return PatternTable(records);
}

void Records(benchmark::State& state, const TCase* c) {
  const int records = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    kbo::Owned<TkboReport> report = Loaded(*c, records);
    state.ResumeTiming();
    if (!Prepare(*report)) state.SkipWithError("the run failed");
  }
  state.counters["records"] =
      benchmark::Counter(double(records) * double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  kbo::InitEngine();
  kbo::InitBarcode();
  const std::string caseName = kbo::bench::TakeOption(argc, argv, "case");
  const std::string records = kbo::bench::TakeOption(argc, argv, "records");
  const std::string pattern = kbo::bench::TakeOption(argc, argv, "pattern");
  const std::string kind = kbo::bench::TakeOption(argc, argv, "kind");
  const std::string table = kbo::bench::TakeOption(argc, argv, "table");
  const bool defaultTable = kbo::bench::TakeFlag(argc, argv, "table");
  const bool twin = kbo::bench::TakeFlag(argc, argv, "twin");
  for (const TCase& c : kCases)
    benchmark::RegisterBenchmark(c.Name, Records, &c)
        ->Arg(10000)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  int rc = 0;
  if (!pattern.empty()) {
    rc = RunPattern(pattern, kind, twin, records.empty() ? 10000 : std::stoi(records));
  } else if (!caseName.empty()) {
    const TCase* c = FindCase(caseName);
    if (!c) {
      std::fprintf(stderr, "No case named \"%s\"\n", caseName.c_str());
      rc = 2;
    } else {
      rc = RunOne(*c, records.empty() ? 10000 : std::stoi(records));
    }
  } else if (!table.empty() || defaultTable) {
    rc = Table(QString::fromStdString(table));
  } else {
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  kbo::DoneBarcode();
  kbo::DoneEngine();
  return rc;
}
