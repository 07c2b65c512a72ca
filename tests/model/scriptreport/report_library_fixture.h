// A report made in memory for the report library of scripts: a report page
// with a master band and two memos, a data page with a dataset of two
// records, and Print as a host function of the report's script. Scripts run
// either as the report's own script (the report is then running) or as a
// host script that holds the report's objects.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>

#include "model/bases/kboCustomPreviewPages.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/data/kboVariables.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "platform/values/kboVariant.h"
#include "script/core/zq_iinterpreter.h"
#include "script/files/zq_ifileaccess.h"
#include "tests/model/test_doubles.h"

// Two records of Name and Amount.
class TPeopleDataSet : public TkboUserDataSet {
 public:
  using TkboUserDataSet::TkboUserDataSet;
  Variant GetValue(const QString& index) override {
    static const char* const names[] = {"Ann", "Bob"};
    const int record = RecNo() % 2;
    if (index == u"Name") return QLatin1String(names[record]);
    if (index == u"Amount") return 10 * (record + 1);
    return Null();
  }
  QString GetDisplayText(const QString& index) override { return GetValue(index).AsString(); }
};

class ReportLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    report = kbo::Create<TkboReport>(nullptr);
    report->SetName(QStringLiteral("Report1"));
    report->EngineOptions()->SetNewSilentMode(simSilent);
    page = kbo::Create<TkboReportPage>(report);
    page->SetName(QStringLiteral("Page1"));
    band = kbo::Create<TkboMasterData>(page);
    band->SetName(QStringLiteral("MasterData1"));
    band->SetHeight(20);
    for (const char* name : {"Memo1", "Memo2"}) {
      auto* memo = kbo::Create<TkboMemoView>(band);
      memo->SetName(QLatin1String(name));
      memo->SetBounds(0, 0, 100, 20);
    }
    auto* dataPage = kbo::Create<TkboDataPage>(report);
    dataPage->SetName(QStringLiteral("Data"));
    dataSet = kbo::Create<TPeopleDataSet>(report);
    dataSet->SetParent(dataPage);
    dataSet->SetName(QStringLiteral("People"));
    dataSet->Fields()->SetText(QStringLiteral("Name\nAmount"));
    dataSet->SetRangeEnd(reCount);
    dataSet->SetRangeEndCount(2);
    report->DataSets()->Add(dataSet);
    report->AddFunction(QStringLiteral("procedure Print(Value: Variant)"));
    report->OnUserFunction = [this](const QString&, Variant& params) {
      Printed << VarArrayGet(params, {0}).AsString();
      return Variant(0);
    };
  }
  void TearDown() override {
    Host.reset();
    TObject::Free(report);
    kboGlobalVariables().Clear();
  }

  TkboMemoView* Memo(const char* name) const {
    return kbo::As<TkboMemoView>(report->FindObject(QLatin1String(name)));
  }
  TTestEngine* Engine() const { return static_cast<TTestEngine*>(report->Engine()); }

  // Runs Text as the report's own script in Language; the error, or empty.
  std::string Run(const QString& language, const QString& text) {
    return RunOwn(language, text).toStdString();
  }
  std::string Run(const QString& text) { return Run(QStringLiteral("PascalScript"), text); }
  QString RunOwn(const QString& language, const QString& text) {
    Printed.clear();
    report->SetScriptLanguage(language);
    report->GetScriptText()->SetText(text);
    if (!report->PrepareScript()) return report->Errors().Text();
    try {
      report->Script()->Execute();
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }

  // Runs a PascalScript program of its own, which knows the report, its
  // objects, engine and outline by name while the report's script does not
  // run; the error, or empty.
  std::string RunHost(const QString& text) { return RunHostScript(text).toStdString(); }
  QString RunHostScript(const QString& text) {
    Printed.clear();
    Host.reset(kbo::Create<TzqScript>(nullptr));
    Host->AddRTTI();
    Host->AddMethod(QStringLiteral("procedure Print(Value: Variant)"),
                    [this](TObject*, const kbo::ClassInfo*, const QString&, TzqMethodHelper* caller) {
                      Printed << caller->ParamValue(0).AsString();
                      return Variant(0);
                    });
    Host->AddObject(QStringLiteral("Report"), report);
    for (const auto& [cls, ancestor] : HostClasses) Host->AddClass(*cls, ancestor);
    for (TkboComponent* c : report->AllObjects()) Host->AddObject(c->Name(), c);
    Host->AddObject(QStringLiteral("Engine"), report->Engine());
    Host->AddObject(QStringLiteral("Outline"), report->PreviewPages()->Outline());
    Host->BaseFolder = BaseFolder;
    Host->FileAccess = FileAccess;
    Host->SetSyntaxType(QStringLiteral("PascalScript"));
    Host->Lines()->SetText(text);
    if (!Host->Compile()) return Host->ErrorMsg;
    try {
      Host->Execute();
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }

  TTestFactories factories;
  TkboReport* report = nullptr;
  TkboReportPage* page = nullptr;
  TkboMasterData* band = nullptr;
  TPeopleDataSet* dataSet = nullptr;
  // What was printed, one line after another.
  std::string Output() const { return Printed.join(u'|').toStdString(); }

  QStringList Printed;
  // Classes the host script registers besides the libraries'.
  std::vector<std::pair<const kbo::ClassInfo*, QString>> HostClasses;
  kbo::Owned<TzqScript> Host;
  QString BaseFolder;
  TzqFileAccessPolicy* FileAccess = nullptr;
};
