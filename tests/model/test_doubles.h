// Test doubles of the abstract engine, prepared pages, outline, preview
// control and designer: each records the calls it gets as "Name(args)" texts
// and answers with values a test sets. TTestFactories installs the engine
// and prepared-pages doubles for the reports made while it lives.
// TTestReport records the script events and status texts objects send their
// report.
#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "model/bases/kboCustomDesigner.h"
#include "model/bases/kboCustomPreview.h"
#include "model/bases/kboCustomPreviewPages.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboStringList.h"
#include "tests/model/test_engine.h"

// Items kept in a flat list; levels are recorded as calls only.
class TTestOutline : public TkboCustomOutline {
 public:
  using TkboCustomOutline::TkboCustomOutline;
  struct Item {
    QString Text;
    int Page, Top;
  };

  int Count() override { return int(Items.size()); }
  // The page is stored as 0 because the call does not pass one; a test that needs another page
  // fills Items itself.
  void AddItem(const QString& text, int top) override { Items.push_back({text, 0, top}); }
  void LevelDown(int index) override { Calls << QStringLiteral("LevelDown(%1)").arg(index); }
  void LevelRoot() override { Calls << QStringLiteral("LevelRoot"); }
  void LevelUp() override { Calls << QStringLiteral("LevelUp"); }
  void GetItem(int index, QString& text, int& page, int& top) override {
    // An index outside the list, a negative one included, makes at() throw std::out_of_range.
    const Item& item = Items.at(size_t(index));
    text = item.Text;
    page = item.Page;
    top = item.Top;
  }
  void ShiftItems(TkboXMLItem* from, int newTop) override {
    Calls << QStringLiteral("ShiftItems(%1)").arg(newTop);
  }
  // There is no XML tree behind the flat list, so callers get null and must cope with it.
  TkboXMLItem* LastItem() override { return nullptr; }

  std::vector<Item> Items;
  QStringList Calls;
};

// The methods follow three patterns: plain commands append to Calls, questions go through Record
// and also return a value, and a few getters answer without leaving a trace. No pages are built,
// so PageCount changes only when a test sets it.
class TTestPreviewPages : public TkboCustomPreviewPages {
 public:
  // Delegates to the constructor below with a factory that makes a TTestOutline, which is what
  // TestOutline() relies on.
  explicit TTestPreviewPages(TkboReport* report)
      : TTestPreviewPages(report, [](TkboCustomPreviewPages* pages) -> kbo::Owned<TkboCustomOutline> {
          return kbo::Owned<TkboCustomOutline>(kbo::Create<TTestOutline>(pages));
        }) {}
  // With an outline of another kind.
  TTestPreviewPages(TkboReport* report, TkboOutlineClass outlineClass)
      : TkboCustomPreviewPages(report, outlineClass) {}

