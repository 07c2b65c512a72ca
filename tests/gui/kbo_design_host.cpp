// A program that opens the designer through the library's entry, as an
// application would: user data sets read from the CSV files of a folder
// (first row the field names), offered through the report's enabled data
// sets, and a template given as the argument, or a new report. With
// KBO_QUIT_AFTER_START set it prints the designer's title and leaves;
// KBO_LANGUAGE_DIR names the folder of its language files.
// A test program, not installed.
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTextStream>
#include <QTimer>
#include <cstdio>

#include "editors/kboEditorsInit.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"

namespace {

// One CSV file as a user data set; values plain, separated by commas.
struct CsvTable {
  QStringList Fields;
  QList<QStringList> Rows;
};

CsvTable ReadCsv(const QString& fileName) {
  CsvTable table;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return table;
  QTextStream in(&file);
  table.Fields = in.readLine().split(u',');
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (!line.isEmpty()) table.Rows << line.split(u',');
  }
  return table;
}

TkboUserDataSet* MakeDataSet(const QString& name, std::shared_ptr<CsvTable> table) {
  auto* dataSet = kbo::Create<TkboUserDataSet>(nullptr);
  dataSet->SetName(name);
  dataSet->SetUserName(name);
  for (const QString& field : table->Fields) dataSet->Fields()->Add(field);
  dataSet->SetRangeEnd(reCount);
  dataSet->SetRangeEndCount(int(table->Rows.size()));
  dataSet->OnGetValue = [dataSet, table](const QString& field, Variant& value) {
    const int column = int(table->Fields.indexOf(field));
    const QStringList row = table->Rows.value(dataSet->RecNo());
    if (column < 0 || column >= row.size()) return;
    // Whole numbers come as integers, so that totals add up; the rest is text.
    bool whole = false;
    const qlonglong number = row[column].toLongLong(&whole);
    value = whole ? Variant(static_cast<long long>(number)) : Variant(row[column]);
  };
  return dataSet;
}

// The data sets belong to the program, not to the report's file.
QList<TkboUserDataSet*> OfferDataSets(TkboReport* report, const QString& folder) {
  QList<TkboUserDataSet*> dataSets;
  for (const QFileInfo& info : QDir(folder).entryInfoList({"*.csv"}, QDir::Files, QDir::Name)) {
    auto table = std::make_shared<CsvTable>(ReadCsv(info.filePath()));
    if (table->Fields.isEmpty()) continue;
    dataSets << MakeDataSet(info.completeBaseName(), table);
    report->EnabledDataSets()->Add(dataSets.last());
  }
  return dataSets;
}

int Run(TkboApplication& app) {
  TkboReport* report = kbo::Create<TkboReport>(nullptr);
  const QList<TkboUserDataSet*> dataSets = OfferDataSets(report, QStringLiteral(KBO_DESIGN_DATA));
  const auto free = qScopeGuard([report, dataSets] {
    TObject::Free(report);
    for (TkboUserDataSet* dataSet : dataSets) TObject::Free(dataSet);
  });
  const QStringList args = app.arguments();
  if (args.size() > 1 && !report->LoadFromFile(args[1])) return 1;
  if (qEnvironmentVariableIsSet("KBO_QUIT_AFTER_START")) {
    QTimer::singleShot(0, [report] {
      if (TkboCustomDesigner* designer = report->Designer()) {
        std::printf("%s\n", designer->windowTitle().toUtf8().constData());
        std::fflush(stdout);
        designer->hide();
      }
    });
  }
  report->DesignReport(true);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  TkboApplication app(argc, argv);
  kbo::InitEditors();
  // The language files of a folder of the test's choice.
  if (const QString folder = qEnvironmentVariable("KBO_LANGUAGE_DIR"); !folder.isEmpty())
    kboResources().SetLanguageFolder(folder);
  const int rc = Run(app);
  kbo::DoneEditors();
  return rc;
}
