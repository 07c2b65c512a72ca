// Stopping a run from the line hook, as a single-threaded host does: every
// loop iteration and every call passes the hook, one request ends the whole
// run, and finally blocks still clean up. The hook asks for a stop at
// StopAt lines and again every StopAt lines after, so a run that goes on
// after the first request shows in its count of lines.
#include "tests/script/languages/zq_language_cases.h"

namespace {

constexpr int StopAt = 500;

struct StopCase {
  const char* Language;
  const char* Source;
  QStringList Printed;
};

void ExpectStopped(const ZqRunResult& r, const StopCase& c, int lines) {
  EXPECT_EQ(r.Kind, ZqLanguageCase::RunError) << r.ErrorMsg.toStdString();
  EXPECT_TRUE(r.ErrorMsg.isEmpty()) << r.ErrorMsg.toStdString();
  EXPECT_EQ(r.Lines, lines);
  EXPECT_EQ(r.Printed, c.Printed);
}

// Loops whose body runs no statement end at the first request.
TEST_F(ZqLanguages, LoopsWithAnEmptyBodyStop) {
  const StopCase cases[] = {
      {"PascalScript", "begin while True do ; Print(1); end.", {}},
      {"PascalScript", "begin repeat until False; Print(1); end.", {}},
      {"PascalScript", "var i: Integer; begin for i := 1 to 2000000000 do ; Print(i); end.", {}},
      {"PascalScript", "procedure P; begin end; begin while True do P; end.", {}},
      {"C++Script", "{ while (true) ; Print(1); }", {}},
      {"C++Script", "{ int i; for (i = 0; true; i++) {} Print(1); }", {}},
      {"C++Script", "{ do {} while (true); Print(1); }", {}},
      {"BasicScript", "While True\nWend\nPrint(1)\n", {}},
      {"BasicScript", "Do\nLoop Until False\nPrint(1)\n", {}},
      {"BasicScript", "Dim i\nFor i = 1 To 2 Step 0\nNext\nPrint(1)\n", {}},
      {"JScript", "while (true) {} Print(1);", {}},
      {"JScript", "for (var i = 0; true; i++) {} Print(1);", {}},
      {"JScript", "do {} while (true); Print(1);", {}},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(std::string(c.Language) + ": " + c.Source);
    ExpectStopped(Run(QLatin1String(c.Language), QString::fromUtf8(c.Source), StopAt), c, StopAt);
  }
}

// A recursive routine stopped in its innermost frame: the outer frames do
// not go on with their loops.
TEST_F(ZqLanguages, OneRequestStopsEveryFrameOfARecursion) {
  const StopCase cases[] = {
      {"PascalScript",
       "var n: Integer;\n"
       "procedure R(d: Integer);\n"
       "var i: Integer;\n"
       "begin\n"
       "  if d < 30 then R(d + 1);\n"
       "  for i := 1 to 100 do n := n + 1;\n"
       "end;\n"
       "begin n := 0; R(0); Print(n); end.",
       {}},
      {"C++Script",
       "int n = 0; void R(int d) { int i; if (d < 30) R(d + 1); for (i = 1; i <= 100; i++) n++; } "
       "{ R(0); Print(n); }",
       {}},
      {"BasicScript",
       "Dim n\nSub R(d)\nDim i\nIf d < 30 Then\nR(d + 1)\nEnd If\nFor i = 1 To 100\nn = n + 1\nNext\n"
       "End Sub\nn = 0\nR(0)\nPrint(n)\n",
       {}},
      {"JScript",
       "var n = 0; function R(d) { if (d < 30) R(d + 1); for (var i = 1; i <= 100; i++) n++; } R(0); "
       "Print(n);",
       {}},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.Language);
    ExpectStopped(Run(QLatin1String(c.Language), QString::fromUtf8(c.Source), StopAt), c, StopAt);
  }
}

// Each frame's finally block runs its statements after the stop, its loop
// excepted; nothing after the try statements runs.
TEST_F(ZqLanguages, FinallyBlocksCleanUpAfterAStop) {
  const QStringList cleaned = {"3", "2", "1", "0"};
  const StopCase cases[] = {
      {"PascalScript",
       "procedure R(d: Integer);\n"
       "var i: Integer;\n"
       "begin\n"
       "  try\n"
       "    if d < 3 then R(d + 1) else while True do ;\n"
       "  finally\n"
       "    Print(d);\n"
       "    for i := 1 to 3 do Print('loop');\n"
       "  end;\n"
       "  Print('after');\n"
       "end;\n"
       "begin R(0); Print('end'); end.",
       cleaned},
      {"C++Script",
       "void R(int d) { int i; try { if (d < 3) R(d + 1); else while (true) ; } "
       "finally { Print(d); for (i = 1; i <= 3; i++) Print(\"loop\"); } Print(\"after\"); } "
       "{ R(0); Print(\"end\"); }",
       cleaned},
      {"BasicScript",
       "Sub R(d)\nDim i\nTry\nIf d < 3 Then\nR(d + 1)\nElse\nWhile True\nWend\nEnd If\nFinally\nPrint(d)\n"
       "For i = 1 To 3\nPrint(\"loop\")\nNext\nEnd Try\nPrint(\"after\")\nEnd Sub\nR(0)\nPrint(\"end\")\n",
       cleaned},
      {"JScript",
       "function R(d) { try { if (d < 3) R(d + 1); else while (true) {} } "
       "finally { Print(d); for (var i = 1; i <= 3; i++) Print(\"loop\"); } Print(\"after\"); } "
       "R(0); Print(\"end\");",
       cleaned},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.Language);
    const ZqRunResult r = Run(QLatin1String(c.Language), QString::fromUtf8(c.Source), StopAt);
    EXPECT_EQ(r.Kind, ZqLanguageCase::RunError) << r.ErrorMsg.toStdString();
    EXPECT_EQ(r.Printed, c.Printed);
    EXPECT_LT(r.Lines, 2 * StopAt);
  }
}

// A cleanup that would not end is ended by the next request.
TEST_F(ZqLanguages, AFurtherRequestEndsTheCleanup) {
  const StopCase c = {"PascalScript",
                      "procedure Spin(d: Integer);\n"
                      "begin\n"
                      "  if d > 0 then begin Spin(d - 1); Spin(d - 1); end;\n"
                      "end;\n"
                      "begin\n"
                      "  try while True do ; finally Spin(40); Print('never'); end;\n"
                      "end.",
                      {}};
  ExpectStopped(Run(QLatin1String(c.Language), QString::fromUtf8(c.Source), StopAt), c, 2 * StopAt);
}

}  // namespace