  int Count() override { return PageCount; }
  TkboPageHandle GetPage(int index) override {
    // The handle is default-made whatever the index, so a test can check which page was asked for
    // but gets no page from it.
    return Record(QStringLiteral("GetPage(%1)").arg(index), TkboPageHandle());
  }
  QPoint GetPageSize(int index) override { return PageSize; }
  void Clear() override { Calls << QStringLiteral("Clear"); }
  void Initialize() override { Calls << QStringLiteral("Initialize"); }
  void AddObject(TkboComponent* obj) override { Calls << QStringLiteral("AddObject"); }
  void AddPage(TkboReportPage* page) override { Calls << QStringLiteral("AddPage"); }
  void AddSourcePage(TkboReportPage* page) override { Calls << QStringLiteral("AddSourcePage"); }
  void AddToSourcePage(TkboComponent* obj) override { Calls << QStringLiteral("AddToSourcePage"); }
  void BeginPass() override { Calls << QStringLiteral("BeginPass"); }
  void ClearFirstPassPages() override { Calls << QStringLiteral("ClearFirstPassPages"); }
  void CutObjects(int position) override { Calls << QStringLiteral("CutObjects(%1)").arg(position); }
  void Finish() override { Calls << QStringLiteral("Finish"); }
  void IncLogicalPageNumber() override { Calls << QStringLiteral("IncLogicalPageNumber"); }
  void ResetLogicalPageNumber() override { Calls << QStringLiteral("ResetLogicalPageNumber"); }
  void PasteObjects(double x, double y) override {
    Calls << QStringLiteral("PasteObjects(%1,%2)").arg(x).arg(y);
  }
  void ShiftAnchors(int from, int newTop) override {
    Calls << QStringLiteral("ShiftAnchors(%1,%2)").arg(from).arg(newTop);
  }
  void AddPicture(TkboPictureView* picture) override { Calls << QStringLiteral("AddPicture"); }
  bool BandExists(TkboBand* band) override { return Record(QStringLiteral("BandExists"), false); }
  int GetCurPosition() override { return 0; }
  // A fixed answer that is not recorded, like the position above, so frequent queries do not
  // clutter the call lists tests compare.
  int GetAnchorCurPosition() override { return -1; }
  void AddAnchor(const QString& text) override { Calls << QStringLiteral("AddAnchor(%1)").arg(text); }
  int GetAnchorPage(const QString& text) override {
    // The same page is given for every anchor text; the text only shows in the recorded call.
    return Record(QStringLiteral("GetAnchorPage(%1)").arg(text), AnchorPage);
  }
  double GetLastY(double columnPosition) override { return LastY; }
  // Counts from 1 at the first page: with FirstPage() 2 and CurPage() 4 the number is 3.
  int GetLogicalPageNo() override { return CurPage() - FirstPage() + 1; }
  int GetLogicalTotalPages() override { return PageCount; }
  void AddEmptyPage(int index) override { Calls << QStringLiteral("AddEmptyPage(%1)").arg(index); }
  void DeletePage(int index) override { Calls << QStringLiteral("DeletePage(%1)").arg(index); }
  void ModifyPage(int index, TkboReportPage* page) override {
    Calls << QStringLiteral("ModifyPage(%1)").arg(index);
  }
  void DrawPage(int index, TCanvas* canvas, double scaleX, double scaleY, double offsetX,
                double offsetY) override {
    Calls << QStringLiteral("DrawPage(%1)").arg(index);
  }
  void ObjectOver(int index, int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers shift, double scale,
                  double offsetX, double offsetY, TCursor& cursor, TkboMouseIntEvents mouseEvent) override {
    Calls << QStringLiteral("ObjectOver(%1,%2,%3,%4)").arg(index).arg(x).arg(y).arg(int(mouseEvent));
  }
  void AddFrom(TkboReport* report) override { Calls << QStringLiteral("AddFrom"); }
  // The stream is not read, so its position stays where the caller left it.
  void LoadFromStream(TStream& stream, bool allowPartialLoading) override {
    Calls << QStringLiteral("LoadFromStream");
  }
  void SaveToStream(TStream& stream) override { Calls << QStringLiteral("SaveToStream"); }
  bool LoadFromFile(const QString& fileName, bool exceptionIfNotFound) override {
    // A failed load is shown by LoadResult being false; exceptionIfNotFound is ignored and nothing
    // is raised for a missing file.
    return Record(QStringLiteral("LoadFromFile(%1)").arg(fileName), LoadResult);
  }
  void SaveToFile(const QString& fileName) override {
    Calls << QStringLiteral("SaveToFile(%1)").arg(fileName);
  }
  bool Print() override { return Record(QStringLiteral("Print"), PrintResult); }
  bool Export(TkboCustomExportFilter* filter) override {
    // The filter is not called, so an export test sees only the recorded call and the result set
    // beforehand.
    return Record(QStringLiteral("Export"), ExportResult);
  }

  // The cast is unchecked: call this only when the outline is a TTestOutline, as the one-argument
  // constructor makes it. With another outline class the result must not be used.
  TTestOutline* TestOutline() const { return static_cast<TTestOutline*>(Outline()); }

  QStringList Calls;
  int PageCount = 0;
  QPoint PageSize;
  double LastY = 0;
  bool LoadResult = true, PrintResult = true, ExportResult = true;
  int AnchorPage = 1;

 private:
  // Lets a method record its call and return its answer in one expression. R is taken from the
  // argument, so the answer must have the type the method returns, or one that converts to it.
  template <class R>
  R Record(const QString& call, R result) {
    Calls << call;
    return result;
  }
};

