// Scripts that grow texts, streams, lists and trees without end: each growth
// meets its cap as a script error that try ... except catches, an allocation
// that fails is the script error "Out of memory", and deep trees are saved
// and freed. The runs are bounded by the line hook, and what the process
// took at its peak is checked at the end.
#include <sys/resource.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>

#include "script/core/zq_ilimits.h"
#include "tests/script/languages/zq_language_cases.h"

namespace {

constexpr int GrowthMaxLines = 20000;

// A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM"); -1 when
// it cannot be read.
int64_t StatusKilobytes(const char* field) {
  int64_t kilobytes = -1;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    const size_t length = std::strlen(field);
    while (kilobytes < 0 && std::fgets(line, sizeof line, f))
      if (std::strncmp(line, field, length) == 0 && line[length] == ':')
        std::sscanf(line + length + 1, "%" SCNd64, &kilobytes);
    std::fclose(f);
  }
  return kilobytes;
}

// What the process takes from here on, at its peak, in megabytes: what
// tests before in the same process took, and what the allocator still holds
// of it, does not count. Linux's high-water mark starts afresh from what is
// resident now; where it cannot, the peak since the start counts.
class PeakGrowth {
 public:
  PeakGrowth() {
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
      if (std::fputs("5", f) >= 0) FBase = StatusKilobytes("VmRSS");
      std::fclose(f);
    }
    FBase = std::max<int64_t>(FBase, 0);
  }
  int64_t Megabytes() const {
    int64_t peak = StatusKilobytes("VmHWM");
    if (peak < 0) {
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      peak = usage.ru_maxrss;
    }
    return (peak - FBase) / 1024;
  }

 private:
  int64_t FBase = 0;
};

// A run prints the class and message of the error it catches.
struct GrowthCase {
  const char* Language;
  const char* Source;
};

// Small caps, so that each case meets its cap within a few megabytes.
class ZqGrowth : public ZqLanguages {
 protected:
  void SetUp() override {
    ZqLanguages::SetUp();
    FSaved = zqScriptLimits();
    zqScriptLimits() = {.ArrayElements = 1 << 12, .TextBytes = 1 << 16, .StreamBytes = 1 << 18};
  }
  void TearDown() override {
    zqScriptLimits() = FSaved;
    ZqLanguages::TearDown();
  }

 private:
  TzqScriptLimits FSaved;
};

