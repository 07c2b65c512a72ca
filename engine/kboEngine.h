// The report engine: turns a report's pages, bands and datasets into
// prepared pages. A run checks the template and connects each page's band
// structure (kboEngineStructure.cpp), opens the datasets, shows the dialog
// pages, then runs every report page in one or two passes
// (kboEngineRun.cpp); pages start and end in kboEnginePages.cpp, bands are
// evaluated, stretched, shifted (kboShiftTree.*) and output in
// kboEngineBands.cpp, dialog pages shown in kboEngineDialogs.cpp. Data bands
// print record by record with their details, headers, footers and band
// columns in kboEngineData.cpp, their groups and drill-down in
// kboEngineGroups.cpp, their outline items in kboEngineOutline.cpp.
//
// Not built yet, and so absent rather than approximated: splitting of bands
// (a band that may split moves to the next column or page whole when it
// fits there, and a band taller than a page prints whole), keep-together
// blocks (KeepChild, KeepHeader, KeepTogether, KeepFooter included),
// vertical bands and the views over them, subreports and aggregates
// (GetAggregateValue raises).
#pragma once

#include <QList>
#include <QPair>
#include <QSet>

#include "engine/kboAggregates.h"
#include "engine/kboHeaderList.h"
#include "model/bases/kboCustomEngine.h"
#include "platform/kernel/kboException.h"

class TkboBand;
class TkboComponent;
class TkboDataBand;
class TkboGroupHeader;
class TkboPreviewPages;
class TkboReportPage;

KBO_EXCEPTION(EkboEngineError, Exception);

class TkboEngine : public TkboCustomEngine {
  KBO_CLASS(TkboEngine, TkboCustomEngine)
 public:
  explicit TkboEngine(TkboReport* report);
  ~TkboEngine() override;

  // ---- The virtual operations
  // On an endless page as high as what it holds so far.
  double GetPageHeight() const override;
  void EndPage() override;
  // Ends any keep-together block in progress.
  void ResetVerticalPass() override;
  void NewColumn() override;
  void NewPage() override;
  void ShowBand(TkboBand* band) override;
  // The current page's first band of that class; nothing without one.
  void ShowBandOfClass(const kbo::ClassInfo& bandClass) override;
  // Column header and page header, each with its chain of child bands.
  double HeaderHeight() override;
  // Column footer and page footer, without child bands.
  double FooterHeight() override;
  double FreeSpace() override;
  Variant GetAggregateValue(const QString& name, const QString& expression, TkboBand* band,
                            int flags) override;
  // Prepares every report page, or Page alone; the dialog pages are shown
  // first unless RunDialogs is off (preparing one page again). True when
  // the template passed its checks and the dialogs were not cancelled. A
  // run that is already going raises.
  bool Run(bool runDialogs, bool clearLastReport, TkboPage* page) override;

  // ---- Operations for scripts, forwarded to the prepared pages
  void AddAnchor(const QString& text);
  // The page (from 1) of the last anchor of that text; 1 for none.
  int GetAnchorPage(const QString& text);

  // ---- State a run keeps
  TkboReportPage* CurPage() const { return FCurPage; }
  TkboBand* CurBand() const { return FCurBand; }
  bool TitleAtTop() const { return FTitleAtTop; }
  bool FirstReportPage() const { return FFirstReportPage; }
  TkboHeaderList& HeaderList() { return FHeaderList; }
  TkboAggregateList& Aggregates() { return FAggregates; }
  double DataTop() const { return FDataTop; }
  double LastFooterHeight() const { return FLastFooterHeight; }

 private:
  // ---- The run (kboEngineRun.cpp)
  // Resets the run and checks the template; true when it found no errors.
  bool PrepareRun();
  // The datasets shared by the report, a page and its master bands.
  void CheckDataSets();
  void FinishRun();
  // The report once, or once per record of the report's dataset.
  void RunPass(TkboPage* page);
  void RunPages(TkboPage* page);
  void RunPage(TkboReportPage* page);
  // One copy of the current page.
  void RunPageOnce();
  // Outputs the page's own objects (those on no band) through a null band
  // that lends them its place without owning them.
  void ShowPageObjects();
  // Lets the viewer answer while the run goes on: the progress window's
  // Cancel stops the report.
  void ProcessMessages();

  // ---- Dialog pages (kboEngineDialogs.cpp); false cancels the run.
  bool RunDialogs();