// Holds no real tabs or pages on screen; Tabs is the state behind HasTabs and HasTab, and
// AddPreviewTab is the one method here that extends it.
class TTestPreview : public TkboCustomPreview {
 public:
  using TkboCustomPreview::TkboCustomPreview;

  bool Init(TkboReport* report, TkboCustomPreviewPages* previewPages) override {
    Calls << QStringLiteral("Init");
    // Report and pages are handed to the base class, so its accessors work after Init as they
    // would with a real preview.
    SetReport(report);
    SetPreviewPages(previewPages);
    return true;
  }
  void RemoveTabs(TkboCustomPreviewPages* previewPages) override { Calls << QStringLiteral("RemoveTabs"); }
  void Lock() override { Calls << QStringLiteral("Lock"); }
  void Unlock() override { Calls << QStringLiteral("Unlock"); }
  void RefreshReport() override { Calls << QStringLiteral("RefreshReport"); }
  void ProgressStart(TkboReport*, TkboProgressType type, int progress) override {
    Progress("Start", type, progress);
  }
  void ProgressStep(TkboReport*, TkboProgressType type, int progress) override {
    Progress("Step", type, progress);
  }
  void ProgressStop(TkboReport*, TkboProgressType type, int progress) override {
    Progress("Stop", type, progress);
  }
  void HideProgress() override { Calls << QStringLiteral("HideProgress"); }
  void SetPageNo(int pageNo) override { Calls << QStringLiteral("SetPageNo(%1)").arg(pageNo); }
  void SetPosition(int pageN, int top) override {
    Calls << QStringLiteral("SetPosition(%1,%2)").arg(pageN).arg(top);
  }
  // The list starts with the unnamed tab, so one entry does not count as having tabs; the first
  // AddPreviewTab makes it two and the answer true.
  bool HasTabs() override { return Tabs.size() > 1; }
  bool HasTab(const QString& name) override { return Tabs.contains(name); }
  // Only records: the name is not looked up in Tabs, and no current tab is kept.
  void SwitchToTab(const QString& name) override { Calls << QStringLiteral("SwitchToTab(%1)").arg(name); }
  // Keeps what a tab would own until the double goes.
  void AddPreviewTab(TkboReport* report, const QString& name, const QString& tabCaption, bool ownsPages,
                     const QString& detailPage, kbo::Owned<TkboReport> ownedReport,
                     kbo::Owned<TkboCustomPreviewPages> ownedPages) override {
    // Name and caption are filled in by a single arg call, so a percent sign in the name is not
    // taken for a place marker. The flag shows as 1 or 0.
    Calls
        << QStringLiteral("AddPreviewTab(%1,%2,%3,%4)").arg(name, tabCaption).arg(ownsPages).arg(detailPage);
    Tabs << name;
    // Taking ownership here keeps the report and pages alive after the caller returns, so a test
    // can still look at them.
    OwnedReports.push_back(std::move(ownedReport));
    OwnedPages.push_back(std::move(ownedPages));
  }
  void ShowHint(const QPoint& screenPos, const QString& hint) override {
    Calls << QStringLiteral("ShowHint(%1,%2,%3)").arg(screenPos.x()).arg(screenPos.y()).arg(hint);
  }
  void RepaintPages() override { Calls << QStringLiteral("RepaintPages"); }

  QStringList Calls;
  QStringList Tabs{QString()};  // the first tab, unnamed
  // Stores before reports: a report's store may be among them.
  std::vector<kbo::Owned<TkboReport>> OwnedReports;
  // Must stay declared after OwnedReports: members are destroyed in reverse order, which is what
  // makes the stores go first.
  std::vector<kbo::Owned<TkboCustomPreviewPages>> OwnedPages;

 private:
  // The three progress methods share this format: what "Step", a type whose number is 1 and
  // progress 7 give "ProgressStep(1,7)".
  void Progress(const char* what, TkboProgressType type, int progress) {
    Calls << QStringLiteral("Progress%1(%2,%3)").arg(QLatin1String(what)).arg(int(type)).arg(progress);
  }
};

// Keeps the inspector-update lock as the designer window does: while it is
// set, UpdateInspector does nothing. The start event and FormShow are
// recorded; OnShown runs when the window shows.
class TTestDesigner : public TkboCustomDesigner {
 public:
  using TkboCustomDesigner::TkboCustomDesigner;

