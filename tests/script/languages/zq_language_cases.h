// The language cases of tests/data/script: a reader of the case files and of
// the shared programs, and a runner that compiles and runs one source with
// the system and classes libraries and the build tests' Print.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "tests/script/builder/zq_build_fixture.h"

struct ZqLanguageCase {
  QString Language;
  QString Name;
  QString Source;
  enum TKind { Output, CompileError, RunError } Kind = Output;
  QStringList Printed;  // Output
  QString ErrorPos;     // CompileError: "line:column"
  QString ErrorMsg;
};

// Every case of the case files, then the shared programs in each language
// (named "program NAME") with their common output.
std::vector<ZqLanguageCase> zqLanguageCases();

// What a run came to: the compile error, the run error or what was printed.
struct ZqRunResult {
  ZqLanguageCase::TKind Kind = ZqLanguageCase::Output;
  QStringList Printed;
  QString ErrorPos;
  QString ErrorMsg;
  int Lines = 0;  // what the line hook saw
};

// A script below a library script of its own, which holds the modules.
class ZqLanguages : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Compiles and runs Source. Damaged programs are given MaxLines: the line
  // hook asks for a stop once a run has reached that many lines (a run
  // error), and again each time it runs that many more.
  ZqRunResult Run(const QString& language, const QString& source, int maxLines = 0);
  // Builds a stored intermediate program and runs it the same way.
  ZqRunResult RunStored(const QByteArray& stored, int maxLines);
  // The intermediate program Source compiles to; empty when it fails.
  QByteArray Stored(const QString& language, const QString& source);

  Owned<TzqScript> Library;

 private:
  ZqRunResult RunCompiled(TzqScript* program, bool compiled, int maxLines);
};
