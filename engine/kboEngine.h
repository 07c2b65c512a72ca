// The report engine: turns a report's pages, bands and datasets into
// prepared pages. A run checks the template and connects each page's band
// structure (kboEngineStructure.cpp), opens the datasets, shows the dialog
// pages, then runs every report page in one or two passes
// (kboEngineRun.cpp); pages start and end in kboEnginePages.cpp, bands are
// evaluated, stretched, shifted (kboShiftTree.*) and output in
// kboEngineBands.cpp, dialog pages shown in kboEngineDialogs.cpp. Data bands
// print record by record with their details, headers, footers and band
// columns in kboEngineData.cpp, their groups and drill-down in
// kboEngineGroups.cpp, their outline items in kboEngineOutline.cpp. The
// totals of footers and summaries are gathered by kboAggregates.*.
//
// Bands taller than the space left split over pages (kboEngineSplit.cpp),
// keep-together blocks move whole to the next column or page
// (kboEngineKeep.cpp), and subreports print side by side or on their parent
// band (kboEngineSubreports.cpp).
//
// Vertical bands lay their records out left to right across a horizontal
// band (kboEngineCross.cpp): for the run, the views of a horizontal band
// that lie over a vertical band move into it, and each printed vertical
// record adds copies of them to the horizontal band, which then prints over
// as many horizontal pages as its copies need. The views go back to their
// bands when the run ends.
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <exception>
#include <functional>
#include <utility>

#include "engine/kboAggregates.h"
#include "engine/kboHeaderList.h"
#include "engine/kboPageBands.h"
#include "model/bases/kboCustomEngine.h"
#include "model/kernel/kboRunHold.h"
#include "platform/kernel/kboException.h"
#include "platform/kernel/kboHold.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/kernel/kboWeak.h"