  bool event(QEvent* e) override {
    // Everything but the start event goes on to the base class, so the widget still handles
    // showing, closing and the rest as usual.
    if (e->type() != kboDesignerStartEvent()) return TkboCustomDesigner::event(e);
    Calls << QStringLiteral("Start");
    // True marks the start event as handled; the base class does not see it, so its own start
    // handling does not run.
    return true;
  }
  void showEvent(QShowEvent*) override {
    // Runs on every show event, so a designer hidden and shown again calls it again.
    if (OnShown) OnShown(*this);
  }
  void FormShow() override { Calls << QStringLiteral("FormShow"); }

  // Points at a member, so the caller must not free it or use it after the designer is gone.
  TStrings* GetCode() override { return &Code; }
  QString InsertExpression(const QString& expr) override { return expr; }
  void Lock() override { Calls << QStringLiteral("Lock"); }
  void ReloadPages(int index) override { Calls << QStringLiteral("ReloadPages(%1)").arg(index); }
  void ReloadReport() override { Calls << QStringLiteral("ReloadReport"); }
  void UpdateDataTree() override { Calls << QStringLiteral("UpdateDataTree"); }
  void UpdatePage() override { Calls << QStringLiteral("UpdatePage"); }
  void UpdateInspector() override {
    // A call made while locked is dropped, not put off: unlocking later does not record it.
    if (!InspectorLocked) Calls << QStringLiteral("UpdateInspector");
  }
  // A flag and not a counter: a single EnableInspectorUpdate ends the lock however many times it
  // was set. Lock() does not touch it.
  void DisableInspectorUpdate() override { InspectorLocked = true; }
  void EnableInspectorUpdate() override { InspectorLocked = false; }

  QStringList Calls;
  TStringList Code;
  bool InspectorLocked = false;
  std::function<void(TTestDesigner& designer)> OnShown;
};

// Installs the engine and prepared-pages doubles while it lives; reports
// made meanwhile get them.
class TTestFactories {
 public:
  // Each exchange installs a double's factory and saves the former one in a single step. Objects
  // may be nested, as the inner one saves and restores the outer one's factories, provided they
  // are destroyed in reverse order.
  TTestFactories()
      : FEngine(std::exchange(kboEngineClass,
                              [](TkboReport* r) -> kbo::Owned<TkboCustomEngine> {
                                return kbo::Owned<TkboCustomEngine>(kbo::Create<TTestEngine>(r));
                              })),
        FPages(std::exchange(kboPreviewPagesClass, [](TkboReport* r) -> kbo::Owned<TkboCustomPreviewPages> {
          return kbo::Owned<TkboCustomPreviewPages>(kbo::Create<TTestPreviewPages>(r));
        })) {}
  ~TTestFactories() {
    kboEngineClass = FEngine;
    kboPreviewPagesClass = FPages;
  }
  // A copy would hold the same saved factories and put them back on its own destruction, while the
  // first object still counts on its doubles.
  TTestFactories(const TTestFactories&) = delete;
  TTestFactories& operator=(const TTestFactories&) = delete;

 private:
  TkboEngineClass FEngine;
  TkboPreviewPagesClass FPages;
};

// Records each script event as its procedure name, the arguments and the
// force flag; Answer may change the arguments of a parameter event as a
// script's var parameters would. Calc answers from a table of expressions
// (a value, or an error it raises) and records what it was asked; the script
// variables record every value they get.
class TTestReport : public TkboReport {
 public:
  using TkboReport::TkboReport;
  struct Event {
    QString Name;
    TObject* Obj = nullptr;  // of a notify event
    std::vector<Variant> Params;
    bool RunAlways = false;
  };

