// A report run by the real engine into the real store of prepared pages: a
// report page of A4 with 10 mm margins, bands and memos made by name, user
// datasets of a given length, and what a run put onto each prepared page.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <string>
#include <vector>

#include "engine/kboEngine.h"
#include "model/data/kboDataSet.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/graphics/kboUnits.h"
#include "platform/ui/kboDialogs.h"
#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_iitems.h"

// The printable height of the fixture's A4 pages: 297 mm less two margins of 10 mm.
inline const double kPageHeight = 277 * kb01cm;

class EngineTest : public ::testing::Test {
 public:
  void SetUp() override {
    report = kbo::MakeOwned<TkboReport>(nullptr);
    engine = kbo::As<TkboEngine>(report->Engine());
    ASSERT_NE(engine, nullptr);
    pages = kbo::As<TkboPreviewPages>(report->PreviewPages());
    ASSERT_NE(pages, nullptr);
    page = AddPage(QStringLiteral("Page1"));
  }

  template <class T>
  static T* Make(TkboComponent* parent, const QString& name) {
    T* obj = kbo::Create<T>(parent);
    obj->SetName(name);
    return obj;
  }
  TkboReportPage* AddPage(const QString& name) {
    auto* p = Make<TkboReportPage>(report.get(), name);
    p->SetSizeAndDimensions(256, 210, 297);
    p->LeftMargin = p->RightMargin = p->TopMargin = p->BottomMargin = 10;
    return p;
  }
  // A band of that class at Top, as high as Height, across the page.
  template <class T>
  T* AddBand(TkboReportPage* on, const QString& name, double top, double height) {
    T* band = Make<T>(on, name);
    band->SetBounds(0, top, 718, height);
    return band;
  }
  TkboMemoView* AddMemo(TkboComponent* on, const QString& name, const QString& text) {
    auto* memo = Make<TkboMemoView>(on, name);
    memo->SetBounds(0, 0, 200, 20);
    memo->SetText(text);
    return memo;
  }
  // A dataset of Count records; -1 for one that never ends.
  TkboUserDataSet* AddDataSet(const QString& name, int count) {
    datasets.push_back(kbo::MakeOwned<TkboUserDataSet>(nullptr));
    TkboUserDataSet* ds = datasets.back().get();
    ds->SetUserName(name);
    if (count >= 0) {
      ds->SetRangeEnd(reCount);
      ds->SetRangeEndCount(count);
    } else {
      ds->OnCheckEOF = [](TObject*, bool& eof) { eof = false; };
    }
    return ds;
  }
  bool Run(bool runDialogs = true, TkboPage* only = nullptr) {
    report->Errors().Clear();
    pages->Clear();
    return engine->Run(runDialogs, true, only);
  }
  // Per prepared page, the names of the objects on it, each memo with its
  // text: "Title1 TitleText=Sales". The band of the page's own objects has
  // no name and is left out.
  std::vector<std::string> Output() {
    std::vector<std::string> out;
    for (int i = 0; i < pages->Count(); ++i) {
      QStringList names;
      const TkboPageHandle built = pages->GetPage(i);
      if (built)
        for (TkboComponent* obj : built->AllObjects()) {
          auto* memo = kbo::As<TkboCustomMemoView>(obj);
          if (!obj->Name().isEmpty())
            names << (memo ? obj->Name() + u'=' + memo->GetText().trimmed() : obj->Name());
        }
      out.push_back(names.join(u' ').toStdString());
    }
    return out;
  }
  // The tops of every object of that name on prepared page Index, in
  // output order.
  std::vector<double> Tops(int index, const QString& name) {
    std::vector<double> tops;
    const TkboPageHandle built = pages->GetPage(index);
    if (built)
      for (TkboComponent* obj : built->AllObjects())
        if (obj->Name() == name) tops.push_back(obj->Top());
    return tops;
  }
  // The lefts of every object of that name on prepared page Index, in
  // output order.
  std::vector<double> Lefts(int index, const QString& name) {
    std::vector<double> lefts;
    const TkboPageHandle built = pages->GetPage(index);
    if (built)
      for (TkboComponent* obj : built->AllObjects())
        if (obj->Name() == name) lefts.push_back(obj->Left());
    return lefts;
  }
  // Positions compared at 0.01 px.
  static void ExpectPositions(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 0.01) << "at " << i;
  }
  // Count rows from First on, Step apart.
  static std::vector<double> Rows(double first, double step, int count) {
    std::vector<double> rows;
    for (int i = 0; i < count; ++i) rows.push_back(first + step * i);
    return rows;
  }
  // The errors of the last run, in order.
  QStringList Errors() const {
    QStringList errors;
    for (int i = 0; i < report->Errors().Count(); ++i) errors << report->Errors().Strings(i);
    return errors;
  }
  // The band of that name on prepared page Index.
  TkboComponent* Printed(int index, const QString& name) {
    held = pages->GetPage(index);
    return held ? held->FindObject(name) : nullptr;
  }

  kbo::Owned<TkboReport> report;
  TkboEngine* engine = nullptr;
  TkboPreviewPages* pages = nullptr;
  TkboReportPage* page = nullptr;
  std::vector<kbo::Owned<TkboUserDataSet>> datasets;
  TkboPageHandle held;
  TestDialogService dialogs;
};
