// A small report engine for tests. As a double it records the calls of the
// abstract operations and answers with values a test sets. Run follows the
// protocols the report objects are made for: it shows the visible dialog
// pages that hold controls (a cancelled one ends the run), then runs every
// visible report page that no subreport embeds: the title and the page
// header through FindBand, each record of the page's master bands, each
// object through BeforePrint, GetData, into the page and AfterPrint, and a
// band that does not fit and may split through the split protocol with its
// page change. What goes onto the pages is kept in Output. A test that
// needs another run sets OnRun, which then runs in its place.
#pragma once

#include <QStringList>
#include <functional>
#include <vector>

#include "model/bases/kboCustomEngine.h"
#include "model/kernel/kboComponent.h"

class TkboReportPage;

class TTestEngine : public TkboCustomEngine {
 public:
  using TkboCustomEngine::TkboCustomEngine;

  // Outside a run these only record.
  void EndPage() override { Calls << QStringLiteral("EndPage"); }
  void NewColumn() override { Calls << QStringLiteral("NewColumn"); }
  void NewPage() override;
  void ShowBand(TkboBand* band) override;
  void ShowBandOfClass(const kbo::ClassInfo& bandClass) override {
    Calls << QStringLiteral("ShowBandOfClass(%1)").arg(bandClass.Name());
  }
  double HeaderHeight() override { return HeaderHeightResult; }
  double FooterHeight() override { return FooterHeightResult; }
  // During a run: the height left on the page.
  double FreeSpace() override;
  Variant GetAggregateValue(const QString& name, const QString& expression, TkboBand* band,
                            int flags) override {
    Calls << QStringLiteral("GetAggregateValue(%1,%2,%3)").arg(name, expression).arg(flags);
    return AggregateResult;
  }
  // True when pages were produced.
  bool Run(bool runDialogs, bool clearLastReport, TkboPage* page) override;

  QStringList Calls;
  std::vector<TkboBand*> ShownBands;
  double HeaderHeightResult = 0, FooterHeightResult = 0, FreeSpaceResult = 0;
  Variant AggregateResult;

  // An object put onto a page: its place on the page and, for a memo, the
  // text it printed there.
  struct TOutput {
    int Page;
    QString Name;
    double Top, Height;
    QString Text;
  };
  std::vector<TOutput> Output;
  int PagesMade = 0;
  // Pages a run may make before it gives up.
  int MaxPages = 50;
  // Runs, while Running, in place of the pages; its answer is Run's.
  std::function<bool(TTestEngine& engine)> OnRun;

 private:
  bool RunDialogs();
  void RunPage(TkboReportPage* page);
  void BeginPage(bool first);
  void PutBand(TkboBand* band);
  void SplitBand(TkboBand* band, const QList<TkboReportComponent*>& objects);
  void Put(TkboReportComponent* obj, double top, double height);

  TkboReportPage* FPage = nullptr;
};