  void DoNotifyEvent(TObject* obj, const QString& eventName, bool runAlways) override {
    // The base class is not called, so the script's handler does not run; Answer is not asked
    // either, as there are no arguments to change.
    Events.push_back({eventName, obj, {}, runAlways});
  }
  void DoParamEvent(const QString& eventName, std::vector<Variant>& params, bool runAlways) override {
    // The arguments are copied before Answer runs, so Events shows them as they were sent and not
    // as the answer left them.
    Events.push_back({eventName, nullptr, params, runAlways});
    // Answer works on the caller's own vector, which is how its changes get back to the object
    // that raised the event.
    if (Answer) Answer(eventName, params);
  }
  void InternalOnProgress(const QString& text, bool flag) override { Progress << text; }
  Variant Calc(const QString& expr, TzqScript* script = nullptr) override {
    // Recorded before the lookup, so expressions that raise or fall through to the base class are
    // listed too.
    Calcs << expr;
    auto it = CalcTable.find(expr);
    // The lookup needs the exact text, spaces included; an expression not in the table is worked
    // out by the real report.
    if (it == CalcTable.end()) return TkboReport::Calc(expr, script);
    if (!it->second.Error.isEmpty()) throw Exception(it->second.Error);
    return it->second.Value;
  }
  void SetCalc(const QString& expr, const Variant& value) { CalcTable[expr] = {value, QString()}; }
  // The message must not be empty: Calc tells an error from a value by the message alone and would
  // return the empty Variant instead of raising. A later entry for the same expression replaces
  // this one.
  void SetCalcError(const QString& expr, const QString& message) { CalcTable[expr] = {Variant(), message}; }
  void SetLocalValue(const Variant& value) override {
    // The value is both kept and passed on, so expressions the base class works out still see it.
    LocalValues.push_back(value);
    TkboReport::SetLocalValue(value);
  }
  void SetSelfValue(TkboView* value) override {
    // Plain pointers are kept; compare them freely, but follow one only while its view is alive.
    SelfValues.push_back(value);
    TkboReport::SetSelfValue(value);
  }
  // Loading and preparing for drill-down: recorded in Calls; a template
  // loads when LoadsTemplates is set. Detail reports are test reports alike.
  bool LoadFromFile(const QString& fileName, bool exceptionIfNotFound) override {
    Calls << QStringLiteral("LoadFromFile(%1)").arg(fileName);
    // Set only in detail reports, where it points at the maker's DetailCalls. The maker must
    // therefore outlive any load its detail reports do.
    if (ParentCalls) *ParentCalls << Calls.back();
    // No file is opened, and a failure is only returned, whatever exceptionIfNotFound says.
    return LoadsTemplates;
  }
  bool PrepareReport(bool clearLastReport) override {
    Calls << QStringLiteral("PrepareReport(%1)").arg(clearLastReport);
    return true;
  }
  bool PreparePage(TkboPage* page) override {
    Calls << QStringLiteral("PreparePage(%1)").arg(page->Name());
    // Runs after the call is recorded, so the hook finds its own page as the last entry in Calls.
    // The page must not be null, as its name was read above.
    if (OnPreparePage) OnPreparePage(page);
    return true;
  }
  kbo::Owned<TkboReport> CreateDetailReport() override {
    auto detail = kbo::MakeOwned<TTestReport>(nullptr);
    // Copied when the detail report is made: changing the flag on this report afterwards does not
    // reach those already made.
    detail->LoadsTemplates = LoadsTemplates;
    // Loads are noted in this report's list as well, as the detail report and its own Calls may be
    // gone when the test checks. A detail report's own detail reports write to its list, not to
    // this one.
    detail->ParentCalls = &DetailCalls;
    // The pointer is noted before ownership goes to the caller, who decides how long the report
    // lives.
    DetailReports.push_back(detail.get());
    return detail;
  }

  std::vector<Event> Events;
  std::function<void(const QString& eventName, std::vector<Variant>& params)> Answer;
  QStringList Progress;
  QStringList Calcs;
  std::vector<Variant> LocalValues;
  std::vector<TkboView*> SelfValues;
  QStringList Calls;
  bool LoadsTemplates = true;
  std::function<void(TkboPage* page)> OnPreparePage;
  // The detail reports made; those that no preview tab took are freed.
  std::vector<TTestReport*> DetailReports;
  // The files the detail reports were asked to load, kept after they go.
  QStringList DetailCalls;
  QStringList* ParentCalls = nullptr;

 private:
  // One table entry: a filled Error makes Calc raise it, otherwise Value is the answer.
  struct CalcAnswer {
    Variant Value;
    QString Error;
  };
  std::map<QString, CalcAnswer> CalcTable;
};
