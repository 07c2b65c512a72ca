// The report: the root of a report's object tree and the owner of its objects.
// It reaches its engine, prepared pages, preview control and designer only
// through their abstract bases; the engine and the prepared pages come from
// the factories that the higher layers install at start-up.
#pragma once

#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "model/bases/kboCustomPreview.h"
#include "model/data/kboDataSet.h"
#include "model/kernel/kboComponent.h"
#include "model/xml/kboXMLSerializer.h"
#include "platform/graphics/kboPixelBudget.h"
#include "platform/kernel/kboInterrupt.h"
#include "platform/kernel/kboStringList.h"
#include "platform/kernel/kboWeak.h"
#include "platform/ui/kboEvents.h"
#include "platform/ui/kboShiftState.h"
#include "platform/values/kboVariant.h"

class QTimer;
class TIniFile;
class TkboCustomDesigner;
class TkboCustomDrawText;
class TkboCustomEngine;
class TkboCustomExportFilter;
class TkboCustomPreviewPages;
class TkboEngineOptions;
class TkboHyperlink;
class TkboPreviewOptions;
class TkboPrintOptions;
class TkboProgress;
class TkboReport;
class TkboReportDataSets;
class TkboReportOptions;
class TkboReportPage;
class TkboStyles;
class TkboVariables;
class TkboView;
class TkboBand;
class TkboExpressionCache;
class TkboVariable;
class TzqCustomVariable;
class TzqScript;

// The host's hooks of a report: called with the report's objects as they
// print, show in the preview or need values nothing else gives.
using TkboBeforePrintEvent = std::function<void(TkboReportComponent* sender)>;
using TkboBeforeConnectEvent = std::function<void(TObject* sender, bool& connected)>;
using TkboAfterDisconnectEvent = std::function<void(TObject* sender)>;
using TkboClickObjectEvent =
    std::function<void(TkboView* sender, TMouseButton button, TShiftState shift, bool& modified)>;
using TkboManualBuildEvent = std::function<void(TkboPage* page)>;
using TkboMouseOverObjectEvent = std::function<void(TkboView* sender)>;
using TkboMouseEnterEvent = std::function<void(TkboView* sender)>;
using TkboMouseLeaveEvent = std::function<void(TkboView* sender)>;
using TkboPrintPageEvent = std::function<void(TkboReportPage* page, int copyNo)>;
using TkboProgressEvent =
    std::function<void(TkboReport* sender, TkboProgressType progressType, int progress)>;
using TkboUserFunctionEvent = std::function<Variant(const QString& methodName, Variant& params)>;
using TkboLoadTemplateEvent = std::function<void(TkboReport* report, const QString& templateName)>;
using TkboLoadDetailTemplateEvent =
    std::function<bool(TkboReport* report, const QString& templateName, TkboHyperlink* hyperlink)>;
// The connection string the host edited from the one given.
using TkboEditConnectionEvent = std::function<QString(const QString& connString)>;
// The preview window closes; the window is the sender.
using TkboClosePreviewEvent = std::function<void(QWidget* sender)>;

// A preview window that shows status texts: the window of an attached
// preview control or the report's own preview window.
// What InheritFrom does with objects of the report that the template holds
// under the same names: asks (imDefault), deletes them or renames them.
KBO_ENUM(TkboInheriteMode, imDefault, imDelete, imRename)

// The names of the system variables, in the order their values are listed.
inline constexpr QLatin1StringView kboSysVariableNames[] = {
    QLatin1StringView("Date"),  QLatin1StringView("Time"),       QLatin1StringView("Page"),
    QLatin1StringView("Page#"), QLatin1StringView("TotalPages"), QLatin1StringView("TotalPages#"),
    QLatin1StringView("Line"),  QLatin1StringView("Line#"),      QLatin1StringView("CopyName#")};

class TkboMessageTextForm {
 public:
  virtual ~TkboMessageTextForm() = default;
  // Shows Text in the status bar and lets pending events run.
  virtual void SetMessageText(const QString& text, bool flag) = 0;
  // Text that stays in the status bar (what spoils the pages shown): the
  // messages of the moment stand over it, and it shows again once they
  // are cleared.
  virtual void SetStandingText(const QString& text) { SetMessageText(text, false); }
};