TEST_F(ZqGrowth, GrowthMeetsItsCap) {
  const PeakGrowth peak;
  // The objects are freed however the growth ends.
  const QString pascal = QStringLiteral(
      "var s, f: String; ms, ms2: TMemoryStream; sl: TStringList;\n"
      "begin\n"
      "  ms := TMemoryStream.Create; ms2 := TMemoryStream.Create; sl := TStringList.Create;\n"
      "  try\n"
      "    %1\n"
      "    try\n"
      "      %2\n"
      "    except Print(ExceptionClassName); Print(ExceptionMessage); end;\n"
      "  finally\n"
      "    ms.Free; ms2.Free; sl.Free;\n"
      "  end;\n"
      "end.");
  const struct {
    const char* Setup;
    const char* Grow;
    const char* ErrorClass;
    const char* MessageStart;
  } pascalCases[] = {
      {"s := 'x';", "while True do s := s + s;", "EOutOfMemory", "A text of 131072 bytes"},
      {"s := 'x';", "while True do Insert(s, s, 1);", "EOutOfMemory", "A text of 131072 bytes"},
      {"", "ms.Position := 6000000000; ms.Write('a', 1);", "EOutOfMemory",
       "A memory stream of 6000000001 bytes"},
      {"", "ms.Position := 9223372036854775807; ms.Write('a', 1);", "EOutOfMemory",
       "A memory stream of 9223372036854775807 bytes"},
      {"ms.Position := 10;", "ms.Seek(9223372036854775807, 1);", "EStreamError",
       "Stream position out of range"},
      {"ms.Write('abcd', 4);", "while True do ms.SaveToStream(ms);", "EOutOfMemory",
       "A memory stream of 524288 bytes"},
      {"ms.Write('abcd', 4);", "while True do begin ms2.CopyFrom(ms, 0); ms.CopyFrom(ms2, 0); end;",
       "EOutOfMemory", "A memory stream of"},
      {"sl.Add('x');", "while True do sl.Add(sl.Text);", "EOutOfMemory", "A text of"},
      // Each Format result stops at the text cap, not at the library's far larger one.
      {"f := '%0:1000d';", "while True do begin f := f + f; s := Format(f, [1]); end;", "EConvertError",
       "Format: the result is too long"},
      {"s := Chr(10);", "while True do begin s := s + s; sl.Text := s; end;", "EOutOfMemory",
       "A list of 4097 entries"},
      {"s := ',';", "while True do begin s := s + s; sl.CommaText := s; end;", "EOutOfMemory",
       "A list of 4097 entries"},
  };
  for (const auto& c : pascalCases) {
    SCOPED_TRACE(c.Grow);
    const ZqRunResult r = Run(QStringLiteral("PascalScript"),
                              pascal.arg(QLatin1String(c.Setup), QLatin1String(c.Grow)), GrowthMaxLines);
    EXPECT_EQ(r.Kind, ZqLanguageCase::Output) << r.ErrorMsg.toStdString();
    ASSERT_EQ(r.Printed.size(), 2) << r.Printed.join(u'/').toStdString();
    EXPECT_EQ(r.Printed[0], QLatin1String(c.ErrorClass));
    EXPECT_TRUE(r.Printed[1].startsWith(QLatin1String(c.MessageStart))) << r.Printed[1].toStdString();
  }

  // Texts doubled by each language's own operator.
  const GrowthCase doubled[] = {
      {"C++Script",
       "{ String s = \"x\"; try { while (true) s += s; } except { Print(ExceptionClassName); "
       "Print(ExceptionMessage); } }"},
      {"BasicScript",
       "Dim s\ns = \"x\"\nTry\nWhile True\ns = s & s\nWend\nCatch\nPrint(ExceptionClassName)\n"
       "Print(ExceptionMessage)\nEnd Try\n"},
      {"JScript",
       "var s = \"x\"; try { while (true) s = s + s; } except { Print(ExceptionClassName); "
       "Print(ExceptionMessage); }"},
  };
  for (const GrowthCase& c : doubled) {
    SCOPED_TRACE(c.Language);
    const ZqRunResult r = Run(QLatin1String(c.Language), QString::fromUtf8(c.Source), GrowthMaxLines);
    EXPECT_EQ(r.Kind, ZqLanguageCase::Output) << r.ErrorMsg.toStdString();
    EXPECT_EQ(r.Printed, QStringList({"EOutOfMemory",
                                      "A text of 131072 bytes is more than the 65536 a script may have"}));
  }
  EXPECT_LT(peak.Megabytes(), 512);
}

