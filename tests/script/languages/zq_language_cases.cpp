/*
 * Builds the list of language cases from case files and shared programs, and runs one source at a
 * time. zqLanguageCases reads the case files into one vector, then appends the programs. Each run
 * makes a new script below the fixture's Library, so SetUp has to come first. Run compiles text
 * and RunStored loads a stored program; both pass the success flag to RunCompiled, which gathers
 * the error, the printed lines and the line count.
 */
#include "tests/script/languages/zq_language_cases.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "platform/io/kboStreams.h"

namespace {

QString DataFolder() { return QStringLiteral(KBO_TEST_DATA "/script"); }

QString ReadText(const QString& path) {
  QFile file(path);
  // EXPECT does not end the function, so a file that fails to open is reported and then read as
  // empty text.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return QString::fromUtf8(file.readAll());
}

// "--- output", "--- fails" or "--- error LINE:COLUMN message".
void ReadOutcome(const QString& line, ZqLanguageCase& c) {
  static const QRegularExpression error(QStringLiteral("^--- error (\\d+:\\d+) (.+)$"));
  if (line == QLatin1String("--- output")) return;
  if (line == QLatin1String("--- fails")) {
    c.Kind = ZqLanguageCase::RunError;
    return;
  }
  const QRegularExpressionMatch m = error.match(line);
  // A line of no known form fails the test but still makes the case a CompileError, with empty
  // position and message.
  EXPECT_TRUE(m.hasMatch()) << c.Name.toStdString() << ": " << line.toStdString();
  c.Kind = ZqLanguageCase::CompileError;
  c.ErrorPos = m.captured(1);
  c.ErrorMsg = m.captured(2);
}

// A case file: text before the first "===" is a comment; each case is its
// header, its source lines (each ending with a line break), the outcome line
// and the printed lines, blank lines at the end left out.
void ReadCaseFile(const QString& language, std::vector<ZqLanguageCase>& cases) {
  const QStringList lines =
      ReadText(DataFolder() + QLatin1Char('/') + language + QLatin1String(".cases")).split(QLatin1Char('\n'));
  enum { None, Source, Printed } part = None;
  for (const QString& line : lines) {
    // Tested before the part, so a header starts a new case even among printed lines; a "--- "
    // line there is just printed text.
    if (line.startsWith(QLatin1String("=== "))) {
      ZqLanguageCase c;
      c.Language = language;
      // "=== loops | note" gives the name "loops".
      c.Name = line.mid(4).section(QLatin1Char('|'), 0, 0).trimmed();
      cases.push_back(c);
      part = Source;
    } else if (part == Source && line.startsWith(QLatin1String("--- "))) {
      ReadOutcome(line, cases.back());
      part = Printed;
    } else if (part == Source) {
      cases.back().Source += line + QLatin1Char('\n');
    } else if (part == Printed) {
      cases.back().Printed << line;
    }
  }
  // Splitting text that ends in a line break leaves an empty last line, which would otherwise
  // count as printed. Blank lines in the middle stay.
  for (ZqLanguageCase& c : cases)
    while (!c.Printed.isEmpty() && c.Printed.last().isEmpty()) c.Printed.removeLast();
}

}  // namespace

std::vector<ZqLanguageCase> zqLanguageCases() {
  const std::pair<const char*, const char*> languages[] = {
      {"PascalScript", "pas"}, {"C++Script", "cpps"}, {"BasicScript", "bas"}, {"JScript", "js"}};
  std::vector<ZqLanguageCase> cases;
  for (const auto& [language, suffix] : languages) ReadCaseFile(QLatin1String(language), cases);
  const QDir programs(DataFolder() + QLatin1String("/programs"));
  for (const QString& out : programs.entryList({QStringLiteral("*.out")}, QDir::Files, QDir::Name)) {
    const QString name = out.chopped(4);
    // Drops blank lines everywhere, so an .out file cannot ask for one.
    const QStringList printed = ReadText(programs.filePath(out)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const auto& [language, suffix] : languages) {
      ZqLanguageCase c;
      c.Language = QLatin1String(language);
      c.Name = QLatin1String("program ") + name;
      c.Source = ReadText(programs.filePath(name + QLatin1Char('.') + QLatin1String(suffix)));
      c.Printed = printed;
      cases.push_back(c);
    }
  }
  return cases;
}

void ZqLanguages::SetUp() {
  zqRegisterRTTIModule(zmrSystem, zqMakeModule<TBuildTestModule>);
  Library.reset(kbo::Create<TzqScript>(nullptr));
  Library->AddRTTI();
}

void ZqLanguages::TearDown() {
  Library.reset();
  zqUnregisterRTTIModule(zqMakeModule<TBuildTestModule>);
}

ZqRunResult ZqLanguages::Run(const QString& language, const QString& source, int maxLines) {
  Owned<TzqScript> program(kbo::Create<TzqScript>(nullptr));
  program->SetParent(Library.get());
  program->SetSyntaxType(language);
  program->Lines()->SetText(source);
  return RunCompiled(program.get(), program->Compile(), maxLines);
}

ZqRunResult ZqLanguages::RunStored(const QByteArray& stored, int maxLines) {
  Owned<TzqScript> program(kbo::Create<TzqScript>(nullptr));
  program->SetParent(Library.get());
  TMemoryStream stream(stored);
  return RunCompiled(program.get(), program->LoadIntermediateProgram(stream), maxLines);
}

QByteArray ZqLanguages::Stored(const QString& language, const QString& source) {
  Owned<TzqScript> program(kbo::Create<TzqScript>(nullptr));
  program->SetParent(Library.get());
  program->SetSyntaxType(language);
  program->Lines()->SetText(source);
  TMemoryStream stream;
  return program->SaveIntermediateProgram(stream) ? stream.Data() : QByteArray();
}

ZqRunResult ZqLanguages::RunCompiled(TzqScript* program, bool compiled, int maxLines) {
  ZqRunResult result;
  // Printed() outlives a run; without this, lines of the run before would show up in this result.
  Printed().clear();
  if (!compiled) {
    result.Kind = ZqLanguageCase::CompileError;
    result.ErrorPos = program->ErrorPos;
    result.ErrorMsg = program->ErrorMsg;
    return result;
  }
  // The hook refers to locals of this method, so the program must not run again once it returns.
  program->SetOnRunLine([&](TzqScript*, const QString&, const QString&) {
    ++result.Lines;
    if (maxLines > 0 && result.Lines % maxLines == 0) program->Terminate();
  });
  try {
    program->Execute();
  } catch (const Exception& e) {
    result.Kind = ZqLanguageCase::RunError;
    result.ErrorMsg = e.Message();
  }
  // A stop may end Execute without an exception, so the count decides: with a limit of 500, 499
  // lines leave Kind alone and 500 make it a RunError.
  if (result.Lines >= maxLines && maxLines > 0) result.Kind = ZqLanguageCase::RunError;
  result.Printed = Printed();
  return result;
}
