// Script speed in the four languages against Lua 5.4 (run as a child
// process, "lua5.4") and plain C++: the sum of 1..10^7 in a loop, recursive
// Fibonacci(27) and building a text by 100k, 200k and 400k appends. Prints
// each time, its ratio to Lua and the C++ time; then Evaluate("1 + 2") and
// compiling a 10,000-line script. Each figure is the best of three runs.
//
// --count=CASE (bench.sh --count script CASE) counts one run of a compiled
// program, CASE being a workload's key and a language's ("loop_pascal",
// "fib_jscript", "append400k_pascal"...); --lua=KEY prints the workload's
// Lua chunk, which bench/script_counts.sh counts under callgrind; --time=CASE
// [--runs=N] times N runs of a case in one process (the first cold).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include "bench/bench_count.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iinterpreter.h"
#include "script/kboScriptInit.h"

namespace {

using Clock = std::chrono::steady_clock;

double Best(const std::function<void()>& run, int times = 3) {
  double best = 1e30;
  for (int i = 0; i < times; ++i) {
    const auto start = Clock::now();
    run();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

// The types the system library would register.
TzqScript* NewScript() {
  TzqScript* s = kbo::Create<TzqScript>(nullptr);
  const std::pair<const char*, TzqVarType> types[] = {{"Integer", fvtInt},
                                                      {"Int64", fvtInt64},
                                                      {"String", fvtString},
                                                      {"Variant", fvtVariant},
                                                      {"Boolean", fvtBool}};
  for (const auto& [name, typ] : types) s->AddType(QLatin1String(name), typ);
  s->AddMethod(QStringLiteral("procedure Print(v: Variant)"),
               [](TObject*, const kbo::ClassInfo*, const QString&, TzqMethodHelper*) { return Null(); });
  return s;
}

struct Workload {
  const char* Key;
  const char* Name;
  const char* Pascal;
  const char* Cpp;
  const char* Basic;
  const char* JScript;
  const char* Lua;
  std::function<void()> Native;
};

int FibNative(int n) { return n < 2 ? n : FibNative(n - 1) + FibNative(n - 2); }

void Appends(int count) {
  std::string s;
  for (int i = 1; i <= count; ++i) s += "x";
  benchmark::DoNotOptimize(s);
}

#define ZQ_APPENDS(N, TEXT)                                                                             \
  {                                                                                                     \
    "append" TEXT, TEXT " appends",                                                                     \
        "var i: Integer; s: String;\nbegin\n  s := '';\n  for i := 1 to " #N " do s := s + 'x';\nend.", \
        "int i; string s;\n{\n  s = \"\";\n  for (i = 1; i <= " #N "; i++) s = s + \"x\";\n}",          \
        "dim s\ns = \"\"\nfor i = 1 to " #N "\n  s = s & \"x\"\nnext\n",                                \
        "var s = \"\";\nfor (var i = 1; i <= " #N "; i++) s = s + \"x\";\n",                            \
        "local t = {} for i = 1, " #N " do t[#t + 1] = 'x' end local s = table.concat(t)",              \
        [] { Appends(N); }                                                                              \
  }

const Workload kWorkloads[] = {
    {"loop", "sum of 1..10^7",
     "var i: Integer; s: Int64;\nbegin\n  s := 0;\n  for i := 1 to 10000000 do s := s + i;\nend.",
     "int i; Int64 s;\n{\n  s = 0;\n  for (i = 1; i <= 10000000; i++) s = s + i;\n}",
     "dim s\ns = 0\nfor i = 1 to 10000000\n  s = s + i\nnext\n",
     "var s = 0;\nfor (var i = 1; i <= 10000000; i++) s = s + i;\n",
     "local s = 0 for i = 1, 10000000 do s = s + i end",
     [] {
       int64_t s = 0;
       for (int i = 1; i <= 10000000; ++i) benchmark::DoNotOptimize(s = s + i);
     }},
    {"fib", "fib(27)",
     "function Fib(n: Integer): Integer;\nbegin\n  if n < 2 then Result := n else Result := Fib(n - 1) + "
     "Fib(n - "
     "2);\nend;\nbegin\n  Fib(27);\nend.",
     "int Fib(int n) { if (n < 2) return n; return Fib(n - 1) + Fib(n - 2); }\n{ Fib(27); }",
     "function Fib(n)\n  if n < 2 then\n    return n\n  end if\n  return Fib(n - 1) + Fib(n - 2)\nend "
     "function\nFib(27)\n",
     "function Fib(n) { if (n < 2) return n; return Fib(n - 1) + Fib(n - 2); }\nFib(27);\n",
     "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end fib(27)",
     [] { benchmark::DoNotOptimize(FibNative(27)); }},
    ZQ_APPENDS(100000, "100k"),
    ZQ_APPENDS(200000, "200k"),
    ZQ_APPENDS(400000, "400k"),
};
#undef ZQ_APPENDS

const std::pair<const char*, const char*> kLanguages[] = {
    {"pascal", "PascalScript"}, {"cpp", "C++Script"}, {"basic", "BasicScript"}, {"jscript", "JScript"}};

const char* SourceOf(const Workload& w, int language) {
  const char* const sources[] = {w.Pascal, w.Cpp, w.Basic, w.JScript};
  return sources[language];
}

// Lua's time for the chunk, measured inside the child so that its start-up
// is not counted.
double LuaSeconds(const char* chunk) {
  const QString program = QStringLiteral("local c = os.clock() ") + QLatin1String(chunk) +
                          QStringLiteral(" io.write(string.format('%.6f', os.clock() - c))");
  double best = 1e30;
  for (int i = 0; i < 3; ++i) {
    QProcess lua;
    lua.start(QStringLiteral("lua5.4"), {QStringLiteral("-e"), program});
    if (!lua.waitForFinished(120000) || lua.exitCode() != 0) return -1;
    best = std::min(best, lua.readAllStandardOutput().toDouble());
  }
  return best;
}

// The program compiled, null (with the error printed) when it does not.
TzqScript* Compiled(const char* language, const char* source) {
  TzqScript* s = NewScript();
  s->SetSyntaxType(QLatin1String(language));
  s->Lines()->SetText(QString::fromUtf8(source));
  if (s->Compile()) return s;
  std::printf("  %s: %s at %s\n", language, qPrintable(s->ErrorMsg), qPrintable(s->ErrorPos));
  TObject::Free(s);
  return nullptr;
}

double ScriptSeconds(const char* language, const char* source) {
  TzqScript* s = Compiled(language, source);
  if (!s) return -1;
  double t = -1;
  try {
    t = Best([s] { s->Execute(); });
  } catch (const Exception& e) {
    std::printf("  %s: %s\n", language, qPrintable(e.Message()));
  }
  TObject::Free(s);
  return t;
}

// The program of the case "KEY_LANGUAGE" compiled; null for an unknown case.
TzqScript* CompiledCase(const std::string& name) {
  for (const Workload& w : kWorkloads)
    for (int l = 0; l < 4; ++l)
      if (name == std::string(w.Key) + '_' + kLanguages[l].first)
        return Compiled(kLanguages[l].second, SourceOf(w, l));
  return nullptr;
}

// Counts one run of the case; false for an unknown case.
bool Count(const std::string& name) {
  TzqScript* s = CompiledCase(name);
  if (!s) return false;
  kbo::bench::CountOnce(1, "run", [s] {
    s->Execute();
    return QByteArray();
  });
  TObject::Free(s);
  return true;
}

// Times Runs runs of the case in this process, one line each: the first
// "cold", the others "warm" (for medians over runs of several builds).
bool Time(const std::string& name, int runs) {
  TzqScript* s = CompiledCase(name);
  if (!s) return false;
  // The CPU time beside the wall time: Lua's own clock (os.clock) is CPU time.
  const auto cpuNow = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
  };
  for (int run = 0; run < runs; ++run) {
    const double cpu = cpuNow();
    const auto start = Clock::now();
    s->Execute();
    std::printf("%s %.6f %.6f\n", run ? "warm" : "cold",
                std::chrono::duration<double>(Clock::now() - start).count(), cpuNow() - cpu);
  }
  TObject::Free(s);
  return true;
}

void RunWorkloads() {
  for (const Workload& w : kWorkloads) {
    const double lua = LuaSeconds(w.Lua);
    const double native = Best(w.Native);
    std::printf("%s: Lua 5.4 %.4f s, C++ %.6f s\n", w.Name, lua, native);
    for (int l = 0; l < 4; ++l) {
      const char* language = kLanguages[l].second;
      const double t = ScriptSeconds(language, SourceOf(w, l));
      std::printf("  %-12s %.4f s  %.1fx Lua  %.0fx C++\n", language, t, lua > 0 ? t / lua : 0.0,
                  native > 0 ? t / native : 0.0);
    }
  }
}

void RunEvaluate() {
  TzqScript* s = NewScript();
  constexpr int kTimes = 2000;
  const double t = Best([s] {
    for (int i = 0; i < kTimes; ++i) benchmark::DoNotOptimize(s->Evaluate(QStringLiteral("1 + 2")));
  });
  std::printf("Evaluate(\"1 + 2\"): %.1f us\n", t / kTimes * 1e6);
  TObject::Free(s);
}

void RunCompile() {
  QString source = QStringLiteral("var i, Total: Integer; Name: String;\nbegin\n");
  for (int n = 0; n < 9997; ++n)
    source += n % 3 == 0 ? QStringLiteral("  Total := Total + (i * 3 - 1) div 2; Name := 'Item' + Name;\n")
              : n % 3 == 1
                  ? QStringLiteral("  if (Total > 100) and (Name <> '') then Print(Total) else Total := 0;\n")
                  : QStringLiteral("  for i := 0 to 10 do begin Print(i); Total := Total + 1 end;\n");
  source += QStringLiteral("end.");
  TzqScript* s = NewScript();
  s->Lines()->SetText(source);
  bool ok = true;
  const double t = Best([&] {
    s->Clear();
    TObject::Free(s);
    s = NewScript();
    s->Lines()->SetText(source);
    ok = s->Compile() && ok;
  });
  std::printf("compiling 10,000 lines (PascalScript): %.1f ms%s\n", t * 1e3, ok ? "" : " (failed)");
  TObject::Free(s);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string lua = kbo::bench::TakeOption(argc, argv, "lua");
  if (!lua.empty()) {
    for (const Workload& w : kWorkloads)
      if (lua == w.Key) return std::printf("%s", w.Lua) < 0;
    return 2;
  }
  kbo::InitScript();
  const std::string count = kbo::bench::TakeOption(argc, argv, "count");
  const std::string time = kbo::bench::TakeOption(argc, argv, "time");
  const int runs = std::max(std::atoi(kbo::bench::TakeOption(argc, argv, "runs").c_str()), 1);
  if (!count.empty() || !time.empty()) {
    const bool known = count.empty() ? Time(time, runs) : Count(count);
    kbo::DoneScript();
    if (!known) std::fprintf(stderr, "no case %s\n", (count.empty() ? time : count).c_str());
    return known ? 0 : 2;
  }
  RunWorkloads();
  RunEvaluate();
  RunCompile();
  kbo::DoneScript();
  return 0;
}