class TkboReport : public TkboComponent {
  KBO_CLASS(TkboReport, TkboComponent)
 public:
  explicit TkboReport(TComponent* owner);
  ~TkboReport() override;
  TkboReport* AsReport() override { return this; }
  // A template never renames the report.
  bool ReadAttribute(const QString& name, const QByteArray& value) override {
    return name == QLatin1String("Name") || TkboComponent::ReadAttribute(name, value);
  }
  bool LoadedAfterReading() const override { return false; }
  void BeginSaving(TkboXMLSerializer& serializer, TkboComponent* subject) override;
  bool BeginLoading(TkboXMLSerializer& serializer) override;
  void EndLoading(TkboXMLSerializer& serializer, bool finished) override;
  TkboDataSet* LookupDataSet(TkboDataSet* dataSet, const QString& name) const override;
  // Makes the engine and the prepared pages, linked both ways, the report's
  // own text layout and the drill-down list, then clears the template.
  void AfterConstruction() override;
  // Frees the pages while every owned part lives, detaches the preview, then
  // frees the parts.
  void BeforeDestruction() override;
  QString GetDescription() const override;
  // Resets the document to an empty template; the preview, the prepared
  // pages, the enabled datasets and the host's hooks stay.
  void Clear() override;

  // ---- Published properties, in the order a template holds them.
  // Always "5.0": the writer ignores what it is given.
  QString Version() const { return FVersion; }
  void SetVersion(const QString&) { FVersion = QStringLiteral("5.0"); }
  const QString& ParentReport() const { return FParentReport; }
  void SetParentReport(const QString& value);
  TkboDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TkboDataSet* value);
  // The main dataset's user name, or the stored name while it has none.
  QString DataSetName() const;
  void SetDataSetName(const QString& value);
  bool DotMatrixReport() const { return FDotMatrixReport; }
  void SetDotMatrixReport(bool value) { FDotMatrixReport = value; }
  // The option writers copy into the owned objects.
  TkboEngineOptions* EngineOptions() const { return FEngineOptions.get(); }
  void SetEngineOptions(TkboEngineOptions* value);
  const QString& IniFile() const { return FIniFile; }
  void SetIniFile(const QString& value) { FIniFile = value; }
  bool OldStyleProgress() const { return FOldStyleProgress; }
  void SetOldStyleProgress(bool value) { FOldStyleProgress = value; }
  TkboPreviewOptions* PreviewOptions() const { return FPreviewOptions.get(); }
  void SetPreviewOptions(TkboPreviewOptions* value);
  TkboPrintOptions* PrintOptions() const { return FPrintOptions.get(); }
  void SetPrintOptions(TkboPrintOptions* value);
  TkboReportOptions* ReportOptions() const { return FReportOptions.get(); }
  void SetReportOptions(TkboReportOptions* value);
  // The language of the report script; views quote the strings they put
  // into expressions for it.
  const QString& ScriptLanguage() const { return FScriptLanguage; }
  void SetScriptLanguage(const QString& value) { FScriptLanguage = value; }
  // The script lines; while the report is written into a form description
  // with StoreInDFM off, an empty list instead.
  TStrings* GetScriptText() const;
  void SetScriptText(TStrings* value);
  bool ShowProgress() const { return FShowProgress; }
  void SetShowProgress(bool value) { FShowProgress = value; }
  bool StoreInDFM() const { return FStoreInDFM; }
  void SetStoreInDFM(bool value) { FStoreInDFM = value; }

  // The host's method events.
  TkboBeforePrintEvent OnAfterPrint, OnBeforePrint;
  TkboBeforeConnectEvent OnBeforeConnect;
  TkboAfterDisconnectEvent OnAfterDisconnect;
  TNotifyEvent OnBeginDoc, OnEndDoc;
  TkboEditConnectionEvent OnEditConnection;
  TkboClickObjectEvent OnClickObject, OnDblClickObject;
  TkboGetValueEvent OnGetValue;
  TkboNewGetValueEvent OnNewGetValue;
  TkboManualBuildEvent OnManualBuild;
  TkboMouseOverObjectEvent OnMouseOverObject;
  TkboMouseEnterEvent OnMouseEnter;
  TkboMouseLeaveEvent OnMouseLeave;
  TNotifyEvent OnPreview;
  TkboPrintPageEvent OnPrintPage;
  TNotifyEvent OnPrintReport, OnAfterPrintReport;
  TkboProgressEvent OnProgressStart, OnProgress, OnProgressStop;
  TkboUserFunctionEvent OnUserFunction;
  TkboLoadTemplateEvent OnLoadTemplate;
  TkboLoadDetailTemplateEvent OnLoadDetailTemplate;
  TkboClosePreviewEvent OnClosePreview;
  TNotifyEvent OnAfterScriptCompile;
  // The custom-data element of a template, handed over on reading and writing.
  TkboGetCustomDataEvent OnGetCustomData;
  TkboSaveCustomDataEvent OnSaveCustomData;
  // Names of script procedures the report calls by name.
  QString OnRunDialogs, OnStartReport, OnStopReport, OnReportPrint;
  // ---- end of the published properties

  // Errors of loading and preparing, sorted, each distinct text once.
  TStringList& Errors() { return FErrors; }
  // The budget of decoded pixels of the report's pictures: its template's
  // and its prepared pages'. Loads, runs and page builds charge it.
  const std::shared_ptr<kbo::TPixelAccount>& PixelAccount() const { return FPixelAccount; }
  // The named styles memo views take by name.
  TkboStyles* Styles() const { return FStyles.get(); }
  // Copies Value's styles and applies them; null empties the styles.
  void SetStyles(TkboStyles* value);
  TkboVariables* Variables() const { return FVariables.get(); }
  // The names of the system variables.
  const TStringList& SysVariables() const { return FSysVariables; }
  // The names of the expanded drill-down groups.
  TStringList& DrillState() { return FDrillState; }
  // Prepares the report 50 ms after it is enabled; disabled until a report
  // is shown.
  QTimer* Timer() const { return FTimer.get(); }
  // The file the template was last loaded from.
  const QString& FileName() const { return FFileName; }
  void SetFileName(const QString& value) { FFileName = value; }

  // The pages among the report's children, in child order.
  TkboPage* Pages(int index) const;
  int PagesCount() const;
  // The datasets the report may use, and those the engine opens.
  TkboReportDataSets* DataSets() const { return FDataSets.get(); }
  TkboReportDataSets* EnabledDataSets() const { return FEnabledDataSets.get(); }
  // The dataset of the first DataSets item with that user name (letter case
  // ignored); null when none.
  TkboDataSet* GetDataset(const QString& alias) const;
  // The user name of a listed dataset, a notice for one the report doesn't
  // list, empty for none.
  QString GetAlias(TkboDataSet* dataSet) const;
  // Splits Dataset."Field"; null and empty without the full stop and quote.
  void GetDatasetAndField(const QString& complexName, TkboDataSet*& dataSet, QString& field) const;
  // The same, the field a part of ComplexName.
  void FindDatasetAndField(QStringView complexName, TkboDataSet*& dataSet, QStringView& field) const;
  // User names with their datasets, in item order; OnlyDB leaves out the
  // user datasets.
  void GetDatasetList(TStrings& list, bool onlyDB = false) const;
  // The datasets a run opens: the process-wide list or EnabledDataSets.
  void GetActiveDatasetList(TStrings& list) const;

  // Set to stop a running preparation, print or export; from any thread.
  // A process asked to stop (kbo::Interrupted) stops every report.
  bool Terminated() const { return FTerminated || kbo::Interrupted(); }
  virtual void SetTerminated(bool value);
  // Terminated, asked by a long loop of a run, print or export: an attended
  // one first lets the windows answer now and then (at most every 100 ms),
  // so that a Cancel in the preview or the progress window is seen.
  bool CancelRequested();
  // The template changed in the designer.
  bool Modified() const { return FModified; }
  void SetModified(bool value) { FModified = value; }

  // The object of the same name in the parent report, for saving a report
  // that inherits from another; unchanged without a parent report.
  virtual void GetAncestor(const QString& componentName, TPersistent*& ancestor);
  // The parent template as it was loaded, kept while ParentReport names it.
  TkboReport* ParentReportObject() const { return FParentReportObject.get(); }
  // Makes the report a child of the template TemplateName, keeping its own
  // objects, datasets, variables, styles and script; what the template also
  // holds is deleted or renamed by Mode. False for the report's own file and
  // when the question about clashing names is cancelled: the report is then
  // as it was.
  bool InheritFrom(const QString& templateName, TkboInheriteMode mode = imDefault);
  // The serializer reading into this report, while it reads.
  TkboXMLSerializer* CurrentSerializer() const { return FCurrentSerializer; }
  void SetCurrentSerializer(TkboXMLSerializer* value) { FCurrentSerializer = value; }

  // Null when no engine or pages layer installed its factory.
  TkboCustomEngine* Engine() const { return FEngine.get(); }
  TkboCustomPreviewPages* PreviewPages() const { return FPreviewPages; }
  // Makes Value the prepared pages, linked both ways with the engine; the
  // old store is not freed here.
  void SetPreviewPages(TkboCustomPreviewPages* value);
  // The text layout of the report's memos; null when no pages layer
  // installed its factory.
  TkboCustomDrawText* DrawText() const { return FDrawText.get(); }
  // The attached preview control and the open designer; they clear
  // themselves here when their windows go.
  TkboCustomPreview* Preview() const { return FPreview; }
  void SetPreview(TkboCustomPreview* value);
  TkboCustomDesigner* Designer() const;
  void SetDesigner(TkboCustomDesigner* value);
  // ---- The designer (kboReportDesign.cpp). Nothing happens while a
  // designer is open or no designer class is installed.
  // The designer on the template, modal or not.
  void DesignReport(bool modal = true, bool mdiChild = false);
  // The designer with its controls moved into Panel; its host form is the
  // window around Panel.
  void DesignReportInPanel(QWidget* panel);
  // For a host's component editor of the report: an open designer comes to
  // the front, else the designer opens modally.
  void DesignReportFromEditor(void* host, TObject* editor);
  // The designer, modal, on the prepared page this report holds: true when
  // the page was changed; false when no designer could be opened.
  bool DesignPreviewPage();
  // Frees an open designer without its save question; a report being freed
  // does so first, so that no window goes on working on its objects.
  void CloseDesigner();
  // The window of the attached preview control, or the report's own.
  QWidget* PreviewForm() const { return FPreviewForm; }
  void SetPreviewForm(QWidget* value) { FPreviewForm = value; }

  // ---- Showing and output (kboReportShow.cpp).
  // Prepares the report and shows it; nothing happens while it is being
  // prepared. Without OldStyleProgress the preview shows first and the
  // report's timer starts the preparation; with it, the preview shows only
  // once a preparation succeeded.
  void ShowReport(bool clearLastReport = true);
  // Shows the prepared pages in the attached preview control, else in a new
  // preview window of the report's own: modal (freed when it closes) or
  // freeing itself when it closes, by PreviewOptions.
  void ShowPreparedReport();
  // The prepared pages printed and exported; false without prepared pages.
  bool Print();
  bool Export(TkboCustomExportFilter* filter);
  // The window of an old-style progress, while it shows.
  TkboProgress* ProgressWindow() const { return FProgressWindow.get(); }

  // The settings file, opened on IniFile; a relative name lies in the user's
  // configuration folder.
  kbo::Owned<TIniFile> GetIniFile() const;
  // The program's folder with a trailing separator; while designed in a
  // host's form designer, the current folder.
  QString GetApplicationFolder() const;
  // Makes PrintOptions' printer current when the printer list has it.
  void SelectPrinter();

  // ---- Progress of preparing, printing and exporting. Nothing happens while
  // the report runs unattended.
  virtual void ProgressStart(TkboProgressType progressType);
  virtual void Progress(TkboProgressType progressType, int progress);
  virtual void ProgressStop(TkboProgressType progressType);

  // ---- Script events and status texts: the calls through which objects
  // reach the report script and the progress display; nothing happens here
  // until the report runs a script.
  // Both run nothing unless the engine runs or RunAlways is set.
  // Runs the procedure EventName with the object as its one argument.
  virtual void DoNotifyEvent(TObject* obj, const QString& eventName, bool runAlways = false);
  // Runs EventName with Params; arguments it declares as var come back in Params.
  virtual void DoParamEvent(const QString& eventName, std::vector<Variant>& params, bool runAlways = false);
  // The host's event, then the object's script procedure.
  void DoBeforePrint(TkboReportComponent* obj);
  void DoAfterPrint(TkboReportComponent* obj);
  // A status text: the engine's progress or a dialog control's hint.
  virtual void InternalOnProgress(const QString& text, bool flag);
  // The value of an expression, seen from Script (the local scope of a
  // procedure running; null for the report script). Raises when it cannot
  // be evaluated, adding the message, after CurrentObjectName, to Errors.
  virtual Variant Calc(const QString& expr, TzqScript* script = nullptr);
  // Calc for the report script's own Calc function: the error is raised
  // after "clErrorInExp" and not added to Errors.
  Variant CalcFromScript(const QString& expr);
  // The value of a plain name: a dataset field, a system variable, the
  // host's answer, a report or global variable, a variable of the script.
  bool LookupValue(const QString& name, Variant& value);
  // Whether LookupValue would find Name before any script reads it (a data
  // set's field, a system variable, a report or global variable, or a host
  // that answers names), without evaluating anything.
  bool NamesAValue(const QString& name) const;
  // The script variables "Value" (the value a memo prints) and "Self" (the
  // view being printed; cleared when that view goes).
  Variant LocalValue() const;
  virtual void SetLocalValue(const Variant& value);
  TkboView* SelfValue() const;
  virtual void SetSelfValue(TkboView* value);
  // The report script, and the compiled expressions run in it.
  TzqScript* Script() const { return FScript; }
  TkboExpressionCache* ExpressionCache() const { return FExpressionCache.get(); }
  bool ExpressionCaseSensitive() const;
  void SetExpressionCaseSensitive(bool value);
  // Registers in the script the report's objects (those of ActiveReport of
  // the same names, for another report's run), "Report", "Engine",
  // "Outline", "Value", "Self" and the functions of expressions, then
  // compiles it; false, with the message in Errors, when it does not compile.
  bool PrepareScript(TkboReport* activeReport = nullptr);
  // A function of the host's in the report script, declared by Syntax; its
  // calls go to OnUserFunction.
  void AddFunction(const QString& syntax, const QString& category = QString(),
                   const QString& description = QString());
  // The object the engine works on; expression errors name it.
  const QString& CurrentObjectName() const { return FCurrentObjectName; }
  void SetCurrentObjectName(const QString& value) { FCurrentObjectName = value; }
  // ---- end of script events

  // ---- The preview's mouse over the views of prepared pages. Modified
  // comes back true when a handler changed the view. Enter and leave run the
  // view's hook, the host's event, then the view's script procedure; a click
  // the script procedure, then the host's event; mouse-up only the script's.
  void DoMouseEnter(TkboView* obj, bool& modified);
  void DoMouseLeave(TkboView* obj, bool& modified);
  void DoPreviewClick(TkboView* obj, TMouseButton button, TShiftState shift, bool& modified, bool dblClick);
  virtual void DoMouseUp(TkboView* obj, int x, int y, TMouseButton button, TShiftState shift, bool& modified);

  // ---- Template files (kboReportFiles.cpp). A load that fails (an
  // unreadable or broken file, a wrong or refused password) reports its
  // errors by the silent mode and leaves the report as it was; one that
  // succeeds reports the errors it collected, once.
  void LoadFromStream(TStream& stream) override;
  // The template XML, encrypted when a crypter class is installed and a
  // password is set, then compressed when a compressor class is installed
  // and Compressed is on; always written as a template that is not self
  // contained.
  void SaveToStream(TStream& stream, bool saveChildren = true, bool saveDefaultValues = false,
                    bool selfContained = false) override;
  // False, with the report unchanged, when the file does not exist and
  // ExceptionIfNotFound is off; a file that cannot be opened raises.
  virtual bool LoadFromFile(const QString& fileName, bool exceptionIfNotFound = false);
  // Replaces the file only once the whole template is written.
  void SaveToFile(const QString& fileName);
  // Whether the file the report was last read from held parts the read left
  // out (objects of unknown classes, pictures it refused), listed in Errors:
  // saved over, the file would lose them. A save to a file clears it.
  bool ReadPartly() const { return FReadPartly; }
  // Gives the report a data page, page 0, when it has none, and moves the
  // dialog components found on other pages onto it.
  void CheckDataPage();
  // Datasets, variables and styles as child elements of the template.
  void WriteNestedItems(TkboXMLItem* item) override;
  bool ReadNestedItem(TkboXMLItem* item, const TkboXMLSerializer& reading) override;
  // The same three in a form description of the component library.
  void DefineProperties(TFiler& filer) override;
  // Set while the report loads itself again during preparation: no password
  // is asked then.
  bool Reloading() const { return FReloading; }
  void SetReloading(bool value) { FReloading = value; }
  // Set while the report loads a snapshot of its own earlier state (the
  // designer's undo and redo): the engine and preview options come back from
  // it too, all but where settings and temporary files go and how errors
  // are reported, which belong to the running program.
  bool RestoringSnapshot() const { return FRestoringSnapshot; }
  void SetRestoringSnapshot(bool value) { FRestoringSnapshot = value; }

  // ---- Preparing (kboReportPrepare.cpp).
  // Checks the datasets, runs the report script and the engine into the
  // prepared pages and reports the errors collected, once. With DestroyForms
  // the template is saved to an internal copy first and reloaded from it
  // afterwards, whatever happened. True when a report was produced without
  // errors. Raises while the report is being prepared.
  virtual bool PrepareReport(bool clearLastReport = true);
  // Runs the engine for Page alone; raises without an engine and while the
  // report is being prepared.
  virtual bool PreparePage(TkboPage* page);
  // The engine run of a preparation, a page or a refresh: refused, with a
  // clear error, while the report is being prepared (a script event or an
  // event that the running engine lets through asking again); raises
  // without an engine.
  bool RunEngine(bool runDialogs, bool clearLastReport, TkboPage* page);
  // A preparation or an engine run of this report is under way.
  bool Preparing() const;
  // Lists in Errors each dataset item that has no dataset; true when none.
  bool CheckDataSets();
  // The empty report a detail report is loaded into: of the report's own
  // kind, so that a host's report makes its detail reports alike.
  virtual kbo::Owned<TkboReport> CreateDetailReport();
  // Whether the report has report pages of its own to prepare. A report
  // opened only as prepared pages has none: preparing it again (a refresh,
  // a drill-down) would replace the pages with those of an empty template.
  bool HasReportPages() const;
  // A store that goes: when it is the report's current one, the report goes
  // back to its own.
  void ForgetPreviewPages(const TkboCustomPreviewPages* previewPages);

 protected:
  // A dataset that goes leaves the dataset lists, a view that goes the
  // script's "Self".
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // GetDataset without copying the name.
  TkboDataSet* DatasetNamed(QStringView alias) const;
  // Progress windows and the preview's progress: only while a user watches,
  // windows only in a program with widgets.
  bool ShowsProgressWindow(TkboProgressType progressType) const;
  // The preview control's progress, for preparing only.
  TkboCustomPreview* RunningPreview(TkboProgressType progressType) const;
  void ProcessMessages() const;
  void ResetSysVariables();
  // Frees the report objects the report owns outside its own tree.
  void FreeStrays();
  // A host function: its declaration, category and description.
  struct TkboUserFunction {
    QString Syntax, Category, Description;
  };
  // kboReportScript.cpp
  void CreateScript();
  // Passes a stop request to the script running; lets a watched run's
  // window answer now and then.
  void CheckScriptStop(TzqScript& sender);
  void RegisterUserFunction(TzqScript& script, const TkboUserFunction& function);
  void RegisterScriptFunctions(TkboReport* activeReport);
  bool ScriptEventsRun(const QString& eventName, bool runAlways) const;
  // The band argument of an aggregate: null for none, else a data band of
  // this report; raises for anything else.
  TkboBand* AggregateBand(const Variant& value, const QString& function) const;
  // The script's Get.
  Variant GetValue(const Variant& name);
  // kboReportValues.cpp
  Variant SysVariable(int index) const;
  // The index of Name in kboSysVariableNames, case aside; -1 for none.
  static int SysVariableIndex(QStringView name);
  // A report variable's value: its text calculated, unless it has line breaks.
  Variant VariableValue(const TkboVariable& variable);
  Variant CalcIn(const QString& expr, TzqScript* script, bool fromScript);
  // `<DataSet."Field">` read as the report's Get would read it, without
  // running the script; false when that is not certain (then the script runs).
  bool ReadBracketedField(const QString& expr, TzqScript* script, Variant& value);
  // FValueItem and FSelfItem as the script holds them now.
  void BindValueAndSelf() const;
  // kboReportDesign.cpp
  bool CanOpenDesigner() const;
  // A new designer window, which becomes Designer.
  TkboCustomDesigner* OpenDesigner(bool previewDesigner);
  // Shows it modally and frees it; Designer is null after.
  void ShowDesignerModal(TkboCustomDesigner* designer);
  // kboReportPrepare.cpp: raises while the report is being prepared.
  void CheckNotPreparing() const;
  // A report shown or prepared while another one is being prepared (from
  // its script) is nested one level below it and runs unattended when that
  // one does; raises past the deepest nesting allowed, which a report
  // showing a copy of itself would otherwise pass without end.
  void TakeCallerNesting();
  // The events, the script and the engine of a preparation; true when the
  // engine produced the report. Library errors go to Errors.
  bool RunPreparation();
  // RunEngine inside a preparation.
  bool RunEngineOnce(bool runDialogs, bool clearLastReport, TkboPage* page);
  // The run with the template kept in the internal copy and reloaded from it.
  bool RunOnInternalCopy();
  // Closes the report's own preview window after a failed or stopped run.
  void CloseOwnPreviewForm();
  // LoadFromStream, answering whether the report now holds the template.
  bool LoadTemplate(TStream& stream);
  // Adds Error and reports the errors; the load ends with false.
  bool FailLoad(const QString& error);
  // Reports the errors of a load, unless a child is loading this as its
  // parent and reports them itself.
  void ReportLoadErrors();
  // LoadFromFile once the file is known to exist.
  bool LoadTemplateFile(const QString& fileName);
  // Loads the parent template Name into the report; false, with the reason
  // in Errors, when it is refused or cannot be read.
  bool LoadParentTemplate(const QString& name);
  // Reads the held copy of the parent into the report, as LoadParentTemplate
  // reads the parent's file.
  void ReadHeldParent(TkboReport& held);
  // The inherited mark of every object and of the report.
  void SetInheritedMarks(bool value);
  // Saving, ParentReport as seen from the folder of FileName.
  QString ParentReportFrom(const QString& fileName) const;
  // Reads the checked document into the report; a read that fails puts back
  // what the report held and reports the error.
  bool ReadTemplate(TkboXMLItem* root);

  QString FVersion = QStringLiteral("5.0");
  QString FParentReport;
  kbo::Owned<TkboReport> FParentReportObject;
  // While a parent template is read into the report, how deep; why the
  // last parent could not be read.
  int FParentDepth = 0;
  QString FParentError;
  // While a snapshot is read, the parent copy the report had and the name it
  // was read from: a snapshot holds its differences from that copy, which
  // the parent's file may no longer give.
  kbo::Owned<TkboReport> FHeldParent;
  QString FHeldParentName;
  TkboDataSet* FDataSet = nullptr;
  QString FDataSetName;
  bool FDotMatrixReport = false;
  QString FIniFile;
  bool FOldStyleProgress = false;
  QString FScriptLanguage = QStringLiteral("PascalScript");
  bool FShowProgress = true;
  bool FStoreInDFM = true;

  kbo::Owned<TkboReportDataSets> FDataSets;
  kbo::Owned<TkboVariables> FVariables;
  std::unique_ptr<QTimer> FTimer;
  kbo::Owned<TkboEngineOptions> FEngineOptions;
  kbo::Owned<TkboPreviewOptions> FPreviewOptions;
  kbo::Owned<TkboPrintOptions> FPrintOptions;
  kbo::Owned<TkboReportOptions> FReportOptions;
  kbo::Owned<TStringList> FScriptText;
  kbo::Owned<TStringList> FNoScriptText;
  TStringList FErrors;
  std::shared_ptr<kbo::TPixelAccount> FPixelAccount = std::make_shared<kbo::TPixelAccount>();
  kbo::Owned<TkboStyles> FStyles;
  TStringList FSysVariables;
  kbo::Owned<TkboReportDataSets> FEnabledDataSets;
  kbo::Owned<TkboCustomEngine> FEngine;
  // The store the report made; PreviewPages may name another one.
  kbo::Owned<TkboCustomPreviewPages> FOwnPreviewPages;
  TkboCustomPreviewPages* FPreviewPages = nullptr;
  std::unique_ptr<TkboCustomDrawText> FDrawText;
  TStringList FDrillState;

  QString FFileName;
  std::atomic<bool> FTerminated = false;
  bool FModified = false;
  bool FTearingDown = false;
  bool FReloading = false;
  bool FReadPartly = false;
  bool FRestoringSnapshot = false;
  TkboXMLSerializer* FCurrentSerializer = nullptr;
  QPointer<TkboCustomPreview> FPreview;
  QPointer<TkboCustomDesigner> FDesigner;
  QPointer<QWidget> FPreviewForm;
  // The preview window ShowPreparedReport made, while it lives.
  QPointer<QWidget> FOwnPreviewForm;
  bool FPreparing = false;
  bool FEngineRunning = false;
  // How many reports lie between this one and the program's (0 for its own).
  int FNestLevel = 0;
  std::unique_ptr<TkboProgress> FProgressWindow;
  Variant FLocalValue = Variant::MakeNull();
  // The view being printed, whoever owns it.
  kbo::Weak<TkboView> FSelfValue;

  // The report script; PrepareScript of a parent lends it for a moment.
  kbo::Owned<TzqScript> FOwnScript;
  TzqScript* FScript = nullptr;
  kbo::Owned<TkboExpressionCache> FExpressionCache;
  // The script's parent before the report first prepared it.
  kbo::Weak<TzqScript> FSavedParentScript;
  QList<TkboUserFunction> FUserFunctions;
  // The script's "Value" and "Self", as the script and its items' version
  // they were looked up in held them.
  mutable TzqCustomVariable* FValueItem = nullptr;
  mutable TzqCustomVariable* FSelfItem = nullptr;
  mutable kbo::Weak<TzqScript> FBoundScript;
  mutable uint64_t FBoundItemsVersion = 0;
  // The Get this report registered in its own script, and whether the
  // script's name Get still meant it at the items' version last looked at.
  kbo::Weak<TzqCustomVariable> FOwnGet;
  kbo::Weak<const TzqScript> FOwnGetScript;
  uint64_t FOwnGetVersion = 0;
  bool FOwnGetFound = false;
  // The report variables being calculated, outermost first, folded.
  QStringList FVariablesBeingCalculated;
  // While IIF evaluates its arguments: failures are not listed.
  int FQuietCalcs = 0;
  QString FCurrentObjectName;
};
