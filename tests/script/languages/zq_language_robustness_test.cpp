// Damaged programs: every case's source cut short, with bytes changed and
// with lines swapped, and its stored intermediate program damaged the same
// way, compiles or fails with a message (and a position for a compile
// error); nothing crashes, and runs that loop on are stopped by the line hook.
#include <QRegularExpression>

#include "tests/script/languages/zq_language_cases.h"

namespace {

// Lines a damaged program may run before it is stopped.
constexpr int DamagedMaxLines = 20000;

// Characters put in place of others: the punctuation and words the grammars
// turn on, a digit, a quote, a line break and a byte that is no UTF-8.
constexpr char Replacements[] = "();{}[]\"'=<>.,:&@#_0 \n\xff";

QList<QByteArray> Mutations(const QByteArray& source, int cutEvery, int changeEvery) {
  QList<QByteArray> mutated;
  for (qsizetype n = cutEvery; n < source.size(); n += cutEvery) mutated << source.left(n);
  for (qsizetype i = 0, k = 0; i < source.size(); i += changeEvery, ++k) {
    QByteArray changed = source;
    changed[i] = Replacements[k % (sizeof(Replacements) - 1)];
    mutated << changed;
  }
  const QList<QByteArray> lines = source.split('\n');
  for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
    QList<QByteArray> swapped = lines;
    swapped.swapItemsAt(i, i + 1);
    mutated << swapped.join('\n');
  }
  return mutated;
}

// A compile error has a message and a "line:column" position or none; only
// a source whose translation matched nothing may compile to nothing without
// a message (Silent).
void ExpectClearOutcome(const ZqRunResult& r, const QByteArray& input, bool silentAllowed) {
  static const QRegularExpression position(QStringLiteral("^(\\d+:\\d+)?$"));
  if (r.Kind != ZqLanguageCase::CompileError) return;
  EXPECT_TRUE(position.match(r.ErrorPos).hasMatch()) << r.ErrorPos.toStdString() << " in\n"
                                                     << input.toStdString();
  if (!silentAllowed || !r.ErrorPos.isEmpty()) {
    EXPECT_FALSE(r.ErrorMsg.isEmpty()) << r.ErrorPos.toStdString() << " in\n" << input.toStdString();
  }
}

// Objects a program creates are its own to free, and a damaged program may
// lose the call that frees them: those programs are left out here so that
// the leak check of the sanitizer build sees only the engine's own leaks.
bool CreatesObjects(const ZqLanguageCase& c) { return c.Source.contains(QLatin1String("TStringList")); }

TEST_F(ZqLanguages, DamagedSourcesCompileOrFailWithAMessage) {
  for (const ZqLanguageCase& c : zqLanguageCases()) {
    if (CreatesObjects(c)) continue;
    for (const QByteArray& source : Mutations(c.Source.toUtf8(), 7, 5)) {
      ExpectClearOutcome(Run(c.Language, QString::fromUtf8(source), DamagedMaxLines), source, true);
    }
  }
}

TEST_F(ZqLanguages, DamagedStoredProgramsLoadOrFailWithAMessage) {
  for (const ZqLanguageCase& c : zqLanguageCases()) {
    if (c.Kind == ZqLanguageCase::CompileError || CreatesObjects(c)) continue;
    const QByteArray program = Stored(c.Language, c.Source);
    ASSERT_FALSE(program.isEmpty()) << c.Name.toStdString();
    for (const QByteArray& stored : Mutations(program, 53, 29)) {
      // A stored program that does not build always says why.
      ExpectClearOutcome(RunStored(stored, DamagedMaxLines), stored, false);
    }
  }
}

// One line of 40,000 terms: a chain that the expression walks in a loop, in
// every language.
TEST_F(ZqLanguages, LongFlatExpressionsCompileAndRun) {
  constexpr int Terms = 40000;
  const QString sum = QStringLiteral("0") + QStringLiteral(" + 1").repeated(Terms - 1);
  const struct {
    const char* language;
    const char* source;
  } cases[] = {
      {"PascalScript", "var x: Integer; begin x := %1; Print(x) end."},
      {"C++Script", "{ int x; x = %1; Print(x); }"},
      {"BasicScript", "Dim x\nx = %1\nPrint(x)\n"},
      {"JScript", "var x = %1; Print(x);"},
  };
  for (const auto& c : cases) {
    const ZqRunResult r = Run(QLatin1String(c.language), QLatin1String(c.source).arg(sum));
    EXPECT_EQ(r.ErrorMsg.toStdString(), "") << c.language;
    EXPECT_EQ(r.Printed, QStringList{QString::number(Terms - 1)}) << c.language;
  }
}

// A stored program may hold in one flat expression what no source gives:
// 100,000 prefix operators in a row, or brackets nested as deep. The first
// is a chain like any other; the second is refused with a compile error.
TEST_F(ZqLanguages, DeepStoredExpressionsRunOrFailWithAMessage) {
  constexpr int Levels = 100000;
  static const QRegularExpression seven(QStringLiteral("<number text=\"7\"[^>]*/>"));
  const QString constant = QString::fromUtf8(
      Stored(QStringLiteral("PascalScript"), QStringLiteral("var x: Integer; begin x := 7; Print(x) end.")));
  ASSERT_TRUE(seven.match(constant).hasMatch());
  const auto with = [&](const QByteArray& items) {
    return QString(constant).replace(seven, QString::fromUtf8(items)).toUtf8();
  };
  const QByteArray number = "<number text=\"7\"/>";

  const ZqRunResult negated =
      RunStored(with(QByteArray("<op text=\"unminus\"/>").repeated(Levels) + number), 0);
  EXPECT_EQ(negated.Printed, QStringList{QStringLiteral("7")}) << negated.ErrorMsg.toStdString();

  const QByteArray open = number + "<op text=\"+\"/><op text=\"(\"/>";
  const ZqRunResult nested =
      RunStored(with(open.repeated(Levels) + number + QByteArray("<op text=\")\"/>").repeated(Levels)), 0);
  EXPECT_EQ(nested.Kind, ZqLanguageCase::CompileError);
  EXPECT_EQ(nested.ErrorMsg, QStringLiteral("Nesting too deep"));
}

}  // namespace