  // ---- Pages and columns (kboEnginePages.cpp)
  void StartPage();
  void AddPageAndHeaders();
  void AddPageOutline();
  void ShowFooterBand(TkboBand* band);
  void ShowColumnFooter();
  // The page size of an endless page as far as it is filled.
  void UpdateEndlessPageSize();
  // Raises when the run would pass the page limit of the engine options.
  void CheckPageLimit();
  // Raises unless a page is being built: a script may ask for bands and
  // breaks at any time.
  void CheckInPage(const char* operation) const;

  // ---- The band structure (kboEngineStructure.cpp)
  // Connects the current page's bands of one orientation and reports those
  // that find no place.
  void PreparePageBands(bool vertical);

  // ---- Bands (kboEngineBands.cpp)
  void OutputBand(TkboBand* band);
  // Moves a band that does not fit to the next column or page.
  void FitBand(TkboBand* band);
  // The print-time evaluation of the band and its views: their data, their
  // growth, the shifting of what lies below and the band's height.
  void PrepareBand(TkboBand* band);
  void FinishBand(TkboBand* band);
  // A band about to move to a new page evaluates again when it repeats no
  // values there.
  void RecalcForNewPage(TkboBand* band);

  // ---- Data bands (kboEngineData.cpp)
  // Whether a report page or a data band has something to print. Moves the
  // datasets of the bands below it.
  bool HasData(TkboComponent* parent, bool printIfEmpty);
  // The master bands of a report page, or the detail bands of a data band,
  // once per record.
  void ShowDataBands(TkboComponent* parent);
  struct DataRow;
  void ShowDataBand(TkboDataBand* band, DataRow& row);
  void ShowRecord(TkboDataBand* band, DataRow& row, bool first, bool& headerBlock);
  void ShowDataFooter(TkboDataBand* band, const DataRow& row, bool headerBlock);
  // Every text of the band starts without a value: a value repeated from
  // the last run or group is not suppressed.
  static void ResetMemoValues(TkboBand* band);
  // Ends a record in the band's row of columns: the next one prints beside
  // it, or under the longest column once the row is full.
  void NextBandColumn(TkboDataBand* band, int rowPosition, double savedY);

  // ---- Groups (kboEngineGroups.cpp); First's SubBands is the chain.
  void ShowGroupHeaders(TkboDataBand* band, TkboGroupHeader* first, qsizetype from, bool reset);
  // Before each record after the first: closes and opens the groups whose
  // condition changed.
  void CheckGroups(TkboDataBand* band, TkboGroupHeader* first, double savedY, int rowPosition);
  // The footers from the innermost header down to From.
  void ShowGroupFooters(TkboGroupHeader* first, qsizetype from, TkboDataBand* band);
  // Names the drill-down groups being printed and hides what a collapsed
  // group holds.
  void UpdateDrillDown(TkboDataBand* band, TkboGroupHeader* first);

  // The visibility of the band and its groups' bands, which a drill-down
  // changes while it prints and which goes back to the template afterwards.
  static QList<QPair<TkboBand*, bool>> GroupVisibility(TkboDataBand* band);

  // ---- The outline of bands (kboEngineOutline.cpp)
  void AddBandOutline(TkboBand* band);
  // Back to the level above the band's item; nothing when it added none.
  void OutlineLevelUp(TkboBand* band);

  // ---- Headers and keep-together blocks
  // Registers a data or group header that prints again on every new page.
  void AddHeader(TkboBand* band);
  void RemoveHeader(TkboBand* band);
  // Keep-together blocks are not built yet: these mark where they open and
  // close.
  void StartKeep(TkboBand* band, int position);
  void EndKeep(TkboBand* band);

  TkboPreviewPages& Pages() const;

  TkboHeaderList FHeaderList;
  TkboAggregateList FAggregates;
  TkboReportPage* FCurPage = nullptr;
  TkboBand* FCurBand = nullptr;
  TkboBand* FBreakBand = nullptr;
  TkboBand* FNewPageBand = nullptr;
  // Keep-together state; no block opens until keeping is built.
  bool FKeeping = false;
  TkboBand* FKeepBand = nullptr;
  double FKeepCurY = 0;
  bool FInFooter = false;
  bool FKeepingHeader = false;

  bool FFirstReportPage = false;
  bool FRunStart = false;
  bool FTitleAtTop = false;
  bool FIsFirstPage = false;
  bool FPageFinished = false;
  // From the start of a report page's copy to its end.
  bool FInPage = false;
  bool FInSummary = false;
  bool FReprintingHeaders = false;
  bool FPrintingPageHeader = false;
  double FDataTop = 0;
  double FLastFooterHeight = 0;
  double FBaseX = 0;
  // The records the details being printed belong to, outermost first.
  QList<QPair<QString, int>> FDrillPath;
  // The bands whose outline item is the current level or above it.
  QSet<TkboBand*> FOutlined;
};