// An allocation that fails inside a script is a script error: try ...
// except catches it, and uncaught it reaches the host as one.
TEST_F(ZqLanguages, AFailedAllocationIsAScriptError) {
  Library->AddMethod(QStringLiteral("procedure Exhaust"),
                     [](TObject*, const kbo::ClassInfo*, const QString&, TzqMethodHelper*) -> Variant {
                       throw std::bad_alloc();
                     });
  const GrowthCase cases[] = {
      {"PascalScript",
       "begin try Exhaust; except Print(ExceptionClassName); Print(ExceptionMessage); end; end."},
      {"PascalScript",
       "procedure P; begin Exhaust; end;\n"
       "begin try P; except Print(ExceptionClassName); Print(ExceptionMessage); end; end."},
      {"C++Script", "{ try { Exhaust(); } except { Print(ExceptionClassName); Print(ExceptionMessage); } }"},
      {"BasicScript", "Try\nExhaust\nCatch\nPrint(ExceptionClassName)\nPrint(ExceptionMessage)\nEnd Try\n"},
      {"JScript", "try { Exhaust(); } except { Print(ExceptionClassName); Print(ExceptionMessage); }"},
  };
  for (const GrowthCase& c : cases) {
    SCOPED_TRACE(std::string(c.Language) + ": " + c.Source);
    const ZqRunResult r = Run(QLatin1String(c.Language), QString::fromUtf8(c.Source));
    EXPECT_EQ(r.Kind, ZqLanguageCase::Output) << r.ErrorMsg.toStdString();
    EXPECT_EQ(r.Printed, QStringList({"EOutOfMemory", "Out of memory"}));
  }
  const ZqRunResult uncaught = Run(QStringLiteral("PascalScript"), QStringLiteral("begin Exhaust; end."));
  EXPECT_EQ(uncaught.Kind, ZqLanguageCase::RunError);
  EXPECT_EQ(uncaught.ErrorMsg, QStringLiteral("Out of memory"));
}

// Trees far deeper than the stack could recurse: built a hundred levels a
// statement, saved, read back as far as the reader goes, and freed.
TEST_F(ZqLanguages, DeepXMLTreesAreSavedAndFreed) {
  const PeakGrowth peak;
  const QString chain = QStringLiteral(".FindItem('a')").repeated(100);
  const ZqRunResult r =
      Run(QStringLiteral("PascalScript"),
          QStringLiteral("var d, e: TzqXMLDocument; it: TzqXMLItem; i: Integer; ms: TMemoryStream;\n"
                         "begin\n"
                         "  d := TzqXMLDocument.Create;\n"
                         "  it := d.Root;\n"
                         "  d.Root.Name := 'a';\n"
                         "  for i := 1 to 2000 do it := it%1;\n"
                         "  ms := TMemoryStream.Create;\n"
                         "  d.SaveToStream(ms);\n"
                         "  Print(ms.Size);\n"
                         "  e := TzqXMLDocument.Create;\n"
                         "  ms.Position := 0;\n"
                         "  try e.LoadFromStream(ms); except Print(ExceptionMessage); end;\n"
                         "  e.Free;\n"
                         "  ms.Free;\n"
                         "  d.Free;\n"
                         "  Print('freed');\n"
                         "end.")
              .arg(chain),
          GrowthMaxLines);
  EXPECT_EQ(r.Kind, ZqLanguageCase::Output) << r.ErrorMsg.toStdString();
  // "<?xml version="1.0"?>", then "<a>" and "</a>" for the root and each
  // of the 200,000 levels but the last, which is "<a/>".
  EXPECT_EQ(r.Printed, QStringList({QString::number(21 + 200000 * 7 + 4), "Invalid file format", "freed"}));
  EXPECT_LT(peak.Megabytes(), 1024);
}

// An owner frees what it owns by recursion: a chain of owners stops at a
// depth the stack can take, and the chain freed leaves nothing behind.
TEST_F(ZqLanguages, ChainsOfOwnersStopAtTheirCap) {
  const QString nested = QStringLiteral("TComponent.Create(").repeated(100) + u'c' + QString(100, u')');
  const ZqRunResult r = Run(QStringLiteral("PascalScript"),
                            QStringLiteral("var c, r: TComponent; i: Integer;\n"
                                           "begin\n"
                                           "  r := TComponent.Create(nil);\n"
                                           "  c := r;\n"
                                           "  try\n"
                                           "    for i := 1 to 2000 do c := %1;\n"
                                           "  except Print(ExceptionMessage); end;\n"
                                           "  r.Free;\n"
                                           "  Print('freed');\n"
                                           "end.")
                                .arg(nested),
                            GrowthMaxLines);
  EXPECT_EQ(r.Kind, ZqLanguageCase::Output) << r.ErrorMsg.toStdString();
  EXPECT_EQ(r.Printed, QStringList({"Components owned more than 4096 deep", "freed"}));
}

}  // namespace
