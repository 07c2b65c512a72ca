// Translating a generated script of 10,000 lines per language into the
// intermediate program: the counter "lines/s" is the translation speed.
// Each run selects its grammar as a compile does, so the shared parsed
// grammar is part of what is measured.
#include <benchmark/benchmark.h>

#include <QByteArray>

#include "script/core/zq_iinterpreter.h"
#include "script/kboScriptInit.h"
#include "script/translator/zq_iilparser.h"

namespace {

// Generates one script text per language and times its translation, without running the result.
// Source repeats a small block of statements until the line target is reached, and BM_Translate
// feeds that text to a new parser on every pass while one script object serves them all. The text
// is built before the timed loop, so its cost is not measured.
constexpr int kLines = 10000;

// Lines of each language: declarations, assignments with expressions,
// calls, conditions and loops, as report scripts hold them.
QByteArray Source(const char* language) {
  QByteArray s;
  const QByteArray lang(language);
  int lines = 0;
  // Counts one line per call, so the text passed in must hold no line break of its own.
  auto line = [&](const QByteArray& text) {
    s += text + '\n';
    ++lines;
  };
  if (lang == "PascalScript") {
    line("var i, Total: Integer; Name: String;");
    line("begin");
    // Leaves room for the closing line. Blocks are added whole: two opening lines and 3,333 blocks
    // of three give 10,001, and the end makes 10,002.
    for (int n = 0; lines < kLines - 1; ++n) {
      line("  Total := Total + (i * 3 - 1) div 2; Name := 'Item' + IntToStr(" + QByteArray::number(n) + ");");
      line("  if (Total > 100) and (Name <> '') then Memo1.Text := <Customer.\"Name\"> else Total := 0;");
      line("  for i := 0 to 10 do begin Print(i, Name); Total := Total + Length(Name) end;");
    }
    line("end.");
  } else if (lang == "C++Script") {
    line("int i, Total; string Name;");
    line("{");
    for (int n = 0; lines < kLines - 1; ++n) {
      line("  Total = Total + (i * 3 - 1) / 2; Name = \"Item\" + IntToStr(" + QByteArray::number(n) + ");");
      line("  if ((Total > 100) && (Name != \"\")) Memo1.Text = <Customer.\"Name\">; else Total = 0;");
      line("  for (i = 0; i <= 10; i++) { Print(i, Name); Total += Length(Name); }");
    }
    line("}");
  } else if (lang == "BasicScript") {
    // No opening or closing lines here, so 2,000 blocks of five lines give exactly 10,000.
    for (int n = 0; lines < kLines;) {
      // The doubled backslash puts a single one in the script, Basic's integer division, matching
      // div in the Pascal text.
      line("Total = Total + (i * 3 - 1) \\ 2 : Name = \"Item\" & IntToStr(" + QByteArray::number(n++) + ")");
      line("If (Total > 100) And (Name <> \"\") Then Memo1.Text = <Customer.\"Name\">");
      line("For i = 0 To 10");
      line("  Print(i, Name) : Total = Total + Len(Name)");
      line("Next");
    }
  } else {
    // Any name not matched above gets the JScript text.
    for (int n = 0; lines < kLines;) {
      line("Total = Total + (i * 3 - 1) / 2; Name = \"Item\" + IntToStr(" + QByteArray::number(n++) + ");");
      line("if ((Total > 100) && (Name != \"\")) Memo1.Text = <Customer.\"Name\">; else Total = 0;");
      line("for (i = 0; i <= 10; i++) { Print(i, Name); Total += Length(Name); }");
    }
  }
  return s;
}

void BM_Translate(benchmark::State& state, const char* language) {
  const QByteArray source = Source(language);
  TzqScript* script = kbo::Create<TzqScript>(nullptr);
  for (auto _ : state) {
    TzqILParser parser(script);
    parser.LoadGrammar(QLatin1String(language));
    if (!parser.TranslateSource(source)) {
      // The error is read from the script before it is freed below, and the loop must be left by
      // hand after SkipWithError.
      state.SkipWithError((script->ErrorMsg + " at " + script->ErrorPos).toUtf8().constData());
      break;
    }
  }
  TObject::Free(script);
  // The value is per pass and the library scales it by the passes and the time: 10 ms a pass shows
  // as 1,000,000 lines/s.
  state.counters["lines/s"] =
      benchmark::Counter(double(kLines), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK_CAPTURE(BM_Translate, PascalScript, "PascalScript")->Unit(benchmark::kMillisecond);
// The second argument only labels the result; the string selects both the text and the grammar.
BENCHMARK_CAPTURE(BM_Translate, CppScript, "C++Script")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Translate, BasicScript, "BasicScript")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Translate, JScript, "JScript")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  kbo::InitScript();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  kbo::DoneScript();
  return 0;
}