class TkboBand;
class TkboComponent;
class TkboDataBand;
class TkboDataSet;
class TkboGroupHeader;
class TkboPreviewPages;
class TkboReportComponent;
class TkboReportPage;
class TkboSubreport;
class TkboView;
class TkboXMLItem;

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
  // From the events of what the engine prints, the call is a nested print:
  // showing a band whose print is in progress is refused, and the engine's
  // state goes back to what it was when the call returns.
  void CallFromScript(TScriptCall call, TkboBand* band) override;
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

  // ---- Keep-together blocks and repeated headers (kboEngineKeep.cpp)
  // Opens a block at page object Position (0: the page's current count);
  // nothing while a block is open or at the start of a run.
  void StartKeep(TkboBand* band, int position = 0);
  // Closes the block that Band opened.
  void EndKeep(TkboBand* band);
  // A data or group header that repeats on each new page and column.
  void AddHeader(TkboBand* band);
  void RemoveHeader(TkboBand* band);
  // The same for the vertical headers repeated on each horizontal page of a
  // cross band.
  void AddVHeader(TkboBand* band);
  void RemoveVHeader(TkboBand* band);
  bool Keeping() const { return FKeeping; }
  // A data footer is being output: a moved block takes its values along.
  void SetInFooter(bool value) { FPrint.InFooter = value; }
  // The data header is inside the open block.
  void SetKeepingHeader(bool value) { FKeepingHeader = value; }
  // Output moves along the horizontal pages of a band with vertical
  // columns: NewPage reuses the following page and repeats no data or group
  // headers.
  bool CrossPaging() const { return FPrint.CrossPaging; }
  void SetCrossPaging(bool value) { FPrint.CrossPaging = value; }

  // ---- State a run keeps
  TkboReportPage* CurPage() const { return FCurPage; }
  TkboBand* CurBand() const { return FPrint.CurBand.get(); }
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
  // A subreport's page (AsSubreport, or a page marked as one) prints its
  // data bands where the output stands.
  void RunPage(TkboReportPage* page, bool asSubreport = false);
  // One copy of Page.
  void RunPageOnce(TkboReportPage* page);
  // Outputs the page's own objects (those on no band) through a null band
  // that lends them its place without owning them.
  void ShowPageObjects();
  // Lets the viewer answer while the run goes on: the progress window's
  // Cancel stops the report. Called for every record and page, it hands
  // over to the event loop at most every few milliseconds.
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
  // The paper of the prepared page just ended on an endless page: as high as
  // what it holds, a custom size.
  void WriteEndlessPaperSize();
  // Raises when the run would pass the page limit of the engine options.
  void CheckPageLimit();
  // Raises unless a page is being built: a script may ask for bands and
  // breaks at any time.
  void CheckInPage(const char* operation) const;

  // Template errors of the page layout: no room between the margins, column
  // positions that are not numbers.
  void CheckPageLayout(TkboReportPage* page);
  // The left edge of page column Column (from 1) in pixels; equal columns
  // where the page lists no position for it.
  double ColumnX(int column) const;
  // Moves the open keep-together block to the current position (NewPage,
  // NewColumn): cut before the break, pasted after it.
  void CutKeptBlock();
  void PasteKeptBlock(double x);
  // Ends the open block, whichever band opened it.
  void CloseKeep();

  // ---- The band structure (kboEngineStructure.cpp)
  // Connects the bands of one orientation of Page and reports those that
  // find no place. Views of horizontal bands lying over the vertical ones
  // move into them for the run when Cross is set, as on the report's own
  // pages.
  void PreparePageBands(TkboReportPage* page, bool vertical, bool cross = true);

  // ---- Vertical and cross bands (kboEngineCross.cpp)
  // Moves the views of a horizontal band that lie over one of the page's
  // vertical bands into it, remembering where they came from.
  void TakeCrossObjects(TkboBand* band, const QList<TkboBand*>& verticals);
  // Puts the template back as it was loaded: each moved view into its home
  // band at its place and Left, the vertical bands at their Left.
  void RestoreCrossObjects();
  // Runs the vertical bands across Band, which collects the copies of its
  // views they print, and notes where each horizontal page starts.
  void PrepareCrossBand(TkboBand* band);
  // The current page's width between its margins, in pixels.
  double MarginWidth() const;
  // Widens an endless-width page by By; raises past the page limit.
  void GrowPageWidth(double by);
  void OutputVerticalBand(TkboBand* band);
  // The cross band once per horizontal page, each time with the copies that
  // belong there.
  void OutputCrossBand(TkboBand* band, double savedX);
  // The walk of the vertical data bands, reduced: no filter, keep blocks,
  // outline or drill path.
  // A copy of the list: a script may change the structure meanwhile.
  void RunVerticalBands(QList<TkboBand*> bands);
  // Moves the vertical output to the next horizontal page, which shows the
  // vertical headers again.
  void NextCrossPage();
  // Children of the cross band from Index on are print-time copies.
  bool IsCrossCopy(const TkboBand* band, qsizetype index) const;

  // A data or group header that asks to be repeated on a new page.
  static bool RepeatsOnNewPage(const TkboBand* band);

  // ---- Bands (kboEngineBands.cpp)
  void OutputBand(TkboBand* band);
  // Frees the objects added to the band while it printed.
  static void DropPrintCopies(TkboBand* band);
  // An object's template state (its place, texts and values) is saved by
  // the outermost of its prints alone and given back when that print ends,
  // and only what was saved is given back: a print nested in the events of
  // another of the same object (a script's ShowBand, NewPage or NewColumn),
  // or one an error ended before its object was evaluated, leaves the
  // template as it was.
  void SavePrintState(TkboReportComponent* obj);
  void RestorePrintState(TkboReportComponent* obj);
  // Saves Obj's state now and gives it back when the scope ends, unless
  // Obj was freed meanwhile or Restore gave it back already. Obj is held
  // until then: the print runs its events.
  class TPrintSaved {
   public:
    TPrintSaved(TkboEngine& engine, TkboReportComponent* obj) : FEngine(engine), FObj(obj) {
      engine.SavePrintState(obj);
    }
    ~TPrintSaved() { Restore(); }
    TPrintSaved(const TPrintSaved&) = delete;
    TPrintSaved& operator=(const TPrintSaved&) = delete;
    void Restore() {
      if (const kbo::Hold<TkboReportComponent> obj = std::exchange(FObj, nullptr))
        FEngine.RestorePrintState(obj.get());
    }

   private:
    TkboEngine& FEngine;
    kbo::Hold<TkboReportComponent> FObj;
  };
  // A band that does not fit moves to the next column or page, or splits
  // over them; true when it split, and so is output already.
  bool FitBand(TkboBand* band);
  // The print-time evaluation of the band and its views: their data, their
  // growth, the shifting of what lies below and the band's height.
  void PrepareBand(TkboBand* band);
  // The after-print events, then the template given back; without Events
  // (a failure unwinding) only the template.
  void FinishBand(TkboBand* band, bool events = true);
  // Finishes Band when the scope ends, holding it until then. While a
  // failure unwinds, no event of it runs: it could print again and fail
  // again at every level the error leaves; a failure of the finish itself
  // then gives way to the first.
  class [[nodiscard]] TFinishScope {
   public:
    TFinishScope(TkboEngine& engine, TkboBand* band)
        : FEngine(engine), FBand(band), FFailing(std::uncaught_exceptions()) {}
    TFinishScope(const TFinishScope&) = delete;
    TFinishScope& operator=(const TFinishScope&) = delete;
    ~TFinishScope() noexcept(false) {
      if (std::uncaught_exceptions() == FFailing) {
        FEngine.FinishBand(FBand.get());
        return;
      }
      try {
        FEngine.FinishBand(FBand.get(), false);
      } catch (...) {
      }
    }

   private:
    TkboEngine& FEngine;
    kbo::Hold<TkboBand> FBand;
    int FFailing;
  };
  // A band about to move to a new page evaluates again when it repeats no
  // values there.
  void RecalcForNewPage(TkboBand* band);

  // ---- Bands split over pages (kboEngineSplit.cpp). The band's views are
  // printed in parts, each part as one output of the band.
  void SplitBand(TkboBand* band);

  // ---- Subreports (kboEngineSubreports.cpp)
  // The band's subreports side by side; the output goes on below the one
  // that reached furthest.
  void ShowSubreports(TkboBand* band);
  // The band's PrintOnParent subreports become views of the band itself.
  void PrintSubreportsOnParent(TkboBand* band);
  // Runs a subreport's page; a page that is already being run (a subreport
  // holding its own page, or a ring of them) raises.
  void RunSubreportPage(TkboSubreport* subreport);
  // Reports subreports that lead back to a page that holds them.
  void CheckSubreportRings(TkboReportPage* page);

  // ---- Data bands (kboEngineData.cpp)
  // Whether a report page or a data band has something to print. Moves the
  // datasets of the bands below it.
  bool HasData(TkboComponent* parent, bool printIfEmpty);
  // The master bands of a report page, or the detail bands of a data band,
  // once per record.
  void ShowDataBands(TkboComponent* parent);
  struct DataRow;
  void ShowDataBand(TkboDataBand* band, DataRow& row);
  // DataSet is the one the band's loop walks, which a script may have taken
  // from the band meanwhile.
  void ShowRecord(TkboDataBand* band, TkboDataSet* dataSet, DataRow& row, bool first, bool& headerBlock);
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
  void CheckGroups(TkboDataBand* band, TkboDataSet* dataSet, TkboGroupHeader* first, double savedY,
                   int rowPosition);
  // The footers from the innermost header down to From.
  void ShowGroupFooters(TkboGroupHeader* first, qsizetype from, TkboDataBand* band);
  // Names the drill-down groups being printed and hides what a collapsed
  // group holds.
  void UpdateDrillDown(TkboDataBand* band, TkboGroupHeader* first);

  // The visibility of the band and its groups' bands, which a drill-down
  // changes while it prints and which goes back to the template afterwards;
  // the bands are held until then.
  using TShownBands = QList<QPair<kbo::Hold<TkboBand>, bool>>;
  static TShownBands GroupVisibility(TkboDataBand* band);
  static void RestoreVisibility(const TShownBands& shown);

  // ---- The outline of bands (kboEngineOutline.cpp)
  void AddBandOutline(TkboBand* band);
  // Back to the level above the band's item; nothing when it added none.
  void OutlineLevelUp(TkboBand* band);

  TkboPreviewPages& Pages() const;

  // What a print changes of the engine's state, the output position aside.
  // A print nested in the events of another (a script's Engine.ShowBand,
  // NewPage or NewColumn) gives all of it back when it returns, so that the
  // print it broke into goes on as it was (CallFromScript).
  // The bands it names may be a script's own, which it frees once they
  // printed: they are weak references.
  struct TPrintState {
    kbo::Weak<TkboBand> CurBand;
    kbo::Weak<TkboBand> BreakBand;
    kbo::Weak<TkboBand> NewPageBand;
    // The horizontal band whose vertical columns are being output, and the
    // child counts at which it crosses to the next horizontal page.
    TkboBand* CrossBand = nullptr;
    QList<qsizetype> CrossBounds;
    bool CrossPaging = false;
    bool InFooter = false;
    bool ReprintingHeaders = false;
    bool PrintingPageHeader = false;
    // The vertical headers are being shown again on a new horizontal page:
    // one wider than the page must not move on to yet another.
    bool ReprintingVHeaders = false;
  };
  TPrintState FPrint;
  // The run whose counts of saved prints hold (TkboReportComponent's
  // PrintSaves), numbered across engines; a new one forgets them all.
  uint32_t FPrintRun = 0;
  void ForgetPrintSaves();
  int& PrintSaves(TkboReportComponent* obj);
  // The bands whose print is in progress, outermost first: a script may not
  // show one of them again from their events.
  QList<const TkboBand*> FPrinting;
  class TPrinting {
   public:
    TPrinting(TkboEngine& engine, const TkboBand* band) : FList(engine.FPrinting) { FList.append(band); }
    TPrinting(const TPrinting&) = delete;
    TPrinting& operator=(const TPrinting&) = delete;
    ~TPrinting() { FList.removeLast(); }

   private:
    QList<const TkboBand*>& FList;
  };
  TkboHeaderList FHeaderList;
  TkboAggregateList FAggregates;
  // The footers and headers of the current page, found once.
  mutable TkboPageBands FPageBands;
  TkboReportPage* FCurPage = nullptr;
  // Keep-together state.
  bool FKeeping = false;
  // A script's band may open a block and go before it closes.
  kbo::Weak<TkboBand> FKeepBand;
  double FKeepCurY = 0;
  // The page's object count, the outline's last entry and the last anchor
  // when the block opened.
  int FKeepPosition = 0;
  TkboXMLItem* FKeepOutline = nullptr;
  int FKeepAnchor = 0;
  // The data header taken out of the header list while its block moves.
  TkboBand* FKeptHeader = nullptr;
  QList<TkboBand*> FVHeaderList;
  // The views moved into vertical bands for the run, in the order they
  // moved, and the vertical bands' places, which the run changes.
  struct TkboMovedView {
    TkboView* View;
    TkboBand* Home;
    qsizetype Index;
    double Left;
  };
  QList<TkboMovedView> FMovedViews;
  QList<QPair<TkboBand*, double>> FVerticalLefts;
  // When set, bands are copied into it in place of the prepared pages.
  TkboBand* FOutputContainer = nullptr;
  // The subreport pages being run, outermost first.
  QList<TkboPage*> FSubreportChain;
  bool FKeepingHeader = false;
  // Since the events were last processed; invalid before the first time.
  QElapsedTimer FSinceMessages;

  bool FFirstReportPage = false;
  bool FRunStart = false;
  bool FTitleAtTop = false;
  bool FIsFirstPage = false;
  bool FPageFinished = false;
  // From the start of a report page's copy to its end.
  bool FInPage = false;
  bool FInSummary = false;
  double FDataTop = 0;
  double FLastFooterHeight = 0;
  double FBaseX = 0;
  // The records the details being printed belong to, outermost first.
  QList<QPair<QString, int>> FDrillPath;
  // The bands whose outline item is the current level or above it.
  QSet<TkboBand*> FOutlined;
};
